/*
 * Checks the root that holds the tables and their objects: lookups by name, index and id, the
 * back-reference index, deletion, moving, copying, cloning and the reset by ClearData. Fixture
 * tests each get a root from StoreTest, while the lifetime and clone tests build their own in
 * local scopes, to see what happens when a root ends or two exist at once. Table index -1 stands
 * for the game object and -2 for no table. Creating objects marks the root modified and logs
 * accumulate, so flags are reset after setup and quiet calls are checked before noisy ones.
 */
#include "StoreFixture.h"

using namespace storetest;

namespace {

// Adds nothing to StoreTest except a suite name. GoogleTest builds a new fixture for every test,
// so no root is shared between them.
class DataRootTest : public StoreTest {};

} // namespace

// Index -1 resolves to the game's own names although the game is not in a table. An index without
// a table, here 40, gives an empty name.
TEST_F(DataRootTest, TableNamesResolveBothWays) {
    EXPECT_EQ(root.GetTableIndexByClassName(wxString(L"eGame"), true), -1);
    EXPECT_EQ(root.GetTableIndexByPluralName(wxString(L"Game"), true), -1);
    EXPECT_EQ(root.GetTableIndexByClassName(wxString(L"eObjects"), true), kObjects);
    EXPECT_EQ(root.GetTableIndexByPluralName(wxString(L"Values"), true), kValues);
    EXPECT_EQ(root.GetTableByClassId(kObjectsXml, true), kObjects);
    EXPECT_EQ(root.GetClassNameE(kScenes, false), "eScenes");
    EXPECT_EQ(root.GetSingularName(kScenes, false), "Scene");
    EXPECT_EQ(root.GetPluralName(-1, false), "Game");
    EXPECT_EQ(root.GetPluralName(40, false), "");
}

// Class names are matched by exact case, so "eobjects" misses the table "eObjects". The last
// argument only decides whether a miss is logged; the result is -2 either way.
TEST_F(DataRootTest, UnknownNamesGiveMinusTwoAndWarnOnlyWhenAsked) {
    LogCapture log;
    EXPECT_EQ(root.GetTableIndexByClassName(wxString(L"eobjects"), false), -2);
    EXPECT_FALSE(log.Contains("Invalid table name"));
    EXPECT_EQ(root.GetTableIndexByClassName(wxString(L"eNothing"), true), -2);
    EXPECT_TRUE(log.Contains("Invalid table name (tes): eNothing"));
    EXPECT_EQ(root.GetTableByClassId(12345, true), -2);
    EXPECT_TRUE(log.Contains("Invalid table description: 12345"));
}

// Only the table index clashes here: class id 999 and all three names are new. The refusal must
// also leave the names unregistered, which is why "eOther" still gives -2 afterwards. The id
// printed in the message is the table index, 1, not 999.
TEST_F(DataRootTest, AddingATableTwiceKeepsTheFirst) {
    LogCapture log;
    TTable* first = root.GetTable(kObjects);
    EXPECT_FALSE(root.AddTable(999, kObjects, L"eOther", L"Other", L"Others",
                               new TTypeGroup(&root, kObjectXml, kObjects, -1, -1), -1, false));
    EXPECT_TRUE(log.Contains("TTessarline::AddTable: table 'eOther' (id: 1) already exists"));
    EXPECT_EQ(root.GetTable(kObjects), first);
    EXPECT_EQ(root.GetTableIndexByClassName(wxString(L"eOther"), false), -2);
}

TEST_F(DataRootTest, TypeGroupLookupsByIndex) {
    EXPECT_EQ(root.GetTableSchema(-1), root.GetGameTypeGroup());
    EXPECT_EQ(root.GetTableSchema(44), root.GetTableSchema(-2));
    LogCapture log;
    int32_t classId = 0;
    EXPECT_EQ(root.GetTypeGroup(-1, classId), nullptr);
    EXPECT_TRUE(log.Contains("catastrophic error TTessarline::GetTypeGroup"));
    EXPECT_EQ(root.GetTypeGroup(kValues, classId), root.GetTableSchema(kValues));
    EXPECT_EQ(classId, kValuesXml);
}

