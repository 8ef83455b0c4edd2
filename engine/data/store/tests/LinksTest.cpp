/*
 * Checks how links between objects are set, replaced, moved, copied and removed, and how the
 * root's index of back-references follows. An owning link, such as an entry in the scene's object
 * list, makes its target a child that is deleted with the owner; a referring link only points and
 * is entered in the index. Every test starts with a scene that owns the objects a and b. Deletion
 * is checked by id, because a handle can hold on to an object that has already left the data.
 */
#include "StoreFixture.h"
#include "data/store/TEventHandlerInterface.h"

using namespace storetest;

namespace {

// Counts every event whatever its kind or object. Tests that register one remove it before they
// end, since the listener is a local variable and is destroyed before the fixture's objects.
class CountingListener : public TEventHandlerInterface {
public:
    int calls = 0;
    void HandleEvent(int32_t, TTessarlineObject*) override { ++calls; }
};

class LinksTest : public StoreTest {
protected:
    // Members are initialised in the order they are declared, so the scene has to stand before the
    // objects placed in it. The root belongs to the base class and exists before all three.
    TTesObjRef scene = root.Scene("Hall");
    TTesObjRef a = root.Object(scene, "A");
    TTesObjRef b = root.Object(scene, "B");

    // Returns the matches as a copy, so a result stays valid when the index changes afterwards.
    std::vector<TBackRef> RefsTo(const TTesObjRef& target) {
        std::vector<TBackRef> refs;
        root.FindReferencesTo(target.GetRef(), refs);
        return refs;
    }
    bool Alive(const TObjectId& id) { return root.FindObject(id) != nullptr; }
};

} // namespace

TEST_F(LinksTest, ReferringLinkMovesItsBackReference) {
    ASSERT_TRUE(scene.SetLink(kMainObject, a, false));
    // One entry, although the scene's object list names a as well: owning links are not entered in
    // the index.
    ASSERT_EQ(RefsTo(a).size(), 1u);
    EXPECT_EQ(RefsTo(a)[0].source, scene.GetRef());
    EXPECT_EQ(RefsTo(a)[0].fieldId, kMainObject);
    scene.SetLink(kMainObject, b, false);
    EXPECT_TRUE(RefsTo(a).empty());
    EXPECT_EQ(RefsTo(b).size(), 1u);
    scene.UnlinkField(kMainObject, false);
    EXPECT_TRUE(RefsTo(b).empty());
    EXPECT_EQ(Narrow(ValueToText(kTypeLink, &scene->GetLinkRef(kMainObject), &root)), "[empty]");
}

TEST_F(LinksTest, SettingTheSameLinkChangesNothing) {
    scene.SetLink(kMainObject, a, false);
    CountingListener listener;
    scene.AddListener(&listener, false);
    // Setup has already marked the root modified; without clearing the flag, the check below could
    // not show that the repeated call wrote nothing. That call still returns true.
    root.SetModified(false);
    EXPECT_TRUE(scene.SetLink(kMainObject, a, true));
    EXPECT_FALSE(root.IsModified());
    EXPECT_EQ(listener.calls, 0);
    scene.RemoveListener(&listener);
}

// Replacing an owning link deletes the former child with everything it owns;
// the listeners hear the removal and the new value.
TEST_F(LinksTest, ReplacingOwningLinkDeletesOldSubtree) {
    TTesObjRef part = root.Create(kObjects, a, kPart);
    TTesObjRef grandChild = root.Create(kObjects, part, kChildren);
    // The ids are copied before the replacement, so the later checks do not depend on what a
    // handle to a deleted object still reports.
    TObjectId partId = part.GetRef(), grandChildId = grandChild.GetRef();
    CountingListener listener;
    a.AddListener(&listener, false);
    // Created without a parent, so that LinkObject alone makes it a child of a.
    TTesObjRef replacement = root.Create(kObjects);
    ASSERT_TRUE(a->LinkObject(kPart, replacement.GetRef(), true));
    EXPECT_FALSE(Alive(partId));
    EXPECT_FALSE(Alive(grandChildId));
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(a.GetLink(kPart).Get(), replacement.Get());
    a.RemoveListener(&listener);
}

