// The laid-out schema against the schema rows, and its layout per data version.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/schema/GameSchemaHandlers.h"
#include "data/schema/GameSchemaTable.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/schema/tests/ExpectedGroups.h"
#include "data/store/TTable.h"
#include "platform/tests/LogCapture.h"

using gameschema::FieldRow;
using gameschema::GroupRow;

namespace {

struct TRange {
    int first, end;
    bool Admits(int version) const {
        return (first == -1 || version >= first) && (end == -1 || version < end);
    }
};

// The range that keeps a field in the current layout: one column for a field
// of one file kind; for a field of both the wider bound of each end, open
// when either is open.
TRange EffectiveRange(const FieldRow& row) {
    if (row.storage == gameschema::Project) return {row.projectFirst, row.projectEnd};
    if (row.storage == gameschema::Savegame) return {row.savegameFirst, row.savegameEnd};
    auto wider = [](int a, int b) { return a == -1 || b == -1 ? -1 : std::max(a, b); };
    return {wider(row.projectFirst, row.savegameFirst), wider(row.projectEnd, row.savegameEnd)};
}

// Whether a file of the version may hold the field: a field of both kinds by
// either of its columns.
bool StoredIn(const FieldRow& row, int version) {
    if (row.storage != gameschema::Both) return EffectiveRange(row).Admits(version);
    return TRange{row.projectFirst, row.projectEnd}.Admits(version) ||
           TRange{row.savegameFirst, row.savegameEnd}.Admits(version);
}

std::vector<const FieldRow*> RowsLaidOutFor(const GroupRow& group, int version) {
    std::vector<const FieldRow*> rows;
    for (const FieldRow& row : group.fields)
        if (StoredIn(row, version) || EffectiveRange(row).Admits(TTessarlineGame::kDataVersion))
            rows.push_back(&row);
    return rows;
}

void ExpectGroupMatchesRows(const TTypeGroup& group, const GroupRow& row, int version) {
    EXPECT_EQ(group.GetObjectXmlId(), row.objectXmlId);
    EXPECT_EQ(group.GetStorageClass(), row.storage);
    EXPECT_EQ(group.GetProjectFrom(), row.projectFirst);
    EXPECT_EQ(group.GetProjectTo(), row.projectEnd);
    EXPECT_EQ(group.GetSavegameFrom(), row.savegameFirst);
    EXPECT_EQ(group.GetSavegameTo(), row.savegameEnd);
    std::vector<const FieldRow*> expected = RowsLaidOutFor(row, version);
    const std::vector<TFieldDef>& fields = group.GetFields();
    ASSERT_EQ(fields.size(), expected.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldRow& field = *expected[i];
        SCOPED_TRACE(field.name);
        EXPECT_EQ(fields[i].GetFieldId(), field.id);
        EXPECT_EQ(fields[i].GetType(), field.type);
        EXPECT_EQ(fields[i].GetLinkTable(), field.target);
        EXPECT_EQ(fields[i].GetKind(), field.storage);
        EXPECT_EQ(fields[i].GetProjectFrom(), field.projectFirst);
        EXPECT_EQ(fields[i].GetProjectTo(), field.projectEnd);
        EXPECT_EQ(fields[i].GetSavegameFrom(), field.savegameFirst);
        EXPECT_EQ(fields[i].GetSavegameTo(), field.savegameEnd);
        EXPECT_EQ(group.HasField(field.id), &fields[i]);
    }
    for (const FieldRow& field : row.fields)
        if (std::find(expected.begin(), expected.end(), &field) == expected.end())
            EXPECT_EQ(group.HasField(field.id), nullptr) << field.name << " is not laid out";
}

struct TLayoutEntry {
    int fieldId, offset;
    bool outOfLine, present;
    bool operator==(const TLayoutEntry&) const = default;
};

struct TGroupLayout {
    std::vector<TLayoutEntry> fields;
    int inlineSize, outOfLineSize;
    bool operator==(const TGroupLayout&) const = default;
};

std::vector<TGroupLayout> LayoutOf(const TTessarline& root) {
    std::vector<TGroupLayout> layout;
    for (const GroupRow& row : gameschema::Groups()) {
        const TTypeGroup& group = *root.GetTableSchema(row.tableIndex);
        TGroupLayout entry{{}, group.GetInlineBlockSize(), group.GetOutOfLineBlockSize()};
        for (const TFieldDef& field : group.GetFields())
            entry.fields.push_back(
                {field.GetFieldId(), field.GetOffset(), field.IsOutOfLine(), field.IsPresent()});
        layout.push_back(entry);
    }
    return layout;
}

const TFieldDef* GameField(const TTessarline& root, int fieldId) {
    return root.GetGameTypeGroup()->HasField(fieldId);
}

} // namespace

TEST(SchemaLayout, CurrentLayoutMatchesTheRowsTableByTable) {
    TTessarlineGame root;
    size_t position = 0;
    for (const GroupRow& row : gameschema::Groups()) {
        SCOPED_TRACE(row.tableName);
        const TTypeGroup& group = *root.GetTableSchema(row.tableIndex);
        ExpectGroupMatchesRows(group, row, TTessarlineGame::kDataVersion);
        EXPECT_EQ(static_cast<int>(group.GetFields().size()), kExpectedGroups[position++].fieldsAt209);
    }
}

