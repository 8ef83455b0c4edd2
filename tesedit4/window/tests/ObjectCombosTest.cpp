// The controls that list objects: the link combo box (its optional entries,
// writes, renames, additions, rebuilds on the fields its filter tests), the
// object combo box (placeholder, ordered insertion, equivalent filters) and
// the link list (row order, kept links, refused filters, deleted objects).

#include "EditorFixture.h"

#include "datalayer/EditCommand.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/TTesObjFilter.h"
#include "datalayer/ValidLinks.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "ui/toolkit/CheckListBox.h"
#include "window/ObjectComboItems.h"
#include "window/TesLinkComboBox.h"
#include "window/TesLinksCtrl.h"
#include "window/TesObjComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests change the data through editor commands and then call DispatchLinkEvents, which delivers
// the queued notices to the controls. A control's items are compared only after that call, as a
// rename or deletion reaches them through it.
class ObjectCombosTest : public EditorDataTest {
protected:
    // The link rules and the name index are reached through free functions and lie outside the
    // fixture object, so they are cleared here lest one test's rule fill the lists of the next.
    void TearDown() override {
        ClearValidLinks();
        ClearNameIndex();
        EditorDataTest::TearDown();
    }

    bool Run(const std::string& text) { return ExecuteCommandString(wxString::FromStdString(text), nullptr, 0, L""); }
    // The pair as text, the form that commands take between quotes and that a string field stores
    // for a reference.
    std::string Id(const TTesObjRef& object) { return FormatIdPairUtf8(object.GetRef()); }
    // Creates and names the object with two commands, then delivers the notices, so callers need
    // no dispatch of their own and boxes already on screen show the new name. If the creation
    // fails the naming is skipped and the caller gets the empty reference.
    TTesObjRef Create(int32_t table, const TTesObjRef& parent, int32_t field, const char* name) {
        TTesObjRef made = TEditCommand::CreateObject(table, parent, field).RunForObject();
        if (!made.IsEmpty()) TEditCommand::SetName(made, wxString::FromCStr(name)).Run();
        DispatchLinkEvents();
        return made;
    }
    TTesObjRef Scene(const char* name) { return Create(eScenes, Game(), xn::GameSceneLinks, name); }
    TTesObjRef Interface(const char* name) { return Create(eInterfaces, Game(), xn::GameInterfaces, name); }
    // A text that does not parse is reported with the text itself, but the test goes on with the
    // filter as it is.
    TTesObjFilter Filter(const char* text) {
        TTesObjFilter filter;
        EXPECT_TRUE(filter.Parse(data.get(), text)) << text;
        return filter;
    }
    // The command at the queue's current position, or an empty string when there is no queue or
    // nothing in it, so a failed search in it can be printed without a further check.
    std::string LastCommand() {
        TCommandQueue* queue = CommandQueue();
        return queue != nullptr && queue->Count() > 0 ? queue->At(queue->CurrentIndex()).ToUtf8() : std::string();
    }
    static std::vector<std::string> Texts(const ComboBox& box) {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < box.GetCount(); ++i)
            texts.push_back(box.GetItem(i)->text);
        return texts;
    }
    template <class T> T* Placed(T* control) {
        control->SetRect({10, 10, 200, 24});
        root->AddChild(control);
        return control;
    }
    // Allows the game's first-scene field to link to any scene. An ASSERT in a helper leaves only
    // the helper: if loading fails the test goes on without a rule.
    void LoadFirstSceneRule() {
        // The start-up enters every schema name; the rule needs one.
        RegisterNameId(L"GameFirstScene", xn::GameFirstScene);
        std::string text = "<ValidLinks version=\"1\"><field name=\"GameFirstScene\"><pair parentLink=\"0\">"
                           "<ObjFilter>\\eGame</ObjFilter><ObjFilterArray><ObjFilter>\\eScenes</ObjFilter>"
                           "</ObjFilterArray></pair></field></ValidLinks>";
        ASSERT_TRUE(LoadValidLinksText(text.data()));
    }
};

