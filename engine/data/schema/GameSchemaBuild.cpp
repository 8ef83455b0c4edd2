/*
 * Turns the rows of Groups() into the type groups of a data root, in two passes. AddGameTables
 * creates each table with a type group that has no fields yet; DeclareGameFields then finds those
 * groups through the root and gives them fields and handlers. The tables must therefore be added
 * first, and with gameObject set the root needs its game object group too.
 */
#include "data/schema/GameSchemaBuild.h"

#include "data/schema/GameSchemaHandlers.h"
#include "data/schema/GameSchemaTable.h"
#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/XmlNames.h"

namespace gameschema {

namespace {

TTypeGroup* NewTypeGroup(TTessarline* root, const GroupRow& row) {
    return new TTypeGroup(root, row.objectXmlId, row.tableIndex, row.storage, row.projectFirst,
                          row.projectEnd, row.savegameFirst, row.savegameEnd);
}

void DeclareGroup(TTypeGroup& group, const GroupRow& row, int32_t version) {
    group.Reset(version, TTessarlineGame::kDataVersion);
    for (const FieldRow& field : row.fields) {
        TFieldDef def;
        def.Set(field.id, field.type, field.storage, field.projectFirst, field.projectEnd,
                field.savegameFirst, field.savegameEnd, field.target);
        group.AddField(def);
    }
    TGroupHandlers handlers = GetGroupHandlers(row.tableIndex);
    group.SetDefaultsHandler(handlers.defaults);
    group.SetCompletedHandler(handlers.completed);
    group.SetTextHandler(handlers.text);
}

} // namespace

TTypeGroup* NewGameObjectGroup(TTessarline* root) {
    // Relies on the game object's row being the first of Groups().
    return NewTypeGroup(root, Groups().front());
}

void AddGameTables(TTessarline& root) {
    root.ReserveTables(kGameTableCount);
    for (const GroupRow& row : Groups()) {
        // The game object belongs to no table: its row has -1 as table XML id, and its group comes
        // from NewGameObjectGroup.
        if (row.tableIndex == eGameObject) continue;
        root.AddTable(row.tableXmlId, row.tableIndex, wxString::FromCStr(row.tableName),
                      GetXmlNameString(row.objectXmlId), GetXmlNameString(row.tableXmlId),
                      NewTypeGroup(&root, row), row.activeLinkField, false);
    }
}

void DeclareGameFields(TTessarline& root, int32_t version, bool gameObject) {
    for (const GroupRow& row : Groups())
        if (gameObject || row.tableIndex != eGameObject)
            DeclareGroup(*root.GetTableSchema(row.tableIndex), row, version);
}

} // namespace gameschema
