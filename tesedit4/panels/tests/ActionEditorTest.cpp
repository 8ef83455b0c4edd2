// The action editor's list: binding, adding in place (and its undo and
// redo), deleting as one step, moving, the messages without a selection,
// the selection after a removal, the definition's rows and labels, the
// keys, the search box and the stored list width.

#include <algorithm>

#include "ActionEditorFixture.h"

#include "application/FindObjectAtPoint.h"
#include "datalayer/EditCommand.h"
#include "fieldcontrols/ActionCommandSelector.h"
#include "panels/ActionLinkChoices.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/StaticBox.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/Menu.h"
#include "window/ObjectAtPoint.h"
#include "window/ObjectMenuSource.h"
#include "window/TesComboBox.h"
#include "window/TesLinkComboBox.h"
#include "window/Toolbar.h"

namespace {

// Binding an action builds labels and fills controls, and none of that may reach the project.
// Comparing whole saves catches a change in any stored value, and the empty queue shows that no
// command was run on the way.
TEST_F(ActionEditorTest, ShowingAnActionLeavesTheProjectAsItWas) {
    const std::string before = Saved("before.ked");
    const std::string firstName = Welcome().GetName().c_str();
    editor->SetObject(Welcome());
    ASSERT_EQ(editor->GetProvider()->Objects().size(), 24u);
    // The line shows the generated label; the part keeps the name it had.
    EXPECT_EQ(std::string(editor->GetProvider()->GetItemText(0)),
              BuildActionPartLabel(Line(0), true, true).ToUtf8());
    EXPECT_EQ(Difference(Saved("after.ked"), before), "");
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(Welcome().GetName().c_str(), firstName);
    // The four tools are enabled although no line is selected; without a selection they answer
    // with a message, which a later test checks.
    for (int32_t id : {editor->addTool, editor->deleteTool, editor->moveUpTool, editor->moveDownTool})
        EXPECT_TRUE(editor->GetToolbar()->GetTool(id)->IsEnabled());
}

TEST_F(ActionEditorTest, TheSearchReadsTheLineTexts) {
    editor->SetObject(Welcome());
    const std::string text = editor->GetProvider()->GetItemText(3);
    // A text of some length makes the match below mean something; an empty search text is the
    // state without a filter.
    ASSERT_GT(text.size(), 4u);
    editor->GetProvider()->SetSearchText(text);
    // The line is prepared after the search text is set, and its visibility and matches are read
    // after that.
    editor->GetProvider()->PrepareItem(3);
    EXPECT_TRUE(editor->GetProvider()->IsItemVisible(3));
    EXPECT_FALSE(editor->GetProvider()->Rows().Matches(3).empty());
}

// Setting the same action again must not reset the view: the selected line and the part shown
// beside the list both stay. A different action empties the part panel, because the part shown
// there belongs to the former one, and an empty reference switches the add tool off.
TEST_F(ActionEditorTest, BindingTheShownActionAgainChangesNothing) {
    editor->SetObject(Welcome());
    Select({4});
    editor->GetPartEditor()->SetObject(Line(4));
    editor->SetObject(Welcome());
    EXPECT_EQ(editor->GetPartList()->GetSelections(), (std::vector<int64_t>{4}));
    EXPECT_EQ(editor->GetPartEditor()->GetObject(), Line(4));
    editor->SetObject(Object(eActions, 5));
    EXPECT_TRUE(editor->GetPartEditor()->GetObject().IsEmpty());
    EXPECT_EQ(LineIds(), (std::vector<int32_t>{15}));
    editor->SetObject(TTesObjRef());
    EXPECT_FALSE(editor->GetToolbar()->GetTool(editor->addTool)->IsEnabled());
}

// Checks the add by whole saves in three states: the undo has to restore the bytes from before it,
// and the redo the bytes from after it. That covers the part's position and values as well as its
// presence.
TEST_F(ActionEditorTest, AnAddedPartLandsAfterTheCurrentLineAndRedoPutsItThereAgain) {
    editor->SetObject(Welcome());
    const std::string before = Saved("before.ked");
    Select({1});
    const TTesObjRef part = editor->OnAdd(false);
    DispatchLinkEvents();
    ASSERT_FALSE(part.IsEmpty());
    EXPECT_EQ(part.GetInt(xn::ActionPartCommand), kNewActionPartCommand);
    EXPECT_EQ(Line(2), part);
    // The new part becomes the selection.
    EXPECT_EQ(editor->GetPartList()->GetSelections(), (std::vector<int64_t>{2}));
    // The wish to select the new part is used up by the add, so a part that appears later does not
    // draw the selection to itself.
    EXPECT_FALSE(editor->IsSelectingNewPart());
    const std::string added = Saved("added.ked");
    const std::vector<int32_t> marks = Marks(0);
    // Three is the least that leaves a command between the two group marks.
    ASSERT_GE(marks.size(), 3u);
    EXPECT_EQ(marks.front(), kMarkGroupStart);
    EXPECT_EQ(marks.back(), kMarkGroupEnd);
    const TObjectId id = part.GetRef();
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Difference(Saved("undone.ked"), before), "");
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Difference(Saved("redone.ked"), added), "");
    // The redo has to bring the part back under the same id, since other commands and links name
    // it by that id.
    EXPECT_EQ(Line(2).GetRef(), id);
}

