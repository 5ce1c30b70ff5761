#include "host/core/leak_report.h"

// A page runs one module with every library linked in: nothing is loaded that could be unloaded.
void keepLibrariesLoaded() {}
