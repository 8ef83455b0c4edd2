// Show text with the shipped definitions: the line a character says is typed
// in the part's own text field (it was a chooser of texts that already
// existed, with no way to make one), the typed line is the part's text in
// the saved file, and the background flag is a labelled check box.

#include "../../../engine/ui/toolkit/tests/SkinTestSupport.h"
#include "ActionEditorFixture.h"

#include "datalayer/EditorLanguages.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "panels/EditorActionPartProperties.h"
#include "platform/tests/LogCapture.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesCheckBox.h"
#include "window/TesSpinCtrl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ShowTextPartTest : public ActionEditorTest {
protected:
    // The demo's first language as the text language, and a part of the
    // command in the start action.
    TTesObjRef ShowTextPart(int32_t command) {
        TObjectVector languages;
        game->GetObjects(eLanguages, languages, true);
        EXPECT_FALSE(languages.empty());
        if (!languages.empty()) SetCurrentTextLanguage(languages.front());
        TTesObjRef part = game->CreateObject(eActionParts, Welcome(), xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, command, kSetAlways);
        return part;
    }
    EditorActionPartProperties* ShowPanel(const TTesObjRef& part) {
        auto* panel = new EditorActionPartProperties;
        panel->SetRect({0, 0, 800, 500});
        root->AddChild(panel);
        panel->SetObject(part);
        panel->Layout();
        DispatchLinkEvents();
        return panel;
    }
    // The line typed letter by letter into the part's text field.
    static void TypeLine(EditorActionPartProperties& panel, const std::u32string& line) {
        TextBox* box = panel.GetLink1Text()->GetTextBox();
        box->GetCarets().assign(1, TextCaret{0, 0, 0, 0});
        for (char32_t c : line) {
            Event event(kEventText, nullptr);
            event.key = int32_t(c);
            box->ProcessEvent(&event);
        }
        DispatchLinkEvents();
    }
};

TEST_F(ShowTextPartTest, TheLineIsTypedInThePartAndSavedAsItsText) {
    TTesObjRef part = ShowTextPart(23);
    auto* panel = ShowPanel(part);

    TesLangTextCtrlEx* line = panel->GetLink1Text();
    ASSERT_TRUE(line->IsVisible()) << "the line is typed, not chosen";
    EXPECT_TRUE(panel->IsRegistered(line));
    EXPECT_FALSE(panel->GetLink1Combo()->IsVisible());
    const EditorActionPartProperties::IntRow& flag = panel->GetIntRow(0);
    EXPECT_TRUE(flag.check->IsVisible()) << "the background flag";
    EXPECT_FALSE(flag.spin1->IsVisible());
    EXPECT_EQ(flag.check->GetLabel(), tr("#APLabelInBackground"));

    TypeLine(*panel, U"Hello there");
    const TTesObjRef text = part.GetLink(xn::ActionPartLink);
    ASSERT_FALSE(text.IsEmpty()) << "typing makes the part's text";
    Saved("typed.ked");
    TTessarlineGame reread;
    ASSERT_TRUE(LoadProject(&reread, wxString::FromStdString(dir / "typed.ked"), wxString(), 0, 2, nullptr,
                            nullptr, nullptr));
    TTesObjRef savedPart;
    ASSERT_TRUE(reread.FindObjectById(part.GetRef(), savedPart, false));
    TRecordList records;
    savedPart.GetLink(xn::ActionPartLink).GetRecordList(xn::TextTextLanguages, records);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(std::string(records.front().text.c_str()), "Hello there");
    SetCurrentTextLanguage(TTesObjRef());
}

// On the Scene page's action tab at 1366 pixels the part's panel stands
// under the parts' list, and its background flag's label breaks into lines
// inside the panel instead of running past its edge ("In the backg").
TEST_F(ShowTextPartTest, InANarrowPanelTheBackgroundFlagWrapsInsideIt) {
    Skin skin;
    skin.directory = std::string(TES_SOURCE_DIR) + "/data/skins/2/";
    LoadSkin(skin);
    TTesObjRef part = game->CreateObject(eActionParts, Welcome(), xn::ActionActionParts, true);
    part.SetInt(xn::ActionPartCommand, 23, kSetAlways);
    auto* panel = new EditorActionPartProperties;
    root->AddChild(panel);
    panel->SetObject(part);
    DispatchLinkEvents();
    const EditorActionPartProperties::IntRow& flag = panel->GetIntRow(0);
    // The line count settles over the frames' layout passes.
    const auto arrange = [&](float panelWidth) {
        panel->SetRect({0, 0, panelWidth, 400});
        for (int pass = 0; pass < 3; ++pass) {
            panel->Layout();
            panel->UpdateSize();
        }
    };
    for (const float narrow : {250.0f, 363.0f}) {
        arrange(narrow);
        const UiRect box = flag.check->GetRect();
        EXPECT_LE(box.x + box.width, narrow) << narrow;
        EXPECT_GT(flag.check->GetLineCount(), 1u) << narrow;
        EXPECT_LE(box.y + box.height, 400.0f) << narrow;
    }
    arrange(800);
    EXPECT_EQ(flag.check->GetLineCount(), 1u) << "one line where it fits";
    root->RemoveChild(panel);
    delete panel;
    LoadEmptySkin(skin);
}

// Every value written in a part renames it to its label; a label that did
// not change runs no rename (a rename to the same name failed the command,
// once a letter typed): a typed line and a changed pause are one step each.
TEST_F(ShowTextPartTest, ALineTypedAndAPauseChangedAreOneStepEachAndNothingFails) {
    LogCapture log;
    const TTesObjRef says = ShowTextPart(23);
    TTesObjRef pause = ShowTextPart(30);
    pause.SetInt(xn::ActionPartInt, 300, kSetAlways);
    auto* panel = ShowPanel(says);
    TypeLine(*panel, U"Hello there");
    panel->SetObject(pause);
    DispatchLinkEvents();
    const size_t typed = Queued();
    TesSpinCtrl* duration = panel->GetIntRow(0).spin1;
    ASSERT_TRUE(duration->IsVisible());
    duration->SetValue(450);
    duration->ApplyToData();
    DispatchLinkEvents();
    EXPECT_EQ(pause.GetInt(xn::ActionPartInt), 450);
    EXPECT_EQ(log.Text().find("Failed to execute command"), std::string::npos) << log.Text();
    EXPECT_LE(Queued(), typed + 2) << "the pause's write and its new label";
    ASSERT_TRUE(Undo());
    EXPECT_EQ(pause.GetInt(xn::ActionPartInt), 300) << "one step reverts the pause";
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(says.GetLink(xn::ActionPartLink).IsEmpty()) << "one step reverts the whole typed line";
    root->RemoveChild(panel);
    delete panel;
    SetCurrentTextLanguage(TTesObjRef());
}

} // namespace