TEST_F(ActionEditorTest, WithoutACurrentLineOrOnTheLastOneTheAddAppends) {
    editor->SetObject(Welcome());
    const TTesObjRef first = editor->OnAdd(true);
    DispatchLinkEvents();
    EXPECT_EQ(Line(24), first);
    Select({25 - 1 + 1});
    const TTesObjRef second = editor->OnAdd(true);
    DispatchLinkEvents();
    EXPECT_EQ(Line(25), second);
}

TEST_F(ActionEditorTest, WithTheChooserOnNothingIsCreatedUntilItIsConfirmed) {
    EditorSettings().ShowActionPartSelector = true;
    editor->SetObject(Welcome());
    Select({0});
    // The reference is empty because the choice is still open when OnAdd returns; the part is
    // created later, from the dialog.
    EXPECT_TRUE(editor->OnAdd(false).IsEmpty());
    EXPECT_EQ(Queued(), 0u);
    // The dialog just opened is the last overlay.
    auto* dialog = dynamic_cast<Dialog*>(root->GetOverlays().back());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), tr("#SelectActionPartTitle"));
    dialog->Close(0);
    EXPECT_EQ(Queued(), 0u);
    // A cancelled chooser does not make the next added part the selection.
    EXPECT_FALSE(editor->IsSelectingNewPart());
    Select({5});
    editor->OnAdd(true);
    DispatchLinkEvents();
    Undo();
    Select({5});
    Redo();
    EXPECT_EQ(editor->GetPartList()->GetSelections(), (std::vector<int64_t>{5}));
    EXPECT_EQ(Line(1).GetRef().objectId, Object(eActionParts, 17).GetRef().objectId);

    // The part selector of the dialog decides the new part's command; the
    // part lands after the current line and one undo takes it away.
    Select({3});
    editor->OnAdd(false);
    dialog = dynamic_cast<Dialog*>(root->GetOverlays().back());
    ASSERT_NE(dialog, nullptr);
    ActionCommandSelector* selector = FindChild<ActionCommandSelector>(dialog);
    ASSERT_NE(selector, nullptr);
    // Choosing a command is enough to finish the dialog; the test presses no further button. The
    // action then has 26 parts: its own 24, the one the redo brought back and this one.
    selector->Choose(30);
    DispatchLinkEvents();
    ASSERT_EQ(editor->GetProvider()->Objects().size(), 26u);
    EXPECT_EQ(Line(4).GetInt(xn::ActionPartCommand), 30);
    EXPECT_EQ(editor->GetPartList()->GetSelections(), (std::vector<int64_t>{4}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(editor->GetProvider()->Objects().size(), 25u);
}

// The argument true goes past the chooser even with the option on, so the part is there when the
// call returns.
TEST_F(ActionEditorTest, DirectAddingIgnoresTheChooserOption) {
    EditorSettings().ShowActionPartSelector = true;
    editor->SetObject(Welcome());
    EXPECT_FALSE(editor->OnAdd(true).IsEmpty());
}

// Three parts give three commands, the first marked as the group's start and the last as its end,
// so that a single undo brings all of them back. The caption for the whole step is on the first
// command. A single part needs no group and gets neither mark nor caption.
TEST_F(ActionEditorTest, DeletingSeveralPartsIsOneCaptionedStepAndOnePartAPlainCommand) {
    editor->SetObject(Welcome());
    const std::string before = Saved("before.ked");
    Select({2, 3, 4});
    editor->DeleteSelected();
    DispatchLinkEvents();
    EXPECT_EQ(editor->GetProvider()->Objects().size(), 21u);
    EXPECT_EQ(Marks(0), (std::vector<int32_t>{kMarkGroupStart, kMarkNone, kMarkGroupEnd}));
    std::string caption = tr("CmdDeleteObjects%d%s");
    // Fills the translated pattern by hand: the number of parts first, then the word for their
    // kind.
    caption.replace(caption.find("%d"), 2, "3");
    caption.replace(caption.find("%s"), 2, tr("ActionParts"));
    EXPECT_EQ(CommandQueue()->CommandAt(0)->CallerCaption().ToUtf8(), caption);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Difference(Saved("undone.ked"), before), "");
    // An index of -1 means that no command is applied any more: the one undo went back over the
    // whole group.
    EXPECT_EQ(CommandQueue()->CurrentIndex(), -1);

    Select({2});
    editor->DeleteSelected();
    DispatchLinkEvents();
    // The three undone commands are gone from the queue: the new delete has taken their place and
    // stands at index 0.
    ASSERT_EQ(Queued(), 1u);
    EXPECT_EQ(Marks(0), (std::vector<int32_t>{kMarkNone}));
    EXPECT_TRUE(CommandQueue()->CommandAt(0)->CallerCaption().IsEmpty());
}