namespace {

// A root with one table beyond the schema's count of table indexes.
class WideTableRoot : public TTessarline {
public:
    // One past kTableCount, so the index lies outside the range that the schema counts.
    static constexpr int32_t kWide = kTableCount + 1;
    // The type group receives the root's address before the base class is constructed, so it may
    // store the pointer but must not call through it. DeclareSchema is called from this
    // constructor because a virtual call made in the base constructor would not reach the override
    // below.
    WideTableRoot() : TTessarline(new TTypeGroup(this, kGameXml, -1, -1, -1), kDataVersion) {
        RegisterTestNames();
        // Index kWide needs kWide + 1 slots, and they are reserved before the table is added.
        ReserveTables(kWide + 1);
        AddTable(kObjectsXml, kWide, L"eObjects", L"Object", L"Objects",
                 new TTypeGroup(this, kObjectXml, kWide, -1, -1), -1, false);
        DeclareSchema(kDataVersion);
        ClearData();
    }
    // Resets just the two type groups this root has, the game's and the wide table's, and records
    // the version after both are done.
    void DeclareSchema(int32_t version) override {
        PrepareFieldDirectory(kLastXml);
        GetGameTypeGroup()->Reset(version, kDataVersion);
        GetTableSchema(kWide)->Reset(version, kDataVersion);
        SetDeclaredSchemaVersion(version);
    }
};

} // namespace

// Lookups by id take the schema's table indexes from a fixed array; others
// are still found.
TEST(DataRootTablesTest, TableBeyondTheSchemasIndexesIsFound) {
    WideTableRoot root;
    TTesObjRef object = root.CreateObject(WideTableRoot::kWide, TTesObjRef(), -1, false);
    ASSERT_FALSE(object.IsEmpty());
    EXPECT_EQ(root.FindObject(object.GetRef()), object.Get());
    // The same object id under the neighbouring index must miss; a lookup that clamped or ignored
    // the table index would find the object here.
    EXPECT_EQ(root.FindObject(TObjectId(object.GetRef().objectId, WideTableRoot::kWide - 1)), nullptr);
}

// The shared dummy outlives every root: it must never lead back to the root
// that first asked for it.
TEST(DataRootLifetimeTest, DummyTypeGroupKeepsNoRoot) {
    // Declared outside the block so that the pointer can be compared after the first root is
    // destroyed. Index 30 has no table, which is what makes the root hand out the dummy.
    TTypeGroup* dummy;
    {
        TestRoot first;
        dummy = first.GetTableSchema(30);
    }
    TestRoot second;
    EXPECT_EQ(second.GetTableSchema(30), dummy);
    EXPECT_EQ(dummy->GetRoot(), nullptr);
    LogLevelScope quiet(0);
    // A field lookup on the dummy still returns an object that can be read, with type -1, so
    // callers need no null check here.
    EXPECT_EQ(dummy->FindField(kWidth)->type, -1);
    EXPECT_EQ(dummy->GetTableIndex(), -2);
}

// Compares with the count at the start instead of fixed numbers, so roots alive elsewhere in the
// process do not disturb the result.
TEST(DataRootLifetimeTest, LiveRootCountFollowsRoots) {
    int32_t before = TTessarline::GetLiveRootCount();
    {
        TestRoot a;
        TestRoot b;
        EXPECT_EQ(TTessarline::GetLiveRootCount(), before + 2);
        EXPECT_NE(a.GetSerial(), b.GetSerial());
    }
    EXPECT_EQ(TTessarline::GetLiveRootCount(), before);
}

// Handles may outlive the root; the objects they hold read empty and are
// freed safely afterwards.
TEST(DataRootLifetimeTest, HandlesOutliveTheirRoot) {
    // The handles are declared before the inner block and so live longer than the root. The link
    // and the string list give the scene contents that must be released properly when the root
    // goes first.
    TTesObjRef scene, object;
    {
        TestRoot root;
        scene = root.Scene("Hall");
        object = root.Object(scene, "Door");
        scene.SetLink(kMainObject, object, false);
        scene.SetStrings(kTags, {U("a")}, kSetAlways);
    }
    EXPECT_TRUE(scene.IsEmpty());
    EXPECT_EQ(scene.GetInt(kWidth), -1);
    EXPECT_FALSE(scene.SetInt(kWidth, 1, kSetAlways));
    scene.Reset();
    object.Reset();
}