TEST_F(ObjectCombosTest, TheLinkComboListsTheRuleTargetsAfterTheEmptyEntry) {
    Scene("Hall");
    TTesObjRef garden = Scene("Garden");
    LoadFirstSceneRule();
    // Written before the box is bound, so the first fill already has to find the value: the empty
    // entry is 0, Hall 1 and Garden 2.
    Game().SetLink(xn::GameFirstScene, garden, false);
    auto* box = Placed(new TesLinkComboBox);
    box->SetObject(Game(), xn::GameFirstScene);
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "Hall", "Garden"}));
    EXPECT_EQ(box->GetSelection(), 2);
    // Select acts like a user's choice and writes the field, while SetSelection further down only
    // moves the mark. The empty link is written as the pair (-1,-1).
    box->Select(0);
    EXPECT_NE(LastCommand().find("'(-1,-1)'"), std::string::npos) << LastCommand();
    EXPECT_TRUE(Game().GetLink(xn::GameFirstScene).IsEmpty());
    ClearValidLinks();
    box->SetObject(Game(), xn::GameFirstScene);
    EXPECT_EQ(Texts(*box), std::vector<std::string>{"EmptyLink"}) << "without a rule only the optional entries";
}

TEST_F(ObjectCombosTest, TheAnyEntryWritesAndShowsTheAnyObject) {
    Scene("Hall");
    LoadFirstSceneRule();
    auto* box = Placed(new TesLinkComboBox);
    // Set before SetObject, so that the fill includes the entry. It takes place 1 and pushes the
    // first scene to 2.
    box->SetShowAny(true);
    box->SetObject(Game(), xn::GameFirstScene);
    ASSERT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "AnyLink", "Hall"}));
    box->Select(1);
    EXPECT_NE(LastCommand().find("'(-2,-2)'"), std::string::npos) << LastCommand();
    // Puts the mark on Hall without writing; the field still holds the (-2,-2) link, so reading it
    // again must bring the mark back to 1.
    box->SetSelection(2);
    box->UpdateFromData();
    EXPECT_EQ(box->GetSelection(), 1) << "a field linking the any-object selects its entry";
}

TEST_F(ObjectCombosTest, RenamesChangeOneItemAdditionsRebuildAndKeepTheValue) {
    Scene("Hall");
    TTesObjRef garden = Scene("Garden");
    LoadFirstSceneRule();
    Game().SetLink(xn::GameFirstScene, garden, false);
    auto* box = Placed(new TesLinkComboBox);
    box->SetObject(Game(), xn::GameFirstScene);
    // The marker exists only in the box, not in the data. It survives as long as single items are
    // changed and gives way to "Hall" once the list is rebuilt, which tells the two ways of
    // updating apart.
    box->SetString(1, "marker");
    TEditCommand::SetName(garden, L"Yard").Run();
    DispatchLinkEvents();
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "marker", "Yard"}));
    EXPECT_EQ(box->GetSelection(), 2);
    // Scene dispatches by itself, so the rebuild is done when it returns. Garden, now Yard, keeps
    // place 2 and its selection, as the new scene comes last.
    Scene("Cellar");
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "Hall", "Yard", "Cellar"}));
    EXPECT_EQ(box->GetSelection(), 2);
}

TEST_F(ObjectCombosTest, ARenameFindsItsItemAlsoWhenTheOrderChangedSinceTheFill) {
    std::vector<TTesObjRef> scenes;
    for (const char* name : {"A", "B", "C", "D", "E"})
        scenes.push_back(Scene(name));
    LoadFirstSceneRule();
    auto* box = Placed(new TesLinkComboBox);
    box->SetObject(Game(), xn::GameFirstScene);
    ASSERT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "A", "B", "C", "D", "E"}));
    // Moved without a notice the box rebuilds for: its item stays in place.
    scenes[1].Get()->SetSortIndex(scenes[4].GetSortIndex() + 10);
    // B now sorts behind E and D ahead of A, while the box still shows A to E. Finding an item by
    // its object's current position would go wrong: B is now last among the scenes, where the box
    // shows E. The three renames must each reach the item that was filled for that object.
    scenes[3].Get()->SetSortIndex(scenes[0].GetSortIndex() - 10);
    for (size_t i : {1u, 3u, 0u}) {
        TEditCommand::SetName(scenes[i], wxString::FromStdString("Renamed " + std::to_string(i))).Run();
        DispatchLinkEvents();
    }
    EXPECT_EQ(Texts(*box),
              (std::vector<std::string>{"EmptyLink", "Renamed 0", "Renamed 1", "C", "Renamed 3", "E"}));
}

