// The action-part administration over a copy of the editor's definitions: a
// part's record shown and stored slot by slot, the tree commands, what OK,
// Apply and Cancel do with the file, and the valid links of a link.

#include "SmallGameTest.h"

#include "application/GuiLanguageTable.h"
#include "commands/EditorCommands.h"
#include "datalayer/EditorTranslation.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/ValidLinks.h"
#include "platform/tests/ScratchDir.h"
#include "structure_dialogs/ActionPartAdminHooks.h"
#include "structure_dialogs/DlgAdminActionParts.h"
#include "structure_dialogs/DlgValidLinks.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/StaticBox.h"
#include "ui/toolkit/TextBox.h"
#include "window/TreeView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// text, so a check that something is absent needs a second one that something is present.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches depth first, testing the component itself before its children in order. ShownText
// relies on this: it takes the first label found in a message box as the message.
const Label* FirstLabel(Component* component) {
    if (auto* label = dynamic_cast<Label*>(component)) return label;
    if (auto* container = dynamic_cast<Container*>(component))
        for (Component* child : container->GetChildren())
            if (const Label* found = FirstLabel(child)) return found;
    return nullptr;
}

// Appends in depth-first order without clearing the vector, so the captions come out in the order
// of the child components.
void ButtonCaptions(Component* component, std::vector<std::string>& captions) {
    if (auto* button = dynamic_cast<Button*>(component)) captions.push_back(button->GetLabel());
    if (auto* container = dynamic_cast<Container*>(component))
        for (Component* child : container->GetChildren()) ButtonCaptions(child, captions);
}

// The definitions, texts, hooks and valid links live outside the fixture, so SetUp fills what the
// tests need and TearDown empties it again; otherwise one test's parts would show up in the next.
class AdminActionParts : public SmallGameTest {
protected:
    ScratchDir dir;
    DlgAdminActionParts* dialog = nullptr;
    // Stays -1 until the dialog closes. Tests tell an open dialog (-1) from a cancelled one (0)
    // and an accepted one (1) by it.
    char result = -1;

