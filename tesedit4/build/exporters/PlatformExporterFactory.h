#pragma once

// The exporter of a platform number. Only the plain game data (7) and
// Linux (2) are built here; the other platforms have none yet (null).

#include <cstdint>

class PlatformExporter;

PlatformExporter* CreatePlatformExporter(uint32_t platform);
