/*
 * Turns a platform number into a newly allocated exporter behind the shared base class pointer.
 * The number is not validated: 0 and everything above 7 reach the default branch, so an unknown
 * number yields a Windows exporter, not a null or an error.
 */
#include "build/exporters/PlatformExporterFactory.h"

#include "build/exporters/AndroidPlaformExporter.h"
#include "build/exporters/AndroidProjectPlaformExporter.h"
#include "build/exporters/HTML5PlaformExporter.h"
#include "build/exporters/IOSPlaformExporter.h"
#include "build/exporters/LinuxPlaformExporter.h"
#include "build/exporters/MacPlaformExporter.h"
#include "build/exporters/WindowsPlaformExporter.h"

PlatformExporter* CreatePlatformExporter(uint32_t platform) {
    switch (platform) {
    case 1: return new MacPlaformExporter;
    case 2: return new LinuxPlaformExporter;
    case 3: return new AndroidPlaformExporter;
    case 4: return new AndroidProjectPlaformExporter;
    case 5: return new IOSPlaformExporter;
    case 6: return new HTML5PlaformExporter;
    case 7: return new TesPlatformExporter;
    default: return new WindowsPlaformExporter;
    }
}