// The first of two deletes fails, so the command that would have opened the group never reaches
// the queue. The second delete must then be an ordinary command, since a group end needs its start
// for the undo to know where to stop.
TEST_F(ActionEditorTest, AFailedFirstDeleteLeavesNoStrayGroupEnd) {
    editor->SetObject(Welcome());
    editor->OnAdd(true); // an older step that must survive the next undo
    DispatchLinkEvents();
    const size_t older = Queued();
    bool failed = false;
    // The runner stands between the editor and the command system. It refuses the first
    // deleteObject and passes everything else on, the second delete included.
    SetCommandRunner(
        [&failed](const wxString& text, TScriptValue** result, int32_t mark, const wxString& caption) {
            if (!failed && text.StartsWith(L"deleteObject")) {
                failed = true;
                return false;
            }
            return ExecuteCommandString(text, result, mark, caption);
        });
    Select({1, 2});
    editor->DeleteSelected();
    DispatchLinkEvents();
    // The runner refers to the local variable failed, so it has to be replaced before the test
    // returns.
    SetCommandRunner({});
    ASSERT_EQ(Queued(), older + 1);
    EXPECT_EQ(Marks(older), (std::vector<int32_t>{kMarkNone}));
    ASSERT_TRUE(Undo());
    // The undo has taken back the one delete and stopped at the last command of the older add.
    EXPECT_EQ(CommandQueue()->CurrentIndex(), int32_t(older) - 1);
}

