// A fresh project as File > New leaves it, with the editor's own skin: the
// new-project note and every workspace page find every picture they name
// (the note's tip mark and the scene's way-system tree icons were missing).

#include "../../workspaces/tests/DemoProjectTest.h"

#include "application_dialogs/DlgNewGameInfo.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "window/TesEditor.h"
#include "workspaces/ComponentControls.h"
#include "workspaces/WorkspacePageTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NewProjectPicturesTest : public DemoProjectTest {
protected:
    void SetUp() override {
        DemoProjectTest::SetUp();
        ASSERT_TRUE(data->ResetToNewGame());
    }
};

TEST_F(NewProjectPicturesTest, TheNoteAndEveryPageFindTheirPictures) {
    SetComponentControlFactory(
        [](int32_t, const std::string&, TToolBox*, SelectOwnerFunction, bool) { return new TesEditor(); });
    auto* note = new DlgNewGameInfo;
    note->ShowModal(root, nullptr);
    root->RemoveOverlay(note);
    auto* ways = new TesObjTreeCtrl;
    ASSERT_TRUE(ways->SetModel("SceneWaySystems"));
    delete ways;
    // The Shaders and Block pages come from libraries above these, each with
    // roads of their own.
    for (const int32_t workspace : {-2, -1, 4, 0, 1, 6, 15, 3, 30, 14}) {
        SCOPED_TRACE(workspace);
        ShowObjectsFunction slot;
        Component* page = BuildWorkspacePage(workspace, slot);
        ASSERT_NE(page, nullptr);
        root->AddChild(page);
        page->SetRect({0, 0, 1366, 700});
        page->UpdateSize();
        root->RemoveChild(page);
        delete page;
        DispatchLinkEvents();
    }
    EXPECT_EQ(log.Text().find("could not be opened"), std::string::npos) << log.Text();
}

} // namespace
