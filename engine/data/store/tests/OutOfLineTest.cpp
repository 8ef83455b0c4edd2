/*
 * Checks how a table's fields are stored when the declared version still has them but the root's
 * data version, 209, no longer does. The tests build the same root with version 99 or with 209 and
 * create objects through it. They then read and write fields by id, and free and reallocate the
 * separate block in between.
 */
#include "StoreFixture.h"

using namespace storetest;

namespace {

// One table whose Scale field ended before the root's own data version: a
// root declared for an old version keeps it out of line.
class OldVersionRoot : public TTessarline {
public:
    explicit OldVersionRoot(int32_t version)
        : TTessarline(new TTypeGroup(this, kGameXml, -1, -1, -1), kDataVersion) {
        RegisterTestNames();
        ReserveTables(1);
        AddTable(kObjectsXml, 0, L"eObjects", L"Object", L"Objects",
                 new TTypeGroup(this, kObjectXml, 0, -1, -1), -1, false);
        // During construction this virtual call runs the override of this class, so a further
        // subclass would not have its own schema declared here.
        DeclareSchema(version);
        ClearData();
    }
    void DeclareSchema(int32_t version) override {
        PrepareFieldDirectory(kLastXml);
        GetGameTypeGroup()->Reset(version, kDataVersion);
        TTypeGroup* group = GetTableSchema(0);
        group->Reset(version, kDataVersion);
        TFieldDef size, scale, tags;
        size.Init(kSize, kTypeInt, -1, -1);
        // The range ends at 100: a root declared for 99 has this field, one declared for 209 does
        // not. Size has open bounds and exists in both.
        scale.Init(kScale, kTypeFloat, -1, 100);
        tags.Init(kTags, kTypeStringList, -1, 100);
        group->AddField(size);
        group->AddField(scale);
        group->AddField(tags);
        SetDeclaredSchemaVersion(version);
    }
};

} // namespace

TEST(OutOfLineTest, OldVersionFieldsLiveInTheirOwnBlock) {
    OldVersionRoot root(99);
    const TFieldDef* scale = root.GetTableSchema(0)->HasField(kScale);
    ASSERT_NE(scale, nullptr);
    EXPECT_TRUE(scale->IsOutOfLine());
    TTesObjRef object = root.CreateObject(0, TTesObjRef(), -1, false);
    EXPECT_EQ(object.GetFloat(kScale), -1.0f);
    EXPECT_TRUE(object.SetFloat(kScale, 2.5f, kSetAlways));
    EXPECT_TRUE(object.SetStrings(kTags, {U("old")}, kSetAlways));
    EXPECT_EQ(object.GetFloat(kScale), 2.5f);
}

// While the block is gone a float reads 0 and logs a message. After reallocation it reads its
// default of -1 again, and the earlier string list is empty, so contents do not survive the round
// trip.
TEST(OutOfLineTest, FreedBlockReadsFallbackWithMessage) {
    OldVersionRoot root(99);
    TTesObjRef object = root.CreateObject(0, TTesObjRef(), -1, false);
    object.SetStrings(kTags, {U("old")}, kSetAlways);
    root.FreeOutOfLineData();
    LogCapture log;
    EXPECT_EQ(object.GetFloat(kScale), 0.0f);
    EXPECT_TRUE(log.Contains("TDataGroup::GetValue: empty field"));
    root.AllocOutOfLineData();
    EXPECT_EQ(object.GetFloat(kScale), -1.0f);
    TStringList tags;
    EXPECT_EQ(object.GetStrings(kTags, tags), 0);
}

TEST(OutOfLineTest, CurrentVersionHasNoSuchFields) {
    OldVersionRoot root(kDataVersion);
    LogLevelScope quiet(0);
    TTesObjRef object = root.CreateObject(0, TTesObjRef(), -1, false);
    EXPECT_EQ(root.GetTableSchema(0)->HasField(kScale), nullptr);
    EXPECT_FALSE(object.SetFloat(kScale, 1.0f, kSetAlways));
    EXPECT_EQ(root.GetTableSchema(0)->GetOutOfLineBlockSize(), 0);
}
