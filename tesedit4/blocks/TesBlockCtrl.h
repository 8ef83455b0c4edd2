#pragma once

// The blocks editor bound to a link field: an Orlin action part's block
// container drawn on the canvas ("view"), its source in the code view
// ("code", with the find bar) and the language service's messages in the
// log ("log"), laid out by a dock manager of the panel's own. A part whose
// link is empty gets a new container the first time it is shown; the
// service builds the part's statements under the part's id, as a condition
// for an If Orlin part.

#include "window/TesControl.h"

#include <memory>

class BlocksCanvas;
class DockManager;
class OrlinLangInterface;
class PageScriptCtrl;
class ScriptFindBar;
class TesEditor;
class TesScriptCtrl;

// The layout of the panel's own dock manager.
extern const char* const kBlockPanelLayout;

class TesBlockCtrl : public TesPanelCtrlBase {
public:
    TesBlockCtrl();
    ~TesBlockCtrl() override;

    // The panel has no value of its own to write.
    bool ApplyToData() override { return true; }
    bool UpdateFromData() override;

    BlocksCanvas* Canvas() const { return canvas; }
    PageScriptCtrl* CodeView() const { return code; }
    TesScriptCtrl* LogView() const { return log; }
    OrlinLangInterface* Service() const { return service; }
    DockManager* Docks() const { return docks; }

private:
    void Show(const TTesObjRef& container);

    BlocksCanvas* canvas = nullptr;
    PageScriptCtrl* code = nullptr;
    OrlinLangInterface* service = nullptr;
    DockManager* docks = nullptr;
    TesScriptCtrl* log = nullptr;
    TesEditor* editor = nullptr;
    std::shared_ptr<ScriptFindBar> findBar;
};
