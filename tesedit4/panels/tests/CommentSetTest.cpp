// The comment set panels: the list of a set's entries, the entry's name
// from its text (cut in whole characters), and whole-text writes folded
// into one undo step with their renames.

#include "ActionEditorFixture.h"

#include "data/schema/TextLookup.h"
#include "datalayer/EditorLanguages.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/CommentSetPanels.h"
#include "ui/toolkit/TextBox.h"

namespace {

// Checks how a comment entry's name is cut from its text and how the panel's text writes land in
// the undo queue. The naming function is called directly; the other tests share a fixture that
// puts a panel under the root and sets English as the text language. Those tests bind a set,
// select an entry in the list and dispatch link events, which hands the entry to the entry panel.
// Text then goes in through that panel's text box, and the results are read from entry names,
// queue length and saved files.
TEST(CommentEntryNames, FortyCharactersStayWholeAndMoreAreCut) {
    const std::string forty(40, 'a');
    EXPECT_EQ(CommentEntryName(forty), forty);
    EXPECT_EQ(CommentEntryName(forty + "b"), std::string(37, 'a') + "...");
    // 41 characters of two bytes each: the cut keeps 37 whole ones.
    std::string umlauts;
    for (int i = 0; i < 41; ++i) umlauts += "\xC3\xBC";
    std::string kept;
    for (int i = 0; i < 37; ++i) kept += "\xC3\xBC";
    EXPECT_EQ(CommentEntryName(umlauts), kept + "...");
    EXPECT_EQ(CommentEntryName(""), "");
}

class CommentSetTest : public ActionEditorTest {
protected:
    EditorCommentSet* panel = nullptr;
    TLanguageEntryText english{0};
    void SetUp() override {
        ActionEditorTest::SetUp();
        // The global language text points at a member of this fixture, so TearDown has to clear it
        // before the fixture goes.
        SetCurrentLanguageText(&english);
        SetCurrentTextLanguage(Object(eLanguages, 0));
        panel = new EditorCommentSet;
        panel->SetRect({0, 0, 800, 400});
        root->AddChild(panel);
    }
    void TearDown() override {
        SetCurrentTextLanguage(TTesObjRef());
        SetCurrentLanguageText(nullptr);
        ActionEditorTest::TearDown();
    }
    // A whole-text write, as a paste or a language switch makes it.
    void WriteWhole(const std::string& text) {
        TesLangTextCtrlEx* control = panel->GetEntryPanel()->GetText();
        control->GetTextBox()->SetText(text);
        control->ApplyToData();
        DispatchLinkEvents();
    }
};

TEST_F(CommentSetTest, TheListShowsTheSetsEntriesAndTheChoiceBindsTheEntryPanel) {
    const TTesObjRef set = Object(eCommentSets, 0);
    panel->SetObject(set);
    TesObjListCtrl* list = panel->GetList()->GetListCtrl();
    ASSERT_EQ(list->RowCount(), 2);
    list->SelectObject(Object(eCommentSetEntries, 1));
    DispatchLinkEvents();
    EXPECT_EQ(panel->GetEntryPanel()->GetObject(), Object(eCommentSetEntries, 1));
}

TEST_F(CommentSetTest, TwoWholeTextWritesFoldToOneStepThatRestoresTextAndName) {
    const TTesObjRef set = Object(eCommentSets, 0);
    const TTesObjRef entry = Object(eCommentSetEntries, 0);
    panel->SetObject(set);
    panel->GetList()->GetListCtrl()->SelectObject(entry);
    // The entry panel follows the selection only when link events are dispatched; a write before
    // that would not go to this entry.
    DispatchLinkEvents();
    ASSERT_EQ(panel->GetEntryPanel()->GetObject(), entry);
    const std::string before = Saved("before.ked");
    const size_t queued = Queued();
    WriteWhole("A short remark");
    EXPECT_EQ(std::string(entry.GetName().c_str()), "A short remark");
    WriteWhole("A much longer remark about the garden gate and its hinges");
    // "A much longer remark about the garden" is 37 characters, so with the three dots the name
    // fills the limit of 40.
    EXPECT_EQ(std::string(entry.GetName().c_str()), "A much longer remark about the garden...");
    // One setValue and one setName are left of the two writes.
    ASSERT_EQ(Queued(), queued + 2);
    EXPECT_EQ(CommandText(queued).rfind("setValue", 0), 0u);
    EXPECT_EQ(CommandText(queued + 1).rfind("setName", 0), 0u);
    // A single undo must cover both the setValue and the setName, back to the text before the
    // first write.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Difference(Saved("undone.ked"), before), "");
}

TEST_F(CommentSetTest, WritesOfTwoEntriesFoldNothing) {
    panel->SetObject(Object(eCommentSets, 0));
    TesObjListCtrl* list = panel->GetList()->GetListCtrl();
    const size_t queued = Queued();
    list->SelectObject(Object(eCommentSetEntries, 0));
    DispatchLinkEvents();
    WriteWhole("First");
    list->SelectObject(Object(eCommentSetEntries, 1));
    DispatchLinkEvents();
    WriteWhole("Second");
    // Two entries with one setValue and one setName each make four commands; folding across
    // entries would leave fewer.
    EXPECT_EQ(Queued(), queued + 4);
}

} // namespace
