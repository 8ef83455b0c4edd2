// The action-part editor: the command box, the rows a definition lays out
// and registers, rebinding without writes, one undo step per edit, and the
// command change with its resets.

#include "PanelFixture.h"

#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/ActionCommandSelector.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "panels/EditorActionPartProperties.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "window/TesLinkComboBox.h"
#include "window/TesRadioButton.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every element a layout needs, unused unless the part names it.
std::string Part(const char* name, int id, const char* group, const std::string& inner) {
    // Plain concatenation with no escaping, so name and group must not contain quotes or markup
    // characters. Part("#Wait", 99, "flow", x) gives an actionpart element with id 99 and group
    // flow around x, which goes in verbatim.
    return std::string("<actionpart name=\"") + name + "\" id=\"" + std::to_string(id) + "\" group=\"" + group +
           "\">" + inner + "</actionpart>";
}

// The arguments are positional, so a part that changes a late element repeats the ones before it:
// #Pause passes path, both links and integers again just to reach integer1. The pieces are joined
// in parameter order.
std::string Elements(const std::string& path = "<path name=\"path\" use=\"false\"/>",
                     const std::string& link1 = "<link name=\"link1\" use=\"false\"/>",
                     const std::string& link2 = "<link name=\"link2\" use=\"false\"/>",
                     const std::string& integers = "<integers name=\"integers\" use=\"0\"/>",
                     const std::string& int1 = "<integer name=\"integer1\"/>",
                     const std::string& int2 = "<integer name=\"integer2\"/>",
                     const std::string& int3 = "<integer name=\"integer3\"/>",
                     const std::string& str = "<string name=\"string\" use=\"0\"/>") {
    return path + link1 + link2 + integers + int1 + int2 + int3 + str;
}

