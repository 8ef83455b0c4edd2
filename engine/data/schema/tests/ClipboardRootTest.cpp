/*
 * Checks the clipboard root: that its tables match a game's, that stored object trees come back
 * with their ids and links, and that pasted trees become independent copies. The ClipboardStore
 * fixture builds two linked scenes that the store tests take apart. A usual run stores a tree,
 * deletes it from the game and restores it, in that order, since the restore wants the old id to
 * be free. The paste test works with two games of its own and does not use the fixture.
 */
#include "data/schema/TTessarlineClipboard.h"

#include <gtest/gtest.h>

#include "GameDataBuilder.h"
#include "data/schema/GameTables.h"
#include "data/store/TTable.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/XmlNames.h"

namespace {

using testdata::Make;

TEST(ClipboardRoot, FreshRootHasTheGameTablesAndAnEmptyRootObject) {
    TTessarlineGame game; // registers the XML names
    TTessarlineClipboard clipboard;
    ASSERT_EQ(clipboard.GetTablesInOrder().size(), 44u);
    EXPECT_EQ(clipboard.GetTablesInOrder()[0]->GetTableIndex(), eLoadings);
    EXPECT_EQ(clipboard.GetTablesInOrder()[1]->GetTableIndex(), eCharacters);
    for (TTable* table : game.GetTablesInOrder()) {
        TTypeGroup* ours = clipboard.GetTableSchema(table->GetTableIndex());
        EXPECT_EQ(ours->GetFields().size(), table->GetSchema()->GetFields().size()) << table->GetTableIndex();
        EXPECT_EQ(ours->GetInlineBlockSize(), table->GetSchema()->GetInlineBlockSize());
    }
    TTesObjRef root = clipboard.GetGameObject();
    EXPECT_EQ(root.GetRef(), TObjectId(1, -1));
    EXPECT_EQ(root->GetSchema()->GetXmlNameId(), builtinxml::kClipboard);
    EXPECT_EQ(root.GetListCount(TTessarlineClipboard::kClipboardObjects), 0);
    EXPECT_EQ(root.GetInt(TTessarlineClipboard::kClipboardParentTable), -1);
    EXPECT_EQ(root.GetInt(TTessarlineClipboard::kClipboardParentField), -1);
    EXPECT_EQ(clipboard.GetFrameCount(), 0u);
    clipboard.DeclareSchema(150);
    EXPECT_EQ(clipboard.GetTableSchema(eScenes)->GetSchemaVersion(), 209) << "declared once, for 209";
}

// A project with a scene "hall" holding two objects, the first owning an
// action; an object of another scene refers to the hall's first object.
class ClipboardStore : public ::testing::Test {
protected:
    ClipboardStore() {
        hall = Make(game, eScenes, "hall", game.GetGameObject(), xn::GameSceneLinks);
        yard = Make(game, eScenes, "yard", game.GetGameObject(), xn::GameSceneLinks);
        door = Make(game, eObjects, "door", hall, xn::SceneObjects);
        lamp = Make(game, eObjects, "lamp", hall, xn::SceneObjects);
        knock = Make(game, eActions, "knock", door, xn::ObjectActions);
        // Direction 3 and sort index 7 are marks for the restore:
        // StoredTreeComesBackWithIdsNamesOrderAndValues looks for both again.
        door.SetInt(xn::ObjectDirection, 3, kSetAlways);
        door->SetSortIndex(7);
        lamp.SetLink(xn::ObjectCondition, door, false); // inside the stored tree
        yard.SetLink(xn::SceneCursor, door, false);     // from outside it
        game.GetGameObject().SetLinks(xn::GameItems, TObjectVector{lamp}, false);
    }
    void Delete(TTesObjRef object) { game.DeleteObject(object.Get(), false, true); }
    TTesObjRef Find(const TObjectId& id) {
        // The result stays empty when no object has the id, which is how the tests see that
        // something is deleted.
        TTesObjRef out;
        game.LookupObject(id, out, false);
        return out;
    }

