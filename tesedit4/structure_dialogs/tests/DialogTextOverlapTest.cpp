// The structure dialogs, and the ones the main frame's menus open (Options,
// About, the integrity check, the speech files' import), as an author meets
// them on the demo, in the shipped skin and in English, over the window of a
// 1024 x 600, a 1366 x 768 and a 1920 x 1080 screen below the editor's top
// bar, whose title path is drawn after them: each keeps inside the window
// and off the bar, and no two widgets with a text cover each other anywhere
// in it; on the two larger, every string the dialog draws, its lists' rows
// and the title path too, reads whole and apart.

#include "../../../engine/ui/toolkit/tests/DrawnTexts.h"
#include "../../../engine/ui/toolkit/tests/RecordedScreen.h"
#include "../../../engine/ui/toolkit/tests/SkinTestSupport.h"
#include "../../fieldcontrols/tests/FieldsFixture.h"

#include "application/GuiLanguageTable.h"
#include "application_dialogs/DlgOptions.h"
#include "application_dialogs/TDlgInfo.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorTranslation.h"
#include "jobs/DlgIntegrityCheck.h"
#include "structure_dialogs/DlgAdminActionParts.h"
#include "structure_dialogs/DlgExplorer.h"
#include "structure_dialogs/DlgFilterPath.h"
#include "structure_dialogs/DlgRelocate.h"
#include "text/TFreetypeFont.h"
#include "texts/DlgImportSpeechFiles.h"
#include "ui/toolkit/Skin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// More frames than a dialog's opening or closing takes.
constexpr int kAnimationFrames = int(Dialog::kAnimationSeconds / Dialog::kFrameStep) + 5;
// The editor's top bar, which it keeps from the dialogs, and where it draws
// the project's path over its spacer after them.
constexpr float kTopBarHeight = 41;
constexpr float kTitlePathX = 456;
constexpr float kTitlePathY = 10;
const char kTitlePath[] = "/home/author/projects/the-long-way-round/adventure.ked*";

// The captions and fields of the dialog that stand out of its frame where no
// scroll pane brings them into view: what a cut dialog lost.
void CollectOutside(Container& container, float ox, float oy, const UiRect& frame, std::string& found) {
    for (Component* c : container.GetChildren()) {
        if (!DrawnComponent(c) || dynamic_cast<ScrollPane*>(c) != nullptr) continue;
        const UiRect at{ox + c->x, oy + c->y, c->width, c->height};
        std::string shown;
        if (ShowsText(*c, shown) && (at.y + at.height > frame.y + frame.height + 1 || at.y < frame.y - 1))
            found += "\"" + shown + "\" " + DescribeRect(at) + " out of the dialog's frame\n";
        if (auto* inner = dynamic_cast<Container*>(c)) CollectOutside(*inner, at.x, at.y, frame, found);
    }
}

template <class T> Dialog* Opened(BaseContainer& base) {
    auto* dialog = new T;
    dialog->ShowModal(&base, nullptr);
    return dialog;
}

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
        {"Options", Opened<DlgOptions>},
        {"About", Opened<TDlgInfo>},
        {"Integrity check", Opened<DlgIntegrityCheck>},
        {"Import speech files", Opened<DlgImportSpeechFiles>},
    };
    ASSERT_TRUE(screen.IsReady());
    DrawnTextRecorder drawn(*root);
    root->SetReservedTop(kTopBarHeight);
    // As the main frame draws the path: over the top bar, after the
    // overlays, where the window is wider than 1280.
    root->AddDrawCallback(this, [this] {
        if (TFreetypeFont* font = UIFont(); font != nullptr && font->IsLoaded() && root->width > 1280)
            font->RenderString(kTitlePathX, kTitlePathY, kTitlePath, 1.0f, nullptr, false, nullptr, nullptr, 0,
                               nullptr);
    });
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
            EXPECT_GE(r.y, kTopBarHeight) << "the dialog's title under the top bar";
            EXPECT_LE(r.x + r.width, window.width);
            EXPECT_LE(r.y + r.height, window.height);
            std::vector<TextWidget> shown;
            CollectTextWidgets(*dialog, 0, 0, {0, 0, r.width, r.height}, "", shown);
            EXPECT_FALSE(shown.empty()) << "the dialog's captions and buttons are seen";
            EXPECT_EQ(TextWidgetFaults(*dialog), "");
            std::string outside;
            CollectOutside(*dialog, 0, 0, {0, 0, r.width, r.height}, outside);
            EXPECT_EQ(outside, "") << "what does not fit scrolls";
            dialog->Close(0);
            for (int frame = 0; frame < kAnimationFrames; ++frame) screen.Draw(*root);
        }
    }
    root->RemoveDrawCallback(this);
}

} // namespace
