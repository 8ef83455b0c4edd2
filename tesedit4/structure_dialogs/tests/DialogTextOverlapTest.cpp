// The structure dialogs as an author meets them on the demo, in the shipped
// skin and in English, over the window of a 1024 x 600, a 1366 x 768 and a
// 1920 x 1080 screen: each keeps inside the window, and no two widgets with
// a text cover each other anywhere in it; on the two larger, every string
// the dialog draws, its lists' rows too, reads whole and apart.

#include "../../../engine/ui/toolkit/tests/DrawnTexts.h"
#include "../../../engine/ui/toolkit/tests/RecordedScreen.h"
#include "../../../engine/ui/toolkit/tests/SkinTestSupport.h"
#include "../../fieldcontrols/tests/FieldsFixture.h"

#include "application/GuiLanguageTable.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorTranslation.h"
#include "structure_dialogs/DlgAdminActionParts.h"
#include "structure_dialogs/DlgExplorer.h"
#include "structure_dialogs/DlgFilterPath.h"
#include "structure_dialogs/DlgRelocate.h"
#include "ui/toolkit/Skin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// More frames than a dialog's opening or closing takes.
constexpr int kAnimationFrames = int(Dialog::kAnimationSeconds / Dialog::kFrameStep) + 5;

class DialogTextOverlapTest : public FieldsTest {
protected:
    Skin skin;
    RecordedScreen screen;

    void SetUp() override {
        FieldsTest::SetUp();
        skin.directory = std::string(TES_SOURCE_DIR) + "/data/skins/2/";
        LoadSkin(skin);
        const std::string english = std::string(TES_SOURCE_DIR) + "/data/editor/xml/language.2.english.xml";
        ASSERT_TRUE(LoadLanguageFile(english.c_str()));
        InstallLanguageLookup();
        const std::string parts = std::string(TES_SOURCE_DIR) + "/data/editor/xml/actionParts.xml";
        ASSERT_TRUE(LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), parts.c_str()));
    }
    void TearDown() override {
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        SetTextLookup(nullptr);
        GuiTexts().Clear();
        LoadEmptySkin(skin);
        FieldsTest::TearDown();
    }
};

TEST_F(DialogTextOverlapTest, EveryDialogFitsTheWindowAndNoTwoTextsCoverEachOther) {
    const struct {
        const char* name;
        std::function<Dialog*(BaseContainer&)> open;
    } dialogs[] = {
        {"Explorer",
         [](BaseContainer& base) {
             auto* dialog = new DlgExplorer;
             dialog->ShowModal(&base, nullptr);
             return dialog;
         }},
        {"Action Part Administration",
         [](BaseContainer& base) {
             auto* dialog = new DlgAdminActionParts;
             dialog->ShowModal(&base, nullptr);
             dialog->FitIn(base);
             return dialog;
         }},
        {"Relocate",
         [](BaseContainer& base) {
             auto* dialog = new DlgRelocate;
             dialog->ShowModal(&base, nullptr);
             return dialog;
         }},
        {"Filter path",
         [](BaseContainer& base) {
             auto* dialog = new DlgFilterPath;
             dialog->ShowModal(&base, nullptr);
             return dialog;
         }},
    };
    ASSERT_TRUE(screen.IsReady());
    DrawnTextRecorder drawn(*root);
    for (const UiSize window : {UiSize{1024, 600}, UiSize{1366, 768}, UiSize{1920, 1080}}) {
        root->SetRect({0, 0, window.width, window.height});
        for (const auto& d : dialogs) {
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(int(window.width)));
            Dialog* dialog = d.open(*root);
            // Its opening played out, the one before it closed away: an
            // animation moves a step with every frame.
            for (int frame = 0; frame < kAnimationFrames && dialog->GetAnimState() != Dialog::kIdle; ++frame)
                screen.Draw(*root);
            drawn.Clear();
            screen.Draw(*root);
            if (window.width > 1024) EXPECT_EQ(drawn.Faults(), "");
            const UiRect r = dialog->GetRect();
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.x + r.width, window.width);
            EXPECT_LE(r.y + r.height, window.height);
            std::vector<TextWidget> shown;
            CollectTextWidgets(*dialog, 0, 0, {0, 0, r.width, r.height}, "", shown);
            EXPECT_FALSE(shown.empty()) << "the dialog's captions and buttons are seen";
            EXPECT_EQ(TextWidgetFaults(*dialog), "");
            dialog->Close(0);
            for (int frame = 0; frame < kAnimationFrames; ++frame) screen.Draw(*root);
        }
    }
}

} // namespace
