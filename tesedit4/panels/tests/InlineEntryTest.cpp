// Typing a new part's command: Return adds the line and opens its text
// box, the completion list offers the matching commands, and the commit,
// a Return or a click gives the part its command.

#include "ActionEditorFixture.h"

#include "panels/ActionCommandWords.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TextBox.h"

namespace {

class InlineEntryTest : public ActionEditorTest {
protected:
    // A table of its own, so the candidates do not move with the editor's
    // definitions.
    void SetUp() override {
        ActionEditorTest::SetUp();
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        std::string parts = R"(<Structures>
          <Structure name="list"><Structure name="actionpart"><Attribute name="id" type="int"/></Structure></Structure>
          <list name="ActionParts"><actionpart name="#APElse" id="5"/><actionpart name="#APShowText" id="23"/>
            <actionpart name="#APMakePause" id="30"/><actionpart name="#APShowScene" id="46"/>
            <actionpart name="#APShowTextXy" id="71"/><actionpart name="#APPlayVideo" id="66"/>
            <actionpart name="#APExecuteScript" id="138"/></list></Structures>)";
        ASSERT_TRUE(LoadDefinitionText(ActionPartNodes(), ActionPartTemplates(), parts.data()));
    }

    // Types the text into the line's box and lets the editor refresh its
    // completion as it does before drawing.
    void Type(const std::string& text) {
        editor->GetPartList()->GetEditBox()->SetText(text);
        editor->Draw();
    }
    std::vector<std::string> Candidates() const { return editor->GetCompletionItems()->GetItems(); }
};

TEST(CommandWords, SpacesSplitAndEveryWordMustOccur) {
    EXPECT_TRUE(SplitCommandWords("").empty());
    EXPECT_EQ(SplitCommandWords("Show  TEXT"), (std::vector<std::string>{"show", "", "text"}));
    EXPECT_TRUE(CommandNameMatches(SplitCommandWords("TEXT sho"), "Show text at a point"));
    EXPECT_FALSE(CommandNameMatches(SplitCommandWords("text scene"), "Show scene"));
    EXPECT_TRUE(CommandNameMatches({}, "anything"));
}

TEST_F(InlineEntryTest, ReturnWithoutACurrentLineEditsANewLastLine) {
    editor->SetObject(Welcome());
    Press(kKeyEnter);
    ASSERT_EQ(editor->GetProvider()->Objects().size(), 25u);
    EXPECT_TRUE(editor->GetPartList()->IsEditing());
    EXPECT_EQ(editor->GetPartList()->GetSelections(), (std::vector<int64_t>{24}));
    EXPECT_EQ(Line(24).GetInt(xn::ActionPartCommand), kNewActionPartCommand);
    EXPECT_EQ(editor->GetPartList()->GetEditBox()->GetText(), "");
    EXPECT_TRUE(editor->IsCompletionShown());
    // The list stays off for edits the author did not start by Return.
    EXPECT_FALSE(editor->GetProvider()->editable);
}

TEST_F(InlineEntryTest, ReturnOnALineEditsTheNextOne) {
    editor->SetObject(Welcome());
    Select({4});
    Press(kKeyPadEnter);
    EXPECT_EQ(editor->GetPartList()->GetSelections(), (std::vector<int64_t>{5}));
    EXPECT_EQ(Line(5).GetInt(xn::ActionPartCommand), kNewActionPartCommand);
}

TEST_F(InlineEntryTest, TwoWordsListTheCommandsHoldingBothInTableOrder) {
    editor->SetObject(Welcome());
    Press(kKeyEnter);
    Type("TEXT sho");
    EXPECT_EQ(Candidates(), (std::vector<std::string>{"Show text", "Show text at a point"}));
    EXPECT_EQ(editor->GetCompletionList()->GetSelection(), 0);
    Type("");
    EXPECT_EQ(Candidates().size(), FindCommandCandidates("").size());
    EXPECT_EQ(Candidates().front(), "Else");
}