TEST_F(ObjectCombosTest, RemovingTheLinkedObjectSelectsTheFirstItemAndDropsItsItem) {
    Scene("Hall");
    TTesObjRef garden = Scene("Garden");
    LoadFirstSceneRule();
    Game().SetLink(xn::GameFirstScene, garden, false);
    auto* box = Placed(new TesLinkComboBox);
    box->SetObject(Game(), xn::GameFirstScene);
    ASSERT_EQ(box->GetSelection(), 2);
    // The selected item 2 goes and leaves only items 0 and 1, so the selection cannot stay where
    // it was and falls back to the empty entry.
    ASSERT_TRUE(Run("deleteObject('" + Id(garden) + "')"));
    DispatchLinkEvents();
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "Hall"}));
    EXPECT_EQ(box->GetSelection(), 0);
}

TEST_F(ObjectCombosTest, OnlyFieldsTheLastStepTestsRebuildTheList) {
    TTesObjRef hall = Scene("Hall");
    Scene("Garden");
    auto* box = Placed(new TesLinkComboBox);
    box->SetObject(Game(), xn::GameFirstScene);
    TTesObjFilter filter = Filter("\\eScenes");
    // No scene has this flag set yet, so the list starts with the empty entry alone. The filter is
    // given directly and no rule is loaded.
    filter.AddBoolCondition(xn::SceneContinueMusic, TObjFilterCondition::kEqual, true);
    box->SetObjFilter(&filter, 1, TTesObjRef());
    EXPECT_EQ(Texts(*box), std::vector<std::string>{"EmptyLink"});
    // Marks the one item there is: a rebuild would restore "EmptyLink", so the marker still being
    // there proves that the change of the other field caused none.
    box->SetString(0, "marker");
    ASSERT_TRUE(Run("setValue(VSceneIsMenu,true,'" + Id(hall) + "')"));
    DispatchLinkEvents();
    EXPECT_EQ(Texts(*box), std::vector<std::string>{"marker"}) << "another field: no rebuild";
    // This is the field the filter tests. The rebuild both restores the first text and lets Hall
    // in, as it now meets the condition.
    ASSERT_TRUE(Run("setValue(VSceneContinueMusic,true,'" + Id(hall) + "')"));
    DispatchLinkEvents();
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "Hall"}));
}