// Builds the definitions the tests rely on, first the attribute types, then eight parts. The order
// of the parts matters, because the box test expects its rows and separators in this order. It is
// returned as a string so that the caller can keep it in a local and hand the loader a writable
// pointer.
std::string Definitions() {
    std::string radios;
    // Seven choices against the five buttons a row has. They all carry value 0, yet the test for
    // command 146 expects choiceValue 0 to 4, so the number behind a button has to come from its
    // position and not from this attribute.
    for (int i = 0; i < 7; ++i) radios += "<listitem name=\"#R" + std::to_string(i) + "\" value=\"0\"/>";
    // The default elements written out by hand, because Elements always emits an integers element
    // and this part must do without one. Its string is in use, which lets the test see that the
    // rest of the definition still counts.
    const std::string noIntegers = "<path name=\"path\" use=\"false\"/><link name=\"link1\" use=\"false\"/>"
                                   "<link name=\"link2\" use=\"false\"/><integer name=\"integer1\"/>"
                                   "<integer name=\"integer2\"/><integer name=\"integer3\"/>"
                                   "<string name=\"string\" use=\"1\" label=\"#Words\"/>";
    // The raw string ends inside the open ActionParts list; the parts follow it and the last line
    // closes both elements. The script part test inserts its own part at the first closing list
    // tag, so none may come earlier.
    return std::string(R"(<Structures>
  <Structure name="list"><Structure name="actionpart"><Attribute name="id" type="int"/><Attribute name="group" type="string"/>
    <Structure name="link"><Attribute name="use" type="bool"/><Attribute name="label" type="string"/><Attribute name="control" type="int"/></Structure>
    <Structure name="integers"><Attribute name="use" type="int"/><Attribute name="useint3" type="bool"/><Attribute name="pointlabel" type="string"/><Attribute name="pointdialog" type="int"/></Structure>
    <Structure name="integer"><Attribute name="label" type="string"/><Attribute name="control" type="int"/><Attribute name="min" type="int"/><Attribute name="max" type="int"/><Attribute name="init" type="int"/>
      <Structure name="listitem"><Attribute name="value" type="int"/></Structure></Structure>
    <Structure name="path"><Attribute name="use" type="bool"/><Attribute name="label" type="string"/><Attribute name="filter" type="int"/></Structure>
    <Structure name="string"><Attribute name="label" type="string"/><Attribute name="use" type="int"/><Attribute name="link" type="string"/>
      <Structure name="listitem"><Attribute name="value" type="int"/></Structure></Structure>
  </Structure></Structure>
  <list name="ActionParts">)") +
           Part("#Else", 5, "", Elements()) +
           Part("#Pause", 30, "flow",
                Elements("<path name=\"path\" use=\"false\"/>", "<link name=\"link1\" use=\"false\"/>",
                         "<link name=\"link2\" use=\"false\"/>", "<integers name=\"integers\" use=\"2\"/>",
                         "<integer name=\"integer1\" label=\"#Duration\" control=\"0\" min=\"0\" max=\"600000\" "
                         "init=\"1000\"/>")) +
           Part("#ShowText", 23, "texts",
                Elements("<path name=\"path\" use=\"false\"/>",
                         "<link name=\"link1\" use=\"true\" label=\"#Text\" control=\"0\"/>",
                         "<link name=\"link2\" use=\"true\" label=\"#Character\" control=\"1\"/>")) +
           Part("#Choice", 146, "savegames",
                Elements("<path name=\"path\" use=\"false\"/>", "<link name=\"link1\" use=\"false\"/>",
                         "<link name=\"link2\" use=\"false\"/>", "<integers name=\"integers\" use=\"3\"/>",
                         "<integer name=\"integer1\" label=\"#Which\" control=\"3\" init=\"1\">" + radios +
                             "</integer>",
                         "<integer name=\"integer2\" label=\"#Skip\" control=\"2\" init=\"0\"/>")) +
           Part("#At", 71, "texts",
                Elements("<path name=\"path\" use=\"false\"/>",
                         "<link name=\"link1\" use=\"true\" label=\"#Say\" control=\"2\"/>",
                         "<link name=\"link2\" use=\"false\"/>",
                         "<integers name=\"integers\" use=\"1\" pointlabel=\"#Where\" pointdialog=\"5\"/>")) +
           Part("#Sound", 24, "media",
                Elements("<path name=\"path\" use=\"true\" label=\"#File\" filter=\"1\"/>")) +
           Part("#Wait", 99, "flow", Elements()) + Part("#NoIntegers", 7, "flow", noIntegers) +
           "</list></Structures>";
}

// Fixture with one action, one part in it and one panel under root. Tests set the part's command,
// bind the panel and then look at the rows, the registered controls and the command queue.
class ActionPartPanelTest : public PanelTest {
protected:
    // The base comes first because it provides data and root. The definitions have to be loaded
    // before the panel is constructed, since the box already lists them before any part is bound.
    void SetUp() override {
        PanelTest::SetUp();
        std::string text = Definitions();
        ASSERT_TRUE(LoadDefinitionText(ActionPartNodes(), ActionPartTemplates(), text.data()));
        action = Make(eActions, "Act");
        part = data->CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetName(TUtf8String::FromCStr("Part"));
        panel = new EditorActionPartProperties;
        root->AddChild(panel);
    }
    // Pickers and templates are reached through free functions and outlive the fixture, so both
    // are emptied here; otherwise the next test would start with this one's callbacks and
    // definitions.
    void TearDown() override {
        SetActionPartPickers({});
        ActionPartTemplates().clear();
        PanelTest::TearDown();
    }
    // Sets the command on the part itself instead of going through the box, so none of the resets
    // of a command change are involved. Tests that count commands take their mark after this call.
    void Bind(int32_t command) {
        part.SetInt(xn::ActionPartCommand, command, kSetAlways);
        panel->SetObject(part);
    }
    // Separator rows are included, so positions in the result equal row numbers in the box.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        TesComboBox* box = panel->GetCommandBox();
        for (int32_t i = 0; i < box->GetCount(); ++i) out.push_back(box->GetItem(i)->text);
        return out;
    }
    // Turns a command id into the row number that OnCommandChosen expects, by comparing client
    // data; -1 when no row holds the command. Row and id differ: command 30 sits in row 2, behind
    // #Else and the flow separator.
    int32_t IndexOf(int32_t command) const {
        TesComboBox* box = panel->GetCommandBox();
        for (int32_t i = 0; i < box->GetCount(); ++i)
            if (ClientDataInt(box->GetClientData(i)) == command) return i;
        return -1;
    }
    // A position in the command queue. An unchanged value afterwards shows that nothing was
    // written, and CommandsSince takes it to return the text of what came later.
    size_t Mark() const { return Queued(); }

    TTesObjRef action;
    TTesObjRef part;
    EditorActionPartProperties* panel = nullptr;
};

