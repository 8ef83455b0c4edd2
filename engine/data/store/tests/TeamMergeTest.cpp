#include "StoreFixture.h"

#include <chrono>

#include "data/store/TTeamMerge.h"
#include "data/store/TTessarlineObject.h"

namespace storetest {
namespace {

// A main project and its team file: two roots built alike (same objects and
// ids), marked as the export marks them. Both then change what a test needs,
// stamping each change with the shared revision.
class TeamMerge : public StoreTest {
protected:
    void SetUp() override {
        Build(root);
        Build(member);
        ASSERT_TRUE(root.MarkTeamMain());
        root.NextRevision();
        member.SetRevision(root.GetRevision());
        member.MarkTeamMember();
    }

    static void Build(TestRoot& r) {
        TTesObjRef hall = r.Scene("hall"), yard = r.Scene("yard");
        r.Object(hall, "a");
        r.Object(hall, "b");
        r.Object(hall, "c");
        TTesObjRef d = r.Object(yard, "d");
        Find(r, kObjects, 0).SetLink(kTarget, d, false);
    }
    static TTesObjRef Find(const TTessarline& r, int32_t table, int32_t id) {
        TTesObjRef out;
        r.LookupObject(TObjectId(id, table), out, false);
        return out;
    }
    // Objects by id: 0 a, 1 b, 2 c, 3 d; scenes 0 hall, 1 yard.
    TTesObjRef Ours(int32_t id, int32_t table = kObjects) { return Find(root, table, id); }
    TTesObjRef Theirs(int32_t id, int32_t table = kObjects) { return Find(member, table, id); }
    static void Change(TTesObjRef object, int32_t size) {
        object.SetInt(kSize, size, kSetAlways);
        object.Touch();
    }
    static std::vector<std::string> Order(const TTesObjRef& parent, int32_t field) {
        TObjectVector children;
        parent.GetLinks(field, 1, children);
        std::vector<std::string> names;
        for (const TTesObjRef& child : children)
            names.push_back(child.GetName().c_str());
        return names;
    }
    void Merge(TTeamMergeState& state) {
        root.ImportNewObjects(member);
        root.MergeChangedObjects(member, state);
    }

    TestRoot member;
};

TEST_F(TeamMerge, NextRevisionStartsAtOneAndCountsUp) {
    const struct { int32_t from, to; } cases[] = {{-1, 1}, {0, 1}, {5, 6}};
    for (const auto& c : cases) {
        TestRoot fresh;
        fresh.SetRevision(c.from);
        fresh.NextRevision();
        EXPECT_EQ(fresh.GetRevision(), c.to) << c.from;
    }
    TestRoot fresh;
    EXPECT_EQ(fresh.GetRevision(), -1);
    fresh.NextRevision();
    EXPECT_EQ(fresh.GetRevision(), 1);
}

TEST_F(TeamMerge, MarkingSetsTypeAndBaselines) {
    EXPECT_TRUE(root.IsTeamMainProject());
    EXPECT_TRUE(member.IsTeamMemberProject());
    EXPECT_EQ(root.GetTable(kObjects)->GetBaseline(), 3);
    EXPECT_EQ(root.GetTable(kScenes)->GetBaseline(), 1);
    EXPECT_EQ(member.GetTable(kObjects)->GetBaseline(), 3);
}

TEST_F(TeamMerge, ATeamFileCannotHandOutTeamFiles) {
    member.Object(Theirs(0, kScenes), "later");
    EXPECT_FALSE(member.MarkTeamMain());
    EXPECT_TRUE(member.IsTeamMemberProject());
    EXPECT_EQ(member.GetTable(kObjects)->GetBaseline(), 3);
    EXPECT_EQ(member.GetTable(kScenes)->GetBaseline(), 1);
}

TEST_F(TeamMerge, ListsNewDeletedAndChangedObjects) {
    TTesObjRef newScene = member.Scene("new scene");
    member.Object(newScene, "under new scene");
    TTesObjRef x = member.Object(Theirs(0, kScenes), "x");
    Change(Theirs(0), 5);
    member.DeleteObject(Theirs(1).Get(), false, true);

    TObjectVector added, deleted, changed;
    member.CollectNewObjects(added);
    member.CollectDeletedObjects(root, deleted);
    member.CollectChangedObjects(changed);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0], newScene);
    EXPECT_EQ(added[1], x);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], Ours(1)) << "an object of the other root";
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], Theirs(0));
}

