#pragma once

// The last-opened list: up to ten project paths under "LastOpened/File0" (the
// most recent) to "LastOpened/File9" in the editor's settings; the list ends
// at the first missing key.

#include "platform/wxString.h"

#include <vector>

class TConfigFile;

constexpr int kLastOpenedCount = 10;

// Moves or inserts the path at the top and saves the settings. Nothing is
// written (and nothing saved) when the path is first already, or when it
// holds a line break, which would add lines and keys to the settings file.
// True when the settings were saved.
bool AddToLastOpened(TConfigFile& settings, const wxString& path);
std::vector<wxString> LastOpenedFiles(const TConfigFile& settings);
