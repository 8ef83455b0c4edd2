#include "StoreFixture.h"
#include "data/store/TObjectIdIndex.h"

#include <chrono>
#include <set>

using namespace storetest;

namespace {

class TableTest : public StoreTest {
protected:
    TTable* objects = root.GetTable(kObjects);

    TTessarlineObject* New() { return objects->CreateObject(nullptr, -1, false, false); }
    std::vector<int32_t> Ids() {
        std::vector<int32_t> ids;
        TTessarlineObject* o;
        for (int32_t i = 0; objects->GetObjectAt(i, o); ++i)
            ids.push_back(o->GetObjectId());
        return ids;
    }
    std::vector<int32_t> SortIndexes(const std::vector<TTesObjRef>& list) {
        std::vector<int32_t> out;
        for (const TTesObjRef& r : list)
            out.push_back(r.GetSortIndex());
        return out;
    }
};

} // namespace

namespace {

// Records in the new object's size field where the handler found it: the
// parent's table index times 1000 plus the parent field, -2 without a parent,
// and whether the parent listed the child already (it must not yet).
void PlaceRecordingDefaults(TTessarlineObject* object) {
    TTessarlineObject* parent = object->GetParent();
    int32_t place = parent ? parent->GetTableIndex() * 1000 + object->GetParentField() : -2;
    object->SetInt(kSize, place, kSetQuiet);
    if (parent && parent->LinksTo(object->GetParentField(), object)) object->SetMarked(true);
}

} // namespace

// A defaults handler that depends on the parent sees it; the parent's owning
// link is added after the handlers.
TEST_F(TableTest, DefaultsHandlerSeesTheParent) {
    objects->GetSchema()->SetDefaultsHandler(PlaceRecordingDefaults);
    TTesObjRef scene = root.Scene();
    TTesObjRef owner = root.Create(kObjects);
    struct {
        const char* label;
        TTesObjRef parent;
        int32_t field;
        int32_t place;
    } cases[] = {
        {"no parent", TTesObjRef(), -1, -2},
        {"scene list", scene, kSceneObjects, kScenes * 1000 + kSceneObjects},
        {"object link", owner, kPart, kObjects * 1000 + kPart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TTesObjRef child = root.Create(kObjects, c.parent, c.field);
        EXPECT_EQ(child.GetInt(kSize), c.place);
        EXPECT_FALSE(child->IsMarked()) << "linked before the handler ran";
        if (c.parent.IsNull()) continue;
        EXPECT_EQ(child.GetParent().Get(), c.parent.Get());
        EXPECT_TRUE(c.parent->LinksTo(c.field, child.Get()));
    }
}

TEST_F(TableTest, IdsCountUpAndRestartAfterClear) {
    EXPECT_EQ(New()->GetObjectId(), 0);
    EXPECT_EQ(New()->GetObjectId(), 1);
    TTessarlineObject* third = New();
    EXPECT_EQ(third->GetObjectId(), 2);
    EXPECT_EQ(third->GetSortIndex(), 2);
    objects->Clear();
    EXPECT_EQ(objects->GetObjectCount(), 0);
    EXPECT_EQ(New()->GetObjectId(), 0);
}

TEST_F(TableTest, ChildGetsSortIndexBehindItsSiblings) {
    TTesObjRef scene = root.Scene();
    for (int i = 0; i < 5; ++i)
        root.Object(scene, "x");
    EXPECT_EQ(root.Object(scene, "y").GetSortIndex(), 5);
}

// At the end of the 24-bit id space the counter restarts, skips the ids that
// are still taken, and the table never holds two objects with one id.
TEST_F(TableTest, ExhaustedIdSpaceNeverReusesTakenIds) {
    for (int i = 0; i < 3; ++i)
        New();
    objects->RaiseNextId(8388606);
    EXPECT_EQ(New()->GetObjectId(), 8388607);
    LogCapture log;
    TTessarlineObject* wrapped = New();
    EXPECT_TRUE(log.Contains("table 1 index resetted"));
    EXPECT_EQ(wrapped->GetObjectId(), 3);
    EXPECT_EQ(objects->GetNextId(), 4);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2, 3, 8388607}));
    for (int32_t id : {0, 3, 8388607})
        EXPECT_EQ(objects->FindObject(id)->GetObjectId(), id);
}