// The game object has the fixed reference (1, -1), and the ordinary id lookups find it like any
// other object.
TEST_F(DataRootTest, GameObjectAndSpecialObjects) {
    TTesObjRef game = root.GetGameObject();
    EXPECT_EQ(game.GetRef(), TObjectId(1, -1));
    EXPECT_EQ(root.FindObject(TObjectId(1, -1)), game.Get());
    EXPECT_TRUE(root.GetEmptyObject().IsEmpty());
    EXPECT_TRUE(root.GetAnyObject().IsAnyObject());
    TTesObjRef out;
    EXPECT_TRUE(root.LookupObject(TObjectId(1, -1), out, true));
    EXPECT_EQ(out.Get(), game.Get());
    EXPECT_FALSE(root.LookupObject(TObjectId(5, 99), out, true));
}

TEST_F(DataRootTest, MissingObjectIsReportedOnlyWhenAsked) {
    LogCapture log;
    TTesObjRef out;
    EXPECT_FALSE(root.LookupObject(TObjectId(5, kObjects), out, false));
    EXPECT_FALSE(log.Contains("Can't find object"));
    EXPECT_FALSE(root.LookupObject(TObjectId(5, kObjects), out, true));
    EXPECT_TRUE(log.Contains("Can't find object 5 in table Objects"));
}

// Every call here fails by its return value alone: null, -1 or false. The log is compared with an
// empty text once, at the end, and so covers all of them together.
TEST_F(DataRootTest, BadTableIndexesFailQuietly) {
    LogCapture log;
    EXPECT_TRUE(root.CreateObject(-3, TTesObjRef(), -1, false).IsNull());
    EXPECT_EQ(root.GetObjectCount(50), -1);
    EXPECT_EQ(root.GetTableMemorySize(-5), -1);
    TObjectVector v;
    EXPECT_FALSE(root.GetObjects(100, v, false));
    // Table indexes of no table, inside and past the fixed slots, and ids
    // the game object does not have.
    for (const TObjectId& id : {TObjectId(0, 77), TObjectId(0, kTestTables + 6), TObjectId(0, -2),
                                TObjectId(0, -1), TObjectId(2, -1), TObjectId(-1, kObjects)})
        EXPECT_EQ(root.FindObject(id), nullptr) << id.objectId << " in " << id.tableIndex;
    TTable* table = nullptr;
    EXPECT_FALSE(root.GetTable(-1, table));
    EXPECT_EQ(log.Text(), "");
}

// ClearData has to reset the modified flag last in effect: emptying the tables is itself a change,
// yet the root must come out unmodified. The game object stays reachable, but its title is gone.
TEST_F(DataRootTest, CreateMarksModifiedAndClearDataResets) {
    root.SetModified(false);
    TTesObjRef scene = root.Scene("Hall");
    EXPECT_TRUE(root.IsModified());
    root.GetGameObject().SetStringWx(kGameTitle, wxString(L"Game"), kSetAlways);
    root.SetFileName(wxString(L"game.ked"));
    root.ClearData();
    EXPECT_FALSE(root.IsModified());
    EXPECT_FALSE(root.HasFileName());
    EXPECT_EQ(root.GetObjectCount(kScenes), 0);
    EXPECT_TRUE(scene.IsEmpty());
    EXPECT_FALSE(root.GetGameObject().GetString(kGameTitle).HasText());
    EXPECT_TRUE(root.GetBackReferences().empty());
}

// Each entry stands for one link: a list that names a target twice holds two
// equal entries, sorted in or appended, and each removal takes one.
TEST_F(DataRootTest, EqualBackReferencesAreKeptOnePerLink) {
    TObjectId s(1, kScenes), t(2, kObjects);
    // The last argument chooses between sorted insertion (true) and plain appending (false). Two
    // sorted entries and one appended make three, so three removals succeed and the fourth finds
    // nothing.
    root.UpdateBackReferences(s, t, kMainObject, true);
    root.UpdateBackReferences(s, t, kMainObject, true);
    EXPECT_EQ(root.GetBackReferences().size(), 2u);
    root.UpdateBackReferences(s, t, kMainObject, false);
    EXPECT_EQ(root.GetBackReferences().size(), 3u);
    // Appending does not keep the index in order, so it is sorted before entries are looked up
    // again for removal.
    root.SortBackReferences();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(root.RemoveBackReference(s, t, kMainObject)) << i;
    EXPECT_FALSE(root.RemoveBackReference(s, t, kMainObject));
}

