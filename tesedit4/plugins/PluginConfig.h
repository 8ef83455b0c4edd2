#pragma once

// A plug-in folder below the project's "plugins" directory and its
// "config.ini": the file check, the required keys and the names of the
// action parts the plug-in declares.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileOperations.h"
#include "platform/wxString.h"

class TConfigFile;

// The "plugins" folder beside the project file (or inside the project folder
// the path names).
wxString PluginDirectoryOf(const wxString& projectPath);
// The most a plug-in's config.ini, editor.lua or plugin.or may hold: a
// file above it is refused before it is read.
inline constexpr size_t kPluginFileLimit = size_t(16) << 20;
// What one stat of each of a plug-in folder's files finds. A folder or file
// that resolves to a place outside the project folder (through a link) is
// not found, and said so in the log.
struct TPluginFolderFiles {
    bool config = false;
    bool editorLua = false;
    bool pluginOr = false;
    // One of the files found is above kPluginFileLimit (logged).
    bool tooLarge = false;
    // Seconds, 0 without plugin.or.
    int64_t pluginOrTime = 0;
    TFileStamp configStamp;
    // The real paths of the files found, which are read instead of the
    // names, empty for a file not found.
    wxString configPath;
    wxString editorLuaPath;
    wxString pluginOrPath;

    bool PassesFileCheck() const { return config && (editorLua || pluginOr); }
};
TPluginFolderFiles LookAtPluginFolder(const wxString& folder);
// editor.lua as a look that reads it found it.
struct TEditorLuaText {
    TFileRead read;
    std::string text;
};
// The same look for the loader, which runs editor.lua: the file is read
// instead of stat'ed, so that one open both proves and reads it.
TPluginFolderFiles LookAtPluginFolder(const wxString& folder, TEditorLuaText& editorLua);
// A project's plug-ins folder ("<project>/plugins") and its project folder
// resolved once, for a look at each of its plug-in folders: the real path of
// a folder then costs one lstat of its name. Empty when not resolved.
struct TResolvedPluginDirectory {
    wxString directory;
    wxString realProject;
    wxString realDirectory;
};
TResolvedPluginDirectory ResolvePluginDirectory(const wxString& directory);
// The loader's look at the folder of that name (a plain name, see
// IsPluginFolderName) in the resolved plug-ins folder.
TPluginFolderFiles LookAtPluginFolder(const TResolvedPluginDirectory& directory, const wxString& name,
                                      TEditorLuaText& editorLua);
// Whether the plug-in folder (existing or to be made) resolves to a place in
// its project's folder; logged when it does not.
bool PluginFolderStaysInProject(const wxString& folder);
// The folder exists, holds "config.ini" and "editor.lua" or "plugin.or".
bool PluginFolderPassesFileCheck(const wxString& folder);

// What the loader takes from a folder's config.ini.
struct TPluginConfigKeys {
    bool complete = false;
    wxString actionParts;
    // actionParts cut as SplitActionPartNames cuts it, once per read.
    std::vector<wxString> actionPartNames;
    wxString mainClass;
};
// The folder's config.ini, read again only when the stamp its look found
// (time to the nanosecond, size, inode) differs from the last read's: every
// update looks at every plug-in, and most have not changed since the last.
const TPluginConfigKeys& CachedPluginConfig(const wxString& folder, const TPluginFolderFiles& files);
// True when every required key stands before the first section; actionParts
// receives the value of "ActionParts".
bool ReadPluginConfig(const TConfigFile& config, wxString& actionParts);
// Cut at every ","; nothing trimmed, empty names kept, a trailing comma adds
// nothing.
std::vector<wxString> SplitActionPartNames(const wxString& value);