    void SetUp() override {
        SmallGameTest::SetUp();
        std::filesystem::create_directories(dir / "xml");
        // The tests write to and even break this file, so they work on a copy in the scratch
        // directory and leave the source tree's file as it is.
        std::filesystem::copy_file(std::string(TES_SOURCE_DIR) + "/data/editor/xml/actionParts.xml", dir / "xml/actionParts.xml");
        SetEditorDataRoot(wxString::FromStdString(dir.Path() + "/"));
        ASSERT_TRUE(LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), (dir / "xml/actionParts.xml").c_str()));
        // Gives the keys that tests use as part name or label a text, so that APSay reads "APSay
        // text". The name #NotAKey is left out on purpose of the later test that needs a name
        // without a text.
        for (const char* key : {"APSay", "Label1", "Label2", "Target"}) GuiTexts().Set(key, std::string(key) + " text");
        GuiTexts().Set("MsgActionPartsNotSaved", "Not saved");
        InstallLanguageLookup();
    }

    void TearDown() override {
        // The root goes before the tables are cleared, because a dialog left open on it still
        // holds pointers into them, such as current.
        root.reset();
        SetActionPartAdminHooks({});
        SetTextLookup(nullptr);
        SetTranslator(nullptr);
        ClearValidLinks();
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        GuiTexts().Clear();
        SmallGameTest::TearDown();
    }

    void Open() {
        dialog = new DlgAdminActionParts;
        dialog->ShowModal(root.get(), [this](char r) { result = r; });
        // Nothing is drawn in these tests, so the enabling rules are run by hand once after
        // opening.
        dialog->UpdateEnabledStates();
    }

    // Looks the node up on each call instead of caching it, since reading the file back replaces
    // the tables. It is null when the node has been removed.
    static TDefinitionNode* Parts() { return FindDefinitionNode("ActionParts", ActionPartNodes(), false); }

    // A part with only its name, id and group, appended to the table.
    static TDefinitionNode& AddBare(const char* name, int32_t id, const char* group) {
        // Growing the vector can move the parts already in it. The returned reference, like any
        // older pointer to a part, holds only until the next part is added or removed; tests that
        // need a part later remember its index.
        Parts()->children.push_back(TDefinitionNode(name, "actionpart", ActionPartTemplates()));
        TDefinitionNode& part = Parts()->children.back();
        part.SetInt("id", id);
        part.SetString("group", group);
        return part;
    }

    // Only these parts, in this order, in the groups g1 and g2.
    static void UseParts(const std::vector<std::pair<const char*, const char*>>& parts) {
        TDefinitionNode* groups = FindDefinitionNode("Groups", ActionPartNodes(), false);
        groups->children.resize(2);
        groups->children[0].name = "g1";
        groups->children[1].name = "g2";
        Parts()->children.clear();
        int32_t id = 1;
        // Ids count up from 1 in list order: P, X, Y, M become 1, 2, 3, 4. Tests select parts by
        // these ids.
        for (const auto& [name, group] : parts) AddBare(name, id++, group);
    }

    std::vector<std::string> PartNames() const {
        std::vector<std::string> names;
        for (const TDefinitionNode& part : Parts()->children) names.push_back(part.name);
        return names;
    }

    // As a click after the dialog was drawn: the rules have run.
    void Click(RadioButton* button) {
        dialog->UpdateEnabledStates();
        Event up(kEventLeftUp, nullptr);
        button->HandleEvent(&up);
    }

    void Click(Button* button) {
        for (auto& handler : button->clickHandlers) handler();
    }

    // When several message boxes are open, the last one among the overlays wins. Tests can
    // therefore leave an earlier box unanswered and still read the newest.
    MessageDialog* Shown() const {
        MessageDialog* last = nullptr;
        for (Component* overlay : root->GetOverlays())
            if (auto* box = dynamic_cast<MessageDialog*>(overlay)) last = box;
        return last;
    }

    std::string ShownText() const {
        MessageDialog* box = Shown();
        const Label* label = box != nullptr ? FirstLabel(box) : nullptr;
        return label != nullptr ? label->GetText() : "";
    }

    std::vector<std::string> ShownButtons() const {
        std::vector<std::string> captions;
        if (MessageDialog* box = Shown()) ButtonCaptions(box, captions);
        return captions;
    }

    void Answer(char answer) {
        MessageDialog* box = Shown();
        // A failed ASSERT leaves only this helper, not the calling test, which carries on after
        // it.
        ASSERT_NE(box, nullptr);
        box->Close(answer);
    }
};

TEST_F(AdminActionParts, ABarePartShowsEveryChoiceAtItsFirstAndGainsItsEightSubRecords) {
    TDefinitionNode& bare = AddBare("APSay", 900, "flow");
    const size_t index = Parts()->children.size() - 1;
    Open();
    dialog->SelectActionPart("flow", 900);
    // The dialog has to work on the record in the table, not on a copy, so the address is
    // compared. It is taken through the index.
    ASSERT_EQ(dialog->current, &Parts()->children[index]);
    (void)bare;
    EXPECT_EQ(dialog->idSpinner->GetValue(), 900);
    EXPECT_TRUE(dialog->integersUse[0]->IsSelected());
    for (auto& link : dialog->links) {
        EXPECT_FALSE(link.use->checked);
        EXPECT_TRUE(link.control[0]->IsSelected());
    }
    for (auto& integer : dialog->integers) {
        EXPECT_TRUE(integer.control[0]->IsSelected());
        EXPECT_EQ(integer.min->GetValue(), 0);
        EXPECT_EQ(integer.max->GetValue(), 0) << "the record's 0, not the control's 100";
        EXPECT_EQ(integer.list->GetText(), "");
    }
    EXPECT_EQ(dialog->dialogBox->GetSelection(), 0);
    EXPECT_TRUE(dialog->path.kind[0]->IsSelected());
    EXPECT_FALSE(dialog->text.use->checked);
    for (RadioButton* kind : dialog->text.kind) EXPECT_FALSE(kind->IsSelected()) << "string use 0 selects no kind";
    // AddBare set only an id and a group, so the eight children come from selecting the part.
    EXPECT_EQ(Parts()->children[index].children.size(), 8u);
    EXPECT_EQ(dialog->dialogBox->GetItem(4)->text, "Scroll position");
}