TEST_F(InlineEntryTest, ReturnOnTheFirstCandidateCommitsAndOnAnotherChoosesIt) {
    editor->SetObject(Welcome());
    Select({0});
    Press(kKeyEnter);
    Type("pause");
    Press(kKeyEnter);
    EXPECT_FALSE(editor->GetPartList()->IsEditing());
    EXPECT_FALSE(editor->IsCompletionShown());
    EXPECT_EQ(Line(1).GetInt(xn::ActionPartCommand), 30);

    Select({1});
    Press(kKeyEnter);
    Type("show");
    ASSERT_GE(Candidates().size(), 3u);
    EXPECT_EQ(Candidates()[2], "Show text at a point");
    Press(kKeyDown);
    Press(kKeyDown);
    // The arrows move the completion's selection and apply nothing.
    EXPECT_EQ(editor->GetCompletionList()->GetSelection(), 2);
    EXPECT_EQ(Line(2).GetInt(xn::ActionPartCommand), kNewActionPartCommand);
    EXPECT_TRUE(editor->GetPartList()->IsEditing());
    Press(kKeyEnter);
    EXPECT_FALSE(editor->GetPartList()->IsEditing());
    EXPECT_EQ(Line(2).GetInt(xn::ActionPartCommand), 71);
    EXPECT_FALSE(editor->IsCompletionShown());
}

TEST_F(InlineEntryTest, AClickOnACandidateAppliesIt) {
    editor->SetObject(Welcome());
    Press(kKeyEnter);
    Type("video");
    ASSERT_EQ(Candidates(), (std::vector<std::string>{"Play video"}));
    editor->GetCompletionList()->ClearSelection();
    editor->GetCompletionList()->SelectItem(0, true);
    EXPECT_EQ(Line(24).GetInt(xn::ActionPartCommand), 66);
    EXPECT_FALSE(editor->GetPartList()->IsEditing());
}

TEST_F(InlineEntryTest, TheCommitMatchesAsTheListDoes) {
    editor->SetObject(Welcome());
    Press(kKeyEnter);
    const size_t queued = Queued();
    // No match: the part keeps command 23.
    editor->GetProvider()->SetItemText(24, "no such command");
    EXPECT_EQ(Line(24).GetInt(xn::ActionPartCommand), kNewActionPartCommand);
    EXPECT_EQ(Queued(), queued);
    // A line past the list changes nothing.
    editor->GetProvider()->SetItemText(25, "");
    EXPECT_EQ(Queued(), queued);
    // An empty text gives the first definition's command, once.
    editor->GetProvider()->SetItemText(24, "");
    EXPECT_EQ(Line(24).GetInt(xn::ActionPartCommand), 5);
    const size_t after = Queued();
    editor->GetProvider()->SetItemText(24, "");
    EXPECT_EQ(Queued(), after);
}

TEST_F(InlineEntryTest, UndoAndRedoOfATypedPartRestoreTheFileByteForByte) {
    editor->SetObject(Welcome());
    const std::string before = Saved("before.ked");
    Select({0});
    Press(kKeyEnter);
    Type("pause");
    Press(kKeyEnter);
    ASSERT_EQ(Line(1).GetInt(xn::ActionPartCommand), 30);
    const std::string added = Saved("added.ked");
    // The typed command is a step after the new line's own; redo replays
    // both whole.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Line(1).GetInt(xn::ActionPartCommand), kNewActionPartCommand);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Difference(Saved("undone.ked"), before), "");
    ASSERT_TRUE(Redo());
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Difference(Saved("redone.ked"), added), "");
}

TEST_F(InlineEntryTest, TheCompletionStaysWithin200PixelsAndGoesAboveNearTheBottom) {
    editor->SetObject(Welcome());
    Select({3});
    Press(kKeyEnter);
    Type("");
    ListBox* parts = editor->GetPartList();
    int32_t listX = 0;
    int32_t listY = 0;
    parts->LocalToScreen(listX, listY, false);
    const UiRect below = editor->GetCompletionList()->GetRect();
    EXPECT_LE(below.height, 200.0f);
    EXPECT_GT(below.height, 0.0f);
    EXPECT_EQ(int32_t(below.y), listY + parts->ItemsHeight(5));
    EXPECT_EQ(below.x, float(listX));
    // The list would reach the root's bottom edge: it goes above the line.
    root->SetRect({0, 0, 1024, below.y + below.height});
    Type("e");
    Type("");
    const UiRect above = editor->GetCompletionList()->GetRect();
    EXPECT_EQ(int32_t(above.y + above.height), listY + parts->ItemsHeight(4));
}

TEST_F(InlineEntryTest, CancellingTheEditHidesTheCompletion) {
    editor->SetObject(Welcome());
    Press(kKeyEnter);
    ASSERT_TRUE(editor->IsCompletionShown());
    Press(kKeyEscape);
    EXPECT_FALSE(editor->GetPartList()->IsEditing());
    EXPECT_FALSE(editor->IsCompletionShown());
}

} // namespace