// A rule of two targets (the objects of the scenes, then the items): the box
// lists both in the rule's order, an item that lies in a scene once, and a
// field the second target tests rebuilds it.
TEST_F(ObjectCombosTest, EveryTargetOfTheRuleIsListedEachObjectOnce) {
    const TTesObjRef hall = Scene("Hall");
    Create(eObjects, hall, xn::SceneObjects, "Door");
    const TTesObjRef net = Create(eObjects, hall, xn::SceneObjects, "Net");
    const TTesObjRef key = Create(eObjects, Game(), xn::GameItems, "Key");
    // Net and Key become items and Door does not. Net therefore meets both targets, the first by
    // lying in a scene and the second by its flag, and must appear once, at its place in the
    // first.
    for (const TTesObjRef& item : {net, key})
        ASSERT_TRUE(Run("setValue(VObjectIsItem,true,'" + Id(item) + "')"));
    RegisterNameId(L"GameFirstCharacter", xn::GameFirstCharacter);
    std::string text = "<ValidLinks version=\"1\"><field name=\"GameFirstCharacter\"><pair parentLink=\"0\">"
                       "<ObjFilter>\\eGame</ObjFilter><ObjFilterArray>"
                       "<ObjFilter>\\eScenes\\VSceneObjects\\eObjects</ObjFilter>"
                       "<ObjFilter>\\eObjects(VObjectIsItem=true)</ObjFilter></ObjFilterArray></pair></field>"
                       "</ValidLinks>";
    ASSERT_TRUE(LoadValidLinksText(text.data()));
    auto* box = Placed(new TesLinkComboBox);
    box->SetObject(Game(), xn::GameFirstCharacter);
    EXPECT_EQ(box->FilterCount(), 2u);
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "Door (Hall)", "Net (Hall)", "Key"}));
    // Item 3 is Key, after the empty entry, Door and Net. It lies in no scene, so only the second
    // target can have supplied it.
    box->Select(3);
    EXPECT_EQ(Game().GetLink(xn::GameFirstCharacter), key) << "an item chosen from the second target";
    // A new object does not have the item flag, so its addition alone must not list it.
    const TTesObjRef coin = Create(eObjects, Game(), xn::GameItems, "Coin");
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "Door (Hall)", "Net (Hall)", "Key"}))
        << "not an item yet";
    // The second target tests this flag, so setting it has to rebuild the list as well; watching
    // the first target's fields would miss it. Coin joins at the end and Key stays selected at 3.
    ASSERT_TRUE(Run("setValue(VObjectIsItem,true,'" + Id(coin) + "')"));
    DispatchLinkEvents();
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "Door (Hall)", "Net (Hall)", "Key", "Coin"}));
    EXPECT_EQ(box->GetSelection(), 3) << "the rebuild keeps the value";
    // The changed item has to be labelled as in a fill, with the owner after the new name, not
    // with the bare name.
    TEditCommand::SetName(net, L"Butterfly net").Run();
    DispatchLinkEvents();
    EXPECT_EQ(Texts(*box),
              (std::vector<std::string>{"EmptyLink", "Door (Hall)", "Butterfly net (Hall)", "Key", "Coin"}));
}

// "Change scene"'s target lists every scene's objects: by their names
// alone, the gate of the garden and the hall's read the same. Objects of
// one owner, and the scenes the game holds, keep their names alone.
TEST_F(ObjectCombosTest, ObjectsOfSeveralOwnersNameTheirOwner) {
    const TTesObjRef garden = Scene("Garden");
    const TTesObjRef hall = Scene("Hall");
    Create(eObjects, garden, xn::SceneObjects, "Gate");
    auto* box = Placed(new TesLinkComboBox);
    TTesObjFilter objects = Filter("\\eScenes\\VSceneObjects\\eObjects");
    // No object is bound here: a filter is enough to fill the list. With one scene holding
    // objects, the name stands alone.
    box->SetObjFilter(&objects, 1, TTesObjRef());
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "Gate"}));
    // The second owner changes the label of an item already listed: the first "Gate" becomes "Gate
    // (Garden)", though nothing about that object itself has changed.
    Create(eObjects, hall, xn::SceneObjects, "Gate");
    const TTesObjRef stairs = Create(eObjects, hall, xn::SceneObjects, "Stairs");
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "Gate (Garden)", "Gate (Hall)", "Stairs (Hall)"}));
    TEditCommand::SetName(stairs, L"Steps").Run();
    DispatchLinkEvents();
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "Gate (Garden)", "Gate (Hall)", "Steps (Hall)"}));
    // These scenes all belong to the game, so the owners shown for the former list must go
    // together with its items.
    TTesObjFilter scenes = Filter("\\eScenes");
    box->SetObjFilter(&scenes, 1, TTesObjRef());
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "Garden", "Hall"}));
}

// Choosing what the field holds (the empty entry of an empty link, the
// object it names) is no edit: nothing is written, no step is queued.
TEST_F(ObjectCombosTest, ChoosingTheCurrentValueWritesNoStep) {
    const TTesObjRef hall = Scene("Hall");
    LoadFirstSceneRule();
    auto* box = Placed(new TesLinkComboBox);
    box->SetObject(Game(), xn::GameFirstScene);
    ASSERT_EQ(box->GetSelection(), 0);
    // Taken after the scene was made, since creating and naming it are commands too; only the
    // difference from here on counts.
    const size_t before = CommandQueue()->Count();
    box->Select(0);
    EXPECT_EQ(CommandQueue()->Count(), before) << "nothing chosen: " << LastCommand();
    EXPECT_TRUE(Game().GetLink(xn::GameFirstScene).IsEmpty());
    // The first choice of Hall changes the field and adds one step; the second finds Hall already
    // there, so the count stays at one more than before.
    box->Select(1);
    EXPECT_EQ(CommandQueue()->Count(), before + 1);
    box->Select(1);
    EXPECT_EQ(CommandQueue()->Count(), before + 1) << "the same scene again";
    EXPECT_EQ(Game().GetLink(xn::GameFirstScene), hall);
}

