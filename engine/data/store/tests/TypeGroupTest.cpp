#include <memory>

#include "StoreFixture.h"
#include "data/store/TTypeGroup.h"

using namespace storetest;

namespace {

// A root whose own tables stay empty; each test lays out one type group of it.
class LayoutRoot : public TTessarline {
public:
    LayoutRoot() : TTessarline(new TTypeGroup(this, kGameXml, -1, -1, -1), kDataVersion) {
        RegisterTestNames();
        PrepareFieldDirectory(kLastXml);
    }
    void DeclareSchema(int32_t) override {}
};

class TypeGroupTest : public testing::Test {
protected:
    LayoutRoot root;
    TTypeGroup group{&root, kObjectXml, 7, -1, -1};
};

TFieldDef Def(int32_t id, int32_t type, int32_t storage, int32_t from, int32_t to, int32_t saveFrom = -1,
              int32_t saveTo = -1) {
    TFieldDef def;
    def.Set(id, type, storage, from, to, saveFrom, saveTo, -2);
    return def;
}

} // namespace

// Where a field lands depends on the declared version and the root's own.
TEST_F(TypeGroupTest, PlacesFieldsByVersion) {
    struct Case {
        TFieldDef def;
        int32_t declared;
        bool added, outOfLine, present;
    } cases[] = {
        {Def(kSize, kTypeInt, 0, -1, 100), 99, true, true, true},     // only the declared version has it
        {Def(kSize, kTypeInt, 0, -1, 100), 150, false, false, false}, // neither version has it
        {Def(kSize, kTypeInt, 0, 206, -1), 150, true, false, false},  // only the data version
        {Def(kSize, kTypeInt, 0, 206, -1), 209, true, false, true},
        {Def(kSize, kTypeInt, 2, 142, -1, 144, -1), 143, true, false, true}, // projects of 143 hold it
        {Def(kSize, kTypeInt, 2, 142, -1, 144, -1), 141, true, false, false},
        {Def(kSize, kTypeInt, 2, 23, 171, 100, 171), 99, true, true, true}, // a project's retired field
        {Def(kSize, kTypeInt, 2, 23, 171, 100, 171), 20, false, false, false},
        {Def(kSize, kTypeInt, 2, 23, -1, -1, -1), 1, true, false, true},      // effective range (-1, -1)
        {Def(kSize, kTypeInt, 1, -1, -1, 300, -1), 209, false, false, false}, // savegame range only
    };
    for (const Case& c : cases) {
        root.PrepareFieldDirectory(kLastXml);
        group.Reset(c.declared, kDataVersion);
        group.AddField(c.def);
        const TFieldDef* def = group.HasField(kSize);
        ASSERT_EQ(def != nullptr, c.added) << "declared " << c.declared;
        if (!def) continue;
        EXPECT_EQ(def->outOfLine != 0, c.outOfLine) << "declared " << c.declared;
        EXPECT_EQ(def->present != 0, c.present) << "declared " << c.declared;
    }
}

// Offsets follow the declaration order; each slot starts at its natural
// alignment so values can be used in place.
TEST_F(TypeGroupTest, InlineOffsetsAreAlignedInDeclarationOrder) {
    group.Reset(kDataVersion, kDataVersion);
    group.AddField(Def(kVisible, kTypeBool, 0, -1, -1));
    group.AddField(Def(kSize, kTypeInt, 0, -1, -1));
    group.AddField(Def(kTitle, kTypeString, 0, -1, -1));
    group.AddField(Def(kOrigin, kTypePoint, 0, -1, -1));
    EXPECT_EQ(group.HasField(kVisible)->offset, 0);
    EXPECT_EQ(group.HasField(kSize)->offset, 4);
    EXPECT_EQ(group.HasField(kTitle)->offset, 8);
    EXPECT_EQ(group.HasField(kOrigin)->offset, 24);
    EXPECT_EQ(group.GetInlineBlockSize(), 32);
    EXPECT_EQ(group.GetOutOfLineBlockSize(), 0);
}

