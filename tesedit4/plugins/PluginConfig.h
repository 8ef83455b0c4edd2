#pragma once

// A plug-in folder below the project's "plugins" directory and its
// "config.ini": the file check, the required keys and the names of the
// action parts the plug-in declares.

#include <vector>

#include "platform/wxString.h"

class TConfigFile;

// The "plugins" folder beside the project file (or inside the project folder
// the path names).
wxString PluginDirectoryOf(const wxString& projectPath);
// The folder exists, holds "config.ini" and "editor.lua" or "plugin.or".
bool PluginFolderPassesFileCheck(const wxString& folder);
// True when every required key stands before the first section; actionParts
// receives the value of "ActionParts".
bool ReadPluginConfig(const TConfigFile& config, wxString& actionParts);
// Cut at every ","; nothing trimmed, empty names kept, a trailing comma adds
// nothing.
std::vector<wxString> SplitActionPartNames(const wxString& value);