TEST_F(ObjectCombosTest, AStringFieldStoresTheReferenceText) {
    TTesObjRef hall = Scene("Hall");
    auto* box = Placed(new TesLinkComboBox);
    // This field holds a string instead of a link. No rule is loaded, so the list comes from the
    // filter set next.
    box->SetObject(Game(), xn::GameDescription);
    TTesObjFilter filter = Filter("\\eScenes");
    box->SetObjFilter(&filter, 1, TTesObjRef());
    box->Select(1);
    EXPECT_EQ(Game().GetString(xn::GameDescription).c_str(), Id(hall));
    // Moves the mark away without writing, so that UpdateFromData has to find the item again from
    // the stored text alone.
    box->SetSelection(0);
    box->UpdateFromData();
    EXPECT_EQ(box->GetSelection(), 1);
}

TEST_F(ObjectCombosTest, TheObjectComboKeepsItsPlaceholderUntilTheFirstAddition) {
    TTesObjFilter filter = Filter("\\eInterfaces");
    auto* box = Placed(new TesObjComboBox);
    TTesObjRef chosen = Make(eScenes, "stale");
    // Puts an object into the context that the filter cannot list. Setting the filter must drop
    // it, or GetCurrent below would still report it while the placeholder is shown.
    box->GetSelectionContext().Select(chosen);
    box->SetObjFilter(&filter, 1, TTesObjRef(), false, false, false, "NoInterface");
    EXPECT_EQ(Texts(*box), std::vector<std::string>{"NoInterface"});
    EXPECT_EQ(box->GetSelection(), 0);
    TTesObjRef current;
    EXPECT_FALSE(box->GetSelectionContext().GetCurrent(current)) << "the placeholder stands for nothing";
    // The first real item replaces the placeholder instead of joining it, and becomes the
    // selection both in the box and in the context.
    TTesObjRef menu = Interface("Menu");
    EXPECT_EQ(Texts(*box), std::vector<std::string>{"Menu"});
    EXPECT_EQ(box->GetSelection(), 0);
    ASSERT_TRUE(box->GetSelectionContext().GetCurrent(current));
    EXPECT_EQ(current, menu);
}

TEST_F(ObjectCombosTest, SortModeOneInsertsByOrderingNumber) {
    Interface("A");
    Interface("B");
    TTesObjFilter filter = Filter("\\eInterfaces");
    auto* box = Placed(new TesObjComboBox);
    // With the third flag set, the filled items carry the prefix "Interfaces: "; the other tests
    // pass false and get the bare names.
    box->SetObjFilter(&filter, 1, TTesObjRef(), false, false, true, "");
    ASSERT_EQ(Texts(*box), (std::vector<std::string>{"Interfaces: A", "Interfaces: B"}));
    // Made directly on the data instead of with the helper, because the name and the ordering
    // number have to be in place before the box hears of the object. The notice is posted by hand
    // after that, and -5 puts the item ahead of A and B.
    TTesObjRef early = data->CreateObject(eInterfaces, Game(), xn::GameInterfaces, true);
    early.SetName(TUtf8String::FromCStr("Early"));
    early.Get()->SetSortIndex(-5);
    PostChildAdded(Game(), xn::GameInterfaces, early, false);
    DispatchLinkEvents();
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"Interfaces: Early", "Interfaces: A", "Interfaces: B"}));
    TEditCommand::SetName(early, L"First").Run();
    DispatchLinkEvents();
    EXPECT_EQ(box->GetItem(0)->text, "First") << "a rename shows the name alone";
}