TEST(ObjectIdIndexTest, NoFreeIdWhenEveryIdIsTaken) {
    TObjectIdIndex index;
    for (int32_t id = 0; id < 8; ++id)
        index.Set(id, id, nullptr);
    EXPECT_EQ(index.FindFreeId(5, 8), -1);
    index.Erase(2);
    EXPECT_EQ(index.FindFreeId(5, 8), 2);
    EXPECT_EQ(index.GetEntryCount(), 7u);
}

// The search for a free id steps over full rows, where it used to look at
// every id from its start: with a million ids taken and the one free id at
// the end, each search reads a few hundred entries, not a million.
TEST(ObjectIdIndexTest, FreeIdSearchStepsOverFullRows) {
    constexpr int32_t kRows = 1024;
    constexpr int32_t kLimit = kRows * TObjectIdIndex::kRowLength;
    constexpr int32_t kLast = kLimit - 1;
    TObjectIdIndex index;
    for (int32_t id = 0; id < kLast; ++id)
        index.Set(id, id, nullptr);
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(index.FindFreeId(i, kLimit), kLast);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));

    const struct {
        int32_t erase, start, found;
    } cases[] = {
        {-1, kLast, kLast},
        {700 * TObjectIdIndex::kRowLength + 3, 0, 700 * TObjectIdIndex::kRowLength + 3}, // a row open again
        {5, 6, 700 * TObjectIdIndex::kRowLength + 3},
        {-1, 700 * TObjectIdIndex::kRowLength + 4, kLast},
    };
    for (const auto& c : cases) {
        if (c.erase >= 0) index.Erase(c.erase);
        EXPECT_EQ(index.FindFreeId(c.start, kLimit), c.found) << c.start;
    }
    index.Set(kLast, 0, nullptr);
    index.Set(700 * TObjectIdIndex::kRowLength + 3, 0, nullptr);
    EXPECT_EQ(index.FindFreeId(6, kLimit), 5) << "wraps round below the start";
    index.Set(5, 0, nullptr);
    EXPECT_EQ(index.FindFreeId(6, kLimit), -1);
    EXPECT_EQ(index.FindFreeId(0), kLimit) << "ids past the made rows are free";
}

// Ids in rows made one by one and in batches, at row bounds and at the end
// of the id range, each find their object and place until erased.
TEST(ObjectIdIndexTest, IdsInEveryRowFindTheirEntries) {
    const int32_t row = TObjectIdIndex::kRowLength;
    std::vector<int32_t> ids = {0, 1, row - 1, row, 3 * row + 7, TObjectIdIndex::kIdLimit - 1};
    for (int32_t r = 4; r < 40; ++r) // enough rows for batches of every size
        ids.push_back(r * row + r);
    TObjectIdIndex index;
    std::vector<TTessarlineObject*> objects(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        objects[i] = reinterpret_cast<TTessarlineObject*>(static_cast<uintptr_t>(8 * (i + 1)));
        index.Set(ids[i], static_cast<int32_t>(i), objects[i]);
    }
    EXPECT_EQ(index.GetEntryCount(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(index.Find(ids[i]), static_cast<int32_t>(i)) << ids[i];
        EXPECT_EQ(index.FindObject(ids[i]), objects[i]) << ids[i];
    }
    for (int32_t free : {2, row + 1, 2 * row, 40 * row, TObjectIdIndex::kIdLimit - 2}) {
        EXPECT_EQ(index.Find(free), -1) << free;
        EXPECT_EQ(index.FindObject(free), nullptr) << free;
    }
    index.Erase(row);
    EXPECT_EQ(index.Find(row), -1);
    EXPECT_EQ(index.FindObject(row), nullptr);
    EXPECT_EQ(index.FindObject(row - 1), objects[2]);
    // Filling the gap before the rows made one by one: ids from 0 up lie in
    // one array that moves as it grows; every id still finds its object.
    index.Set(2 * row + 5, 99, objects[0]);
    index.Set(row, 1, objects[1]);
    EXPECT_EQ(index.FindObject(2 * row + 5), objects[0]);
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] != row) EXPECT_EQ(index.FindObject(ids[i]), objects[i]) << ids[i];
    index.Clear();
    EXPECT_EQ(index.GetEntryCount(), 0u);
    EXPECT_EQ(index.FindObject(0), nullptr);
    index.Set(5, 0, objects[0]);
    EXPECT_EQ(index.FindObject(5), objects[0]);
}