// Entries for one target are ordered by source as well: for target (9, 1) the sources go in as 3,
// then 2, and come out as 2, then 3.
TEST_F(DataRootTest, BackReferencesStayOrderedByTarget) {
    root.UpdateBackReferences(TObjectId(3, 0), TObjectId(9, 1), 5, true);
    root.UpdateBackReferences(TObjectId(1, 0), TObjectId(2, 1), 5, true);
    root.UpdateBackReferences(TObjectId(2, 0), TObjectId(9, 1), 5, true);
    std::vector<TBackRef> refs;
    root.FindReferencesTo(TObjectId(9, 1), refs);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].source, TObjectId(2, 0));
    EXPECT_EQ(refs[1].source, TObjectId(3, 0));
    refs.clear();
    root.FindReferencesTo(TObjectId(4, 1), refs);
    EXPECT_TRUE(refs.empty());
}

TEST_F(DataRootTest, LoadingFlagSuspendsTheIndex) {
    // The flag is static and affects every root, so it must be switched off again before the test
    // ends or later tests would run without an index. The checks in between are EXPECT, which does
    // not leave the function early.
    TTessarline::SetLoadingFlag(true);
    root.UpdateBackReferences(TObjectId(1, 0), TObjectId(2, 1), 5, true);
    EXPECT_TRUE(root.GetBackReferences().empty());
    // While loading, a removal reports success even for an entry that was never there.
    EXPECT_TRUE(root.RemoveBackReference(TObjectId(7, 0), TObjectId(8, 1), 5));
    TTessarline::SetLoadingFlag(false);
}

TEST_F(DataRootTest, DeletingParentDeletesEveryOwnedChild) {
    TTesObjRef scene = root.Scene("Hall");
    std::vector<TObjectId> ids;
    for (const char* name : {"A", "B", "C"})
        ids.push_back(root.Object(scene, name).GetRef());
    // Placed under "B", two levels below the scene, so the deletion has to recurse and not just
    // empty the scene's own list.
    TTesObjRef grandChild = root.Create(kObjects, TTesObjRef(root.FindObject(ids[1])), kChildren);
    ids.push_back(grandChild.GetRef());
    TTesObjRef doomed = scene;
    doomed.DeleteObject();
    for (const TObjectId& id : ids)
        EXPECT_EQ(root.FindObject(id), nullptr);
    EXPECT_EQ(root.GetObjectCount(kObjects), 0);
    EXPECT_EQ(root.GetGameObject().GetListCount(kGameScenes), 0);
}

// An object whose recorded parent does not own it (damaged data) still
// leaves its table when deleted, instead of staying behind emptied.
TEST_F(DataRootTest, DeletingObjectItsParentDoesNotOwnRemovesIt) {
    TTesObjRef scene = root.Scene("Hall");
    TTesObjRef stray = root.Create(kObjects);
    // Parent reference and parent field are written directly, which leaves the scene's list
    // without an entry for the object. Deletion therefore cannot rely on finding it there.
    stray.SetParentRef(scene.GetRef());
    stray->SetParentField(kSceneObjects);
    TObjectId id = stray.GetRef();
    TTesObjRef doomed = stray;
    doomed.DeleteObject();
    EXPECT_EQ(root.FindObject(id), nullptr);
    EXPECT_EQ(root.GetObjectCount(kObjects), 0);
}

// The refusal is checked after ClearData has returned. The handle was taken before the clear and
// now reads as empty, and deleting through it gives false.
TEST_F(DataRootTest, DeletionIsRefusedWhileClearing) {
    TTesObjRef scene = root.Scene("Hall");
    root.ClearData();
    EXPECT_FALSE(root.DeleteObject(scene.Get(), false, true));
}

TEST_F(DataRootTest, MoveObjectNeedsParentAndKnownDirection) {
    TTesObjRef orphan = root.Create(kObjects);
    TTesObjRef scene = root.Scene();
    TTesObjRef a = root.Object(scene, "A"), b = root.Object(scene, "B");
    // Creating the objects has marked the root modified, so the flag is cleared here. It must stay
    // clear through both refused moves and be set only by the one that works.
    root.SetModified(false);
    EXPECT_FALSE(root.MoveObject(orphan, TTessarline::kMoveUp));
    EXPECT_FALSE(root.MoveObject(b, 7));
    EXPECT_FALSE(root.IsModified());
    EXPECT_TRUE(root.MoveObject(b, TTessarline::kMoveUp));
    EXPECT_TRUE(root.IsModified());
}

