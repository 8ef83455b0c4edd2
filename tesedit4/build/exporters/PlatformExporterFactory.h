#pragma once

// The exporter of a platform number: 1 macOS, 2 Linux, 3 Android, 4 the
// Android project, 5 iOS, 6 HTML5, 7 the plain game data, any other number
// Windows. The caller owns it.

#include <cstdint>

class PlatformExporter;

PlatformExporter* CreatePlatformExporter(uint32_t platform);