// A script part's first link with control kind 3 is edited in the control
// the registered maker builds: shown and bound to the link for that part
// only, hidden and unbound for any other.
TEST_F(ActionPartPanelTest, AScriptPartsContainerIsEditedInTheControlTheMakerBuilds) {
    std::string text = Definitions();
    // Control kind 3 on the first link is what asks for the made control. None of the shared
    // definitions uses it, so the part is added for this test alone.
    const std::string orlin = Part("#Orlin", 172, "scripts",
                                   Elements("<path name=\"path\" use=\"false\"/>",
                                            "<link name=\"link1\" use=\"true\" label=\"#Code\" control=\"3\"/>"));
    // The new part has to land inside the ActionParts list. The search text cannot match a
    // listitem tag, because the closing bracket follows directly after the word list.
    text.insert(text.find("</list>"), orlin);
    // SetUp has loaded the shared definitions already; they are dropped first so that the extended
    // text is the single source for the new panel.
    ActionPartTemplates().clear();
    ASSERT_TRUE(LoadDefinitionText(ActionPartNodes(), ActionPartTemplates(), text.data()));
    int made = 0;
    TesLinkComboBox* control = nullptr;
    // The maker must be registered before the panel is constructed, as the count is checked before
    // any part is bound. It also keeps the pointer, so the test can compare it with what the panel
    // returns.
    SetActionPartBlocksMaker([&]() -> TesControl* {
        ++made;
        control = new TesLinkComboBox;
        return control;
    });
    auto* own = new EditorActionPartProperties;
    // The lambda refers to locals of this test, so it is taken out again as soon as the panel has
    // its control.
    SetActionPartBlocksMaker(nullptr);
    root->AddChild(own);
    ASSERT_EQ(made, 1) << "one control, made with the panel";
    EXPECT_EQ(own->GetLink1Blocks(), control);
    // Bind would address the fixture's panel, which was built without a maker, so the command is
    // set and bound by hand.
    part.SetInt(xn::ActionPartCommand, 172, kSetAlways);
    own->SetObject(part);
    EXPECT_TRUE(control->IsVisible());
    EXPECT_TRUE(own->IsRegistered(control));
    EXPECT_EQ(control->fieldId, xn::ActionPartLink);
    EXPECT_FALSE(own->GetLink1Combo()->IsVisible()) << "one link control at a time";
    // Command 23 uses the first link too, but with control kind 0. The same field therefore moves
    // to another control, and the made one has to let go of it.
    part.SetInt(xn::ActionPartCommand, 23, kSetAlways);
    own->SetObject(part);
    EXPECT_FALSE(control->IsVisible());
    EXPECT_FALSE(own->IsRegistered(control));
    EXPECT_TRUE(own->GetLink1Field()->IsVisible()) << "the text part's own link control";
}