TEST_F(TeamMerge, CountsObjectsChangedOnBothSides) {
    EXPECT_EQ(root.CountConflicts(member), 0);
    Change(Ours(0), 1);
    Change(Theirs(0), 2);
    Change(Theirs(1), 2);
    EXPECT_EQ(root.CountConflicts(member), 1);
    root.GetGameObject().Touch();
    member.GetGameObject().Touch();
    EXPECT_EQ(root.CountConflicts(member), 2);
}

TEST_F(TeamMerge, ObjectChangedOnlyInTheTeamFileIsTakenOver) {
    Change(Theirs(0), 5);
    Theirs(0).SetName(U("renamed"));
    TTeamMergeState state;
    Merge(state);
    EXPECT_EQ(state.cursor, -1);
    EXPECT_EQ(state.thisObject, nullptr);
    EXPECT_EQ(Ours(0).GetInt(kSize), 5);
    EXPECT_STREQ(Ours(0).GetName().c_str(), "renamed");
    EXPECT_FALSE(root.IsMerging());
    EXPECT_FALSE(root.IsTeamMergeOpen());
}

TEST_F(TeamMerge, NoStopWithoutARealDifference) {
    Change(Ours(0), 5);
    Change(Theirs(0), 5);
    root.GetGameObject()->SetName(U("main game"));
    member.GetGameObject()->SetName(U("team game"));
    root.GetGameObject().Touch();
    member.GetGameObject().Touch();
    TTeamMergeState state;
    Merge(state);
    EXPECT_EQ(state.cursor, -1);
    EXPECT_TRUE(state.conflicts.empty());
    EXPECT_STREQ(root.GetGameObject().GetName().c_str(), "main game") << "the game's name is never merged";
}

TEST_F(TeamMerge, GameObjectConflictStopsBeforeTheTables) {
    root.GetGameObject().SetStringUtf8(kGameTitle, U("ours"), kSetAlways);
    member.GetGameObject().SetStringUtf8(kGameTitle, U("theirs"), kSetAlways);
    root.GetGameObject().Touch();
    member.GetGameObject().Touch();
    Change(Theirs(0), 5);
    TTeamMergeState state;
    Merge(state);
    ASSERT_EQ(state.thisObject, root.GetGameObjectPtr());
    EXPECT_EQ(state.cursor, 0);
    ASSERT_EQ(state.conflicts.size(), 1u);
    EXPECT_EQ(state.conflicts[0].fieldId, kGameTitle);
    EXPECT_EQ(Ours(0).GetInt(kSize), -1) << "the tables wait for the next step";
    root.MergeChangedObjects(member, state);
    EXPECT_EQ(state.cursor, -1);
    EXPECT_EQ(Ours(0).GetInt(kSize), 5);
}

TEST_F(TeamMerge, ResumingContinuesAfterTheConflictingObject) {
    Change(Ours(0), 50);
    Change(Ours(1), 60);
    Change(Theirs(0), 5);
    Change(Theirs(1), 6);
    Change(Theirs(2), 7);
    TTeamMergeState state;
    Merge(state);
    ASSERT_EQ(state.thisObject, Ours(0).Get());
    EXPECT_EQ(state.memberObject, Theirs(0).Get());
    EXPECT_EQ(state.cursor, kObjects);
    ASSERT_EQ(state.conflicts.size(), 1u);
    EXPECT_EQ(state.conflicts[0].fieldId, kSize);
    EXPECT_EQ(Narrow(state.conflicts[0].thisValue), "50");
    EXPECT_EQ(Narrow(state.conflicts[0].memberValue), "5");
    EXPECT_TRUE(state.memberNewer);
    EXPECT_TRUE(root.IsMerging());

    state.thisObject->CopyFieldsFrom(state.memberObject, true, nullptr); // the user takes theirs
    root.MergeChangedObjects(member, state);
    ASSERT_EQ(state.thisObject, Ours(1).Get()) << "the next object, not the same one again";
    EXPECT_EQ(Ours(2).GetInt(kSize), -1) << "objects after the stop wait";

    root.MergeChangedObjects(member, state); // the user keeps ours
    EXPECT_EQ(state.cursor, -1);
    EXPECT_EQ(Ours(0).GetInt(kSize), 5);
    EXPECT_EQ(Ours(1).GetInt(kSize), 60);
    EXPECT_EQ(Ours(2).GetInt(kSize), 7);
    EXPECT_FALSE(root.IsMerging());
}