// The two calls end in different states: ClearLink leaves a link that matches any object,
// UnlinkField one with no target. Both drop the back-reference, and both return false for kWidth,
// which is not a link field.
TEST_F(LinksTest, ClearLinkLeavesAnyLinkUnlinkLeavesEmptyLink) {
    scene.SetLink(kMainObject, a, false);
    EXPECT_TRUE(scene.ClearLink(kMainObject, false));
    EXPECT_TRUE(RefsTo(a).empty());
    EXPECT_EQ(Narrow(ValueToText(kTypeLink, &scene->GetLinkRef(kMainObject), &root)), "[any]");
    EXPECT_TRUE(scene.GetLink(kMainObject).IsAnyObject());
    LogLevelScope quiet(0);
    EXPECT_FALSE(scene.ClearLink(kWidth, false));
    EXPECT_FALSE(scene.UnlinkField(kWidth, false));
}

// kComponentLinks accepts an empty target as a placeholder, while kVisitors refuses it and stays
// empty. A placeholder points at nothing, so it adds no back-reference.
TEST_F(LinksTest, EmptyTargetsOnlyInPlaceholderLists) {
    EXPECT_TRUE(scene->SetLinkFieldEx(kComponentLinks, TObjectId(), false));
    EXPECT_EQ(scene.GetListCount(kComponentLinks), 1);
    EXPECT_FALSE(scene->SetLinkFieldEx(kVisitors, TObjectId(), false));
    EXPECT_EQ(scene.GetListCount(kVisitors), 0);
    EXPECT_EQ(root.GetBackReferences().size(), 0u);
}

TEST_F(LinksTest, GetLinksKeepsPlaceholderPositions) {
    scene->SetLinkFieldEx(kComponentLinks, a.GetRef(), false);
    scene->SetLinkFieldEx(kComponentLinks, TObjectId(77, kObjects), false); // dangling
    scene->SetLinkFieldEx(kVisitors, a.GetRef(), false);
    scene->SetLinkFieldEx(kVisitors, TObjectId(77, kObjects), false);
    TObjectVector v;
    EXPECT_TRUE(scene.GetLinks(kComponentLinks, 0, v));
    ASSERT_EQ(v.size(), 2u);
    // The dangling entry keeps its place as a null handle, so positions in the result match
    // positions in the list. In kVisitors the same entry is skipped.
    EXPECT_TRUE(v[1].IsNull());
    // The vector is reused without being cleared. GetLinks replaces its contents, or the size
    // below would be 3.
    EXPECT_TRUE(scene.GetLinks(kVisitors, 0, v));
    EXPECT_EQ(v.size(), 1u);
}

// Unlike replacing a single owning link, clearing a whole list deletes the children without
// telling the listeners.
TEST_F(LinksTest, ClearLinkListDeletesOwnedChildrenQuietly) {
    CountingListener listener;
    scene.AddListener(&listener, false);
    TObjectId ida = a.GetRef(), idb = b.GetRef();
    scene->ClearLinkList(kSceneObjects);
    EXPECT_FALSE(Alive(ida));
    EXPECT_FALSE(Alive(idb));
    EXPECT_EQ(scene.GetListCount(kSceneObjects), 0);
    EXPECT_EQ(listener.calls, 0);
    scene.RemoveListener(&listener);
}