// Eight parts give fourteen rows. #Else has an empty group and gets no separator. Groups are not
// gathered: flow and texts appear twice each because other parts lie between, while #Wait and
// #NoIntegers follow each other and share one separator.
TEST_F(ActionPartPanelTest, TheBoxListsTheDefinitionsWithASeparatorBeforeEachRunOfAGroup) {
    const auto separator = [](const char* group) { return "----- " + tr("Group") + group + " -----"; };
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{tr("#Else"), separator("flow"), tr("#Pause"), separator("texts"),
                                                   tr("#ShowText"), separator("savegames"), tr("#Choice"),
                                                   separator("texts"), tr("#At"), separator("media"), tr("#Sound"),
                                                   separator("flow"), tr("#Wait"), tr("#NoIntegers")}));
    // Row 1 is the flow separator between #Else and #Pause. Its client data is a marker instead of
    // a command id, which is how a choice of it can be told from a real one.
    EXPECT_EQ(ClientDataInt(panel->GetCommandBox()->GetClientData(1)), kCommandSeparator);
    EXPECT_FALSE(panel->GetPath()->IsVisible()) << "after construction only the command row shows";
    EXPECT_FALSE(panel->GetIntRow(0).label->IsVisible());
    EXPECT_FALSE(panel->GetPointX()->IsVisible());
    // The single registered control is the command box; parameter controls join when a part with a
    // usable definition is bound.
    EXPECT_EQ(panel->GetControls().size(), 1u);

    Bind(30);
    const size_t before = Mark();
    // The argument is a row number. Besides writing nothing, the panel has to move the selection
    // back, so that the box does not stay on the separator while the part still has command 30.
    panel->OnCommandChosen(1);
    EXPECT_EQ(Mark(), before) << "a separator writes nothing";
    EXPECT_EQ(ClientDataInt(panel->GetCommandBox()->GetClientData(panel->GetCommandBox()->GetSelection())), 30);
}

// Without a part the box shows no command: neither the command of the part
// it showed before nor, never bound, its first row, a separator.
TEST_F(ActionPartPanelTest, WithoutAPartTheBoxShowsNoCommand) {
    auto* fresh = new EditorActionPartProperties;
    root->AddChild(fresh);
    // Two different starting points: one panel has a selection that must be cleared, the other has
    // never had one. Both have to end at -1.
    for (EditorActionPartProperties* shown : {panel, fresh}) {
        if (shown == panel) Bind(30);
        shown->SetObject(TTesObjRef());
        EXPECT_EQ(shown->GetCommandBox()->GetSelection(), -1) << (shown == panel ? "bound before" : "never bound");
        EXPECT_EQ(shown->GetCommandBox()->GetSelectedItem(), nullptr);
    }
    Bind(30);
    EXPECT_EQ(ClientDataInt(panel->GetCommandBox()->GetClientData(panel->GetCommandBox()->GetSelection())), 30)
        << "a part shows its command again";
}

