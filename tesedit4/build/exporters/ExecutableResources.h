#pragma once

// The Windows player's resource section, replaced while the package is
// copied: the game's icon in four sizes, its icon group, the version
// information and a fixed manifest; every resource the player carried is
// dropped. The sections behind the resources move and the headers follow.
// An image that is not a well-formed PE file comes back unchanged.

#include "build/BuildSettings.h"
#include "platform/wxString.h"

#include <cstdint>
#include <string>
#include <vector>

struct SectionInfo {
    char name[8] = {};
    uint32_t VirtualSize = 0;
    uint32_t VirtualAddress = 0;
    uint32_t SizeOfRawData = 0;
    uint32_t PointerToRawData = 0;
    uint32_t PointerToRelocations = 0;
    uint32_t PointerToLinenumbers = 0;
    uint16_t NumberOfRelocations = 0;
    uint16_t NumberOfLinenumbers = 0;
    uint32_t Characteristics = 0;
};

struct IconDirEntry {
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t colorCount = 0;
    uint8_t reserved = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 32;
    uint32_t bytes = 0;
    uint16_t id = 0;
};

struct IconSet {
    uint16_t reserved = 0;
    uint16_t type = 1;
    uint16_t count = 0;
    std::vector<IconDirEntry> entries;
    std::vector<std::string> images;
};

struct ManifestResource {
    std::string text;
};

// The icon picture of the next rewrite; set by the Windows export.
extern wxString ExportIconPath;

std::string RewriteExecutableResources(const std::string& image, const BuildSettingsList& settings);
IconSet LoadIconSet(const std::string& utf8Path);
std::string BuildResourceSection(uint32_t sectionAddress, const IconSet& icons, const std::string& version,
                                 const ManifestResource& manifest);
void WriteResourceDirectory(uint16_t named, uint16_t ids, std::string& bytes);
// The manifest that asks to run at the caller's privilege level.
ManifestResource MakeManifestResource();
