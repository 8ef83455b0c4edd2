/*
 * Keeps each page's dock layout and chosen object in application-wide stores, and offers helpers
 * that pick the outermost object of a search result and build a filtered object list.
 */
#include "workspaces/PageMemory.h"

#include "application/MainFrame.h"
#include "application/WorkspaceLayouts.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjectList.h"
#include "window/DockManager.h"
#include "workspaces/FastLayout.h"

void KeepPageLayout(DockManager& page, int32_t workspace, const char* description, bool proportional) {
    DockManager* manager = &page;
    manager->onLayoutChanged.push_back([manager, workspace] {
        WorkspaceLayouts().Set(workspace, manager->SaveLayout());
        SaveOpenWorkspaces();
    });
    // The description is used when no layout is stored or the stored one can't be restored.
    const std::string* stored = WorkspaceLayouts().Find(workspace);
    if (stored == nullptr || !manager->RestoreLayout(*stored))
        manager->RestoreLayout(FastLayout(description, proportional));
}

void RecordChosenObject(int32_t workspace, int32_t table, const TTesObjRef& object) {
    TMainFrame* frame = MainFrame();
    if (object.IsEmpty() || frame == nullptr) return;
    // Only objects of the given table enter the history; the current object is set for any table.
    if (object.GetRef().tableIndex == table) frame->AddToHistory(object);
    frame->SetCurrentObject(workspace, object);
}

// The result points into the chain, so it is valid only while the chain lives unchanged.
const TTesObjRef* OutermostFound(const std::vector<TTesObjRef>& chain) {
    for (auto owner = chain.rbegin(); owner != chain.rend(); ++owner)
        if (owner->GetRef().tableIndex >= 0) return &*owner;
    return nullptr;
}

TesObjectList* GameObjectList(const char* path) {
    auto* list = new TesObjectList();
    TTessarline* data = GetTessarline();
    TTesObjFilter filter;
    // Without data or with an unparsable path, the list is returned without a filter.
    if (data != nullptr && filter.Parse(data, path)) list->SetFilter(&filter, 1, data->GetGameObject(), L"");
    return list;
}