// The second call replaces the list and does not add to it, so a loses its back-reference while b
// has exactly one.
TEST_F(LinksTest, SetLinksReplacesReferringList) {
    scene.SetLinks(kVisitors, std::vector<TTessarlineObject*>{a.Get(), b.Get()}, false);
    EXPECT_EQ(RefsTo(a).size(), 1u);
    scene.SetLinks(kVisitors, std::vector<TTessarlineObject*>{b.Get()}, false);
    EXPECT_TRUE(RefsTo(a).empty());
    EXPECT_EQ(RefsTo(b).size(), 1u);
    EXPECT_TRUE(Alive(a.GetRef())) << "referring entries never delete";
}

TEST_F(LinksTest, MoveInParentListRenumbersBehindNewSiblings) {
    TTesObjRef other = root.Scene("Yard");
    // The yard is empty, yet a gets 8 after the move, one above the 7 it had before, so the
    // numbering does not start again from zero in the new list.
    a->SetSortIndex(7);
    ASSERT_TRUE(a.MoveInParentList(other, kSceneObjects));
    EXPECT_EQ(a.GetSortIndex(), 8);
    EXPECT_EQ(a.GetParent().Get(), other.Get());
    EXPECT_EQ(scene.GetListCount(kSceneObjects), 1);
    EXPECT_EQ(other.GetListCount(kSceneObjects), 1);
    LogLevelScope quiet(0);
    // kWidth cannot hold links, so the move is refused, and b must still have its old parent. A
    // refusal after detaching would leave it without an owner.
    EXPECT_FALSE(b.MoveInParentList(other, kWidth));
    EXPECT_EQ(b.GetParent().Get(), scene.Get());
}

// Moving a child out of a single owning link clears that link: the moved
// object must not die with its former owner.
TEST_F(LinksTest, MoveOutOfOwningLinkLeavesOneOwner) {
    TTesObjRef part = root.Create(kObjects, a, kPart);
    TTesObjRef yard = root.Scene("Yard");
    ASSERT_TRUE(part.MoveInParentList(yard, kSceneObjects));
    EXPECT_TRUE(a->GetLinkRef(kPart).target.IsEmpty());
    TObjectId partId = part.GetRef();
    // Deleting the former owner is the real proof: had its link survived, the part would be
    // deleted along with it.
    TTesObjRef doomed = a;
    doomed.DeleteObject();
    EXPECT_TRUE(Alive(partId));
}

// The result is ordered by sort index, not by position in the list: entries go in as a (5), a
// dangling id, c (9), b (2) and come out as b, a, c.
TEST_F(LinksTest, LinkedObjectsSortedAndDanglingSkipped) {
    TTesObjRef c = root.Object(scene, "C");
    a->SetSortIndex(5);
    b->SetSortIndex(2);
    c->SetSortIndex(9);
    scene->SetLinkFieldEx(kVisitors, a.GetRef(), false);
    scene->SetLinkFieldEx(kVisitors, TObjectId(555, kObjects), false);
    scene->SetLinkFieldEx(kVisitors, c.GetRef(), false);
    scene->SetLinkFieldEx(kVisitors, b.GetRef(), false);
    TObjectVector v;
    ASSERT_TRUE(scene.GetLinkedObjects(kVisitors, v));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].Get(), b.Get());
    EXPECT_EQ(v[1].Get(), a.Get());
    EXPECT_EQ(v[2].Get(), c.Get());
    EXPECT_FALSE(TTesObjRef().GetLinkedObjects(kVisitors, v));
}

// Of two equal entries one remains after the call. Asking to remove an empty id gives false, and
// the target stays alive because the list only refers to it.
TEST_F(LinksTest, RemoveLinkTakesFirstMatchOnly) {
    scene->SetLinkFieldEx(kVisitors, a.GetRef(), false);
    scene->SetLinkFieldEx(kVisitors, a.GetRef(), false);
    EXPECT_TRUE(scene.RemoveLink(kVisitors, a.GetRef(), false));
    EXPECT_EQ(scene.GetListCount(kVisitors), 1);
    EXPECT_FALSE(scene.RemoveLink(kVisitors, TObjectId(), false));
    EXPECT_TRUE(Alive(a.GetRef()));
}