TEST_F(ActionPartPanelTest, TheDefinitionDecidesWhichRowsShowAndWhichControlsAreRegistered) {
    // In command 146 the first integer has control kind 3, which becomes radio buttons, and the
    // second has kind 2, which becomes a check box. Visibility and registration are checked
    // separately, since a registered control can write its field even if nobody sees it.
    Bind(146);
    const auto& first = panel->GetIntRow(0);
    for (size_t i = 0; i < first.radios.size(); ++i) {
        EXPECT_TRUE(first.radios[i]->IsVisible()) << i;
        EXPECT_TRUE(panel->IsRegistered(first.radios[i])) << i;
        EXPECT_EQ(first.radios[i]->choiceValue, int32_t(i));
    }
    EXPECT_EQ(first.radios.size(), 5u) << "seven choices, five buttons";
    // A row owns several alternative controls for the same integer, and just the kind the
    // definition names may be registered.
    EXPECT_FALSE(panel->IsRegistered(first.spin1));
    const auto& second = panel->GetIntRow(1);
    EXPECT_FALSE(second.label->IsVisible()) << "a check box carries its label itself";
    EXPECT_TRUE(second.check->IsVisible());
    EXPECT_EQ(second.check->GetLabel(), tr("#Skip"));
    EXPECT_TRUE(panel->IsRegistered(second.check));

    // The point's x and y live in ActionPartInt and ActionPartAltInt, the first of which an
    // integer row edits as well. Controls of command 146 left registered would compete with the
    // point for the same values.
    Bind(71);
    EXPECT_TRUE(panel->GetPointX()->IsVisible());
    EXPECT_TRUE(panel->IsRegistered(panel->GetPointX()));
    EXPECT_EQ(panel->GetPointX()->fieldId, xn::ActionPartInt);
    EXPECT_EQ(panel->GetPointY()->fieldId, xn::ActionPartAltInt);
    for (TesRadioButton* radio : first.radios) EXPECT_FALSE(panel->IsRegistered(radio));
    EXPECT_FALSE(panel->IsRegistered(second.check)) << "the previous command's rows are gone";
    EXPECT_EQ(panel->GetPointLabel()->GetText(), tr("#Where"));
    // The pointdialog number of the definition comes through unchanged.
    EXPECT_EQ(panel->GetPointFlags(), 5);
    // Control kind 2 selects the text control for the first link, so the link field for the same
    // value must stay unregistered.
    EXPECT_TRUE(panel->GetLink1Text()->IsVisible());
    EXPECT_TRUE(panel->IsRegistered(panel->GetLink1Text()));
    EXPECT_FALSE(panel->IsRegistered(panel->GetLink1Field()));
    EXPECT_EQ(panel->GetLink1TextLabel()->GetText(), tr("#Say")) << "no text yet, no id";

    Bind(24);
    EXPECT_TRUE(panel->GetPath()->IsVisible());
    EXPECT_EQ(panel->GetPath()->GetKind(), 1);
    // With command 24 the path's preview takes two further values from the integer fields. Binding
    // 23 next must reset them to -1, because that command has no path in use.
    EXPECT_EQ(panel->GetPath()->PreviewField(0), xn::ActionPartInt);
    EXPECT_EQ(panel->GetPath()->PreviewField(1), xn::ActionPartAltInt);
    Bind(23);
    EXPECT_EQ(panel->GetPath()->PreviewField(0), -1);
    EXPECT_TRUE(panel->GetLink1Field()->IsVisible());
    EXPECT_TRUE(panel->GetLink2Combo()->IsVisible());
    EXPECT_EQ(panel->GetLink2Combo()->fieldId, xn::ActionPartAltLink);
}

// A command without a usable definition must not leave the previous
// command's rows bound: an edit there would write fields the new command
// does not use, under the old labels.
TEST_F(ActionPartPanelTest, ACommandWithoutADefinitionHidesAndUnregistersEveryParameterRow) {
    // Neither number has a definition. Binding 30 at the start of both rounds puts a spin control
    // up first, so the second round cannot pass on what the first one hid.
    for (int32_t command : {0, 4242}) {
        Bind(30);
        ASSERT_TRUE(panel->IsRegistered(panel->GetIntRow(0).spin1));
        Bind(command);
        EXPECT_FALSE(panel->GetIntRow(0).spin1->IsVisible()) << command;
        EXPECT_EQ(panel->GetControls().size(), 1u) << command;
    }
    // One line for the one binding of 4242, although the loop binds four times in all.
    EXPECT_EQ(CountLogged("Could not find 'ActionPart' element with id 4242."), 1);
}

TEST_F(ActionPartPanelTest, AMissingIntegersElementIsLoggedAndCountsAsNoIntegers) {
    // Without an integers element neither the point nor an integer row may be registered, but the
    // string element of the same part still has to work.
    Bind(7);
    EXPECT_EQ(CountLogged("Integers tag for action part 7 in actionParts.xml is invalid"), 1);
    EXPECT_FALSE(panel->IsRegistered(panel->GetPointX()));
    EXPECT_FALSE(panel->IsRegistered(panel->GetIntRow(0).spin1));
    EXPECT_TRUE(panel->IsRegistered(panel->GetLineText())) << "the other elements are still used";
}