TEST_F(TypeGroupTest, MissingFieldWarnsOnceAndGivesPlaceholder) {
    group.Reset(kDataVersion, kDataVersion);
    LogCapture log;
    {
        LogLevelScope level(1);
        const TFieldDef* def = group.FindField(kWidth);
        EXPECT_EQ(def->type, -1);
        EXPECT_EQ(def->offset, -1);
    }
    {
        LogLevelScope level(0);
        group.FindField(kWidth);
    }
    EXPECT_EQ(
        log.Count(
            "Tried to access invalid field. Field Width (id: 112) does not exist in table Object (id: 104)."),
        1);
    EXPECT_EQ(group.HasField(kWidth), nullptr);
    EXPECT_EQ(group.HasField(-5), nullptr);
    EXPECT_EQ(group.HasField(5000), nullptr);
    EXPECT_EQ(group.GetFieldType(kWidth, false), -1);
}

// A field id belongs to the type group that declared it last.
TEST_F(TypeGroupTest, FieldBelongsToOneGroup) {
    TTypeGroup other(&root, kSceneXml, 8, -1, -1);
    group.Reset(kDataVersion, kDataVersion);
    other.Reset(kDataVersion, kDataVersion);
    group.AddField(Def(kSize, kTypeInt, 0, -1, -1));
    TTessarlineObject* object = TTessarlineObject::Create(1, 1, 7, &group);
    object->SetInt(kSize, 42, kSetAlways);
    other.AddField(Def(kSize, kTypeInt, 0, -1, -1));
    EXPECT_EQ(group.HasField(kSize), nullptr);
    EXPECT_NE(other.HasField(kSize), nullptr);
    // The field accesses of the old group's objects agree with the lookup.
    LogCapture log;
    EXPECT_FALSE(object->SetInt(kSize, 7, kSetAlways));
    EXPECT_EQ(object->GetInt(kSize), 0);
    EXPECT_TRUE(log.Contains("Tried to access invalid field."));
    object->Release();
}

// Objects read their fields through their group's field plan, which must lose
// a field whenever the directory does; otherwise the objects of the old layout
// would still read and write it in place while every lookup says it is gone.
TEST_F(TypeGroupTest, ObjectsOfAnOldLayoutLoseTheFieldsTheLookupLoses) {
    struct Case {
        const char* event;
        void (*run)(LayoutRoot& root, TTypeGroup& group);
    } cases[] = {
        {"the group declared again", [](LayoutRoot&, TTypeGroup& g) { g.Reset(kDataVersion, kDataVersion); }},
        {"the directory prepared again",
         [](LayoutRoot& r, TTypeGroup&) { r.PrepareFieldDirectory(kLastXml); }},
    };
    for (const Case& c : cases) {
        group.Reset(kDataVersion, kDataVersion);
        group.AddField(Def(kSize, kTypeInt, 0, -1, -1));
        TTessarlineObject* object = TTessarlineObject::Create(1, 1, 7, &group);
        ASSERT_TRUE(object->SetInt(kSize, 42, kSetAlways)) << c.event;
        c.run(root, group);
        LogCapture log;
        EXPECT_FALSE(object->SetInt(kSize, 7, kSetAlways)) << c.event;
        EXPECT_EQ(object->GetInt(kSize), 0) << c.event;
        EXPECT_TRUE(log.Contains("Tried to access invalid field.")) << c.event;
        object->Release();
    }
}

// A group that goes gives its fields back: the next group to declare one
// must not reach into the group that is gone.
TEST_F(TypeGroupTest, DestroyedGroupGivesItsFieldsBack) {
    auto gone = std::make_unique<TTypeGroup>(&root, kSceneXml, 8, -1, -1);
    gone->Reset(kDataVersion, kDataVersion);
    gone->AddField(Def(kSize, kTypeInt, 0, -1, -1));
    gone.reset();
    group.Reset(kDataVersion, kDataVersion);
    group.AddField(Def(kSize, kTypeInt, 0, -1, -1));
    EXPECT_NE(group.HasField(kSize), nullptr);
    root.PrepareFieldDirectory(kLastXml);
    EXPECT_EQ(group.HasField(kSize), nullptr);
}