TEST_F(ObjectCombosTest, AnEquivalentFilterKeepsListAndFlagsAChangedConditionDoesNot) {
    Interface("A");
    TTesObjFilter filter = Filter("\\eInterfaces");
    auto* box = Placed(new TesObjComboBox);
    box->SetObjFilter(&filter, 1, TTesObjRef(), true, false, false, "");
    ASSERT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "A"}));
    TTesObjFilter same = Filter("\\eInterfaces");
    // The filter is a different object with the same content, so the call leaves the box alone,
    // its flags included: the empty entry stays although this call does not ask for it.
    box->SetObjFilter(&same, 1, TTesObjRef(), false, true, false, "");
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"EmptyLink", "A"}));
    TTesObjFilter narrower = Filter("\\eInterfaces");
    // One more condition makes the filter a different one, so the list is filled anew with the new
    // flags: no empty entry, and no A, which is not set to show always.
    narrower.AddBoolCondition(xn::InterfaceShowAlways, TObjFilterCondition::kEqual, true);
    box->SetObjFilter(&narrower, 1, TTesObjRef(), false, false, false, "");
    EXPECT_EQ(Texts(*box), std::vector<std::string>{}) << "the old list went with the old condition";
}

TEST_F(ObjectCombosTest, RemovingTheSelectedLastItemSelectsTheOneBefore) {
    Interface("A");
    TTesObjRef b = Interface("B");
    TTesObjFilter filter = Filter("\\eInterfaces");
    auto* box = Placed(new TesObjComboBox);
    box->SetObjFilter(&filter, 1, TTesObjRef(), false, false, false, "");
    box->SetSelection(1);
    // Item 1 was the last, so no item moves up into its place; the selection has to step back to
    // 0, and the context must follow to A instead of keeping the deleted object.
    ASSERT_TRUE(Run("deleteObject('" + Id(b) + "')"));
    DispatchLinkEvents();
    EXPECT_EQ(Texts(*box), std::vector<std::string>{"A"});
    EXPECT_EQ(box->GetSelection(), 0);
    TTesObjRef current;
    ASSERT_TRUE(box->GetSelectionContext().GetCurrent(current));
    EXPECT_EQ(std::string(current.GetName().c_str()), "A");
}

// Adds a character and three interfaces, with the list control bound to the character's interface
// links. No filter is set yet: each test gives its own, and that call fills the rows.
class LinksCtrlTest : public ObjectCombosTest {
protected:
    TTesObjRef robin;
    std::vector<TTesObjRef> faces;
    TesLinksCtrl* links = nullptr;

    void SetUp() override {
        ObjectCombosTest::SetUp();
        robin = Create(eCharacters, Game(), xn::GameCharacterLinks, "Robin");
        for (const char* name : {"One", "Two", "Three"})
            faces.push_back(Interface(name));
        links = new TesLinksCtrl;
        links->SetRect({10, 10, 200, 200});
        root->AddChild(links);
        links->SetObject(robin, xn::CharacterInterfaces);
    }
    // Stands in for a click. The check is set first because the handlers are given only the row
    // and have to find its new state in the list.
    void Tick(int32_t row, bool on) {
        links->GetCheckList()->SetChecked(row, on);
        for (auto& handler : links->GetCheckList()->checkToggledHandlers)
            handler(row);
    }
    // Reads the links from the data, not from the control, in their stored order. A space follows
    // each name, so two links read "One Two " and none gives an empty string.
    std::string Held() {
        TObjectVector held;
        robin.GetLinkObjects(xn::CharacterInterfaces, 0, held);
        std::string names;
        for (const TTesObjRef& object : held)
            names += std::string(object.GetName().c_str()) + " ";
        return names;
    }
};