TEST_F(ActionPartPanelTest, RebindingWritesNothingAndAnEditIsOneUndoStepWithTheNewName) {
    // A second part with a different value. Going to it and back loads 77 and then 5 into the same
    // spin control, and a load mistaken for an edit would lengthen the queue.
    TTesObjRef other = data->CreateObject(eActionParts, action, xn::ActionActionParts, true);
    other.SetInt(xn::ActionPartCommand, 30, kSetAlways);
    other.SetInt(xn::ActionPartInt, 77, kSetAlways);
    Bind(30);
    // Written after Bind, so the panel sees the 5 when the part is bound again below.
    part.SetInt(xn::ActionPartInt, 5, kSetAlways);
    const size_t before = Mark();
    panel->SetObject(other);
    panel->SetObject(part);
    EXPECT_EQ(Mark(), before);
    TesSpinCtrl* spin = panel->GetIntRow(0).spin1;
    EXPECT_EQ(spin->GetValue(), 5);
    spin->SetValue(250);
    // SetValue changes the control, ApplyToData carries it to the part, and the dispatch delivers
    // the notices before the results are read.
    spin->ApplyToData();
    DispatchLinkEvents();
    EXPECT_EQ(part.GetInt(xn::ActionPartInt), 250);
    // The edit issues two commands, the value and a new name for the part. Both have to share one
    // undo group, or the single Undo below would bring back just one of them.
    const std::string written = CommandsSince(before);
    EXPECT_NE(written.find("setValue(VActionPartInt,250"), std::string::npos) << written;
    EXPECT_NE(written.find("setName("), std::string::npos) << written;
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(part.GetInt(xn::ActionPartInt), 5);
    EXPECT_EQ(std::string(part.GetName().c_str()), "Part") << "one undo reverts the edit and the rename";
}

TEST_F(ActionPartPanelTest, ACommandChangeResetsTheParametersInOneUndoStep) {
    Bind(23);
    // The first link gets a text created inside the part, the second a character that exists on
    // its own. The reset must treat them differently: the text is deleted, the character is merely
    // unlinked.
    TTesObjRef owned = data->CreateObject(eTexts, part, xn::ActionPartLink, true);
    TTesObjRef character = Make(eCharacters, "Hero");
    part.SetLink(xn::ActionPartAltLink, character, false);
    part.SetInt(xn::ActionPartInt, 9, kSetAlways);
    // The links and the 9 were set behind the panel's back, so the part is bound once more before
    // the change.
    panel->SetObject(part);
    const size_t before = Mark();
    panel->OnCommandChosen(IndexOf(30));
    DispatchLinkEvents();
    const std::string written = CommandsSince(before);
    EXPECT_EQ(part.GetInt(xn::ActionPartCommand), 30);
    // Two defaults meet here: the definition of #Pause says init 1000, yet the change has to write
    // 500.
    EXPECT_EQ(part.GetInt(xn::ActionPartInt), 500) << "the editor's default pause, not the definition's";
    EXPECT_NE(written.find("deleteObject('"), std::string::npos) << "the part's own text goes: " << written;
    EXPECT_NE(written.find("clearValue(VActionPartAltLink"), std::string::npos) << "a foreign link is cleared";
    // AltInt was never set in this test, so a reset command for it would be superfluous. The comma
    // closes the name in the search text.
    EXPECT_EQ(written.find("VActionPartAltInt,"), std::string::npos) << "values already at their start stay";
    EXPECT_TRUE(part.GetLink(xn::ActionPartLink).IsEmpty());
    EXPECT_TRUE(panel->IsRegistered(panel->GetIntRow(0).spin1));

    // A single step restores the command, the 9, the character link and the deleted text. The
    // panel is not bound again: it has to rebuild its rows from the notices alone.
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(part.GetInt(xn::ActionPartCommand), 23);
    EXPECT_EQ(part.GetInt(xn::ActionPartInt), 9);
    EXPECT_TRUE(part.GetLink(xn::ActionPartAltLink) == character);
    EXPECT_FALSE(part.GetLink(xn::ActionPartLink).IsEmpty());
    EXPECT_TRUE(panel->IsRegistered(panel->GetLink1Field())) << "the old rows come back";
    EXPECT_FALSE(panel->IsRegistered(panel->GetIntRow(0).spin1));
}

TEST_F(ActionPartPanelTest, ShowTextWithoutASecondLinkTakesTheGamesFirstCharacter) {
    TTesObjRef hero = Make(eCharacters, "Hero");
    Game().SetLink(xn::GameFirstCharacter, hero, false);
    // Starting from another command makes the switch to 23 a real change. The part has no second
    // link at this point, which is the condition for taking the game's character.
    Bind(30);
    panel->SetActionPartCommand(part, 23);
    DispatchLinkEvents();
    EXPECT_TRUE(part.GetLink(xn::ActionPartAltLink) == hero);
}