// Ids handed out in order from 0 over many rows, the way tables fill: the
// array that holds them moves as it grows and every id keeps its object.
TEST(ObjectIdIndexTest, IdsInOrderOverManyRows) {
    const int32_t count = 40 * TObjectIdIndex::kRowLength + 3;
    TObjectIdIndex index;
    auto object = [](int32_t id) {
        return reinterpret_cast<TTessarlineObject*>(static_cast<uintptr_t>(8 * (id + 1)));
    };
    for (int32_t id = 0; id < count; ++id)
        index.Set(id, id, object(id));
    for (int32_t id = 0; id < count; ++id) {
        ASSERT_EQ(index.FindObject(id), object(id)) << id;
        ASSERT_EQ(index.Find(id), id) << id;
    }
    EXPECT_EQ(index.FindObject(count), nullptr);
    EXPECT_EQ(index.FindObject(-1), nullptr);
}

// A table whose objects come and go one at a time all through a game holds
// no more memory than it had objects at once: a removed object's place
// serves the next one, but not while a handle still holds it.
TEST_F(TableTest, ObjectsThatComeAndGoReuseTheirPlaces) {
    std::set<const void*> places;
    for (int32_t i = 0; i < 1000; ++i) {
        TTessarlineObject* object = New();
        places.insert(object);
        ASSERT_TRUE(objects->RemoveObject(object, true));
    }
    EXPECT_LE(places.size(), 2u);

    TTessarlineObject* held = New();
    TTesObjRef hold(held);
    ASSERT_TRUE(objects->RemoveObject(held, true));
    for (int32_t i = 0; i < 10; ++i) {
        TTessarlineObject* object = New();
        EXPECT_NE(static_cast<const void*>(object), static_cast<const void*>(held));
        ASSERT_TRUE(objects->RemoveObject(object, true));
    }
    EXPECT_EQ(hold.Get()->GetName().c_str(), std::string()); // still readable
}

TEST_F(TableTest, ReadersCannotCreateIdsOutsideTheRangeOrTwice) {
    LogCapture log;
    ASSERT_NE(objects->CreateObjectWithId(4), nullptr);
    EXPECT_EQ(objects->CreateObjectWithId(4), nullptr);
    EXPECT_EQ(objects->CreateObjectWithId(8388608), nullptr);
    EXPECT_EQ(objects->CreateObjectWithId(-1), nullptr);
    EXPECT_TRUE(log.Contains("cannot hold an object with id"));
}

TEST_F(TableTest, ReadersObjectsKeepTheirSavedSortIndexAndStamp) {
    struct Case {
        int32_t id, sortIndex, stamp, readStamp;
    };
    for (const Case& c : {Case{4, 17, 123456, 123456}, Case{5, -1, -1, -1}, Case{6, 3, 0x7FFFFF, 0x7FFFFF},
                          Case{7, 0, 0x800000, -0x800000}}) {
        TTessarlineObject* object = objects->CreateObjectWithId(c.id, c.sortIndex, c.stamp);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetObjectId(), c.id);
        EXPECT_EQ(object->GetSortIndex(), c.sortIndex);
        EXPECT_EQ(object->GetStamp(), c.readStamp);
        EXPECT_EQ(objects->FindObject(c.id), object);
    }
    // Without them: the next sort index and no stamp.
    TTessarlineObject* plain = objects->CreateObjectWithId(9);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetSortIndex(), objects->GetObjectCount() - 1);
    EXPECT_EQ(plain->GetStamp(), -1);
}

TEST_F(TableTest, RaiseNextIdOnlyRaises) {
    objects->RaiseNextId(9);
    objects->RaiseNextId(41);
    EXPECT_EQ(objects->GetNextId(), 42);
    objects->RaiseNextId(5);
    EXPECT_EQ(objects->GetNextId(), 42);
}

TEST_F(TableTest, InsertWithIdKeepsIdOrder) {
    objects->InsertObjectWithId(TObjectId(3, kObjects), 0);
    objects->InsertObjectWithId(TObjectId(9, kObjects), 1);
    EXPECT_EQ(objects->GetNextId(), 10);
    ASSERT_NE(objects->InsertObjectWithId(TObjectId(7, kObjects), 2), nullptr);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{3, 7, 9}));
    EXPECT_EQ(objects->FindObject(9)->GetObjectId(), 9);
    EXPECT_EQ(objects->FindObject(7)->GetObjectId(), 7);
    ASSERT_NE(objects->InsertObjectWithId(TObjectId(12, kObjects), 3), nullptr);
    EXPECT_EQ(objects->GetNextId(), 13);
    EXPECT_EQ(objects->InsertObjectWithId(TObjectId(9, kObjects), 4), nullptr);
}