TEST_F(TeamMerge, NewObjectUnderANewParentEndsUnderTheParentsCopy) {
    root.Scene("main's own scene"); // takes the scene id the team file also uses
    TTesObjRef newScene = member.Scene("new scene");
    member.Object(newScene, "inside");
    member.Object(newScene, "inside too");
    TTeamMergeState state;
    Merge(state);
    ASSERT_EQ(state.cursor, -1);
    TTesObjRef copy;
    ASSERT_TRUE(root.FindObjectByName(copy, kScenes, wxString(L"new scene")));
    EXPECT_NE(copy.GetRef(), newScene.GetRef());
    EXPECT_EQ(Order(copy, kSceneObjects), (std::vector<std::string>{"inside", "inside too"}));
    TObjectVector inside;
    copy.GetLinks(kSceneObjects, 1, inside);
    for (const TTesObjRef& child : inside)
        EXPECT_EQ(child.GetParent(), copy);
    EXPECT_EQ(Order(root.GetGameObject(), kGameScenes),
              (std::vector<std::string>{"hall", "yard", "new scene", "main's own scene"}))
        << "after the scene that precedes it in the team file";
}

TEST_F(TeamMerge, NewObjectUnderAnOldParentTakesItsTeamFilePlace) {
    TTesObjRef x = member.Object(Theirs(0, kScenes), "x");
    // The team file puts x second: a, x, b, c.
    x->SetSortIndex(1);
    Theirs(1)->SetSortIndex(2);
    Theirs(2)->SetSortIndex(3);
    root.Object(Ours(0, kScenes), "mine"); // main's own addition, last
    TTeamMergeState state;
    Merge(state);
    ASSERT_EQ(state.cursor, -1);
    EXPECT_EQ(Order(Ours(0, kScenes), kSceneObjects), (std::vector<std::string>{"a", "x", "b", "c", "mine"}));
    TTesObjRef copy;
    ASSERT_TRUE(root.FindObjectByName(copy, kObjects, wxString(L"x")));
    EXPECT_FALSE(copy->HasScratchMark());
}

TEST_F(TeamMerge, ChangedObjectThatMainDeletedIsIgnored) {
    Change(Theirs(1), 6);
    Change(Theirs(2), 7);
    root.DeleteObject(Ours(1).Get(), false, true);
    TTeamMergeState state;
    Merge(state);
    EXPECT_EQ(state.cursor, -1);
    EXPECT_TRUE(Ours(1).IsEmpty());
    EXPECT_EQ(root.GetObjectCount(kObjects), 3);
    EXPECT_EQ(Ours(2).GetInt(kSize), 7);
    EXPECT_EQ(Order(Ours(0, kScenes), kSceneObjects), (std::vector<std::string>{"a", "c"}));
}

// Main and team file each made a new object with the same id; a link to the
// team file's one names its imported copy, so it is not "equal" to main's.
TEST_F(TeamMerge, LinksToImportedObjectsCompareAsTheirCopies) {
    TTesObjRef ours = root.Object(Ours(1, kScenes), "main's new");
    TTesObjRef theirs = member.Object(Theirs(1, kScenes), "team's new");
    ASSERT_EQ(ours.GetRef(), theirs.GetRef());
    Ours(0).SetLink(kTarget, ours, false);
    Ours(0).Touch();
    Theirs(0).SetLink(kTarget, theirs, false);
    Theirs(0).Touch();
    TTeamMergeState state;
    Merge(state);
    ASSERT_EQ(state.thisObject, Ours(0).Get());
    ASSERT_EQ(state.conflicts.size(), 1u);
    EXPECT_EQ(state.conflicts[0].fieldId, kTarget);
    state.thisObject->CopyFieldsFrom(state.memberObject, true, nullptr);
    root.MergeChangedObjects(member, state);
    ASSERT_EQ(state.cursor, -1);
    EXPECT_STREQ(Ours(0).GetLink(kTarget).GetName().c_str(), "team's new");
}

TEST_F(TeamMerge, CompareFieldsListsNameAndReferringLinksButNotChildren) {
    TTesObjRef a = Ours(0), b = Ours(1);
    b.SetLink(kTarget, Ours(3), false);
    root.Create(kObjects, a, kPart); // an owned child only a has
    root.GetTableSchema(kObjects)->CollectFields(false, false, true);
    TTeamMergeState state;
    EXPECT_TRUE(a->CompareFields(5, b.Get(), state));
    ASSERT_EQ(state.conflicts.size(), 1u);
    EXPECT_EQ(state.conflicts[0].fieldId, -1);
    EXPECT_EQ(Narrow(state.conflicts[0].thisValue), "a");
    EXPECT_EQ(Narrow(state.conflicts[0].memberValue), "b");

    b.SetLink(kTarget, Ours(2), false);
    state.conflicts.clear();
    a->CompareFields(5, b.Get(), state);
    ASSERT_EQ(state.conflicts.size(), 2u);
    EXPECT_EQ(state.conflicts[1].fieldId, kTarget);
    EXPECT_NE(Narrow(state.conflicts[1].thisValue).find('d'), std::string::npos);
    EXPECT_NE(Narrow(state.conflicts[1].memberValue).find('c'), std::string::npos);

    state.conflicts.clear();
    a->CompareFields(4, b.Get(), state);
    EXPECT_TRUE(state.conflicts.empty()) << "only kind 5 compares";
}