TEST_F(AdminActionParts, StoringWritesEachSlotAndListValuesDropEmptyLines) {
    AddBare("APSay", 900, "flow");
    const size_t index = Parts()->children.size() - 1;
    Open();
    dialog->SelectActionPart("flow", 900);
    // The blank line between a and b and the break at the end must not become values, so exactly
    // two children are expected.
    dialog->integers[0].list->SetText("a\n\nb\n");
    dialog->links[1].use->checked = true;
    // Arrays count from 0 and record names from 1: links[1] is stored in link2 and integers[0] in
    // integer1. The control code is the plain button index, here 2.
    Click(dialog->links[1].control[2]);
    Click(dialog->integersUse[3]);
    dialog->text.use->checked = true;
    // String kinds are stored one higher than their button index, because 0 stands for no string
    // use: kind[2] is stored as 3.
    Click(dialog->text.kind[2]);
    dialog->StoreActionPart();
    TDefinitionNode& part = Parts()->children[index];
    TDefinitionNode* integer = part.FindChild("integer1");
    ASSERT_EQ(integer->children.size(), 2u);
    EXPECT_EQ(integer->children[0].name, "a");
    EXPECT_EQ(integer->children[1].name, "b");
    // The fallback -1 differs from the expected code, so a missing attribute fails the check
    // instead of passing by accident.
    EXPECT_EQ(part.FindChild("link2")->GetInt("control", -1), 2);
    EXPECT_TRUE(part.FindChild("link2")->GetBool("use", false));
    EXPECT_EQ(part.FindChild("integers")->GetInt("use", -1), 3);
    EXPECT_EQ(part.FindChild("string")->GetInt("use", -1), 3);
    EXPECT_STREQ(part.GetString("group", ""), "flow");
    EXPECT_EQ(part.name, "APSay");
    // Overwriting the box first proves that ShowActionPart reads the record: the two stored values
    // come back with a line break after each.
    dialog->integers[0].list->SetText("");
    dialog->ShowActionPart();
    EXPECT_EQ(dialog->integers[0].list->GetText(), "a\nb\n");
    // Script without "Use" stores no string kind.
    dialog->text.use->checked = false;
    // The kind button clicked earlier is not cleared here; the unticked box alone makes the stored
    // use 0.
    dialog->StoreActionPart();
    EXPECT_EQ(part.FindChild("string")->GetInt("use", -1), 0);
}

TEST_F(AdminActionParts, ValuesOutsideTheBoxesAndCodesOutsideTheirRangesStoreBackUnchanged) {
    TDefinitionNode& odd = AddBare("#NotAKey", 901, "flow");
    odd.FindChild("link1", "link", &ActionPartTemplates())->SetString("label", "");
    // Codes 7 and 9 match none of the radio buttons, so nothing is selected for them. Storing must
    // then keep the old number rather than write a default.
    odd.FindChild("link1", "link", &ActionPartTemplates())->SetInt("control", 7);
    odd.FindChild("integers", "integers", &ActionPartTemplates())->SetInt("use", 9);
    // The index is taken because the next AddBare may move the records, after which odd may no
    // longer be used.
    const size_t index = Parts()->children.size() - 1;
    AddBare("APSay", 902, "flow");
    Open();
    // Part 902 is shown first so that the name box already holds APSay. If the box kept that name
    // for a value it has no item for, the store below would rename part 901.
    dialog->SelectActionPart("flow", 902);
    dialog->SelectActionPart("flow", 901);
    for (RadioButton* control : dialog->links[0].control) EXPECT_FALSE(control->IsSelected());
    for (RadioButton* use : dialog->integersUse) EXPECT_FALSE(use->IsSelected());
    dialog->StoreActionPart();
    TDefinitionNode& part = Parts()->children[index];
    EXPECT_EQ(part.name, "#NotAKey") << "not the name of the part shown before";
    EXPECT_EQ(dialog->nameBox->ShownText(), "#NotAKey") << "the box draws the value it keeps";
    dialog->SelectActionPart("flow", 902);
    EXPECT_EQ(dialog->nameBox->ShownText(), "APSay") << "and an item's own text";
    EXPECT_EQ(part.FindChild("link1")->GetInt("control", -1), 7);
    EXPECT_EQ(part.FindChild("integers")->GetInt("use", -1), 9);
    EXPECT_STREQ(part.FindChild("link1")->GetString("label", "x"), "");
}