TEST_F(TableTest, RemovingKeepsTheRestFindable) {
    TTessarlineObject* first = New();
    TTessarlineObject* middle = New();
    TTessarlineObject* last = New();
    TTesObjRef hold(middle);
    EXPECT_TRUE(objects->RemoveObject(middle, true));
    EXPECT_FALSE(objects->RemoveObject(middle, true));
    EXPECT_EQ(objects->FindObject(2), last);
    EXPECT_EQ(objects->FindObject(1), nullptr);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(objects->RemoveObject(first, true));
    EXPECT_EQ(objects->FindObject(2), last);
    EXPECT_EQ(objects->GetObjectCount(), 1);
}

// The index keeps each object beside its place in the table: places move
// when the holes of removals close and when an object goes in between, and
// every later removal must still find its own.
TEST_F(TableTest, IndexFollowsPlacesThatMove) {
    std::vector<TTessarlineObject*> made;
    for (int32_t i = 0; i < 8; ++i)
        made.push_back(New());
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(objects->RemoveObject(made[static_cast<size_t>(i)], true));
    TTessarlineObject* between = objects->InsertObjectWithId(TObjectId(2, kObjects), 0);
    ASSERT_NE(between, nullptr);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{2, 5, 6, 7}));
    EXPECT_TRUE(objects->RemoveObject(made[6], true));
    EXPECT_EQ(objects->FindObject(2), between);
    EXPECT_EQ(objects->FindObject(5), made[5]);
    EXPECT_EQ(objects->FindObject(6), nullptr);
    EXPECT_EQ(objects->FindObject(7), made[7]);
    EXPECT_EQ(objects->FindObject(TObjectIdIndex::kRowLength * 4), nullptr); // a row never made
    EXPECT_TRUE(objects->RemoveObject(made[7], true));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{2, 5}));
}

TEST_F(TableTest, NameIndexFollowsRenamesCreationsAndRemovals) {
    TTesObjRef scene = root.Scene();
    TTesObjRef door = root.Object(scene, "Door");
    TTesObjRef found;
    ASSERT_TRUE(objects->FindObjectByName(wxString(L"Door"), found));
    door.SetName(U("T\xc3\xbcr"));
    EXPECT_FALSE(objects->FindObjectByName(wxString(L"Door"), found));
    EXPECT_TRUE(objects->FindObjectByName(wxString(L"T\u00fcr"), found));
    TTesObjRef window = root.Object(scene, "Window"); // pending until the next lookup
    EXPECT_TRUE(objects->FindObjectByName(wxString(L"Window"), found));
    EXPECT_EQ(found.Get(), window.Get());
    TTesObjRef gone = window;
    gone.DeleteObject();
    EXPECT_FALSE(objects->FindObjectByName(wxString(L"Window"), found));
}

TEST_F(TableTest, ActiveObjectsBindToTheirDataObject) {
    TTesObjRef text = root.Scene("Text");
    TTesObjRef active = root.CreateActiveObject(kActiveTexts, text);
    EXPECT_EQ(root.GetActiveObject(kActiveTexts, text.GetRef()).Get(), active.Get());
    EXPECT_TRUE(root.GetActiveObject(kActiveTexts, TObjectId(99, kScenes)).IsNull());
    LogCapture log;
    EXPECT_TRUE(root.GetActiveObject(kObjects, text.GetRef()).IsNull());
    EXPECT_TRUE(
        log.Contains("TTable::GetActiveObject: table Objects (id: 103) does not store active objects"));
}

TEST_F(TableTest, SiblingMovesExchangeSortIndexes) {
    TTesObjRef scene = root.Scene();
    std::vector<TTesObjRef> s;
    for (const char* name : {"A", "B", "C", "D"})
        s.push_back(root.Object(scene, name));
    for (int i = 0; i < 4; ++i)
        s[i]->SetSortIndex(i + 1);
    EXPECT_TRUE(root.MoveObject(s[2], TTessarline::kMoveToFront));
    EXPECT_EQ(SortIndexes(s), (std::vector<int32_t>{2, 3, 1, 4}));
    EXPECT_TRUE(root.MoveObject(s[0], TTessarline::kMoveToBack));
    EXPECT_EQ(SortIndexes(s), (std::vector<int32_t>{4, 2, 1, 3}));
    EXPECT_FALSE(s[2].Reorder(TTessarline::kMoveUp)) << "already first";
    EXPECT_TRUE(s[2].Reorder(TTessarline::kMoveDown));
    EXPECT_EQ(SortIndexes(s), (std::vector<int32_t>{4, 1, 2, 3}));
}