TEST_F(TeamMerge, PlaceInMergedOrderFollowsTheMembersOrder) {
    const struct {
        int32_t memberSort[3]; // a, b, c in the team file
        std::vector<std::string> order;
        int32_t sortIndexes[3]; // a, b, c afterwards
    } cases[] = {
        {{0, 2, 1}, {"a", "c", "b"}, {0, 2, 1}},
        {{1, 2, 0}, {"c", "a", "b"}, {1, 2, 0}},
        {{0, 1, 2}, {"a", "b", "c"}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        for (int32_t i = 0; i < 3; ++i) {
            Theirs(i)->SetSortIndex(c.memberSort[i]);
            Ours(i)->SetSortIndex(i);
        }
        TTeamIdMap none;
        TTeamIdSet touched;
        Ours(2)->SetScratchMark(true); // c merged
        Ours(2)->PlaceInMergedOrder(member, none, none, touched);
        EXPECT_EQ(Order(Ours(0, kScenes), kSceneObjects), c.order);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(Ours(i).GetSortIndex(), c.sortIndexes[i]) << i;
        EXPECT_FALSE(Ours(2)->HasScratchMark());
    }
}

// The sort indexes are those of placing one merged sibling after the other
// into the renumbered list: a place a merged sibling leaves stays unused, and
// a predecessor this list does not hold places by its own sort index.
TEST_F(TeamMerge, PlaceInMergedOrderKeepsTheSortIndexesOfPlacingOneByOne) {
    // The hall holds a, b, c (ids 0 to 2) and e (id 4) on both sides; the
    // team file's hall also holds f and g (ids 5 and 6), which main never had.
    TTesObjRef e = root.Object(Ours(0, kScenes), "e");
    ASSERT_EQ(member.Object(Theirs(0, kScenes), "e").GetRef(), e.GetRef());
    TTesObjRef theirsOnly[] = {member.Object(Theirs(0, kScenes), "f"), member.Object(Theirs(0, kScenes), "g")};
    const int32_t ids[] = {0, 1, 2, 4};
    const struct {
        const char* what;
        std::vector<int32_t> memberSort;  // a, b, c, e, f, g
        std::vector<int32_t> merged;      // ids
        std::vector<int32_t> sortIndexes; // a, b, c, e afterwards
    } cases[] = {
        {"b moves to the end, its place stays empty", {0, 3, 1, 2, 4, 5}, {1}, {0, 4, 2, 3}},
        {"b and c change places", {0, 2, 1, 3, 4, 5}, {1, 2}, {0, 7, 1, 4}},
        {"first in the member's order", {1, 2, 3, 0, 4, 5}, {4}, {1, 2, 3, 0}},
        {"after an object only the team file has", {0, 1, 2, 11, 10, 12}, {4}, {0, 1, 2, 11}},
        {"far past the end, then in the places before it", {41, 1, 2, 20, 19, 40}, {0, 4}, {42, 1, 2, 20}},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < 4; ++i) {
            Ours(ids[i])->SetSortIndex(static_cast<int32_t>(i));
            Theirs(ids[i])->SetSortIndex(c.memberSort[i]);
        }
        theirsOnly[0]->SetSortIndex(c.memberSort[4]);
        theirsOnly[1]->SetSortIndex(c.memberSort[5]);
        for (int32_t id : c.merged)
            Ours(id)->SetScratchMark(true);
        TTeamIdMap none;
        TTeamIdSet touched;
        Ours(c.merged[0])->PlaceInMergedOrder(member, none, none, touched);
        std::vector<int32_t> sortIndexes;
        for (int32_t id : ids)
            sortIndexes.push_back(Ours(id).GetSortIndex());
        EXPECT_EQ(sortIndexes, c.sortIndexes) << c.what;
        for (int32_t id : c.merged)
            EXPECT_FALSE(Ours(id)->HasScratchMark()) << c.what;
    }
}