TEST_F(LinksCtrlTest, TicksAreWrittenInRowOrderAndTheLastUntickWritesAnEmptyTable) {
    TTesObjFilter filter = Filter("\\eInterfaces");
    ASSERT_TRUE(links->SetObjFilter(&filter, 0, TTesObjRef()));
    ASSERT_EQ(links->GetCandidates().size(), 3u);
    // Ticked in reverse on purpose: the command must name row 0 before row 1. It writes the whole
    // table each time, not just the link that changed.
    Tick(1, true);
    Tick(0, true);
    EXPECT_EQ(LastCommand(), "setValue(VCharacterInterfaces,{'" + Id(faces[0]) + "','" + Id(faces[1]) + "'},'" +
                                 Id(robin) + "')");
    EXPECT_EQ(Held(), "One Two ");
    Tick(0, false);
    // Nothing is left to link, yet a command still has to be written with an empty table, or the
    // last link would stay in the data.
    Tick(1, false);
    EXPECT_EQ(LastCommand(), "setValue(VCharacterInterfaces,{},'" + Id(robin) + "')");
    EXPECT_EQ(Held(), "");
}

TEST_F(LinksCtrlTest, LinksThatAreNoCandidateAreKept) {
    ASSERT_TRUE(Run("setValue(VCharacterInterfaces,{'" + Id(faces[0]) + "'},'" + Id(robin) + "')"));
    // Starts at 1, so One does not meet the condition below and gets no row, though the character
    // links to it. The rows are then Two at 0 and Three at 1.
    for (size_t i = 1; i < faces.size(); ++i)
        faces[i].SetBool(xn::InterfaceShowAlways, true, kSetAlways);
    TTesObjFilter filter = Filter("\\eInterfaces");
    filter.AddBoolCondition(xn::InterfaceShowAlways, TObjFilterCondition::kEqual, true);
    ASSERT_TRUE(links->SetObjFilter(&filter, 0, TTesObjRef()));
    ASSERT_EQ(links->GetCandidates().size(), 2u);
    // Writing just the ticked rows would lose One, which cannot be ticked; the table has to be the
    // stored links without a row followed by the ticked rows.
    Tick(1, true);
    EXPECT_EQ(Held(), "One Three ") << "the stored link that is no candidate stays first";
}

TEST_F(LinksCtrlTest, FiltersOfTheWrongDepthAreRefused) {
    TTesObjFilter one = Filter("\\eInterfaces");
    // A refusal returns false and leaves no rows. A null filter is refused too, while a filter
    // without any step is accepted and simply yields no candidates.
    EXPECT_FALSE(links->SetObjFilter(&one, 0, robin)) << "one step with a start object";
    EXPECT_TRUE(links->GetCandidates().empty());
    EXPECT_FALSE(links->SetObjFilter(nullptr, 0, TTesObjRef()));
    TTesObjFilter empty;
    EXPECT_TRUE(links->SetObjFilter(&empty, 0, TTesObjRef()));
    EXPECT_TRUE(links->GetCandidates().empty());
}

TEST_F(LinksCtrlTest, AdditionsAndDeletionsRefillTheRows) {
    TTesObjFilter filter = Filter("\\eInterfaces");
    ASSERT_TRUE(links->SetObjFilter(&filter, 0, TTesObjRef()));
    // Three goes and two rows remain, so the interface added next becomes row 2, the place of the
    // deleted one.
    ASSERT_TRUE(Run("deleteObject('" + Id(faces[2]) + "')"));
    DispatchLinkEvents();
    ASSERT_EQ(links->GetCandidates().size(), 2u) << "no row names the deleted object";
    Interface("Four");
    EXPECT_EQ(links->GetCandidates().size(), 3u);
    EXPECT_EQ(std::string(links->GetCheckList()->GetItemText(2)), "Four");
}

TEST_F(LinksCtrlTest, SortModeTwoOrdersRowsById) {
    // Raises One's ordering number above those of Two and Three without changing its id, so the
    // two sort modes must disagree about its place.
    faces[0].Get()->SetSortIndex(10);
    TTesObjFilter filter = Filter("\\eInterfaces");
    ASSERT_TRUE(links->SetObjFilter(&filter, 2, TTesObjRef()));
    ASSERT_EQ(links->GetCandidates().size(), 3u);
    EXPECT_EQ(links->GetCandidates()[0], faces[0].GetRef());
    // The same filter with another mode must still sort the rows again: One moves from the first
    // row to the last.
    ASSERT_TRUE(links->SetObjFilter(&filter, 1, TTesObjRef()));
    EXPECT_EQ(links->GetCandidates()[2], faces[0].GetRef()) << "by ordering number";
}

} // namespace

