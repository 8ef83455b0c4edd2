#pragma once

// The plug-ins page (workspace 39): the project's plug-ins, the unused
// folders of its plugins directory and the directory service's offers, one
// panel each, with the actions that change the project's Plugin objects.
// The page is built from scratch whenever it is shown and after every
// action. The actions write through the object store: they leave no undo
// entry. UI thread only.

#include <cstdint>
#include <map>
#include <string>

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"
#include "window/TesEditor.h"

class CheckBox;
class Container;
class ListBox;
class PluginInfo;
class PluginProvider;
class ScrollPane;

inline constexpr int32_t kPluginsWorkspace = 39;

// Folder name (byte order) to its panel.
using PluginIndex = std::map<std::string, PluginInfo*>;

class PluginsPage : public TesEditor {
public:
    explicit PluginsPage(const wxString& projectPath);

    wxString projectPath;
    // Owned by the list.
    PluginProvider* provider = nullptr;
    ListBox* list = nullptr;
    // The right column; its vertical sizer holds the panels.
    Container* panelColumn = nullptr;
    ScrollPane* panelPane = nullptr;
    // "Run this project's plug-ins": the answer kept for the project's folder.
    CheckBox* trustSwitch = nullptr;
};

// For the project open in the main window.
Component* CreatePluginsPage();
PluginsPage* CreatePluginsPage(const wxString& projectPath);

// The last directory reply that parsed; while it is not empty, a new page
// uses it instead of asking the service again.
std::string& PluginDirectoryCache();

void HandlePluginDirectoryReply(PluginsPage& page, const PluginIndex& index, const std::string& text);
// The panel's picture from a picture reply, which is cached when it
// brought bytes.
void HandlePluginImageReply(PluginsPage& page, const wxString& cacheFile, PluginInfo* panel,
                            const std::string& bytes);

void DeactivatePlugin(TTesObjRef plugin);
void ActivatePlugin(TTesObjRef plugin);
void RemovePluginFromProject(TTesObjRef plugin);
void AddLocalPluginToProject(const wxString& name, const std::string& folder);
// The end of every action: the plug-ins load again and the page is built
// anew (through the home page, so the main frame switches for real).
void ReloadPluginsAndRebuildPage();
// The page built anew, as after an action, without a reload.
void RebuildPluginsPage();