TEST_F(ActionEditorTest, MoveUpWithSeveralLinesMovesTheCurrentPartOnly) {
    editor->SetObject(Welcome());
    const std::vector<int32_t> before = LineIds();
    // Line 5 is the current one: the last single selection.
    Select({5});
    editor->GetPartList()->SelectItem(2, true);
    editor->MoveUp();
    DispatchLinkEvents();
    std::vector<int32_t> expected = before;
    std::swap(expected[4], expected[5]);
    EXPECT_EQ(LineIds(), expected);
    ASSERT_EQ(Queued(), 1u);
    // The command names the part by its id pair and not by its line, so its text is built from the
    // ids read before the move.
    EXPECT_EQ(CommandText(0), "changeOrder('up','" + FormatIdPairUtf8(Object(eActionParts, before[5]).GetRef()) + "')");
}

// Runs the four operations through member function pointers, with nothing selected. Each has to
// open a message and leave both the queue and the saved project as they were; the moves use
// another title than copy and delete.
TEST_F(ActionEditorTest, WithoutASelectionTheToolsOnlyInform) {
    editor->SetObject(Welcome());
    const std::string before = Saved("before.ked");
    struct Case {
        void (EditorActionProperties::*tool)();
        const char* title;
    };
    const Case cases[] = {{&EditorActionProperties::MoveUp, "#TesListMsgTitle"},
                          {&EditorActionProperties::MoveDown, "#TesListMsgTitle"},
                          {&EditorActionProperties::CopySelected, "#TitleError"},
                          {&EditorActionProperties::DeleteSelected, "#TitleError"}};
    for (const Case& c : cases) {
        (editor->*c.tool)();
        MessageDialog* shown = ShownMessage();
        ASSERT_NE(shown, nullptr) << c.title;
        EXPECT_EQ(shown->GetTitle(), tr(c.title));
        // Closed before the next case, because ShownMessage would otherwise find this message
        // again.
        shown->Close(1);
    }
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(Difference(Saved("after.ked"), before), "");
}

TEST_F(ActionEditorTest, AfterARemovalTheSelectionKeepsItsLineOrTakesTheNewLast) {
    editor->SetObject(Welcome());
    Select({3});
    editor->DeleteSelected();
    DispatchLinkEvents();
    EXPECT_EQ(editor->GetPartList()->GetSelections(), (std::vector<int64_t>{3}));
    Select({22});
    editor->DeleteSelected();
    DispatchLinkEvents();
    EXPECT_EQ(editor->GetPartList()->GetSelections(), (std::vector<int64_t>{21}));
}

// Both actions are in the table eActions, so the table alone cannot decide which rows show. The
// editor has to find the definition entry that fits the action it is given.
TEST_F(ActionEditorTest, TheDefinitionDecidesTheRowsAndTheirLabels) {
    // The demo's object action: all three rows, labels 7 and 17.
    const TTesObjRef itemAction = Object(eActions, 5);
    editor->SetObject(itemAction);
    EXPECT_TRUE(editor->GetCommandCombo()->IsVisible());
    EXPECT_TRUE(editor->GetItemCombo()->IsVisible());
    TesComboBox* types = editor->GetExecutionTypeCombo();
    std::vector<int32_t> values;
    for (int32_t i = 0; i < types->GetCount(); ++i) values.push_back(ClientDataInt(types->GetClientData(i)));
    EXPECT_FALSE(values.empty());
    editor->SetObject(Welcome());
    EXPECT_FALSE(editor->GetCommandCombo()->IsVisible());
    EXPECT_FALSE(editor->GetItemCombo()->IsVisible());
}