    // Members are destroyed in reverse order: first the references, then the clipboard, then the
    // game whose objects they refer to.
    TTessarlineGame game;
    TTessarlineClipboard clipboard;
    TTesObjRef hall, yard, door, lamp, knock;
};

TEST_F(ClipboardStore, StoredTreeComesBackWithIdsNamesOrderAndValues) {
    TObjectId hallId = hall.GetRef(), doorId = door.GetRef(), lampId = lamp.GetRef(),
              knockId = knock.GetRef();
    // The hall, the door and the lamp each own a name text made by their defaults, so the text
    // count shows whether those children return once and not twice.
    int32_t objectsBefore = game.GetObjectCount(eObjects), textsBefore = game.GetObjectCount(eTexts);
    clipboard.StoreObjects(hall);
    Delete(hall);
    ASSERT_TRUE(Find(hallId).IsEmpty());
    EXPECT_TRUE(yard.GetLink(xn::SceneCursor).IsEmpty()) << "the deletion dropped the link";

    TTesObjRef restored = clipboard.RestoreObjects(hallId, game);
    ASSERT_EQ(restored.GetRef(), hallId);
    EXPECT_EQ(clipboard.GetFrameCount(), 0u);
    EXPECT_EQ(game.GetObjectCount(eObjects), objectsBefore);
    EXPECT_EQ(game.GetObjectCount(eTexts), textsBefore) << "children made by the defaults come back too";
    // The hall was made before the yard but is listed after it now: the restored scene goes to the
    // end of its parent's list. Inside the tree the order door, lamp is kept.
    EXPECT_EQ(testdata::LinkedNames(game.GetGameObject(), xn::GameSceneLinks),
              (std::vector<std::string>{"yard", "hall"}));
    EXPECT_EQ(testdata::LinkedNames(restored, xn::SceneObjects), (std::vector<std::string>{"door", "lamp"}));
    TTesObjRef backDoor = Find(doorId), backLamp = Find(lampId), backKnock = Find(knockId);
    EXPECT_STREQ(backDoor.GetName().c_str(), "door");
    EXPECT_EQ(backDoor.GetSortIndex(), 7);
    EXPECT_EQ(backDoor.GetInt(xn::ObjectDirection), 3);
    EXPECT_EQ(backKnock.GetParent(), backDoor);
    EXPECT_EQ(backLamp.GetLink(xn::ObjectCondition), backDoor) << "a link inside the tree";
    EXPECT_EQ(yard.GetLink(xn::SceneCursor), backDoor) << "a link from outside";
    EXPECT_EQ(testdata::LinkedNames(game.GetGameObject(), xn::GameItems), (std::vector<std::string>{"lamp"}));
    TObjectVector referrers;
    std::vector<int32_t> fields;
    backDoor.GetReferrers(referrers, fields);
    // The two are the lamp's condition and the yard's cursor. The knock action belongs to the door
    // as a child and does not count as a referrer.
    EXPECT_EQ(referrers.size(), 2u) << "the back-references are in place again";
}

TEST_F(ClipboardStore, ReferenceFromAnObjectDeletedAfterTheStoreIsSkipped) {
    TTesObjRef shed = Make(game, eScenes, "shed", game.GetGameObject(), xn::GameSceneLinks);
    shed.SetLink(xn::SceneCursor, door, false);
    TObjectId shedId = shed.GetRef();
    clipboard.StoreObjects(hall);
    Delete(hall);
    // The shed is still there when the hall is stored and gone when it is restored. The restore
    // has to pass over the shed's link without failing or bringing the shed back, and still mend
    // the yard's.
    Delete(shed);
    TTesObjRef restored = clipboard.RestoreObjects(hall.GetRef(), game);
    ASSERT_FALSE(restored.IsEmpty());
    EXPECT_TRUE(Find(shedId).IsEmpty());
    EXPECT_EQ(yard.GetLink(xn::SceneCursor), Find(door.GetRef()));
}

TEST_F(ClipboardStore, FramesComeBackNewestFirst) {
    TObjectId yardId = yard.GetRef(), hallId = hall.GetRef();
    clipboard.StoreObjects(hall);
    Delete(hall);
    // Deleting the hall has already emptied the yard's cursor, so the yard's own frame cannot hold
    // that link; the hall's frame has to. This is why the yard is restored first: the link needs
    // its holder back in the game when the door returns.
    clipboard.StoreObjects(yard);
    Delete(yard);
    TObjectVector listed;
    clipboard.GetStoredObjects(listed);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed[0].GetRef(), yardId);
    EXPECT_EQ(clipboard.RestoreObjects(yardId, game).GetRef(), yardId);
    EXPECT_TRUE(Find(hallId).IsEmpty());
    EXPECT_EQ(clipboard.RestoreObjects(hallId, game).GetRef(), hallId);
    EXPECT_EQ(Find(yardId).GetLink(xn::SceneCursor), Find(door.GetRef()))
        << "restored once the hall's door was back";
}