namespace {

// A root with more field ids than the field plans cover.
class WideRoot : public TTessarline {
public:
    static constexpr int32_t kBeyond = fieldplan::kPlannedFieldIds + 10;
    WideRoot() : TTessarline(new TTypeGroup(this, kGameXml, -1, -1, -1), kDataVersion) {
        RegisterTestNames();
        PrepareFieldDirectory(kBeyond + 2);
    }
    void DeclareSchema(int32_t) override {}
};

} // namespace

// The schema's ids all lie in the plan; a root with more ids still reaches
// the others, through the directory, with the same results and refusals.
TEST(FieldPlanTest, FieldIdsBeyondThePlanGoThroughTheDirectory) {
    WideRoot root;
    TTypeGroup group(&root, kObjectXml, 7, -1, -1);
    group.Reset(kDataVersion, kDataVersion);
    group.AddField(Def(WideRoot::kBeyond, kTypeInt, 0, -1, -1));
    group.AddField(Def(WideRoot::kBeyond + 1, kTypeFloat, 0, -1, -1));
    TTessarlineObject* object = TTessarlineObject::Create(1, 1, 7, &group);
    EXPECT_EQ(object->GetInt(WideRoot::kBeyond), -1);
    EXPECT_TRUE(object->SetInt(WideRoot::kBeyond, 5, kSetChanged));
    EXPECT_EQ(object->GetInt(WideRoot::kBeyond), 5);
    EXPECT_TRUE(object->SetFloat(WideRoot::kBeyond + 1, 2.5f, kSetAlways));
    EXPECT_EQ(object->GetFloat(WideRoot::kBeyond + 1), 2.5f);
    EXPECT_FALSE(object->SetFloat(WideRoot::kBeyond, 1.0f, kSetAlways));
    EXPECT_EQ(object->GetInt(WideRoot::kBeyond), 5);
    object->Release();
}

// New objects start from the group's current layout: a redeclaration that
// puts a string where an int lay must not hand out the old int's bytes, and
// what one object stores never reaches the next one.
TEST_F(TypeGroupTest, NewObjectsStartFromTheCurrentLayoutsInitialValues) {
    group.Reset(kDataVersion, kDataVersion);
    group.AddField(Def(kSize, kTypeInt, 0, -1, -1));
    group.AddField(Def(kBounds, kTypeRect, 0, -1, -1));
    TTessarlineObject* first = TTessarlineObject::Create(1, 1, 7, &group);
    first->SetInt(kSize, 42, kSetAlways);
    first->SetRect(kBounds, TRect(1, 2, 3, 4), kSetAlways);
    TTessarlineObject* second = TTessarlineObject::Create(2, 2, 7, &group);
    EXPECT_EQ(second->GetInt(kSize), -1);
    EXPECT_EQ(second->GetRect(kBounds), TRect(0, 0, 0, 0));
    first->Release(); // objects go before their layout does
    second->Release();

    group.Reset(kDataVersion, kDataVersion);
    group.AddField(Def(kTitle, kTypeString, 0, -1, -1));
    group.AddField(Def(kNumbers, kTypeIntList, 0, -1, -1));
    group.AddField(Def(kScale, kTypeFloat, 0, -1, -1));
    ASSERT_EQ(group.HasField(kTitle)->offset, 0);
    TTessarlineObject* third = TTessarlineObject::Create(3, 3, 7, &group);
    EXPECT_FALSE(third->GetString(kTitle).HasText());
    TIntList numbers;
    EXPECT_EQ(third->GetInts(kNumbers, numbers), 0);
    EXPECT_EQ(third->GetFloat(kScale), -1.0f);
    EXPECT_TRUE(
        third->SetStringUtf8(kTitle, TUtf8String::FromCStr("a title longer than a few bytes"), kSetAlways));
    EXPECT_TRUE(third->SetInts(kNumbers, TIntList{1, 2}, kSetAlways));
    third->Release();
}

// Groups made before their root is constructed (as the game type group is)
// are bound to it once it exists: their objects' writes mark it modified.
TEST(TypeGroupBindingTest, GroupsOfANewRootMarkItModified) {
    LayoutRoot root;
    root.ReserveTables(1);
    ASSERT_TRUE(root.AddTable(kObjectsXml, 0, L"eObjects", L"Object", L"Objects",
                              new TTypeGroup(&root, kObjectXml, 0, -1, -1), -1, false));
    for (TTypeGroup* group : {root.GetGameTypeGroup(), root.GetTableSchema(0)}) {
        root.SetModified(false);
        group->MarkRootModified();
        EXPECT_TRUE(root.IsModified()) << "table index " << group->GetTableIndex();
    }
}

