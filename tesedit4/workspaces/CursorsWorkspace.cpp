/*
 * Builds a page around one list: picking a cursor hands its two linked animations to the editors,
 * and the chosen object is recorded for the page. A search acts on the list alone and leaves the
 * editors to the list's own callback. The windows are registered before the layout that names them
 * is applied.
 */
#include "workspaces/CursorsWorkspace.h"

#include "canvas/EditorAnimation.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "platform/wxString.h"
#include "window/DockManager.h"
#include "workspaces/PageMemory.h"

namespace {

constexpr int32_t kCursorsWorkspace = 15;

EditorAnimation* CursorAnimationEditor() {
    auto* editor = new EditorAnimation();
    editor->SetParameter(L"ShowAnimationCenter", L"true");
    return editor;
}

} // namespace

// The ids must match those registered below. In FastLayout's notation 180:cursors is a fixed leaf
// of size 180, and ~ opens a vertical split whose two leaves, having no size of their own, both
// get 30. The last brace closes the root.
const char* const kCursorsWorkspaceLayout = "180:cursors,~active_ani,inactive_ani}}";

DockManager* CreateCursorsWorkspace(ShowObjectsFunction& search, CursorsPageParts* out) {
    auto* manager = new DockManager;
    CursorsPageParts parts;
    parts.list = GameObjectList("\\eGame\\VGameCursors\\eCursors");
    parts.active = CursorAnimationEditor();
    parts.inactive = CursorAnimationEditor();
    TesObjListCtrl* list = parts.list->GetListCtrl();
    // Captures the pointers by value, since the local parts is gone when this runs. With no
    // selected object the editors keep what they show.
    list->onItemSelected.push_back([parts](int64_t) {
        TTesObjRef cursor;
        if (!parts.list->GetListCtrl()->GetSelectedObject(cursor)) return;
        parts.active->SetObject(cursor.GetLink(xn::CursorActiveAnimation));
        parts.inactive->SetObject(cursor.GetLink(xn::CursorInactiveAnimation));
    });
    manager->RegisterWindow("cursors", tr("Cursors"), parts.list);
    manager->RegisterWindow("active_ani", tr("CursorActiveAnimation"), parts.active);
    manager->RegisterWindow("inactive_ani", tr("CursorInactiveAnimation"), parts.inactive);
    search = [list](const std::vector<TTesObjRef>& found, const SearchInfo*, const std::string&) {
        const TTesObjRef* owner = OutermostFound(found);
        if (owner != nullptr && owner->GetRef().tableIndex == eCursors) list->SelectObject(*owner);
    };
    list->onObjectSelected.push_back(
        [](const TTesObjRef& object) { RecordChosenObject(kCursorsWorkspace, eCursors, object); });
    KeepPageLayout(*manager, kCursorsWorkspace, kCursorsWorkspaceLayout, false);
    if (out != nullptr) *out = parts;
    return manager;
}
