// The dialog-part panel: its headings name the text objects' ids, the
// alternative text's row follows its box, and a text write renames the part
// (and its sub-dialog) in the write's undo step, two whole writes folded.

#include "ActionEditorFixture.h"

#include "data/schema/TSDialog.h"
#include "data/schema/TextLookup.h"
#include "datalayer/EditorLanguages.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "panels/DialogPanels.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesCheckBox.h"

#include <functional>
#include <vector>

namespace {

// Tests the dialog-part panel against the demo's "Goodbye." part. The fixture sets the text
// language, puts the panel under the root and clears the language globals again before the base
// fixture is torn down. Tests bind the part, change it through the text box or a command string,
// and dispatch link events so that names and visible rows catch up. Undo is checked by saving the
// game before the change and comparing it with a save made after the undo.
class DialogPanelsTest : public ActionEditorTest {
protected:
    EditorDialogPartProperties* panel = nullptr;
    TLanguageEntryText english{0};
    void SetUp() override {
        ActionEditorTest::SetUp();
        SetCurrentLanguageText(&english);
        SetCurrentTextLanguage(Object(eLanguages, 0));
        panel = new EditorDialogPartProperties;
        panel->SetRect({0, 0, 900, 500});
        root->AddChild(panel);
    }
    void TearDown() override {
        SetCurrentTextLanguage(TTesObjRef());
        SetCurrentLanguageText(nullptr);
        ActionEditorTest::TearDown();
    }
    // Replaces the whole text and applies it at once, in contrast to the typed edit in the
    // selection test; the dispatch lets dependent names and controls update before the caller
    // looks.
    void WriteWhole(const std::string& text) {
        panel->GetText()->GetTextBox()->SetText(text);
        panel->GetText()->ApplyToData();
        DispatchLinkEvents();
    }
    // The demo's "Goodbye." part of the butterfly dialog.
    TTesObjRef Goodbye() const { return Object(eDialogParts, 2); }
};

TEST_F(DialogPanelsTest, TheHeadingsNameTheTextObjectsIds) {
    panel->SetObject(Goodbye());
    // The heading shows the id of the linked text object, not that of the part.
    const int32_t textId = Goodbye().GetLink(xn::DialogPartText).GetRef().objectId;
    EXPECT_EQ(panel->GetTextHeading()->GetText(), tr("DialogPartText") + " (ID:" + std::to_string(textId) + ")");
    EXPECT_FALSE(panel->GetAltText()->IsVisible());
    // The flag is set by a command rather than through the check box, so the row has to appear
    // from the link event alone.
    ExecuteCommandString(wxString::FromStdString("setValue(VDialogPartUseAltText,true,'" +
                                                 FormatIdPairUtf8(Goodbye().GetRef()) + "')"),
                         nullptr, 0, L"");
    DispatchLinkEvents();
    EXPECT_TRUE(panel->GetAltText()->IsVisible());
}

// The part's own action reads in English in its field, where it showed
// the raw key "#DialogActionDesc".
TEST_F(DialogPanelsTest, ThePartsActionReadsInEnglish) {
    ASSERT_FALSE(Goodbye().GetLink(xn::DialogPartAction).IsEmpty()) << "the demo's part has an action";
    panel->SetObject(Goodbye());
    DispatchLinkEvents();
    std::vector<TesActionLinkCtrl*> links;
    // A std::function, because the lambda calls itself to walk nested containers; a link control
    // that is also a container is both collected and searched.
    std::function<void(Component&)> collect = [&](Component& c) {
        if (auto* link = dynamic_cast<TesActionLinkCtrl*>(&c)) links.push_back(link);
        if (auto* container = dynamic_cast<Container*>(&c))
            for (Component* child : container->GetChildren()) collect(*child);
    };
    collect(*panel);
    // Exactly one link control is expected, so links[0] below must be the action's field.
    ASSERT_EQ(links.size(), 1u);
    links[0]->RefreshText();
    EXPECT_EQ(links[0]->GetTextBox()->GetText(), "Dialog part action");
}

TEST_F(DialogPanelsTest, ATextWriteRenamesThePartAndTwoWholeWritesFoldToOneStep) {
    const TTesObjRef part = Goodbye();
    panel->SetObject(part);
    const std::string before = Saved("before.ked");
    const size_t queued = Queued();
    WriteWhole("bye.");
    WriteWhole("Good night.");
    // The expected name comes from the label function itself, so this holds whatever form that
    // label takes.
    EXPECT_EQ(part.GetName().ToWx(), GetDialogPartLabel(part));
    // Two writes would queue four commands unfolded; one text command and one rename remain.
    EXPECT_EQ(Queued(), queued + 2);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Difference(Saved("undone.ked"), before), "");
}

TEST_F(DialogPanelsTest, ASubDialogBearsItsPartsNameAndOneUndoRestoresBoth) {
    const TTesObjRef part = Goodbye();
    ASSERT_TRUE(ExecuteCommandString(
        wxString::FromStdString("createObject(eDialogs,'" + FormatIdPairUtf8(part.GetRef()) + "',VDialogPartNextDialog)"),
        nullptr, 0, L""));
    DispatchLinkEvents();
    const TTesObjRef sub = part.GetLink(xn::DialogPartNextDialog);
    ASSERT_FALSE(sub.IsEmpty());
    panel->SetObject(part);
    // Saved after the sub-dialog exists, so the one undo must take back the write and both renames
    // but leave the sub-dialog in place.
    const std::string before = Saved("before.ked");
    WriteWhole("bye.");
    EXPECT_EQ(part.GetName().ToWx(), GetDialogPartLabel(part));
    EXPECT_EQ(std::string(sub.GetName().c_str()), std::string(part.GetName().c_str()));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Difference(Saved("undone.ked"), before), "");
}

// Delete on a selection is one typed edit: the part takes the generated
// name of what is left, and one undo brings back text and name.
TEST_F(DialogPanelsTest, DeletingASelectionRenamesThePartInTheSameUndoStep) {
    const TTesObjRef part = Goodbye();
    panel->SetObject(part);
    const std::string before = Saved("before.ked");
    TextBox* box = panel->GetText()->GetTextBox();
    ASSERT_EQ(box->GetText(), "Goodbye.");
    box->RequestFocus();
    // One caret spanning columns 0 to 4 selects "Good", so Delete leaves "bye.".
    box->GetCarets().assign(1, TextCaret{4, 0, 4, 0});
    Event del(kEventKeyDown, box);
    del.key = kKeyDelete;
    box->ProcessEvent(&del);
    DispatchLinkEvents();
    EXPECT_EQ(box->GetText(), "bye.");
    EXPECT_EQ(std::string(part.GetName().c_str()), "3. bye.");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(box->GetText(), "Goodbye.");
    // The demo's name has no number in front, unlike the generated "3. bye.", so this match shows
    // that the stored name came back and was not generated anew.
    EXPECT_EQ(std::string(part.GetName().c_str()), "Goodbye.");
    EXPECT_EQ(Difference(Saved("undone.ked"), before), "");
}

} // namespace