TEST_F(AdminActionParts, RadioSetsAreExclusiveAndTheEnabledRulesFollowThem) {
    AddBare("APSay", 900, "flow");
    Open();
    dialog->SelectActionPart("flow", 900);
    dialog->UpdateEnabledStates();
    // The bare part starts with integers use 0, under which the second integer's controls are
    // disabled; choosing use 3 enables them.
    EXPECT_FALSE(dialog->integers[1].min->IsEnabled());
    EXPECT_FALSE(dialog->integers[1].control[1]->IsEnabled());
    Click(dialog->integersUse[3]);
    dialog->UpdateEnabledStates();
    EXPECT_TRUE(dialog->integers[1].min->IsEnabled());
    EXPECT_FALSE(dialog->integersUse[0]->IsSelected());
    Click(dialog->integers[1].control[1]);
    EXPECT_FALSE(dialog->integers[1].control[0]->IsSelected());
    EXPECT_TRUE(dialog->integers[1].control[1]->IsSelected());
    // Clicking in the second integer's frame must clear only its own set, so the first integer's
    // choice still stands.
    EXPECT_TRUE(dialog->integers[0].control[0]->IsSelected()) << "another frame's set";
    dialog->UpdateEnabledStates();
    EXPECT_TRUE(dialog->integers[1].max->IsEnabled()) << "a slider has a range too";
    Click(dialog->integersUse[2]);
    dialog->UpdateEnabledStates();
    EXPECT_FALSE(dialog->integers[1].max->IsEnabled());
    EXPECT_FALSE(dialog->integers[2].frame->IsVisible());
    dialog->useInt3->checked = true;
    // The test sets checked directly and then runs the change handlers itself, in place of a click
    // on the box.
    for (auto& handler : dialog->useInt3->changeHandlers) handler(true);
    dialog->UpdateEnabledStates();
    EXPECT_TRUE(dialog->integers[2].frame->IsVisible());
    EXPECT_TRUE(dialog->integers[2].control[0]->IsEnabled());
    dialog->useInt3->checked = false;
    for (auto& handler : dialog->useInt3->changeHandlers) handler(false);
    // No UpdateEnabledStates runs between the handlers and this check, so the handlers alone must
    // hide the frame.
    EXPECT_FALSE(dialog->integers[2].frame->IsVisible());
}

TEST_F(AdminActionParts, WithoutActionPartsTheDialogSaysSoAndOffersOnlyApplyAndCancel) {
    TDefinitionList& nodes = ActionPartNodes();
    // Removes the whole node, not just its children, so Parts() is null and the dialog has to open
    // without any table.
    std::erase_if(nodes, [](const TDefinitionNode& node) { return node.name == "ActionParts"; });
    Open();
    EXPECT_EQ(ShownText(), "Keine Aktionsteile verfuegbar, XML-Datei fehlerhaft?");
    EXPECT_EQ(Shown()->GetTitle(), "Wir haben ein Problem...");
    EXPECT_FALSE(dialog->addButton->IsEnabled());
    EXPECT_FALSE(dialog->okButton->IsEnabled());
    EXPECT_FALSE(dialog->idSpinner->IsEnabled());
    EXPECT_FALSE(dialog->links[0].use->IsEnabled());
    // Apply and Cancel stay enabled although the controls checked above, OK among them, do not.
    EXPECT_TRUE(dialog->applyButton->IsEnabled());
    EXPECT_TRUE(dialog->cancelButton->IsEnabled());
}