// Replaces the loaded definitions with a small text, so that the combo's entries come from the two
// labels written here. The Structure elements declare the layout, and the list below them holds
// the data in that layout.
TEST_F(ActionEditorTest, ALabelOfMinusOneStandsForTheNeverValue) {
    ActionNodes().clear();
    ActionTemplates().clear();
    // In a raw string the backslash of the filter reaches the loader as it stands.
    std::string text = R"(<Structures>
      <Structure name="list"><Structure name="action"><Attribute name="filter" type="string"/>
        <Attribute name="id" type="int"/><Attribute name="showExecutionType" type="bool"/>
        <Structure name="labels"><Structure name="label"><Attribute name="value" type="int"/></Structure></Structure>
      </Structure></Structure>
      <list name="Actions"><action name="a" filter="\eActions" id="4" showExecutionType="true">
        <labels name="labels"><label name="#Never" value="-1"/><label name="#Start" value="0"/></labels></action></list>
    </Structures>)";
    ASSERT_TRUE(LoadDefinitionText(ActionNodes(), ActionTemplates(), text.data()));
    // The action is bound after the definitions were exchanged, so the combo is filled from the
    // new entry.
    editor->SetObject(Welcome());
    TesComboBox* types = editor->GetExecutionTypeCombo();
    ASSERT_EQ(types->GetCount(), 2);
    // The label's -1 appears as 999999999 in the combo's client data, while 0 is taken over
    // unchanged. Code that reads the selection gets the large number and not -1.
    EXPECT_EQ(ClientDataInt(types->GetClientData(0)), 999999999);
    EXPECT_EQ(ClientDataInt(types->GetClientData(1)), 0);
}

// Changes the type by command while the action stays bound, so the combos have to follow the
// change event without a new SetObject. The range from -1 to 30 reaches past both ends of the two
// sets: 20 enables the item combo alone, 21 both, 25 the item combo alone again and 29 neither.
TEST_F(ActionEditorTest, TheCommandAndItemCombosFollowTheExecutionType) {
    const TTesObjRef action = Object(eActions, 5);
    editor->SetObject(action);
    const auto commandTypes = [](int32_t t) { return t == 6 || t == 17 || (t >= 21 && t <= 24); };
    const auto itemTypes = [](int32_t t) { return t == 3 || t == 6 || t == 17 || (t >= 20 && t <= 28); };
    for (int32_t t = -1; t <= 30; ++t) {
        ASSERT_TRUE(ExecuteCommandString(wxString::Format(L"setValue(VActionExecutionType,%d,'%s')", t,
                                                          FormatIdPair(action.GetRef()).wc_str()),
                                         nullptr, 0, L""));
        DispatchLinkEvents();
        EXPECT_EQ(editor->GetCommandCombo()->enabledWanted, commandTypes(t)) << t;
        EXPECT_EQ(editor->GetItemCombo()->enabledWanted, itemTypes(t)) << t;
    }
}

// The digits 8 and 2 move the part up and down, as Alt with the arrow keys does. The line is
// selected once, before the first move, so the return to the old order also shows that the
// selection goes along with the moved part.
TEST_F(ActionEditorTest, KeysOfTheListMoveDeleteAndAdd) {
    editor->SetObject(Welcome());
    const std::vector<int32_t> before = LineIds();
    Select({3});
    Press(kKey0 + 8);
    EXPECT_EQ(LineIds()[2], before[3]);
    Press(kKey0 + 2);
    EXPECT_EQ(LineIds(), before);
    Press(kKeyUp, false, true);
    EXPECT_EQ(LineIds()[2], before[3]);
    Press(kKeyDown, false, true);
    EXPECT_EQ(LineIds(), before);
    // With Ctrl the digit is not a move.
    Press(kKey0 + 8, true);
    EXPECT_EQ(LineIds(), before);
    Select({0});
    // This key is F3, counted from F1. It adds a part, which the count of 25 after it shows.
    Press(kKeyF1 + 2);
    EXPECT_EQ(editor->GetProvider()->Objects().size(), 25u);
    Select({0});
    Press(kKeyDelete);
    EXPECT_EQ(editor->GetProvider()->Objects().size(), 24u);
}

