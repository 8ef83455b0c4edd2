// Show text with the shipped definitions: the line a character says is typed
// in the part's own text field (it was a chooser of texts that already
// existed, with no way to make one), the typed line is the part's text in
// the saved file, and the background flag is a labelled check box.

#include "ActionEditorFixture.h"

#include "datalayer/EditorLanguages.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "panels/EditorActionPartProperties.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesCheckBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ShowTextPartTest = ActionEditorTest;

TEST_F(ShowTextPartTest, TheLineIsTypedInThePartAndSavedAsItsText) {
    TObjectVector languages;
    game->GetObjects(eLanguages, languages, true);
    ASSERT_FALSE(languages.empty());
    SetCurrentTextLanguage(languages.front());
    TTesObjRef part = game->CreateObject(eActionParts, Welcome(), xn::ActionActionParts, true);
    part.SetInt(xn::ActionPartCommand, 23, 0);
    auto* panel = new EditorActionPartProperties;
    panel->SetRect({0, 0, 800, 500});
    root->AddChild(panel);
    panel->SetObject(part);
    panel->Layout();
    DispatchLinkEvents();

    TesLangTextCtrlEx* line = panel->GetLink1Text();
    ASSERT_TRUE(line->IsVisible()) << "the line is typed, not chosen";
    EXPECT_TRUE(panel->IsRegistered(line));
    EXPECT_FALSE(panel->GetLink1Combo()->IsVisible());
    const EditorActionPartProperties::IntRow& flag = panel->GetIntRow(0);
    EXPECT_TRUE(flag.check->IsVisible()) << "the background flag";
    EXPECT_FALSE(flag.spin1->IsVisible());
    EXPECT_EQ(flag.check->GetLabel(), tr("#APLabelInBackground"));

    TextBox* box = line->GetTextBox();
    box->GetCarets().assign(1, TextCaret{0, 0, 0, 0});
    for (char32_t c : std::u32string(U"Hello there")) {
        Event event(kEventText, nullptr);
        event.key = int32_t(c);
        box->ProcessEvent(&event);
    }
    DispatchLinkEvents();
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

} // namespace