TEST_F(AdminActionParts, AddPutsANewPartInTheCurrentGroupOrInNewActions) {
    UseParts({{"P", "g1"}, {"X", "g2"}});
    Open();
    dialog->OnCreateClick();
    ASSERT_NE(dialog->current, nullptr);
    EXPECT_EQ(dialog->current->name, "newActionPart");
    // No part was selected when the new one was made, so there was no group to take over.
    EXPECT_STREQ(dialog->current->GetString("group", ""), "new actions");
    // The new part carries no id attribute at all; the spinner shows 0 for it.
    EXPECT_EQ(dialog->current->FindAttribute("id"), nullptr);
    EXPECT_EQ(dialog->idSpinner->GetValue(), 0);
    dialog->SelectActionPart("g1", 1);
    dialog->OnCreateClick();
    EXPECT_STREQ(dialog->current->GetString("group", ""), "g1");
    TreeItem* g1 = dialog->tree->GetRoot()->children[0];
    // The first new part went to "new actions", so g1 holds just P and the second new part, which
    // sits at index 1 behind it.
    ASSERT_EQ(g1->children.size(), 2u);
    EXPECT_EQ(dialog->tree->GetSelection(), g1->children[1]) << "last in its group";
}

TEST_F(AdminActionParts, MovesSwapGroupMatesAndLeaveOthersInPlace) {
    UseParts({{"P", "g1"}, {"X", "g2"}, {"Y", "g2"}, {"M", "g1"}});
    Open();
    dialog->SelectActionPart("g1", 4);
    // The nearest g1 part before M is P at index 0, so the two trade places across X and Y, which
    // keep indexes 1 and 2.
    dialog->OnMoveUpClick();
    EXPECT_EQ(PartNames(), (std::vector<std::string>{"M", "X", "Y", "P"}));
    ASSERT_NE(dialog->current, nullptr);
    // The swap moves records between slots, so current has to follow M to its new slot instead of
    // staying on the old one, which now holds P.
    EXPECT_EQ(dialog->current->name, "M");
    dialog->OnMoveUpClick();
    EXPECT_EQ(PartNames(), (std::vector<std::string>{"M", "X", "Y", "P"})) << "first of its group";
    dialog->SelectActionPart("g2", 3);
    // P still comes after Y in the table but belongs to g1, so it does not count as a neighbour
    // and nothing moves.
    dialog->OnMoveDownClick();
    EXPECT_EQ(PartNames(), (std::vector<std::string>{"M", "X", "Y", "P"})) << "last of its group";
    dialog->SelectActionPart("g2", 2);
    dialog->OnMoveDownClick();
    EXPECT_EQ(PartNames(), (std::vector<std::string>{"M", "Y", "X", "P"}));
}

TEST_F(AdminActionParts, RemoveTakesTheCurrentRecordEvenWhenAnotherSharesItsName) {
    UseParts({{"P", "g1"}});
    Open();
    dialog->OnCreateClick();
    dialog->current->SetString("group", "g1");
    dialog->current->SetInt("id", 7);
    // The group was changed directly in the record, so the lists are refilled before the next
    // selection.
    dialog->FillLists(false);
    dialog->SelectActionPart("g1", 1);
    // Both new parts are called newActionPart. A removal that searched by name would meet the one
    // with id 7 first; the current one, id 8, must go.
    dialog->OnCreateClick();
    dialog->current->SetInt("id", 8);
    dialog->OnRemoveClick();
    ASSERT_EQ(Parts()->children.size(), 2u);
    EXPECT_EQ(Parts()->children[1].GetInt("id", 0), 7) << "the other new part stays";
    EXPECT_EQ(dialog->current, nullptr);
    dialog->SelectActionPart("g1", 7);
    EXPECT_EQ(dialog->current, &Parts()->children[1]);
}

TEST_F(AdminActionParts, OkWritesTheFileLeavingOutWhatPluginsDeclared) {
    AddBare("Plugged", 1000, "custom");
    // The hook receives the write step as a function. It takes the last part out, lets the file be
    // written and puts the part back, so the part is missing from the file but not from the table.
    // The copy is made before pop_back destroys the original.
    SetActionPartAdminHooks({[](const std::function<void()>& write) {
                                 const TDefinitionNode kept = Parts()->children.back();
                                 Parts()->children.pop_back();
                                 write();
                                 Parts()->children.push_back(kept);
                             },
                             nullptr});
    Open();
    dialog->SelectActionPart("flow", 5);
    const std::string name = dialog->current->name;
    dialog->links[0].label->ShowValue("Label1");
    dialog->OnOkClick();
    EXPECT_EQ(ShownText(), "File \"actionparts.xml\" saved.");
    EXPECT_EQ(result, 1);
    const std::string saved = FileText(dir / "xml/actionParts.xml");
    // Finding the changed label shows that the file was written and read, which gives the
    // following check for the absent part its meaning.
    EXPECT_NE(saved.find("Label1"), std::string::npos);
    EXPECT_EQ(saved.find("Plugged"), std::string::npos);
    EXPECT_EQ(Parts()->children.back().name, "Plugged") << "still in the editor";
}