// The editor's undo queue can drop a command from the middle of its
// history: the frame asked for comes back, whichever frame is the newest.
TEST_F(ClipboardStore, AFrameComesBackByItsObjectNotByItsPlace) {
    TObjectId yardId = yard.GetRef(), hallId = hall.GetRef();
    clipboard.StoreObjects(hall);
    Delete(hall);
    clipboard.StoreObjects(yard);
    Delete(yard);
    EXPECT_EQ(clipboard.RestoreObjects(hallId, game).GetRef(), hallId);
    EXPECT_TRUE(Find(yardId).IsEmpty());
    EXPECT_EQ(clipboard.GetFrameCount(), 1u);
    // The first restore used up the hall's frame, so asking again gives an empty reference.
    // Discarding an id that no frame holds changes nothing either: the yard's frame is still
    // counted.
    EXPECT_TRUE(clipboard.RestoreObjects(hallId, game).IsEmpty()) << "no frame holds it any more";
    clipboard.DiscardStoredObjects(hallId);
    EXPECT_EQ(clipboard.GetFrameCount(), 1u);
    EXPECT_EQ(clipboard.RestoreObjects(yardId, game).GetRef(), yardId);
}

TEST_F(ClipboardStore, EmptyStoreLeavesTheOutputAndNeedsNoFrame) {
    // The list is filled beforehand to show that the call neither clears nor extends it when the
    // store is empty.
    TObjectVector out{hall, yard};
    clipboard.GetStoredObjects(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], hall);
    EXPECT_TRUE(clipboard.RestoreObjects(hall.GetRef(), game).IsEmpty());
    clipboard.DiscardStoredObjects(hall.GetRef());
    EXPECT_EQ(clipboard.GetFrameCount(), 0u);
}

TEST_F(ClipboardStore, RestoringOverATakenIdLeavesTheProjectsObject) {
    clipboard.StoreObjects(lamp);
    // The lamp is stored but not deleted, so its id is still taken. The new name makes an
    // overwrite visible: had the frame won, the name would be "lamp" again.
    lamp.SetName(TUtf8String::FromCStr("still here"));
    TTesObjRef back = clipboard.RestoreObjects(lamp.GetRef(), game);
    EXPECT_EQ(back, lamp);
    EXPECT_STREQ(lamp.GetName().c_str(), "still here");
    EXPECT_EQ(testdata::LinkedNames(game.GetGameObject(), xn::GameItems),
              (std::vector<std::string>{"still here"}))
        << "a list that holds the link does not get it twice";
}

// A discarded frame leaves nothing behind that would keep a later store of
// the same ids from coming back.
TEST_F(ClipboardStore, StoreAfterADiscardKeepsTheObject) {
    clipboard.StoreObjects(lamp);
    clipboard.DiscardStoredObjects(lamp.GetRef());
    TObjectId lampId = lamp.GetRef();
    clipboard.StoreObjects(lamp);
    TObjectVector stored;
    clipboard.GetStoredObjects(stored);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored[0].GetRef(), lampId);
    Delete(lamp);
    EXPECT_EQ(clipboard.RestoreObjects(lampId, game).GetRef(), lampId);
}