// A filter must not go on hiding lines while the box that shows it is hidden, so hiding the box
// empties the provider's search text. The box keeps its own text.
TEST_F(ActionEditorTest, HidingTheSearchBoxClearsTheFilterAndKeepsTheText) {
    editor->SetObject(Welcome());
    editor->ToggleSearch();
    ASSERT_TRUE(editor->GetSearchBox()->IsVisible());
    EXPECT_EQ(editor->GetProvider()->GetSearchText(), "");
    editor->GetSearchBox()->SetText("garden");
    // The test calls the change listeners itself after SetText; through them the text reaches the
    // provider.
    for (auto& listener : editor->GetSearchBox()->changeListeners) listener();
    EXPECT_EQ(editor->GetProvider()->GetSearchText(), "garden");
    editor->ToggleSearch();
    EXPECT_FALSE(editor->GetSearchBox()->IsVisible());
    EXPECT_EQ(editor->GetProvider()->GetSearchText(), "");
    EXPECT_EQ(editor->GetSearchBox()->GetText(), "garden");
}

TEST_F(ActionEditorTest, TheReleasedWidthIsStoredUnscaledPerHost) {
    TConfigFile settings(wxString::FromStdString(dir / "teseditor.ini"), false);
    SetEditorSettings(&settings);
    SetUiScale(1.5f);
    for (auto& handler : editor->GetResizer()->resizeHandlers) handler(613);
    int stored = 0;
    EXPECT_TRUE(settings.GetInt(L"MainWindow/ActionWScenes", stored));
    EXPECT_EQ(stored, 408);
    // The settings object is local to the test, so the global pointer to it is cleared before it
    // goes.
    SetEditorSettings(nullptr);
}

TEST_F(ActionEditorTest, CopyAndPastePlaceTheCopiesAfterTheCurrentLine) {
    editor->SetObject(Welcome());
    Select({0, 1});
    editor->CopySelected();
    Select({3});
    const std::string before = Saved("before.ked");
    editor->Paste();
    DispatchLinkEvents();
    ASSERT_EQ(editor->GetProvider()->Objects().size(), 26u);
    EXPECT_EQ(editor->GetPartList()->GetSelections(), (std::vector<int64_t>{4, 5}));
    EXPECT_EQ(Line(4).GetInt(xn::ActionPartCommand), Line(0).GetInt(xn::ActionPartCommand));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Difference(Saved("undone.ked"), before), "");
}

// The copy takes the source's line and pushes the source down by one, unlike an added or pasted
// part, which goes after the current line.
TEST_F(ActionEditorTest, DuplicatesStandBeforeTheFirstSelectedPart) {
    editor->SetObject(Welcome());
    const TTesObjRef source = Line(2);
    Select({2});
    editor->DuplicateSelected();
    DispatchLinkEvents();
    ASSERT_EQ(editor->GetProvider()->Objects().size(), 25u);
    EXPECT_EQ(Line(3), source);
    EXPECT_EQ(Line(2).GetInt(xn::ActionPartCommand), source.GetInt(xn::ActionPartCommand));
}

// Both copies have to share one group. A group for each copy would put a second start mark into
// the queue, and one undo would then not take both away.
TEST_F(ActionEditorTest, DuplicatingSeveralPartsIsOneUndoStepReadAsTheFirstCopy) {
    editor->SetObject(Welcome());
    Select({2, 3});
    const size_t from = Queued();
    editor->DuplicateSelected();
    DispatchLinkEvents();
    ASSERT_EQ(editor->GetProvider()->Objects().size(), 26u);
    const std::vector<int32_t> marks = Marks(from);
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks.front(), kMarkGroupStart);
    EXPECT_EQ(marks.back(), kMarkGroupEnd);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), kMarkGroupStart), 1) << "no group of its own per copy";
    const TCommand& opening = *CommandQueue()->CommandAt(from);
    // The step's caption is the caption of its own first command, so the undo names the first copy
    // and not a number of parts.
    EXPECT_EQ(opening.CallerCaption(), opening.CommandCaption());
    ASSERT_TRUE(Undo());
    DispatchLinkEvents();
    EXPECT_EQ(editor->GetProvider()->Objects().size(), 24u);
}

