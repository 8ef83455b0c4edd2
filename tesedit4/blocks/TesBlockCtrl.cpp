/*
 * Joins a block canvas, a source view and a message log in one panel for the container that an
 * action part links to. The constructor builds the windows and the language service once.
 * UpdateFromData then finds or creates the part's container, tells the service which part it works
 * for and passes the container to Show. Show opens the canvas first, because the decision to store
 * compiled code reads the canvas's records, and gives the container to the editor last.
 */
#include "blocks/TesBlockCtrl.h"

#include "blocks/BlockFonts.h"
#include "blocks/BlocksCanvas.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesScriptCtrl.h"
#include "orlin/services/OrlinLangInterface.h"
#include "platform/Log.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/DockManager.h"
#include "window/TesEditor.h"
#include "workspaces/FastLayout.h"
#include "workspaces/ScriptFindBar.h"
#include "workspaces/ScriptsWorkspace.h"

namespace {

constexpr int32_t kIfOrlinCommand = 171;
constexpr float kMinWidth = 320;
constexpr float kMinHeight = 420;

} // namespace

const char* const kBlockPanelLayout = "<?code,log]}}";

TesBlockCtrl::TesBlockCtrl() : TesPanelCtrlBase("block") {
    LoadOperatorFontOnce();
    docks = new DockManager;
    log = new TesScriptCtrl;
    canvas = new BlocksCanvas();
    CurrentBlocksEditor() = canvas;
    auto* sizer = new AlignSizer(0);
    SetSizer(sizer);
    SetMinSize(kMinWidth, kMinHeight);
    code = new PageScriptCtrl();
    auto owned = std::unique_ptr<OrlinLangInterface>(NewOrlinLangInterface(code, true, 0, false));
    // The code control takes ownership below; this plain pointer stays valid as long as the
    // control keeps the service.
    service = owned.get();
    // Captures the log view itself, not the panel, so messages go there without passing through
    // this class.
    service->errorCallback = [view = log](const std::string& text) { view->ResetText(text); };
    code->SetLangInterface(std::move(owned));
    editor = new TesEditor();
    auto* column = new AlignSizer(0);
    editor->SetSizer(column);
    editor->RegisterControl(code, xn::BlockContainerSource);
    column->Add(new ScrollPane(code), -1, 1);
    findBar = ScriptFindBar::Create(*code, column);
    docks->RegisterWindow("log", tr("#Log"), new ScrollPane(log));
    docks->RegisterWindow("view", tr("Blocks"), canvas);
    docks->RegisterWindow("code", tr("Code"), editor);
    docks->RestoreLayout(FastLayout(kBlockPanelLayout, false));
    sizer->Add(docks, -1, 0);
}

TesBlockCtrl::~TesBlockCtrl() = default;

bool TesBlockCtrl::UpdateFromData() {
    const TTesObjRef part = GetObject();
    if (part.IsEmpty()) {
        Show(TTesObjRef());
        return true;
    }
    TTesObjRef container = part.GetLink(fieldId);
    TTessarline* data = part.GetRoot();
    // The part's own container, made once: later displays find it linked.
    if (container.IsEmpty() && data != nullptr) container = data->CreateObject(eBlockContainers, part, fieldId, true);
    // A failed creation is only logged; Show then receives the empty reference and clears both
    // views.
    if (container.IsEmpty() && GetLogLevel() >= 0) Log(0, L"Could not create the block container of an action part.");
    // Has to come before Show, which loads the source that the service handles under this part's
    // id.
    service->SetActionPart(part.GetRef().objectId, part.GetInt(xn::ActionPartCommand) == kIfOrlinCommand);
    Show(container);
    return true;
}

// Empty source turns storing off only when blocks exist. A container with neither has no generated
// code to lose, so storing stays on for it.
void TesBlockCtrl::Show(const TTesObjRef& container) {
    if (container.IsEmpty()) {
        editor->SetObject(TTesObjRef());
        canvas->Open(nullptr);
        return;
    }
    canvas->Open(container.Get());
    // A container of blocks keeps the code its blocks generate: its empty
    // source compiled would replace that code with an empty unit.
    service->storeCompiled =
        container.GetString(xn::BlockContainerSource).HasText() || canvas->Records().blocks.empty();
    editor->SetObject(container);
}