// A move of several steps ends where as many single moves end, the
// distinct indexes in one pass and equal ones step by step.
TEST_F(TableTest, MovesOfSeveralStepsEndWhereSingleMovesEnd) {
    struct Case {
        std::vector<int32_t> indexes;
        size_t moved;
        int32_t direction;
        int32_t steps;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3, 4, 5}, 4, TTessarline::kMoveUp, 3},
        {{1, 2, 3, 4, 5}, 4, TTessarline::kMoveUp, 9},
        {{1, 2, 3, 4, 5}, 0, TTessarline::kMoveDown, 2},
        {{5, 3, 9, 1, 7}, 0, TTessarline::kMoveDown, 2},
        {{1, 2, 2, 3, 4}, 4, TTessarline::kMoveUp, 3},
        {{1, 1, 1, 2, 3}, 4, TTessarline::kMoveUp, 4},
    };
    for (const Case& c : cases) {
        TestRoot roots[2];
        std::vector<int32_t> after[2];
        int32_t moves[2] = {0, 0};
        for (int way = 0; way < 2; ++way) {
            TTesObjRef scene = roots[way].Scene();
            std::vector<TTesObjRef> s;
            for (size_t i = 0; i < c.indexes.size(); ++i) {
                s.push_back(roots[way].Object(scene, std::string(1, char('A' + i)).c_str()));
                s.back()->SetSortIndex(c.indexes[i]);
            }
            if (way == 0)
                moves[0] = s[c.moved].Reorder(c.direction, c.steps);
            else
                for (int32_t i = 0; i < c.steps; ++i) moves[1] += s[c.moved].Reorder(c.direction) ? 1 : 0;
            after[way] = SortIndexes(s);
        }
        EXPECT_EQ(moves[0], moves[1]) << c.steps;
        EXPECT_EQ(after[0], after[1]) << c.steps;
    }
}

TEST_F(TableTest, MovePastEqualSortIndexLogsAndSucceeds) {
    TTesObjRef scene = root.Scene();
    TTesObjRef a = root.Object(scene, "A"), b = root.Object(scene, "B");
    a->SetSortIndex(1);
    b->SetSortIndex(1);
    LogCapture log;
    EXPECT_TRUE(root.MoveObject(b, TTessarline::kMoveUp)); // the sort keeps list order: A, B
    EXPECT_TRUE(log.Contains("Object order is identical. Moving will not have any effect."));
}

TEST_F(TableTest, WriteLeavesOutMarkedObjects) {
    TTesObjRef scene = root.Scene();
    TTesObjRef kept = root.Object(scene, "Kept"), marked = root.Object(scene, "Marked");
    marked.SetMarked(true);
    RecordingWriter writer;
    objects->WriteTo(writer);
    EXPECT_EQ(writer.lines[0], "open Objects");
    EXPECT_EQ(writer.lines[1], "newId=2");
    EXPECT_EQ(writer.lines[2], "versionedId=-1");
    EXPECT_EQ(writer.lines[3], "tableId=1");
    auto has = [&](const std::string& line) {
        return std::find(writer.lines.begin(), writer.lines.end(), line) != writer.lines.end();
    };
    EXPECT_TRUE(has("name=Kept"));
    EXPECT_FALSE(has("name=Marked"));
}

TEST_F(TableTest, WriteSkipsTableOutsideTheFile) {
    RecordingWriter writer;
    writer.savegame = false;
    EXPECT_TRUE(root.GetTable(kActiveTexts)->WriteTo(writer)); // savegame-only table
    EXPECT_TRUE(writer.lines.empty());
}

TEST_F(TableTest, SavegameTablesClearAlone) {
    TTesObjRef text = root.Scene("Text");
    root.CreateActiveObject(kActiveTexts, text);
    root.ClearTable(kScenes);
    root.ClearTable(kActiveTexts);
    EXPECT_EQ(root.GetObjectCount(kScenes), 1);
    EXPECT_EQ(root.GetObjectCount(kActiveTexts), 0);
}
