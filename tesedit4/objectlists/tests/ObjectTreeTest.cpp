// The object tree over the demo: the models' items, what the item commands
// send, edits of the dialog tree undone to the same bytes, expansion kept
// across rebuilds, the search's spans, and the items of deleted objects and
// of crafted cycles.

#include "ObjectListFixture.h"
#include "application/TreeStateFile.h"

#include "data/schema/GameXmlIds.h"
#include "lua/ObjectReferences.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "platform/tests/LogCapture.h"
#include "window/Menu.h"

namespace {

// Drives the tree over demo objects: a test picks a model, gives the tree an object and finds the
// resulting items by their text. Edits come in through keys, listeners or command strings, and
// reach the items once link notifications are dispatched or Rebuild is called. Both may replace
// items, so tests look them up again instead of keeping pointers. Opened and closed nodes are
// recorded in ExpandedTreeNodes, which the trees share.
class ObjectTreeTest : public ObjectListTest {
protected:
    TesObjTreeCtrl* tree = nullptr;

    void SetUp() override {
        ObjectListTest::SetUp();
        tree = new TesObjTreeCtrl;
        tree->SetRect({0, 0, 300, 500});
        root->AddChild(tree);
    }

    // Searches depth first and returns the first item with the text, so of several equal ones the
    // topmost is found. A null start gives null, which lets an empty tree be searched.
    TreeItem* Find(TreeItem* from, const std::string& text) {
        if (from == nullptr) return nullptr;
        if (from->text == text) return from;
        for (TreeItem* child : from->children)
            if (TreeItem* found = Find(child, text)) return found;
        return nullptr;
    }
    TreeItem* Find(const std::string& text) { return Find(tree->GetRoot(), text); }

    // Counts the given item too, and hidden or collapsed ones as well. The item must not be null,
    // so tests first make sure that the tree has a root.
    size_t CountItems(TreeItem* from) {
        size_t n = 1;
        for (TreeItem* child : from->children)
            n += CountItems(child);
        return n;
    }

    void Key(int32_t key, bool alt = false) {
        Event event(kEventKeyDown, nullptr);
        event.key = key;
        event.alt = alt;
        // The event goes straight to the tree, so the keyboard focus plays no part.
        tree->ProcessEvent(&event);
    }

