/*
 * Builds a page where the font list feeds both a property panel and a drawing canvas. The canvas
 * gets its font tool first, then the windows are registered and laid out, and last the list's
 * selection context is linked to the panel's and the canvas's. A search selects in the list, whose
 * callback records the chosen font.
 */
#include "workspaces/FontsWorkspace.h"

#include "canvas/TTool.h"
#include "canvas/TToolBox.h"
#include "canvas/ToolFactory.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorFontProperties.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Container.h"
#include "window/DockManager.h"
#include "workspaces/PageMemory.h"

namespace {

constexpr int32_t kFontsWorkspace = 3;

// Without a tool from the factory the canvas is left as it is. The filter is optional: with no
// data, or if its text does not parse, the tool is still configured and added.
void InstallFontTool(TToolBox& canvas) {
    TTool* tool = CreateTool(L"FontTool", &canvas);
    if (tool == nullptr) return;
    tool->SetName(L"FontsTool");
    tool->SetPersistent(true);
    TTessarline* data = GetTessarline();
    TTesObjFilter filter;
    if (data != nullptr && filter.Parse(data, "\\eFonts")) tool->SetFilter(filter);
    tool->Configure(0, xn::FontLetters, L"", {});
    canvas.AddTool(tool, true, true);
}

} // namespace

// In FastLayout's notation < opens a vertical column, 290: before the bracket is the tab group's
// size, and settings becomes its single tab.
const char* const kFontsWorkspaceLayout = "180:fonts,<290:[settings],center}}";

DockManager* CreateFontsWorkspace(ShowObjectsFunction& search, FontsPageParts* out) {
    auto* manager = new DockManager;
    FontsPageParts parts;
    parts.list = GameObjectList("\\eGame\\VGameFontLinks\\eFonts");
    auto* centre = new Container("");
    auto* column = new AlignSizer(1);
    centre->SetSizer(column);
    parts.canvas = new TToolBox();
    column->Add(parts.canvas, -1, 1);
    manager->SetContent(centre);
    InstallFontTool(*parts.canvas);
    parts.canvas->SetSpriteField(xn::FontSprite);
    parts.properties = new EditorFontProperties();
    manager->RegisterWindow("fonts", tr("Fonts"), parts.list);
    manager->RegisterWindow("settings", tr("FontProperties"), parts.properties);
    KeepPageLayout(*manager, kFontsWorkspace, kFontsWorkspaceLayout, false);
    TesObjListCtrl* list = parts.list->GetListCtrl();
    // No list handler passes the font on; panel and canvas depend on these links.
    SelectionContext::SetItem(&list->GetSelectionContext(), parts.properties->GetSelectionContext(0), false, true);
    SelectionContext::SetItem(&list->GetSelectionContext(), &parts.canvas->Selection(), false, true);
    // A null owner, or one outside the fonts table, leaves the selection unchanged.
    search = [list](const std::vector<TTesObjRef>& found, const SearchInfo*, const std::string&) {
        const TTesObjRef* owner = OutermostFound(found);
        if (owner != nullptr && owner->GetRef().tableIndex == eFonts) list->SelectObject(*owner);
    };
    list->onObjectSelected.push_back(
        [](const TTesObjRef& object) { RecordChosenObject(kFontsWorkspace, eFonts, object); });
    if (out != nullptr) *out = parts;
    return manager;
}