// "Gate" is already in the yard's list, so the copy of "Door" gets sort index 1 and the list ends
// with two entries. The original stays in the hall.
TEST_F(DataRootTest, DuplicateWithNewParentIsAppendedToItsList) {
    TTesObjRef hall = root.Scene("Hall"), yard = root.Scene("Yard");
    TTesObjRef door = root.Object(hall, "Door");
    root.Object(yard, "Gate");
    root.RefreshTables();
    TTesObjRef copy = root.DuplicateObject(door, yard.GetRef(), kSceneObjects);
    // Finishes the duplication and uses up the pairs of original and copy, so FindDuplicate
    // returns an empty id afterwards.
    root.RemapDuplicatedLinks(false);
    EXPECT_EQ(copy.GetParent().Get(), yard.Get());
    EXPECT_EQ(copy.GetSortIndex(), 1);
    EXPECT_STREQ(copy.GetName().c_str(), "Door");
    EXPECT_EQ(yard.GetListCount(kSceneObjects), 2);
    EXPECT_EQ(root.FindDuplicate(door.GetRef()), TObjectId()) << "pairs are used up";
}

TEST_F(DataRootTest, CopyObjectTreeCopiesOwnedObjects) {
    TTesObjRef hall = root.Scene("Hall"), yard = root.Scene("Yard");
    TTesObjRef door = root.Object(hall, "Door");
    root.Create(kObjects, door, kChildren).SetName(U("Handle"));
    door.SetInt(kSize, 4, kSetAlways);
    TTesObjRef copy = root.CopyObjectInto(door, yard, kSceneObjects);
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_NE(copy.Get(), door.Get());
    EXPECT_EQ(copy.GetInt(kSize), 4);
    EXPECT_STREQ(copy.GetName().c_str(), "Door");
    TObjectVector children;
    copy.GetLinks(kChildren, 0, children);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_STREQ(children[0].GetName().c_str(), "Handle");
    // Four objects: "Door", "Handle" and one copy of each. The scenes are counted in a table of
    // their own.
    EXPECT_EQ(root.GetObjectCount(kObjects), 4);
    EXPECT_TRUE(root.CopyObjectInto(door, TTesObjRef(), kSceneObjects).IsNull());
}

TEST(DataRootCloneTest, CloneCarriesObjectWithItsIdToAnotherRoot) {
    TestRoot source, clipboard;
    TTesObjRef hall = source.Scene("Hall");
    TTesObjRef door = source.Object(hall, "Door");
    door.SetInt(kSize, 2, kSetAlways);
    // The hall goes first, so that the parent id carried by the door already names an object in
    // the clipboard root.
    TTesObjRef hallCopy = clipboard.CloneObjectWithId(hall, false);
    TTesObjRef doorCopy = clipboard.CloneObjectWithId(door, true);
    ASSERT_FALSE(doorCopy.IsEmpty());
    EXPECT_EQ(doorCopy.GetRef(), door.GetRef());
    EXPECT_EQ(doorCopy.GetInt(kSize), 2);
    EXPECT_EQ(doorCopy.GetParent().Get(), hallCopy.Get());
    EXPECT_TRUE(clipboard.CloneObjectWithId(door, true).IsNull()) << "the id is taken now";
}

// Parents recorded in advance are applied in one pass. Only the first entry names an existing
// child; id 6 was never created.
TEST_F(DataRootTest, PendingParentsApplyToFoundChildrenOnly) {
    TTesObjRef scene = root.Scene();
    TTessarlineObject* child = root.GetTable(kObjects)->CreateObjectWithId(5);
    root.AddPendingParent(scene.GetRef(), TObjectId(5, kObjects), kSceneObjects);
    root.AddPendingParent(scene.GetRef(), TObjectId(6, kObjects), kSceneObjects);
    // The object id matches the child, but the table index does not, so this entry must not be
    // applied to it.
    root.AddPendingParent(scene.GetRef(), TObjectId(5, 60), kSceneObjects);
    root.ApplyPendingParents();
    EXPECT_EQ(child->GetParentRef(), scene.GetRef());
    EXPECT_EQ(child->GetParentField(), kSceneObjects);
}