// Two live frames with one id (two projects, or ids handed out again): both
// stay restorable, and a copy leaving the store takes no other frame's links.
TEST_F(ClipboardStore, TwoFramesWithOneIdBothComeBack) {
    TTessarlineGame other;
    TTesObjRef otherHall = Make(other, eScenes, "other hall", other.GetGameObject(), xn::GameSceneLinks);
    TTesObjRef otherDoor = Make(other, eObjects, "other door", otherHall, xn::SceneObjects);
    // Two fresh games hand out the same ids for the same steps, which gives the two halls one id.
    // The rest of the test depends on that, so it stops here if it does not hold.
    ASSERT_EQ(otherHall.GetRef(), hall.GetRef());
    TObjectId hallId = hall.GetRef(), doorId = door.GetRef(), lampId = lamp.GetRef();

    clipboard.StoreObjects(hall);
    Delete(hall);
    clipboard.StoreObjects(otherHall);
    other.DeleteObject(otherHall.Get(), false, true);

    // The other hall was stored last, so it answers first to the shared id; the second call
    // reaches the older frame. The caller has to name the matching game each time, because the id
    // alone does not tell the projects apart.
    TTesObjRef first = clipboard.RestoreObjects(hallId, other);
    EXPECT_STREQ(first.GetName().c_str(), "other hall");
    TTesObjRef second = clipboard.RestoreObjects(hallId, game);
    EXPECT_STREQ(second.GetName().c_str(), "hall");
    EXPECT_EQ(testdata::LinkedNames(second, xn::SceneObjects), (std::vector<std::string>{"door", "lamp"}));
    EXPECT_EQ(Find(lampId).GetLink(xn::ObjectCondition), Find(doorId));
}

// Action "outer" owns a part whose link owns action "inner"; inner owns a
// part that refers back to it. Both actions are listed, so inner is pasted
// twice: under outer's copy, and on its own, each copy with its own part.
TEST(ClipboardPaste, ListedDescendantKeepsItsOwnChildren) {
    TTessarlineGame source, target;
    TTesObjRef outer = Make(source, eActions, "outer", source.GetGameObject(), xn::GameActions);
    TTesObjRef step = Make(source, eActionParts, "step", outer, xn::ActionActionParts);
    TTesObjRef inner = Make(source, eActions, "inner", step, xn::ActionPartLink);
    TTesObjRef back = Make(source, eActionParts, "back", inner, xn::ActionActionParts);
    back.SetLink(xn::ActionPartLink, inner, false);
    Make(target, eActions, "target's own", target.GetGameObject(), xn::GameActions); // other ids
    TTessarlineClipboard clipboard;
    clipboard.AddObjects(TObjectVector{outer, inner});
    TObjectVector out;
    ASSERT_TRUE(clipboard.PasteObjectsInto(target, target.GetGameObject(), xn::GameActions, out));
    ASSERT_EQ(out.size(), 2u);
    TTesObjRef outerCopy = out[0], innerCopy = out[1];
    EXPECT_EQ(testdata::LinkedNames(target.GetGameObject(), xn::GameActions),
              (std::vector<std::string>{"target's own", "outer", "inner"}));
    ASSERT_EQ(testdata::LinkedNames(outerCopy, xn::ActionActionParts), (std::vector<std::string>{"step"}));
    TObjectVector parts;
    outerCopy.GetLinks(xn::ActionActionParts, 1, parts);
    // This is the inner copy reached through outer, step and its link, as opposed to innerCopy,
    // which hangs directly under the game.
    TTesObjRef nested = parts[0].GetLink(xn::ActionPartLink);
    ASSERT_STREQ(nested.GetName().c_str(), "inner");
    EXPECT_NE(nested, innerCopy);
    // Each copy's part must link back to the action that owns it. A link to the source's inner or
    // to the other copy would fail here.
    for (const TTesObjRef& action : {nested, innerCopy}) {
        TObjectVector own;
        action.GetLinks(xn::ActionActionParts, 1, own);
        ASSERT_EQ(own.size(), 1u) << action.GetName().c_str();
        EXPECT_STREQ(own[0].GetName().c_str(), "back");
        EXPECT_EQ(own[0].GetParent(), action) << "its part's parent";
        EXPECT_EQ(own[0].GetLink(xn::ActionPartLink), action) << "its part's link back";
    }
    TObjectVector nestedParts, innerParts;
    nested.GetLinks(xn::ActionActionParts, 1, nestedParts);
    innerCopy.GetLinks(xn::ActionActionParts, 1, innerParts);
    EXPECT_NE(nestedParts[0], innerParts[0]) << "each copy has a part of its own";
    // One copy of step and two of back, one for each inner.
    EXPECT_EQ(target.GetObjectCount(eActionParts), 3);
    TObjectVector referrers;
    std::vector<int32_t> fields;
    innerCopy.GetReferrers(referrers, fields);
    // Only its own part refers to innerCopy; a second referrer would mean that the part under the
    // nested copy points to the wrong action.
    ASSERT_EQ(referrers.size(), 1u) << "the back-reference followed the link";
    EXPECT_EQ(referrers[0], innerParts[0]);
}

} // namespace
