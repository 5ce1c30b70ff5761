// A page starts no programs. The desktop host opens links through a helper program; in the page
// the web host hands them to the browser instead (web_host.cpp), so this is never reached.
#include <cerrno>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
