/*
 * Builds the page that shows block containers as a list, a canvas and a code view, and wires the
 * three together. Choosing a list row runs one handler that records the choice, raises a window,
 * sets whether compiled code is stored, and then hands the container to the editor and the canvas.
 * The search callback selects the found container in the list and marks the searched text. A
 * shared page record ties these handlers together and is kept alive by the code view's column.
 */
#include "blocks/BlocksWorkspace.h"

#include "blocks/BlockFonts.h"

#include "blocks/BlocksCanvas.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/EditorTranslation.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "orlin/services/OrlinLangInterface.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/DockManager.h"
#include "window/TesEditor.h"
#include "workspaces/DeletionComponent.h"
#include "workspaces/PageMemory.h"
#include "workspaces/ScriptFindBar.h"
#include "workspaces/ScriptsWorkspace.h"

#include <memory>

namespace {

struct BlocksPage {
    BlocksPageParts parts;
    TesEditor* editor = nullptr;
    OrlinLangInterface* service = nullptr;
    std::shared_ptr<ScriptFindBar> findBar;
};

// The storeCompiled flag has to be set before SetObject, because the editor then loads the new
// source into the control that the service works on.
void OpenContainer(BlocksPage& page, const TTesObjRef& object) {
    if (object.IsEmpty()) return;
    RecordChosenObject(kBlocksWorkspace, eBlockContainers, object);
    const bool code = object.GetString(xn::BlockContainerSource).HasText();
    page.parts.page->FindWindow(code ? "code" : "view");
    // A container of blocks keeps the code its blocks generate: its empty
    // source compiled would replace that code with an empty unit.
    page.service->storeCompiled = code;
    page.editor->SetObject(object);
    page.parts.canvas->Open(object.Get());
}

// Acts only when the outermost found object is a block container; a hit whose outermost object
// lies in another table leaves the selection alone. Empty text selects the container without
// marking occurrences.
void ShowFound(BlocksPage& page, const std::vector<TTesObjRef>& found, const std::string& text) {
    const TTesObjRef* container = OutermostFound(found);
    if (container == nullptr || container->GetRef().tableIndex != eBlockContainers) return;
    page.parts.list->GetListCtrl()->SelectObject(*container);
    if (!text.empty() && page.findBar) page.findBar->ShowOccurrencesOf(text);
}

} // namespace

const char* const kBlocksWorkspaceLayout = "180:blocks,<?view,code]}}";

DockManager* CreateBlocksWorkspace(ShowObjectsFunction& search, BlocksPageParts* out) {
    auto page = std::make_shared<BlocksPage>();
    BlocksPageParts& parts = page->parts;
    parts.page = new DockManager;
    parts.list = GameObjectList("\\eGame\\VGameBlockContainers\\eBlockContainers");
    parts.canvas = new BlocksCanvas();
    // TesBlockCtrl sets the same shared pointer, so it names whichever canvas was made last.
    CurrentBlocksEditor() = parts.canvas;
    LoadOperatorFontOnce();
    page->editor = new TesEditor();
    auto* column = new AlignSizer(0);
    page->editor->SetSizer(column);
    parts.code = new PageScriptCtrl();
    auto service = std::make_unique<OrlinLangInterface>(parts.code, false, 0, false);
    // Taken before the move below: the code control owns the service from then on, and the page
    // keeps a plain pointer.
    page->service = service.get();
    parts.code->SetLangInterface(std::move(service));
    page->editor->RegisterControl(parts.code, xn::BlockContainerSource);
    column->Add(new ScrollPane(parts.code), -1, 1);
    parts.page->RegisterWindow("blocks", tr("Blocks"), parts.list);
    parts.page->RegisterWindow("view", tr("Blocks"), parts.canvas);
    parts.page->RegisterWindow("code", tr("Code"), page->editor);
    page->findBar = ScriptFindBar::Create(*parts.code, column);
    KeepPageLayout(*parts.page, kBlocksWorkspace, kBlocksWorkspaceLayout, false);
    BlocksPage* self = page.get();
    parts.list->GetListCtrl()->onObjectSelected.push_back(
        [self](const TTesObjRef& object) { OpenContainer(*self, object); });
    // The search function may outlive the page, so it holds a weak pointer and does nothing once
    // the page is gone.
    std::weak_ptr<BlocksPage> weak = page;
    search = [weak](const std::vector<TTesObjRef>& chain, const SearchInfo*, const std::string& text) {
        if (auto shown = weak.lock()) ShowFound(*shown, chain, text);
    };
    if (out != nullptr) *out = parts;
    // The page's handlers reach its parts for as long as the code view's
    // column lives.
    DeletionComponent::AddTo(*column, [page] { page->findBar.reset(); });
    return parts.page;
}