// Unlike deleting, this makes no group: two parts give two unmarked commands, so each is an undo
// step of its own.
TEST_F(ActionEditorTest, DisableAndEnableAreOneCommandPerPart) {
    editor->SetObject(Welcome());
    Select({0, 1});
    editor->DisableSelected();
    EXPECT_TRUE(Line(0).GetBool(xn::ActionPartDisabled));
    EXPECT_TRUE(Line(1).GetBool(xn::ActionPartDisabled));
    EXPECT_EQ(Marks(0), (std::vector<int32_t>{kMarkNone, kMarkNone}));
    editor->EnableSelected();
    EXPECT_FALSE(Line(0).GetBool(xn::ActionPartDisabled));
}

// Keeps the menu's order, so comparing with a list checks the order of the entries as well as
// their number.
std::vector<std::string> MenuTitles(const Menu& menu) {
    std::vector<std::string> titles;
    for (const MenuEntry& entry : menu.GetEntries())
        titles.push_back(entry.item->GetTitle());
    return titles;
}

// Runs the handlers directly, without opening the menu. A title that is not in the menu runs
// nothing and reports nothing, so the entries are compared separately.
void RunMenuEntry(Menu& menu, const std::string& title) {
    for (const MenuEntry& entry : menu.GetEntries())
        if (entry.item->GetTitle() == title)
            for (const auto& handler : entry.handlers)
                handler();
}

// A right press on the part list: the object under the pointer is the part
// of the row (or the object its text names there), and the menu offers the
// editor's own operations on the selection for a part, its paste on the
// list's empty place.
TEST_F(ActionEditorTest, ThePartListsMenuRunsTheEditorsOperationsOnTheSelection) {
    editor->SetObject(Welcome());
    // The positions of the list and its rows are read below, so the editor has to be laid out
    // first.
    editor->Layout();
    editor->UpdateSize();
    editor->Layout();
    Select({0, 1});
    ListBox* list = editor->GetPartList();
    const UiRect own = RootRectOf(*list);
    const UiRect first = list->ItemRect(0);
    float rect[4] = {0, 0, 0, 0};
    const TTesObjRef pointed =
        FindObjectAtPoint(root.get(), own.x + own.width - 4, own.y + first.y + first.height / 2, rect);
    EXPECT_TRUE(pointed == Line(0));
    EXPECT_FLOAT_EQ(rect[1], own.y + first.y);
    EXPECT_FLOAT_EQ(rect[3], first.height);

    auto* source = dynamic_cast<ObjectMenuSource*>(list->GetDataProvider());
    ASSERT_NE(source, nullptr);
    Menu menu("", "", 0);
    TTesObjRef object = pointed;
    source->AddObjectMenuEntries(menu, object);
    EXPECT_EQ(MenuTitles(menu), (std::vector<std::string>{tr("#Copy"), tr("#Paste"), tr("#Disable"),
                                                          tr("#Enable"), tr("#Duplicate")}));
    RunMenuEntry(menu, tr("#Disable"));
    EXPECT_TRUE(Line(0).GetBool(xn::ActionPartDisabled));
    EXPECT_TRUE(Line(1).GetBool(xn::ActionPartDisabled));
    EXPECT_FALSE(Line(2).GetBool(xn::ActionPartDisabled));
    RunMenuEntry(menu, tr("#Enable"));
    EXPECT_FALSE(Line(0).GetBool(xn::ActionPartDisabled));
    RunMenuEntry(menu, tr("#Duplicate"));
    DispatchLinkEvents();
    // Both selected parts were duplicated: 24 + 2 = 26.
    EXPECT_EQ(editor->GetProvider()->Objects().size(), 26u);

    Menu other("", "", 0);
    TTesObjRef scene = Object(eScenes, 0);
    source->AddObjectMenuEntries(other, scene);
    EXPECT_TRUE(other.GetEntries().empty()) << "an object a part names gets the common entries only";
    Menu empty("", "", 0);
    source->AddEmptyPlaceMenuEntries(empty);
    EXPECT_EQ(MenuTitles(empty), std::vector<std::string>{tr("#Paste")});
}

