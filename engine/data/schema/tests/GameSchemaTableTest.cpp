// Consistency of the schema rows on their own, before any root is built.
#include "data/schema/GameSchemaTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/schema/tests/ExpectedGroups.h"

using namespace gameschema;

namespace {

// Checks the schema rows as plain data, without building a root. The tests walk Groups() and the
// field rows in each group, turn ids into names through NameOf, and compare counts and digests
// with kExpectedGroups. The two lists are matched by position, so they must keep the same order,
// and their sizes are compared before anything is indexed.
std::string NameOf(int id) {
    if (id < kFirstXmlId || id > kLastXmlId) return {};
    // The list starts at the first id, so id 116 is found at index 16. The range check above must
    // come first: an id outside it gives an empty name instead of a read outside the list.
    return XmlNames()[id - kFirstXmlId];
}

bool IsLinkType(Type type) {
    return type == gameschema::Link || type == gameschema::LinkList;
}

} // namespace

TEST(GameSchemaTable, NameListRunsFrom100To961) {
    // Both ends count: 961 - 100 + 1 = 862.
    ASSERT_EQ(XmlNames().size(), 862u);
    EXPECT_EQ(NameOf(100), "TessarlineAdventure");
    EXPECT_EQ(NameOf(116), "Game");
    EXPECT_EQ(NameOf(209), "Text");
    EXPECT_EQ(NameOf(961), "TessarlineAdventureMax");
}

TEST(GameSchemaTable, GroupsComeInCreationOrderWithTheirFieldCounts) {
    // This must be fatal, because the loop reads kExpectedGroups at the same index.
    ASSERT_EQ(Groups().size(), std::size(kExpectedGroups));
    size_t total = 0;
    for (size_t i = 0; i < Groups().size(); ++i) {
        const GroupRow& group = Groups()[i];
        SCOPED_TRACE(group.tableName);
        EXPECT_EQ(group.tableIndex, kExpectedGroups[i].tableIndex);
        EXPECT_EQ(static_cast<int>(group.fields.size()), kExpectedGroups[i].declaredFields);
        total += group.fields.size();
    }
    EXPECT_EQ(total, 691u);
}

TEST(GameSchemaTable, TableNamesAreTheRegisteredPluralAndSingular) {
    for (const GroupRow& group : Groups()) {
        // The game object is checked by its object name alone, since its group doesn't follow the
        // "e" plus plural rule.
        if (group.tableIndex == eGameObject) {
            EXPECT_EQ(NameOf(group.objectXmlId), "Game");
            continue;
        }
        SCOPED_TRACE(group.tableName);
        EXPECT_EQ(std::string(group.tableName), "e" + NameOf(group.tableXmlId));
        EXPECT_FALSE(NameOf(group.objectXmlId).empty());
    }
}

TEST(GameSchemaTable, EveryFieldIdIsDeclaredOnceUnderItsOwnName) {
    // The set spans all groups, so an id used in two different groups is caught as well.
    std::set<int> seen;
    for (const GroupRow& group : Groups()) {
        for (const FieldRow& field : group.fields) {
            SCOPED_TRACE(field.name);
            EXPECT_TRUE(seen.insert(field.id).second) << "declared twice";
            EXPECT_EQ(NameOf(field.id), field.name);
            EXPECT_LT(field.id, kLastXmlId) << "the field index ends at 960";
        }
    }
}

TEST(GameSchemaTable, StorageAndVersionRangesAgree) {
    // A bound of -1 is open and fits anything. With both bounds given the end is exclusive: 140 to
    // 145 passes, while 140 to 140 would cover no version and fails.
    auto wellFormed = [](int first, int end) { return first == -1 || end == -1 || first < end; };
    for (const GroupRow& group : Groups()) {
        for (const FieldRow& field : group.fields) {
            SCOPED_TRACE(field.name);
            EXPECT_TRUE(wellFormed(field.projectFirst, field.projectEnd));
            EXPECT_TRUE(wellFormed(field.savegameFirst, field.savegameEnd));
            // A row stored in one kind of file must leave the other kind's bounds at -1. Rows with
            // any other storage are held only to the two range checks above.
            if (field.storage == Project) {
                EXPECT_EQ(field.savegameFirst, -1);
                EXPECT_EQ(field.savegameEnd, -1);
            }
            if (field.storage == Savegame) {
                EXPECT_EQ(field.projectFirst, -1);
                EXPECT_EQ(field.projectEnd, -1);
            }
        }
    }
}

TEST(GameSchemaTable, OnlyLinksNameATargetTable) {
    for (const GroupRow& group : Groups()) {
        for (const FieldRow& field : group.fields) {
            SCOPED_TRACE(field.name);
            if (!IsLinkType(field.type)) {
                EXPECT_EQ(field.target, NoTable);
                continue;
            }
            // A link may leave its target table open, but if it names one, the index must be that
            // of an existing table.
            EXPECT_TRUE(field.target == NoTable || (field.target >= 0 && field.target < kGameTableCount));
        }
    }
}

TEST(GameSchemaTable, ActiveTablesNameTheirFirstFieldAsActiveLink) {
    int activeTables = 0;
    for (const GroupRow& group : Groups()) {
        // A negative field id marks a group without an active link.
        if (group.activeLinkField < 0) continue;
        SCOPED_TRACE(group.tableName);
        ++activeTables;
        ASSERT_FALSE(group.fields.empty());
        EXPECT_EQ(group.fields.front().id, group.activeLinkField);
        EXPECT_EQ(group.storage, Savegame);
    }
    // The count keeps the test from passing when the loop has skipped every group.
    EXPECT_EQ(activeTables, 3);
}

namespace {

// Computes the 64-bit FNV-1a hash described at kExpectedGroups. Values are fed in a fixed order,
// so swapping two differing rows or two unequal bounds changes the result. A group without rows
// returns the start value, which is what eLanguages expects. Field names are not hashed.
uint64_t RowDigest(const GroupRow& group) {
    uint64_t hash = 0xcbf29ce484222325u;
    auto add = [&hash](int32_t value) {
        // As unsigned, -1 becomes 0xFFFFFFFF and feeds four 0xFF bytes. Shifting takes the lowest
        // byte first on any machine, whatever its own byte order.
        uint32_t bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFF;
            hash *= 0x100000001b3u;
        }
    };
    for (const FieldRow& f : group.fields)
        for (int32_t value :
             {int32_t(f.id), int32_t(f.type), int32_t(f.target), int32_t(f.storage), int32_t(f.projectFirst),
              int32_t(f.projectEnd), int32_t(f.savegameFirst), int32_t(f.savegameEnd)})
            add(value);
    return hash;
}

} // namespace

// A row whose id, type, target, storage or any version bound was mistyped
// changes its group's digest.
TEST(GameSchemaTable, RowsMatchTheReferenceDigestGroupByGroup) {
    ASSERT_EQ(Groups().size(), std::size(kExpectedGroups));
    // Mismatches don't end the loop, so one run names each group that differs. A deliberate change
    // to a hashed row value needs a new digest in kExpectedGroups.
    for (size_t i = 0; i < Groups().size(); ++i)
        EXPECT_EQ(RowDigest(Groups()[i]), kExpectedGroups[i].rowDigest) << Groups()[i].tableName;
}