// Declaring again without clearing the directory first must not leave the
// fields of the old layout reachable.
TEST_F(TypeGroupTest, RedeclarationForgetsFieldsOfTheOldLayout) {
    group.Reset(99, kDataVersion);
    group.AddField(Def(kScale, kTypeFloat, 0, -1, 100)); // only version 99 has it
    ASSERT_NE(group.HasField(kScale), nullptr);
    group.Reset(150, kDataVersion);
    group.AddField(Def(kScale, kTypeFloat, 0, -1, 100));
    EXPECT_EQ(group.HasField(kScale), nullptr);
}

TEST_F(TypeGroupTest, CollectFieldsFiltersByModeLinksAndPlace) {
    group.Reset(99, kDataVersion);
    group.AddField(Def(kSize, kTypeInt, 0, -1, -1));
    group.AddField(Def(kTarget, kTypeLink, 2, -1, -1));
    group.AddField(Def(kWidth, kTypeInt, 1, -1, -1, -1, -1));
    group.AddField(Def(kScale, kTypeFloat, 0, -1, 100)); // out of line
    auto ids = [&] {
        std::vector<int32_t> out;
        for (const TFieldDef* def : group.GetFieldListAddr())
            out.push_back(def->fieldId);
        return out;
    };
    group.CollectFields(false, false, false);
    EXPECT_EQ(ids(), (std::vector<int32_t>{kSize, kTarget, kScale}));
    group.CollectFields(false, false, true);
    EXPECT_EQ(ids(), (std::vector<int32_t>{kSize, kTarget}));
    group.CollectFields(true, false, false);
    EXPECT_EQ(ids(), (std::vector<int32_t>{kTarget, kWidth}));
    group.CollectFields(false, true, false);
    EXPECT_EQ(ids(), (std::vector<int32_t>{kTarget}));

    TTypeGroup projectOnly(&root, kSceneXml, 8, kStorageProject, -1, -1, -1, -1);
    projectOnly.CollectFields(true, false, false);
    EXPECT_TRUE(projectOnly.GetFieldListAddr().empty());
}

TEST_F(TypeGroupTest, LinkTableOfDeclaredListField) {
    group.Reset(kDataVersion, kDataVersion);
    TFieldDef def;
    def.InitRange(kChildren, kTypeLinkList, 8, -1, -1);
    group.AddField(def);
    group.AddField(Def(kSize, kTypeInt, 0, -1, -1));
    EXPECT_EQ(group.GetFieldLinkTable(kChildren), 8);
    EXPECT_EQ(group.GetFieldLinkTable(kSize), -2);
}

TEST_F(TypeGroupTest, IncludedInFileByModeAndVersion) {
    TTypeGroup savegameTable(&root, kSceneXml, 8, kStorageSavegame, -1, -1, 100, 200);
    RecordingWriter writer;
    writer.savegame = false;
    EXPECT_FALSE(savegameTable.IsIncludedInFile(writer));
    writer.savegame = true;
    writer.version = 150;
    EXPECT_TRUE(savegameTable.IsIncludedInFile(writer));
    writer.version = 200;
    EXPECT_FALSE(savegameTable.IsIncludedInFile(writer));
}

TEST_F(TypeGroupTest, HandlersRunOnlyWhenSet) {
    wxString text = L"kept";
    EXPECT_FALSE(group.CallTextHandler(nullptr, text));
    EXPECT_EQ(Narrow(text), "kept");
    group.SetTextHandler([](TTessarlineObject*) { return wxString(L"shown"); });
    EXPECT_TRUE(group.CallTextHandler(nullptr, text));
    EXPECT_EQ(Narrow(text), "shown");
    static int defaults = 0;
    group.CallDefaultsHandler(nullptr);
    group.SetDefaultsHandler([](TTessarlineObject*) { ++defaults; });
    group.CallDefaultsHandler(nullptr);
    EXPECT_EQ(defaults, 1);
}
