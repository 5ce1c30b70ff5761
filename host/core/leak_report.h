#pragma once
// Leak reports (address sanitizer builds) that can be read. SDL unloads the graphics driver on
// quit, and allocations the driver never frees are then reported under no library at all;
// keeping every library loaded lets them be named, and set aside by the suppressions file.

// Call once the GL context exists (the driver is loaded by then).
void keepLibrariesLoaded();
