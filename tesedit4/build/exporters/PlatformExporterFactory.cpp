#include "build/exporters/PlatformExporterFactory.h"

#include "build/exporters/LinuxPlaformExporter.h"

PlatformExporter* CreatePlatformExporter(uint32_t platform) {
    if (platform == 2) return new LinuxPlaformExporter;
    if (platform == 7) return new TesPlatformExporter;
    return nullptr;
}
