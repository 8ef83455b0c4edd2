/*
 * Helpers for putting workspace pages together: filtered object lists, toolbar entries, layouts
 * that are restored and saved, and the passing on of selections. They keep no state of their own
 * and work on the widgets passed in or on the editor's global objects, such as its data, main
 * frame and stored layouts.
 */
#include "workspaces/WorkspacePageParts.h"

#include "application/EditorUiScale.h"
#include "application/MainFrame.h"
#include "canvas/TTool.h"
#include "application/WorkspaceLayouts.h"
#include "commands/TreeListActions.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockManager.h"
#include "window/SelectionContext.h"
#include "window/Toolbar.h"
#include "workspaces/FastLayout.h"
#include "workspaces/OverlayHandler.h"

// Never null: without data, or with a path that does not parse, the list comes back with no filter
// set.
TesObjectList* MakeObjectList(const char* path, bool fromGame) {
    auto* list = new TesObjectList();
    TTessarline* data = GetTessarline();
    TTesObjFilter filter;
    if (data == nullptr || !filter.Parse(data, path)) return list;
    if (fromGame)
        list->SetFilter(&filter, 1, data->GetGameObject(), L"");
    else
        list->SetFilter(&filter, 1, L"");
    return list;
}

void GiveActionRows(TesObjectList& list) {
    list.GetListCtrl()->SetLabelFunction([](const TTesObjRef& action) { return ObjectDisplayName(action); });
    list.GetListCtrl()->SetCreateCallback([](const TTesObjRef& created, int32_t, int32_t) { OnActionAdded(created); });
}

void LinkSelection(SelectionContext* source, SelectionContext* follower, bool bothWays) {
    SelectionContext::SetItem(source, follower, bothWays, true);
}

// The name comes without an extension, and the image is needed in both forms: a scale of exactly 1
// takes the PNG, a scale of 1.5 the SVG.
std::string ToolIcon(const char* name) { return SkinImagePath() + name + (UiScale() == 1.0f ? ".png" : ".svg"); }

int32_t AddPageTool(Toolbar& bar, int32_t kind, const std::string& icon, const char* tip, int32_t align) {
    return bar.AddTool(ToolbarType(kind), icon, icon, tr(tip), align, false);
}

OverlayHandler* FloatBeside(Component* panel, TesObjectList* list, UiRect area, AlignSizer* pageSizer) {
    auto* overlay = new OverlayHandler(panel, area, list->GetListCtrl(), pageSizer);
    // Without a root container the overlay is still returned, but this function adds it to none.
    if (BaseContainer* root = GlobalRootContainer()) root->AddOverlay(overlay);
    return overlay;
}

void LayOutPage(DockManager& page, int32_t workspace, const char* description) {
    const std::string* saved = WorkspaceLayouts().Find(workspace);
    // The description is the fallback both for a workspace with no saved layout and for a saved
    // one that fails to restore.
    if (saved == nullptr || !page.RestoreLayout(*saved)) page.RestoreLayout(FastLayout(description, false));
    // Added after the restore, so that restoring cannot trigger a save. The handler is kept by the
    // page it refers to, and a second call for the same page would add another.
    page.onLayoutChanged.push_back([&page, workspace] {
        WorkspaceLayouts().Set(workspace, page.SaveLayout());
        SaveOpenWorkspaces();
    });
}

Container* PlaceBesideList(TesObjectList* list, Component* editor, float width, AlignSizer** sizer) {
    auto* box = new Container("");
    auto* row = new AlignSizer(0);
    box->SetSizer(row);
    row->Add(list);
    list->SetMinSize(width, kUnsetSize);
    row->Add(editor);
    if (sizer != nullptr) *sizer = row;
    return box;
}

wxSize GameWindowSize() {
    TTessarline* data = GetTessarline();
    if (data == nullptr) return wxSize(0, 0);
    const wxPoint& size = data->GetGameObject().GetPoint(xn::GameWindowResolution);
    return wxSize(size.x, size.y);
}

void ShowInList(DockManager& page, const char* window, TesObjectList* list, const TTesObjRef& object) {
    page.FindWindow(window);
    list->GetListCtrl()->SelectObject(object);
}

// An object from the page's own table goes into the history; one from another table becomes the
// workspace's current object instead.
void RecordPageSelection(const TTesObjRef& object, int32_t ownTable, int32_t workspace) {
    TMainFrame* frame = MainFrame();
    if (object.IsEmpty() || frame == nullptr) return;
    if (object.GetRef().tableIndex == ownTable)
        frame->AddToHistory(object);
    else
        frame->SetCurrentObject(workspace, object);
}

// The tool keeps the filter it had when there is no data or the path does not parse.
void FilterTool(TTool& tool, const char* path) {
    TTesObjFilter filter;
    if (GetTessarline() != nullptr && filter.Parse(GetTessarline(), path)) tool.SetFilter(filter);
}
