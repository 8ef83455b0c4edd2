// A fresh project as File > New leaves it, with the editor's own skin: the
// new-project note and every workspace page find every picture they name
// (the note's tip mark and the scene's way-system tree icons were missing).

#include "../../workspaces/tests/DemoProjectTest.h"

#include "application/GuiLanguageTable.h"
#include "application_dialogs/DlgNewGameInfo.h"
#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/Label.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "window/TesEditor.h"
#include "workspaces/ComponentControls.h"
#include "workspaces/WorkspacePageTable.h"

#include <gtest/gtest.h>

#include <memory>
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

// The note of a project from the template says what the template makes,
// in English, not that the project starts empty.
TEST_F(NewProjectPicturesTest, TheTemplatesNoteSaysWhatTheTemplateMakes) {
    const std::string english = std::string(TES_SOURCE_DIR) + "/data/editor/xml/language.2.english.xml";
    ASSERT_TRUE(LoadLanguageFile(english.c_str()));
    InstallLanguageLookup();
    const std::unique_ptr<DlgNewGameInfo> empty(new DlgNewGameInfo(false));
    const std::unique_ptr<DlgNewGameInfo> fromTemplate(new DlgNewGameInfo(true));
    const std::string emptyNote = empty->GetNote()->GetText(), templateNote = fromTemplate->GetNote()->GetText();
    SetTextLookup(nullptr);
    GuiTexts().Clear();
    EXPECT_NE(emptyNote.find("starts empty"), std::string::npos) << emptyNote;
    EXPECT_EQ(templateNote.find("starts empty"), std::string::npos) << templateNote;
    for (const char* made : {"room", "walkable area", "hero", "font"})
        EXPECT_NE(templateNote.find(made), std::string::npos) << made << " in: " << templateNote;
}

} // namespace
