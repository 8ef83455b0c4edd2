#pragma once

// The Android player's compiled manifest and resource table, edited in
// place while the package is copied: the manifest takes the game's package
// name, version and orientation, the resource table the game's name. Both
// re-encode their string pool as UTF-16. An entry without the layout these
// rewrites know (no string pool where the tools put it, styled strings,
// fields running past the entry) comes back unchanged.

#include "build/BuildSettings.h"

#include <string>

std::string RewriteBinaryManifest(const std::string& bytes, const BuildSettingsList& settings);
std::string RewriteResourceTable(const std::string& bytes, const BuildSettingsList& settings);