// Every row turns up in the layout of some version, and each version keeps
// exactly the rows that it or the current version admits.
TEST(SchemaLayout, EveryVersionKeepsTheRowsItOrTheCurrentVersionAdmits) {
    TTessarlineGame root;
    std::set<int> seen;
    for (int version = 0; version <= TTessarlineGame::kDataVersion; ++version) {
        SCOPED_TRACE(version);
        root.DeclareSchema(version);
        for (const GroupRow& row : gameschema::Groups()) {
            const TTypeGroup& group = *root.GetTableSchema(row.tableIndex);
            ExpectGroupMatchesRows(group, row, version);
            for (const TFieldDef& field : group.GetFields())
                seen.insert(field.GetFieldId());
        }
        if (HasFailure()) return;
    }
    EXPECT_EQ(seen.size(), 691u);
}

TEST(SchemaLayout, RedeclaringTheCurrentVersionChangesNothing) {
    TTessarlineGame root;
    std::vector<TGroupLayout> before = LayoutOf(root);
    root.DeclareSchema(TTessarlineGame::kDataVersion);
    EXPECT_EQ(root.GetDeclaredSchemaVersion(), TTessarlineGame::kDataVersion);
    EXPECT_TRUE(LayoutOf(root) == before);
}

TEST(SchemaLayout, LayingOutAt150AndBackAt209GivesTheFreshLayout) {
    TTessarlineGame fresh, root;
    root.DeclareSchema(150);
    EXPECT_FALSE(LayoutOf(root) == LayoutOf(fresh));
    root.DeclareSchema(209);
    EXPECT_TRUE(LayoutOf(root) == LayoutOf(fresh));
}

TEST(SchemaLayout, FieldRetiredBeforeTheFileVersionLivesOutOfLine) {
    TTessarlineGame root;
    EXPECT_EQ(GameField(root, xn::GameRightMouseClick), nullptr);
    root.DeclareSchema(150);
    const TFieldDef* field = GameField(root, xn::GameRightMouseClick);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->IsOutOfLine());
    EXPECT_TRUE(field->IsPresent());
    // Projects held it from 23 on, savegames only from 100: a project of 90
    // keeps its value for the upgrade step of 171.
    root.DeclareSchema(90);
    field = GameField(root, xn::GameRightMouseClick);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->IsOutOfLine());
    EXPECT_TRUE(field->IsPresent());
    root.DeclareSchema(20);
    EXPECT_EQ(GameField(root, xn::GameRightMouseClick), nullptr);
}

TEST(SchemaLayout, FieldNewerThanTheFileIsInlineButNotPresent) {
    TTessarlineGame root;
    root.DeclareSchema(205);
    const TFieldDef* disabled = root.GetTableSchema(eActions)->HasField(xn::ActionDisabled);
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->IsOutOfLine());
    EXPECT_FALSE(disabled->IsPresent());
    // Projects hold it from 151, savegames from 150 until 151: neither
    // column admits 149.
    root.DeclareSchema(149);
    const TFieldDef* subtitle = GameField(root, xn::GameVideoSubtitlePosition);
    ASSERT_NE(subtitle, nullptr);
    EXPECT_FALSE(subtitle->IsOutOfLine());
    EXPECT_FALSE(subtitle->IsPresent());
}

// The model table is only written for files of 140 to 144, but its fields'
// own ranges are open: the current layout keeps them.
TEST(SchemaLayout, ModelFieldsStayInTheCurrentLayout) {
    TTessarlineGame root;
    const TTypeGroup& models = *root.GetTableSchema(eModels);
    ASSERT_EQ(models.GetFields().size(), 2u);
    EXPECT_TRUE(models.GetFields()[0].IsPresent());
    EXPECT_EQ(models.GetProjectTo(), 143);
    EXPECT_EQ(models.GetSavegameTo(), 145);
}

TEST(SchemaLayout, RetiredFieldReadsTheFallbackWithAWarning) {
    TTessarlineGame root;
    TTesObjRef game = root.GetGameObject();
    LogCapture log;
    EXPECT_EQ(game.GetInt(xn::GameRightMouseClick), 0);
    EXPECT_NE(log.Text().find(
                  "Tried to access invalid field. Field GameRightMouseClick (id: 304) does not exist in "
                  "table Game (id: 116)."),
              std::string::npos)
        << log.Text();
}

TEST(SchemaLayout, FieldOfAnotherTableIsNotFound) {
    TTessarlineGame root;
    EXPECT_EQ(root.GetTableSchema(eScenes)->HasField(xn::CharacterName), nullptr);
    EXPECT_NE(root.GetTableSchema(eCharacters)->HasField(xn::CharacterName), nullptr);
}

TEST(SchemaLayout, TablesInstallTheListedHandlers) {
    for (const TExpectedGroup& expected : kExpectedGroups) {
        SCOPED_TRACE(expected.tableIndex);
        TGroupHandlers handlers = GetGroupHandlers(expected.tableIndex);
        EXPECT_EQ(handlers.defaults != nullptr, expected.defaults);
        EXPECT_EQ(handlers.completed != nullptr, expected.completed);
        EXPECT_EQ(handlers.text != nullptr, expected.text);
    }
}