TEST_F(AdminActionParts, TheBoxesButtonsReadInTheEditorsLanguage) {
    GuiTexts().Set("OK", "Gut");
    GuiTexts().Set("ButtonYes", "Ja");
    GuiTexts().Set("ButtonNo", "Nein");
    SetDialogButtonTexts("", "", "");
    Open();
    dialog->OnApplyClick();
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"Gut"});
    // Closes the box of the Apply, which has a single button, before Cancel opens its question
    // with two.
    Answer(1);
    dialog->OnCancelClick();
    EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"Ja", "Nein"}));
    Answer(0);
}

TEST_F(AdminActionParts, AFailedWriteSaysSoAndTheDialogStays) {
    Open();
    // The data root changes only after the definitions are loaded and the dialog is open, so the
    // write alone fails: the directory it now names was not created.
    SetEditorDataRoot(wxString::FromStdString(dir / "missing/"));
    dialog->OnOkClick();
    EXPECT_EQ(ShownText(), "Not saved");
    EXPECT_EQ(result, -1);
}

TEST_F(AdminActionParts, CancelReadsTheFileBackAndKeepsTheTableWhenItCannotBeRead) {
    Open();
    dialog->SelectActionPart("flow", 5);
    dialog->links[0].label->ShowValue("Label2");
    // Apply puts Label2 into the file. Target, set below, gets no further than the table in
    // memory, so the two can be told apart after the file is read back.
    dialog->OnApplyClick();
    dialog->links[0].label->ShowValue("Target");
    dialog->StoreActionPart();
    dialog->OnCancelClick();
    // The box from the Apply has not been answered; Shown picks the later one, which asks about
    // cancelling.
    EXPECT_EQ(ShownText(), "You will lose all your changes! Really cancel?");
    Answer(0);
    EXPECT_EQ(result, -1);
    dialog->OnCancelClick();
    Answer(1);
    EXPECT_EQ(result, 0);
    // Reading the file back replaces the records, so the part is looked up again by its id rather
    // than through an earlier pointer.
    TDefinitionNode* part = Parts()->FindChildByAttribute("id", "5");
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part->FindChild("link1")->GetString("label", ""), "Label2") << "as the Apply wrote it";

    const size_t parts = Parts()->children.size();
    Open();
    // The file is broken only after the dialog is open. Cancel then cannot read it and must leave
    // the loaded table with its old number of parts.
    dir.Write("xml/actionParts.xml", "<broken");
    dialog->OnCancelClick();
    Answer(1);
    ASSERT_NE(Parts(), nullptr);
    EXPECT_EQ(Parts()->children.size(), parts);
}

// Definitions are no project data: a cancelled dialog leaves the project
// as saved, and one with unsaved changes as it was.
TEST_F(AdminActionParts, CancelLeavesTheProjectsSavedStateAsItWas) {
    // Both starting values are needed: false catches a cancel that marks the project modified,
    // true one that clears the mark.
    for (const bool before : {false, true}) {
        game->SetModified(before);
        Open();
        dialog->SelectActionPart("flow", 5);
        dialog->links[0].label->ShowValue("Target");
        dialog->StoreActionPart();
        dialog->OnCancelClick();
        Answer(1);
        EXPECT_EQ(game->IsModified(), before);
    }
}

// On a 1366 x 768 window the dialog keeps inside the root.
TEST_F(AdminActionParts, TheDialogFitsASmallWindow) {
    root->SetRect({0, 0, 1366, 768});
    Open();
    // The fitting step is called directly, and all four edges are then compared with the window.
    dialog->FitIn(*root);
    EXPECT_GE(dialog->x, 0.0f);
    EXPECT_GE(dialog->y, 0.0f);
    EXPECT_LE(dialog->x + dialog->width, 1366.0f);
    EXPECT_LE(dialog->y + dialog->height, 768.0f);
}

