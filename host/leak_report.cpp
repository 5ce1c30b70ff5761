#include "host/leak_report.h"

#include <dlfcn.h>
#include <link.h>

// Read by the leak checker at exit, when there is one: system libraries that keep memory until
// the process ends by design (the session bus, the GL and sound drivers).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libasound.so\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

void keepLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // Opening a loaded library again with "no delete" pins it until the process ends.
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