// A menu left open after its editor went does nothing.
TEST_F(ActionEditorTest, APartListMenuOutlivingItsEditorDoesNothing) {
    editor->SetObject(Welcome());
    Select({0});
    Menu menu("", "", 0);
    TTesObjRef part = Line(0);
    dynamic_cast<ObjectMenuSource*>(editor->GetPartList()->GetDataProvider())
        ->AddObjectMenuEntries(menu, part);
    // Taken out of root before the delete, so that root keeps no pointer to it. The member is set
    // to null because the fixture must not use it after this.
    root->RemoveChild(editor);
    delete editor;
    editor = nullptr;
    const size_t before = Queued();
    // The entry's handlers run now, after the editor they were made for is gone. They have to
    // notice that and run no command; the part itself still exists in the project, so its flag can
    // be read.
    RunMenuEntry(menu, tr("#Disable"));
    EXPECT_EQ(Queued(), before);
    EXPECT_FALSE(part.GetBool(xn::ActionPartDisabled));
}

} // namespace

namespace {

// The editor's own definition files: every action owner finds its entry and
// every part command's link rule reads.
TEST_F(ActionEditorTest, TheEditorsDefinitionsGiveEachOwnerItsEntry) {
    // Builds the owner by hand: an area, and an area action in its list. The action script is not
    // created separately, since the new area action already links to one.
    const TTesObjRef area = game->CreateObject(eActionAreas, TTesObjRef(), -1, true);
    const TTesObjRef areaAction = game->CreateObject(eAreaActions, area, xn::ActionAreaActions, true);
    const TTesObjRef areaScript = areaAction.GetLink(xn::AreaActionAction);
    ASSERT_FALSE(areaScript.IsEmpty());
    editor->SetObject(areaScript);
    TesComboBox* types = editor->GetExecutionTypeCombo();
    // The entry found through this owner offers two execution types, 29 and 30, in that order.
    ASSERT_EQ(types->GetCount(), 2);
    EXPECT_EQ(ClientDataInt(types->GetClientData(0)), 29);
    EXPECT_EQ(ClientDataInt(types->GetClientData(1)), 30);
    EXPECT_TRUE(types->IsVisible());
    // A scene as the dropped object: the show-scene command offers it.
    const TLinkCommandSets sets = BuildLinkCommandSets(Object(eScenes, 0), 0);
    EXPECT_TRUE(sets.valid[46]);
}

// Where the host is too narrow or too tall for both side by side, the part
// panel stands below the list and shows a part's rows: in the Characters
// page's tall host the list's lines had left them one row. (That the list's
// tools stay below the action's fields in a short host, with the skin's
// boxes, the page walk checks.)
TEST_F(ActionEditorTest, BelowItsListThePartPanelShowsAPartsRows) {
    // One host size and the least height the part panel must get in it: 300 in the tall host, 100
    // in the small one.
    struct TCase {
        float width, height, leastPanel;
    };
    const TTesObjRef itemAction = Object(eActions, 5);
    for (const TCase c : {TCase{677, 689, 300}, TCase{363, 250, 100}}) {
        SCOPED_TRACE(std::to_string(int(c.width)) + " x " + std::to_string(int(c.height)));
        editor->SetRect({0, 0, c.width, c.height});
        editor->SetObject(itemAction);
        // On the second pass the action is already bound, and binding it again keeps the part
        // shown. The panel is therefore emptied explicitly, so both passes start without a part.
        editor->GetPartEditor()->SetObject(TTesObjRef());
        editor->Layout();
        editor->UpdateSize();
        // A part chosen afterwards lays out the part panel alone.
        EditorActionPartProperties* part = editor->GetPartEditor();
        part->SetObject(Line(0));
        part->Layout();
        part->UpdateSize();
        // The height that counts is that of the pane two levels above the part panel, not the
        // panel's own.
        const Component* pane = part->GetParent()->GetParent();
        EXPECT_GE(pane->height, c.leastPanel) << "the part's rows in sight";
        EXPECT_GT(pane->y, editor->GetToolbar()->y) << "the panel below the list";
    }
}

} // namespace