// A list may name one target twice; each entry keeps its own back-reference,
// so removing one entry leaves the other indexed, and deleting the target
// later clears every entry instead of leaving one that points at a freed id.
TEST_F(LinksTest, RepeatedTargetKeepsOneBackReferencePerEntry) {
    struct Case {
        const char* how;
        // The lambdas below capture nothing, so they convert to this plain function pointer;
        // whatever a case needs has to come in through the parameters.
        void (*fill)(TestRoot&, TTesObjRef& scene, TTesObjRef& target);
    };
    const Case cases[] = {
        {"appended twice",
         [](TestRoot&, TTesObjRef& s, TTesObjRef& t) {
             s->SetLinkFieldEx(kVisitors, t.GetRef(), false);
             s->SetLinkFieldEx(kVisitors, t.GetRef(), false);
         }},
        {"set as a whole",
         [](TestRoot&, TTesObjRef& s, TTesObjRef& t) {
             s.SetLinks(kVisitors, std::vector<TTessarlineObject*>{t.Get(), t.Get()}, false);
         }},
        {"copied from another object",
         [](TestRoot& r, TTesObjRef& s, TTesObjRef& t) {
             TTesObjRef other = r.Scene("Other");
             other.SetLinks(kVisitors, std::vector<TTessarlineObject*>{t.Get(), t.Get()}, false);
             std::vector<int32_t> only{kVisitors};
             s.CopyFieldsFrom(other, false, &only);
             // Empties the other scene's list again. Otherwise its two entries would count too and
             // the target would have four back-references instead of the two expected for every
             // case.
             other.SetLinks(kVisitors, std::vector<TTessarlineObject*>{}, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each round needs a new target, since the round before deleted its own. The index is
        // empty again at the end of a round, so the cases do not affect each other.
        TTesObjRef target = root.Object(scene, "Target");
        c.fill(root, scene, target);
        ASSERT_EQ(scene.GetListCount(kVisitors), 2);
        EXPECT_EQ(RefsTo(target).size(), 2u);
        ASSERT_TRUE(scene.RemoveLink(kVisitors, target.GetRef(), false));
        EXPECT_EQ(RefsTo(target).size(), 1u) << "the remaining entry is still indexed";
        TTesObjRef doomed = target;
        doomed.DeleteObject();
        EXPECT_EQ(scene.GetListCount(kVisitors), 0) << "no entry keeps the deleted id";
        EXPECT_TRUE(root.GetBackReferences().empty());
    }
}

// Two referrers in different tables and fields both lose their link when b goes. The index is what
// leads the deletion to them.
TEST_F(LinksTest, DeletingTargetDropsLinksThatReferToIt) {
    scene.SetLink(kMainObject, b, false);
    a.SetLink(kTarget, b, false);
    TTesObjRef doomed = b;
    doomed.DeleteObject();
    EXPECT_FALSE(scene.GetLink(kMainObject).Get());
    EXPECT_TRUE(scene->GetLinkRef(kMainObject).target.IsEmpty());
    EXPECT_TRUE(a->GetLinkRef(kTarget).target.IsEmpty());
    EXPECT_TRUE(root.GetBackReferences().empty());
}

// A removed object's own referring links leave the index with it, so an
// object that later takes its id inherits nothing.
TEST_F(LinksTest, RemovedSourceLeavesNoBackReferences) {
    a.SetLink(kTarget, b, false);
    TObjectId aId = a.GetRef();
    TTesObjRef doomed = a;
    doomed.DeleteObject();
    EXPECT_TRUE(RefsTo(b).empty());
    // Takes the freed id on purpose. A leftover entry from the old object would name this one as a
    // referrer to b, and deleting b would then clear its kTarget link, which points at the scene.
    TTesObjRef same(root.GetTable(kObjects)->InsertObjectWithId(aId, 0));
    same.SetLink(kTarget, scene, false);
    TTesObjRef deleteB = b;
    deleteB.DeleteObject();
    EXPECT_EQ(same.GetLink(kTarget).Get(), scene.Get()) << "the deletion of b must not reach the new object";
}

// An owned object that a handle keeps alive after its owner was deleted has
// left the data: its own links no longer count as referrers.
TEST_F(LinksTest, HeldChildOfDeletedOwnerLeavesNoBackReferences) {
    TTesObjRef child = root.Create(kObjects, a, kChildren);
    // The child is the one that refers to b, so deleting a has to drop the index entries of
    // everything below it, not only its own.
    child.SetLink(kTarget, b, false);
    TTesObjRef doomed = a;
    doomed.DeleteObject();
    EXPECT_FALSE(Alive(child.GetRef()));
    EXPECT_TRUE(RefsTo(b).empty());
}

// Owned objects and referrers are separate answers: a owns only the part, although it also links
// to b, and b has a as its only referrer, although the scene owns it.
TEST_F(LinksTest, QueriesOverLinkFields) {
    TTesObjRef part = root.Create(kObjects, a, kPart);
    a.SetLink(kTarget, b, false);
    EXPECT_TRUE(a->LinksTo(kTarget, b.Get()));
    EXPECT_TRUE(scene->LinksTo(kSceneObjects, a.Get()));
    EXPECT_EQ(scene->GetMaxLinkedSortIndex(kSceneObjects), std::max(a.GetSortIndex(), b.GetSortIndex()));
    // An empty list gives -1, so adding one yields 0 for a first entry.
    EXPECT_EQ(scene->GetMaxLinkedSortIndex(kVisitors), -1);
    std::vector<int32_t> fields;
    // FindLinksTo fills these side by side with the field ids: entry i of each vector describes
    // the same link.
    std::vector<bool> lists, owning;
    EXPECT_TRUE(scene.FindLinksTo(a, fields, lists, owning));
    EXPECT_EQ(fields, std::vector<int32_t>{kSceneObjects});
    EXPECT_EQ(lists, std::vector<bool>{true});
    TObjectVector owned;
    a.GetOwnedObjects(owned);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0].Get(), part.Get());
    TObjectVector referrers;
    std::vector<int32_t> referrerFields;
    b.GetReferrers(referrers, referrerFields);
    ASSERT_EQ(referrers.size(), 1u);
    EXPECT_EQ(referrers[0].Get(), a.Get());
}

// The lookup by wxString ignores case, the one by UTF-8 name does not. A failed lookup leaves the
// caller's handle as it was, so the return value must be checked before the handle is used.
TEST_F(LinksTest, FindLinkedByNameCaseRules) {
    a.SetName(U("Door"));
    TTesObjRef found;
    EXPECT_TRUE(scene.FindLinkedByName(wxString(L"DOOR"), kSceneObjects, found));
    EXPECT_EQ(found.Get(), a.Get());
    TTesObjRef untouched = b;
    EXPECT_FALSE(scene.FindLinkedByNameUtf8(U("DOOR"), kSceneObjects, untouched));
    EXPECT_EQ(untouched.Get(), b.Get());
}

TEST_F(LinksTest, CopyValuesLeavesChildrenAloneWithoutOwningLinks) {
    TTesObjRef copy = root.Scene("Copy");
    scene.SetInt(kWidth, 3, kSetAlways);
    scene.SetLink(kMainObject, a, false);
    // With false, owning links and the name stay behind. Copying an owning list would give the
    // children two owners. The referring link is copied and indexed, so a now has two referrers.
    copy.CopyFieldsFrom(scene, false, nullptr);
    EXPECT_EQ(copy.GetInt(kWidth), 3);
    EXPECT_EQ(copy.GetListCount(kSceneObjects), 0);
    EXPECT_STREQ(copy.GetName().c_str(), "Copy");
    EXPECT_EQ(RefsTo(a).size(), 2u);

    TTesObjRef filtered = root.Scene("Filtered");
    // The filter limits the copy to one field, which leaves the width at its unset value of -1.
    // The name still comes along, because the second argument is true.
    std::vector<int32_t> only{kMainObject};
    filtered.CopyFieldsFrom(scene, true, &only);
    EXPECT_EQ(filtered.GetInt(kWidth), -1);
    EXPECT_EQ(filtered.GetLink(kMainObject).Get(), a.Get());
    EXPECT_STREQ(filtered.GetName().c_str(), "Hall");
}

TEST_F(LinksTest, WritesHeaderAttributesBeforeFields) {
    a.SetName(U("Door"));
    root.GetTableSchema(kObjects)->CollectFields(false, false, false);
    RecordingWriter writer;
    a->WriteTo(writer);
    // Compares just the first five lines and the last one, so the fields written in between can
    // change without breaking the check.
    std::vector<std::string> head(writer.lines.begin(), writer.lines.begin() + 5);
    EXPECT_EQ(head,
              (std::vector<std::string>{"open Object", "name=Door", "id=" + std::to_string(a->GetObjectId()),
                                        "order=" + std::to_string(a.GetSortIndex()), "lastModified=-1"}));
    EXPECT_EQ(writer.lines.back(), "close Object");
}

// Duplicating a group points links among the copies at each other and keeps
// links to objects outside the group.
TEST_F(LinksTest, DuplicationRemapsLinksWithinTheGroup) {
    a.SetLink(kTarget, b, false);
    b.SetLink(kTarget, scene, false);
    root.RefreshTables();
    // An empty parent id and -1 keep the original's parent and list, so the scene ends with four
    // children: a, b and their copies.
    TTesObjRef a2 = root.DuplicateObject(a, TObjectId(), -1);
    TTesObjRef b2 = root.DuplicateObject(b, TObjectId(), -1);
    // Must follow the last DuplicateObject call. When a is copied, b has no copy yet, so the link
    // from a2 to b2 can only be set once both pairs are known.
    root.RemapDuplicatedLinks(false);
    EXPECT_EQ(a2.GetLink(kTarget).Get(), b2.Get());
    EXPECT_EQ(b2.GetLink(kTarget).Get(), scene.Get());
    EXPECT_EQ(a2.GetParent().Get(), scene.Get());
    EXPECT_EQ(scene.GetListCount(kSceneObjects), 4);
    EXPECT_EQ(RefsTo(b2).size(), 1u);
    EXPECT_EQ(RefsTo(b).size(), 1u) << "the original keeps its own referrer";
}

TEST_F(LinksTest, DuplicatedChildFollowsDuplicatedParent) {
    TTesObjRef child = root.Create(kObjects, a, kChildren);
    root.RefreshTables();
    TTesObjRef a2 = root.DuplicateObject(a, TObjectId(), -1);
    // Duplicating a does not bring its children along; the child needs a call of its own.
    // Remapping then moves its copy under a2, leaving one child on each side.
    TTesObjRef child2 = root.DuplicateObject(child, TObjectId(), -1);
    root.RemapDuplicatedLinks(false);
    EXPECT_EQ(child2.GetParent().Get(), a2.Get());
    TObjectVector children;
    a2.GetLinks(kChildren, 0, children);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].Get(), child2.Get());
    a.GetLinks(kChildren, 0, children);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].Get(), child.Get());
}

// No duplicates exist here, so the links to a and b keep their targets and only the entry for id
// 999, which names no object, is removed.
TEST_F(LinksTest, RemapDropsDanglingLinks) {
    scene->SetLinkFieldEx(kVisitors, a.GetRef(), false);
    scene->SetLinkFieldEx(kVisitors, TObjectId(999, kObjects), false);
    scene->SetLinkFieldEx(kVisitors, b.GetRef(), false);
    scene->RemapLinks();
    EXPECT_EQ(scene.GetListCount(kVisitors), 2);
}
