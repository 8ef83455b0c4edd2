#pragma once

// The Scripts workspace (30): the game's scripts at the left, the shown
// script's editor in the middle under a toolbar (the definition box and the
// font and colour menu), the script's functions at the right, and a find
// bar over the editor. Each script's caret and scroll are remembered for
// the run and come back when it is shown again. The Lua file viewer shows
// a Lua file of the project folder that a search found, read only.

#include "application/WorkspacePages.h"
#include "fieldcontrols/TesScriptCtrl.h"

#include <cstdint>
#include <memory>
#include <string>

class Component;
class Container;
class DockManager;
class Menu;
class ScriptFindBar;
class TesCheckBox;
class TesEditor;
class TesObjectList;
class wxString;

extern const char* const kScriptsWorkspaceLayout;

// The script control of the page and the viewer: it centres a line in the
// pane it sits in.
class PageScriptCtrl : public TesScriptCtrl {
public:
    PageScriptCtrl();
    // The line (from 0) in the middle of the pane's view, never above the
    // text's top.
    void ScrollLineToMiddle(int32_t line);
    // The pane's vertical scroll, positive when scrolled down.
    int32_t PaneScroll() const;
};

struct ScriptsPageParts {
    DockManager* page = nullptr;
    TesObjectList* list = nullptr;
    TesCheckBox* definition = nullptr;
    TesEditor* editor = nullptr;
    PageScriptCtrl* script = nullptr;
    // Set while a chosen script is shown: the caret moves of that are not
    // the author's.
    bool showing = false;
    std::shared_ptr<ScriptFindBar> findBar;
    Container* centre = nullptr;
    Menu* styleMenu = nullptr; // a child of the centre while it lives
};

// Builds the page; its search goes into `search`. `parts` (optional) gets
// the page's components for its owner's tests.
DockManager* CreateScriptsWorkspace(ShowObjectsFunction& search, ScriptsPageParts* parts = nullptr);

// The fonts ("*.ttf") and colour themes ("*.tmTheme") of the folder under
// two disabled headings; a folder that cannot be opened gives an empty
// menu. Choosing one loads it for every script editor, `recolour` runs
// after a theme, and the bare file name goes to "Settings/Font" or
// "Settings/Colors".
Menu* BuildScriptStyleMenu(const wxString& folder, std::function<void()> recolour);

// Forgets every remembered caret and scroll (for tests).
void ClearScriptPositions();

// Opens `path` + ".lua" in a floating viewer over `parent` (0.8 of its
// size, centred), `line` in the middle. An unreadable file shows empty;
// nothing is written back. Null (and nothing shown) without a window.
Component* ShowLuaFileViewer(const std::string& path, Component* parent, int32_t line);