    void ShowButterflyDialog() {
        // The model has to be set before the object, since it decides which items the object gets.
        ASSERT_TRUE(tree->SetModel("DialogParts"));
        tree->SetObject(Object(eDialogs, 0));
    }
};

TEST_F(ObjectTreeTest, AModelIsChosenOnceByItsName) {
    LogCapture log;
    EXPECT_FALSE(tree->SetModel("Nothing"));
    EXPECT_NE(log.Text().find("The model \"Nothing\" is not supported."), std::string::npos);
    // The unknown name above must not use up the single choice of a model, so this one is still
    // accepted.
    EXPECT_TRUE(tree->SetModel("AudioBusses"));
    EXPECT_FALSE(tree->SetModel("DialogParts"));
    EXPECT_NE(log.Text().find("Model for object tree is already set."), std::string::npos);
    EXPECT_EQ(tree->GetIcons()->Count(), 6u);
}

TEST_F(ObjectTreeTest, TheDialogTreeEditsAsOneStepEachAndUndoesToTheSameBytes) {
    ShowButterflyDialog();
    TreeItem* goodbye = Find("Goodbye.");
    ASSERT_NE(goodbye, nullptr);
    ASSERT_NE(Find("CharacterDialogRoot"), nullptr);
    const std::string before = Saved("before.ked");
    tree->Select(goodbye);
    // Takes the place of typing into the item: the text is changed first, then the listeners turn
    // it into a command.
    goodbye->text = "Bye.";
    for (const auto& done : tree->onRenameDone)
        done();
    DispatchLinkEvents();
    EXPECT_EQ(std::string(Object(eDialogParts, 2).GetName().c_str()), "Bye.");
    const size_t items = CountItems(tree->GetRoot());
    Key(kKeyF1 + 2); // F3
    DispatchLinkEvents();
    EXPECT_GT(CountItems(tree->GetRoot()), items);
    // The first undo takes back the added item and the second the rename. Two are enough only if
    // each edit was a single step.
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_NE(Find("Goodbye."), nullptr);
    EXPECT_EQ(CountItems(tree->GetRoot()), items);
    EXPECT_EQ(Saved("after.ked"), before);
}

TEST_F(ObjectTreeTest, ShowingTheSameObjectKeepsItemsAndOpenedItemsStayOpen) {
    ShowButterflyDialog();
    TreeItem* part = Find("Where do you fly to?");
    ASSERT_NE(part, nullptr);
    tree->Select(part);
    EXPECT_EQ(tree->GetSelectedObject(), Object(eDialogParts, 1));
    tree->SetObject(Object(eDialogs, 0));
    // The pointers are compared, so an item rebuilt with the same text would fail: showing the
    // same object again must keep the items themselves.
    EXPECT_EQ(tree->GetSelection(), part);
}

TEST_F(ObjectTreeTest, AnItemTheAuthorOpenedOpensAgainInEveryRebuild) {
    ASSERT_TRUE(tree->SetModel("OutfitAnimations"));
    // Set before the object is shown, so that the outfit starts closed and its opening can only
    // come from the listeners.
    tree->SetExpandAll(false);
    tree->SetObject(Object(eCharacters, 0));
    // Looks the item up on each call, because a rebuild replaces the items and a kept pointer
    // would dangle.
    const auto outfit = [this] { return Find("VCharacterOutfits")->children.at(0); };
    ASSERT_FALSE(outfit()->expanded);
    // Running the listeners records the outfit as opened; the next rebuild is what expands it.
    for (const auto& opened : tree->onExpand)
        opened(outfit());
    const TObjectId opened = tree->DataOf(outfit())->object.GetRef();
    EXPECT_EQ(ExpandedTreeNodes()[opened.tableIndex].count(opened.objectId), 1u) << "kept for the tree-state file";
    tree->Rebuild();
    EXPECT_TRUE(outfit()->expanded);
    // Showing another character builds a different tree, so on the way back the state can only
    // come from the record.
    tree->SetObject(Object(eCharacters, 1));
    tree->SetObject(Object(eCharacters, 0));
    EXPECT_TRUE(outfit()->expanded);
    for (const auto& closed : tree->onCollapse)
        closed(outfit());
    EXPECT_EQ(ExpandedTreeNodes()[opened.tableIndex].count(opened.objectId), 0u);
    tree->Rebuild();
    EXPECT_FALSE(outfit()->expanded);
}

// A way system opens by itself; closed by the author it stays closed, also
// through the tree-state file. Closing an outfit's "Walk animations" group
// leaves the outfit open (the group carries the outfit too, and closing it
// used to forget the opened outfit), and the group opens as it would.
TEST_F(ObjectTreeTest, TheTreeComesBackAsTheAuthorLeftIt) {
    // The record is shared by the whole process, so it is emptied here and again at the end to
    // keep tests from affecting one another.
    ExpandedTreeNodes().clear();
    ASSERT_TRUE(tree->SetModel("SceneWaySystems"));
    tree->SetExpandAll(false);
    tree->SetObject(Object(eScenes, 0));
    const auto system = [this] { return Find("WaySystems")->children.at(0); };
    ASSERT_TRUE(system()->expanded) << "a way system opens by itself";
    // The listeners record the change but are called by hand here, so the item's own state is set
    // first.
    system()->expanded = false;
    for (const auto& closed : tree->onCollapse)
        closed(system());
    tree->Rebuild();
    EXPECT_FALSE(system()->expanded) << "closed by the author";

    // A second tree with another model writes to the same record, so both kinds of state go
    // through one save.
    auto* outfits = new TesObjTreeCtrl;
    outfits->SetRect({0, 0, 300, 500});
    root->AddChild(outfits);
    ASSERT_TRUE(outfits->SetModel("OutfitAnimations"));
    outfits->SetExpandAll(false);
    outfits->SetObject(Object(eCharacters, 0));
    const auto outfit = [&] { return Find(outfits->GetRoot(), "VCharacterOutfits")->children.at(0); };
    outfit()->expanded = true;
    for (const auto& opened : outfits->onExpand)
        opened(outfit());
    TreeItem* walks = outfit()->children.at(0);
    // Kept to compare with after the rebuild: the group must come back in its default state,
    // whichever that is.
    const bool walksOpenByItself = walks->expanded;
    walks->expanded = false;
    for (const auto& closed : outfits->onCollapse)
        closed(walks);

    // Saved and read back as the project's next opening does.
    const std::string saved = FormatTreeState(ExpandedTreeNodes());
    // Both trees are rebuilt after this, so what they show reflects the record as it was read
    // back.
    ParseTreeState(saved, ExpandedTreeNodes());
    tree->Rebuild();
    outfits->Rebuild();
    EXPECT_FALSE(system()->expanded) << saved;
    EXPECT_TRUE(outfit()->expanded) << saved;
    EXPECT_EQ(outfit()->children.at(0)->expanded, walksOpenByItself) << "a group row is not recorded";
    // Opened again, it is no longer kept closed.
    system()->expanded = true;
    for (const auto& opened : tree->onExpand)
        opened(system());
    tree->Rebuild();
    EXPECT_TRUE(system()->expanded);
    ExpandedTreeNodes().clear();
}

TEST_F(ObjectTreeTest, DeletedObjectsLoseEveryItemAndTheSelection) {
    ShowButterflyDialog();
    // Two parts leading to one dialog show its part twice.
    TTesObjRef shared = game->CreateObject(eDialogs, Object(eDialogParts, 0), xn::DialogPartNextDialog, true);
    TTesObjRef inner = game->CreateObject(eDialogParts, shared, xn::DialogDialogParts, true);
    inner.SetName(TUtf8String::FromCStr("Inner"));
    // Part 0 already leads to the shared dialog, and this link makes part 1 lead there too, so
    // "Inner" has two items. These edits are direct, not commands, which is why the tree is
    // rebuilt by hand.
    Object(eDialogParts, 1).SetLink(xn::DialogPartNextDialog, shared, false);
    tree->Rebuild();
    TreeItem* first = Find("Inner");
    ASSERT_NE(first, nullptr);
    tree->Select(first);
    ASSERT_TRUE(ExecuteCommandString(L"deleteObject('" + FormatIdPair(inner.GetRef()) + L"')", nullptr, 0, L""));
    DispatchLinkEvents();
    // Find returns the first match, so null means that both items are gone, not just the selected
    // one.
    EXPECT_EQ(Find("Inner"), nullptr);
    EXPECT_EQ(tree->GetSelection(), nullptr);
    // Keys find no item to act on.
    const size_t history = Queued();
    // Delete and F4 are sent with nothing selected; the unchanged count shows that neither sent a
    // command.
    Key(kKeyDelete);
    Key(kKeyF1 + 3);
    EXPECT_EQ(Queued(), history);
}

TEST_F(ObjectTreeTest, ANextDialogBackOnThePathEndsTheBranch) {
    ASSERT_TRUE(tree->SetModel("DialogParts"));
    // Makes the first cycle: a part of dialog 0 leads back to dialog 0, the root of the tree.
    Object(eDialogParts, 0).SetLink(xn::DialogPartNextDialog, Object(eDialogs, 0), false);
    TTesObjRef loop = game->CreateObject(eDialogs, Object(eDialogParts, 1), xn::DialogPartNextDialog, true);
    TTesObjRef back = game->CreateObject(eDialogParts, loop, xn::DialogDialogParts, true);
    // Makes the second cycle, further down: the new dialog's only part leads to that same dialog.
    back.SetLink(xn::DialogPartNextDialog, loop, false);
    tree->SetObject(Object(eDialogs, 0));
    // Without an end to the branches, building the tree would never finish. The bound leaves room
    // for the demo's own items and does not fix their number.
    EXPECT_LT(CountItems(tree->GetRoot()), 20u);
    EXPECT_NE(Find("Goodbye."), nullptr);
}

TEST_F(ObjectTreeTest, TheSearchMarksEveryMatchAndShowsTheItemsAbove) {
    ShowButterflyDialog();
    ASSERT_TRUE(ExecuteCommandString(L"setName('(12,1)','xAbcAB')", nullptr, 0, L""));
    DispatchLinkEvents();
    TreeItem* item = Find("xAbcAB");
    ASSERT_NE(item, nullptr);
    // The result tells whether anything matched: "ab" does, and "zz" further down does not.
    EXPECT_TRUE(tree->SetFilter("ab"));
    const std::vector<TreeHighlight>* spans = tree->Highlights(item);
    ASSERT_NE(spans, nullptr);
    ASSERT_EQ(spans->size(), 2u);
    // In "xAbcAB" the matches start at 1 and 4 and are two characters long. Ends are exclusive,
    // giving 1-3 and 4-6.
    EXPECT_EQ((*spans)[0].start, 1u);
    EXPECT_EQ((*spans)[0].end, 3u);
    EXPECT_EQ((*spans)[1].start, 4u);
    EXPECT_EQ((*spans)[1].end, 6u);
    EXPECT_TRUE(item->shown);
    // The parent does not match itself, but has to show or the match could not be reached.
    EXPECT_TRUE(item->parent->shown);
    EXPECT_FALSE(Find("Goodbye.")->shown);
    EXPECT_FALSE(tree->SetFilter("zz"));
    tree->SetFilter("");
    EXPECT_TRUE(Find("Goodbye.")->shown);
    EXPECT_EQ(tree->Highlights(item), nullptr);
}

TEST_F(ObjectTreeTest, AddingGoesToTheGroupAboveOrNowhere) {
    ASSERT_TRUE(tree->SetModel("OutfitAnimations"));
    tree->SetObject(Object(eCharacters, 0));
    TreeItem* walk = Find("VOutfitWalkAnimations");
    ASSERT_NE(walk, nullptr);
    ASSERT_FALSE(walk->children.empty());
    // A single animation is selected, not its group, so the add has to climb to the group to learn
    // where the new one belongs.
    tree->Select(walk->children.front());
    const size_t history = Queued();
    Key(kKeyF1 + 2);
    EXPECT_EQ(Queued(), history + 1);
    // The command names the outfit as owner and the group's field as the place, which is how the
    // new animation lands beside the selected one.
    EXPECT_EQ(NewestCommand(), "createObject(eAnimations,'(17,0)',VOutfitWalkAnimations)");
    DispatchLinkEvents();
    // The group is looked up again after the dispatch. It held four animations before.
    EXPECT_EQ(Find("VOutfitWalkAnimations")->children.size(), 5u);

    TesObjTreeCtrl* scene = new TesObjTreeCtrl;
    root->AddChild(scene);
    ASSERT_TRUE(scene->SetModel("SceneWaySystems"));
    scene->SetObject(Object(eScenes, 0));
    TreeItem* borders = Find(scene->GetRoot(), "WayBorders");
    ASSERT_NE(borders, nullptr);
    scene->Select(borders);
    const size_t queued = Queued();
    // The scene model has nothing to add at this item, so the call must end without sending a
    // command.
    scene->OnAdd();
    EXPECT_EQ(Queued(), queued);
}

TEST_F(ObjectTreeTest, ALockedBusKeepsTheOrderOfItsBusses) {
    ASSERT_TRUE(tree->SetModel("AudioBusses"));
    TTesObjRef outer = Object(eAudioBusses, 2);
    // The two inner busses are made directly, A before B, so B has a place to move up to and the
    // undo queue is untouched.
    TTesObjRef a = game->CreateObject(eAudioBusses, outer, xn::AudioBusLinks, true);
    a.SetName(TUtf8String::FromCStr("Inner A"));
    TTesObjRef b = game->CreateObject(eAudioBusses, outer, xn::AudioBusLinks, true);
    b.SetName(TUtf8String::FromCStr("Inner B"));
    tree->SetObject(game->GetGameObject());
    TreeItem* item = Find("Inner B");
    ASSERT_NE(item, nullptr);
    tree->Select(item);
    // The lock is set directly as well, so only the key press could change the count taken next.
    outer.SetBool(xn::AudioBusLocked, true, kSetAlways);
    const size_t history = Queued();
    Key(kKeyUp, true);
    EXPECT_EQ(Queued(), history);
    outer.SetBool(xn::AudioBusLocked, false, kSetAlways);
    tree->Select(Find("Inner B"));
    // The same key on the same bus now sends its command, which shows that the lock alone had
    // stopped it.
    Key(kKeyUp, true);
    EXPECT_EQ(NewestCommand(), "changeOrder('up','" + FormatIdPair(b.GetRef()).ToUtf8() + "')");
}

// Adding in the audio trees opens the bus menu under the mix busses and
// the container menu elsewhere; an entry makes its own kind of child.
TEST_F(ObjectTreeTest, TheAudioTreesAddThroughTheirBusOrContainerMenu) {
    ASSERT_TRUE(tree->SetModel("AudioBusses"));
    tree->SetObject(game->GetGameObject());
    struct Case {
        int32_t field;
        size_t entries;
        const char* made;
        int32_t type;
    };
    // Each case gives the field to start from, the number of entries in its menu, and the name and
    // type of the child its first entry makes.
    for (const Case& c : {Case{xn::GameAudioMixLinks, 2, "Mixer", 1}, Case{xn::GameAudioContainerLinks, 6, "Sound", 3}}) {
        SCOPED_TRACE(c.made);
        TObjectVector top;
        game->GetGameObject().GetLinkObjects(c.field, 1, top);
        ASSERT_FALSE(top.empty()) << "the demo has both kinds";
        TreeItem* item = Find(top[0].GetName().c_str());
        ASSERT_NE(item, nullptr);
        tree->Select(item);
        tree->OnAdd();
        Menu* menu = tree->GetAddMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetEntries().size(), c.entries);
        // Taken before the entry runs, because the demo's bus may already have children and only
        // the growth by one is certain.
        const int32_t before = top[0].GetListCount(xn::AudioBusLinks);
        // The first entry is run through its id, the way the menu looks up handlers.
        for (const auto& run : menu->Handlers(menu->GetEntries().front().id)) run();
        DispatchLinkEvents();
        TObjectVector children;
        top[0].GetLinkObjects(xn::AudioBusLinks, 1, children);
        ASSERT_EQ(int32_t(children.size()), before + 1);
        // The new child is expected at the end of the list, so the last one is examined.
        EXPECT_STREQ(children.back().GetName().c_str(), c.made);
        EXPECT_EQ(children.back().GetInt(xn::AudioBusType), c.type);
    }
}

TEST_F(ObjectTreeTest, TheWaySystemEntryAddsAWaySystemToTheScene) {
    ASSERT_TRUE(tree->SetModel("SceneWaySystems"));
    TTesObjRef scene = Object(eScenes, 0);
    tree->SetObject(scene);
    TreeItem* systems = Find("WaySystems");
    ASSERT_NE(systems, nullptr);
    tree->Select(systems);
    // The demo scene may already have way systems, so the count is compared with this one and not
    // with a fixed number.
    const int32_t before = scene.GetListCount(xn::SceneWaySystems);
    tree->OnAdd();
    DispatchLinkEvents();
    EXPECT_EQ(scene.GetListCount(xn::SceneWaySystems), before + 1);
    // After adding, the scene must also have a current way system; which one it is stays open
    // here.
    EXPECT_FALSE(scene.GetLink(xn::SceneCurrentWaySystem).IsEmpty());
}

} // namespace