TEST_F(AdminActionParts, CancelHasThePluginsDeclareTheirPartsAgainAfterTheFileIsReadBack) {
    int declared = 0;
    // The first hook is left empty, as this test writes nothing. The second counts its calls and
    // adds the plug-in's part again, which is not in the file and is lost when the table is read
    // back.
    SetActionPartAdminHooks({{}, [&] {
                                 ++declared;
                                 AddBare("Plugged", 1000, "custom");
                             }});
    AddBare("Plugged", 1000, "custom");
    Open();
    dialog->OnCancelClick();
    Answer(1);
    EXPECT_EQ(declared, 1);
    ASSERT_NE(Parts(), nullptr);
    EXPECT_NE(Parts()->FindChildByAttribute("id", "1000"), nullptr) << "the plug-in's part is back";

    Open();
    // With an unreadable file the table keeps the plug-in's part. Calling the hook again would add
    // it twice, so the count has to stay at 1.
    dir.Write("xml/actionParts.xml", "<broken");
    dialog->OnCancelClick();
    Answer(1);
    EXPECT_EQ(declared, 1) << "tables kept as they were need nothing declared";
}

TEST_F(AdminActionParts, ValidLinksOpenOnTheEntryOfTheSpinnersCommand) {
    // The rules are copied into the scratch directory as well, because accepting the links dialog
    // saves them.
    dir.Write("xml/validlinks.xml", FileText(std::string(TES_SOURCE_DIR) + "/data/editor/xml/validlinks.xml"));
    ASSERT_TRUE(LoadValidLinks((dir / "xml/validlinks.xml").c_str()));
    TTesObjFilterPairArray& rules = GetValidLinks(eActionParts, xn::ActionPartLink);
    // This rule names command 4321 too but adds a second condition, so it is narrower than the
    // command's own entry. EditValidLinks must pass over it and add an entry with the single
    // condition.
    ValidLink twoConditions;
    twoConditions.ownerFilter.ResetTo(game.get(), eActionParts, false);
    twoConditions.ownerFilter.AddIntCondition(xn::ActionPartCommand, 0, 4321);
    twoConditions.ownerFilter.AddIntCondition(xn::ActionPartInt, 0, 1);
    ValidLinkVectorPushBack(rules, twoConditions);
    const size_t before = rules.size();
    const size_t altBefore = GetValidLinks(eActionParts, xn::ActionPartAltLink).size();
    Open();
    dialog->idSpinner->SetValue(4321);
    dialog->EditValidLinks(xn::ActionPartLink);
    ASSERT_EQ(rules.size(), before + 1) << "the two-condition entry is not the command's";
    const std::vector<TObjFilterCondition>& conditions = rules.back().ownerFilter.conditions;
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_EQ(conditions[0].intValue, 4321);
    // The dialog opened last is at the back of the overlays; the cast also proves its type.
    auto* links = dynamic_cast<DlgValidLinks*>(root->GetOverlays().back());
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->GetTitle(), "\"Valid links\" fuer das Datenfeld \"ActionPartLink\" (Command 4321).");
    // Result 1 makes the opener save the rules, which is why the file is read only after this.
    links->Close(1);
    const std::string saved = FileText(dir / "xml/validlinks.xml");
    EXPECT_NE(saved.find("4321"), std::string::npos);
    dialog->EditValidLinks(xn::ActionPartLink);
    // The second call meets the entry made by the first, so the count stays at one more than
    // before.
    EXPECT_EQ(rules.size(), before + 1) << "found again";
    dynamic_cast<Dialog*>(root->GetOverlays().back())->Close(0);
    dialog->EditValidLinks(xn::ActionPartAltLink);
    // Rules are kept per field: the entry added for ActionPartLink does not serve
    // ActionPartAltLink, which gains one of its own.
    EXPECT_EQ(GetValidLinks(eActionParts, xn::ActionPartAltLink).size(), altBefore + 1);
}

} // namespace
