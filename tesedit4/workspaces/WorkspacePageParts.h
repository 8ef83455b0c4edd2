#pragma once

// Pieces the Characters, Items and Interfaces pages share: object lists
// bound to a path, action rows, selection links, toolbar tools with the
// skin's icons, floating panels beside a list and the page's stored layout.
// UI thread only.

#include "ui/toolkit/UiGeometry.h"

#include <cstdint>
#include <string>

class AlignSizer;
class Component;
class Container;
class wxSize;
class DockManager;
class SelectionContext;
class TTesObjRef;
class TTool;
class TesObjectList;
class Toolbar;
class OverlayHandler;

// A watching list of the path's objects, from the game object when
// fromGame is set, else following a selection.
TesObjectList* MakeObjectList(const char* path, bool fromGame);
// Action rows named by their display name; a new action gets its start.
void GiveActionRows(TesObjectList& list);
// One way from source to follower, or both ways.
void LinkSelection(SelectionContext* source, SelectionContext* follower, bool bothWays = false);
// The skin icon: ".png" at UI scale 1, ".svg" otherwise.
std::string ToolIcon(const char* name);
int32_t AddPageTool(Toolbar& bar, int32_t kind, const std::string& icon, const char* tip, int32_t align);
// The panel floats beside the list while a row is selected.
OverlayHandler* FloatBeside(Component* panel, TesObjectList* list, UiRect area, AlignSizer* pageSizer);
// The editor beside the list, the list at least that wide; sizer: the
// row's sizer.
Container* PlaceBesideList(TesObjectList* list, Component* editor, float width, AlignSizer** sizer = nullptr);
// The game's window resolution (0 × 0 without a project).
wxSize GameWindowSize();
// The window in front and the object chosen in its list.
void ShowInList(DockManager& page, const char* window, TesObjectList* list, const TTesObjRef& object);
// The history takes an object of the page's own table; every other object
// becomes the workspace's current one.
void RecordPageSelection(const TTesObjRef& object, int32_t ownTable, int32_t workspace);
// The tool takes only objects below the path.
void FilterTool(TTool& tool, const char* path);
// The layout stored for the workspace, else the description's; every
// later change of the layout is stored again.
void LayOutPage(DockManager& page, int32_t workspace, const char* description);