// Placing every sibling of a long list costs a pass over the list, where it
// used to renumber the rest of the list for each of them. All merged, in the
// team file's order: each goes right after the one placed before it.
TEST_F(TeamMerge, PlacingAllOfALongListIsOnePassOverIt) {
    constexpr int32_t kCount = 30000;
    // Linked directly: creating each under its parent would look for the
    // largest sort index of the list every time.
    auto fill = [](TestRoot& r) {
        TTesObjRef scene = r.Scene("long");
        std::vector<TTesObjRef> objects;
        for (int32_t i = 0; i < kCount; ++i) {
            TTesObjRef object = r.Create(kObjects, TTesObjRef(), -1);
            object->SetParentRef(scene.GetRef());
            object->SetParentField(kSceneObjects);
            object->SetSortIndex(i);
            scene->LinkObject(kSceneObjects, object.GetRef(), false);
            objects.push_back(object);
        }
        return objects;
    };
    std::vector<TTesObjRef> ours = fill(root);
    fill(member);
    for (const TTesObjRef& object : ours)
        object->SetScratchMark(true);
    TTeamIdMap none;
    TTeamIdSet touched;
    const auto started = std::chrono::steady_clock::now();
    ours[0]->PlaceInMergedOrder(member, none, none, touched);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    for (int32_t i = 0; i < kCount; ++i)
        ASSERT_EQ(ours[static_cast<size_t>(i)].GetSortIndex(), i);
}

TEST_F(TeamMerge, TouchedSiblingsLeaveTheSetWhenPlaced) {
    Theirs(0)->SetSortIndex(2); // b, c, a in the team file
    Theirs(1)->SetSortIndex(0);
    Theirs(2)->SetSortIndex(1);
    TTeamIdMap none;
    TTeamIdSet touched;
    touched.Add(Ours(0).GetRef());
    touched.Add(Ours(3).GetRef()); // in another parent's list
    Ours(0)->PlaceInMergedOrder(member, none, none, touched);
    EXPECT_EQ(Order(Ours(0, kScenes), kSceneObjects), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_FALSE(touched.Contains(Ours(0).GetRef()));
    EXPECT_TRUE(touched.Contains(Ours(3).GetRef()));
}

// The new and deleted scenes of a split, for ids that lie close together
// and for ids spread thin over a long range (a table that lost most of its
// objects before the split), with the holes removals leave between the old
// objects and the new ones and among the new ones.
TEST(TeamLists, NewAndDeletedObjectsComeInTableOrder) {
    RegisterTestNames();
    struct Case {
        const char* what;
        int32_t scenes;    // made on both sides before the split
        int32_t keepEvery; // of them only every so many are kept
        int32_t newScenes; // of the team file
        std::vector<int32_t> goneInMember, goneInMain;
        std::vector<int32_t> added, deletedByMember, deletedByMain;
    };
    const Case cases[] = {
        {"close ids", 40, 1, 3, {3, 17, 38, 39, 41}, {0, 5}, {40, 42}, {3, 17, 38, 39}, {0, 5}},
        {"ids spread thin", 200, 20, 2, {20, 180}, {40}, {200, 201}, {20, 180}, {40}},
        {"nothing new or deleted", 10, 1, 0, {}, {}, {}, {}, {}},
        {"only new objects", 0, 1, 4, {}, {}, {0, 1, 2, 3}, {}, {}},
    };
    const auto remove = [](TestRoot& r, int32_t id) {
        TTesObjRef object;
        ASSERT_TRUE(r.LookupObject(TObjectId(id, kScenes), object, false)) << id;
        r.DeleteObject(object.Get(), false, true);
    };
    const auto ids = [](const TObjectVector& objects) {
        std::vector<int32_t> out;
        for (const TTesObjRef& object : objects)
            out.push_back(object->GetObjectId());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRoot main, member;
        for (TestRoot* r : {&main, &member}) {
            for (int32_t n = 0; n < c.scenes; ++n)
                r->Scene();
            for (int32_t id = 0; id < c.scenes; ++id)
                if (id % c.keepEvery != 0) remove(*r, id);
        }
        ASSERT_TRUE(main.MarkTeamMain());
        main.NextRevision();
        member.SetRevision(main.GetRevision());
        member.MarkTeamMember();
        for (int32_t n = 0; n < c.newScenes; ++n)
            member.Scene();
        for (int32_t id : c.goneInMember)
            remove(member, id);
        for (int32_t id : c.goneInMain)
            remove(main, id);

        TObjectVector added, deletedByMember, deletedByMain;
        member.CollectNewObjects(added);
        member.CollectDeletedObjects(main, deletedByMember);
        main.CollectDeletedObjects(member, deletedByMain);
        EXPECT_EQ(ids(added), c.added);
        EXPECT_EQ(ids(deletedByMember), c.deletedByMember);
        EXPECT_EQ(ids(deletedByMain), c.deletedByMain);
    }
}

} // namespace
} // namespace storetest