TEST_F(ActionPartPanelTest, TheSelectorAndThePointPickerWriteOnlyWhatTheyWereGiven) {
    std::function<void(int32_t)> chosen;
    std::function<void(bool, int32_t, int32_t)> picked;
    TActionPartPickers pickers;
    // The fake pickers keep the callback instead of answering, so the test decides when and how
    // the answer arrives.
    pickers.selectCommand = [&](Component*, std::function<void(int32_t)> done) { chosen = std::move(done); };
    pickers.pickPoint = [&](Component*, const TTesObjRef&, const TTesObjRef&, bool, bool, int32_t, int32_t,
                            std::function<void(bool, int32_t, int32_t)> done) { picked = std::move(done); };
    // The panel already exists, so it has to look up the pickers at the moment of the click and
    // not in its constructor.
    SetActionPartPickers(pickers);
    Bind(71);
    const size_t before = Mark();
    panel->DoSelectActionCommand();
    ASSERT_TRUE(chosen);
    // Command 0 stands for no choice, and false in the point callback for no position; the zeros
    // that come with it must not be written as a point.
    chosen(0);
    panel->OnSelectPointClick();
    ASSERT_TRUE(picked);
    picked(false, 0, 0);
    EXPECT_EQ(Mark(), before) << "no choice, no position: nothing written";

    // The stored callback is used a second time, now with a position: 120 goes to ActionPartInt
    // and 80 to ActionPartAltInt.
    picked(true, 120, 80);
    DispatchLinkEvents();
    EXPECT_EQ(part.GetInt(xn::ActionPartInt), 120);
    EXPECT_EQ(part.GetInt(xn::ActionPartAltInt), 80);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_NE(part.GetInt(xn::ActionPartInt), 120);
    EXPECT_NE(part.GetInt(xn::ActionPartAltInt), 80) << "x, y and the name are one undo step";
}

// Without a picker of its own the select button opens the selector in a
// dialog; its choice changes the command, its cancel writes nothing.
TEST_F(ActionPartPanelTest, TheSelectButtonsDialogChangesTheCommandOnlyOnAChoice) {
    Bind(23);
    // Presses the select button and looks for the selector in the dialog that opens. It returns
    // null when there is no dialog or no selector in it, so both uses assert the result first.
    const auto openSelector = [&]() -> ActionCommandSelector* {
        panel->DoSelectActionCommand();
        Dialog* dialog = nullptr;
        for (Component* overlay : root->GetOverlays())
            if (auto* d = dynamic_cast<Dialog*>(overlay)) dialog = d;
        if (dialog == nullptr) return nullptr;
        std::vector<Component*> open = {dialog};
        // Walks the dialog's children with an explicit stack, so the selector is found at any
        // depth and the test does not depend on how the dialog is laid out.
        while (!open.empty()) {
            Component* c = open.back();
            open.pop_back();
            if (auto* selector = dynamic_cast<ActionCommandSelector*>(c)) return selector;
            if (auto* container = dynamic_cast<Container*>(c))
                for (Component* child : container->GetChildren())
                    open.push_back(child);
        }
        return nullptr;
    };
    ActionCommandSelector* selector = openSelector();
    ASSERT_NE(selector, nullptr);
    const size_t before = Mark();
    // Choosing 0 is the cancel. The selector is fetched anew for the real choice instead of using
    // the old pointer again.
    selector->Choose(0);
    EXPECT_EQ(Mark(), before);
    EXPECT_EQ(part.GetInt(xn::ActionPartCommand), 23);
    selector = openSelector();
    ASSERT_NE(selector, nullptr);
    selector->Choose(30);
    DispatchLinkEvents();
    EXPECT_EQ(part.GetInt(xn::ActionPartCommand), 30);
}

} // namespace
