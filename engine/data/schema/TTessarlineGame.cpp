#include "data/schema/TTessarlineGame.h"

#include <algorithm>

#include "data/schema/GameSchemaHandlers.h"
#include "data/schema/GameSchemaTable.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/store/XmlNames.h"

using gameschema::FieldRow;
using gameschema::GroupRow;

namespace {

TTypeGroup* NewTypeGroup(TTessarline* root, const GroupRow& row) {
    return new TTypeGroup(root, row.objectXmlId, row.tableIndex, row.storage, row.projectFirst,
                          row.projectEnd, row.savegameFirst, row.savegameEnd);
}

const GroupRow& GameObjectRow() {
    return gameschema::Groups().front();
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

// Walk, talk and standing animations are kept in direction order, so that the
// saved order is the one the player looks them up in.
void SortByDirection(TTesObjRef& outfit, int32_t field) {
    TObjectVector animations;
    outfit.GetLinks(field, 0, animations);
    std::stable_sort(animations.begin(), animations.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
        int32_t da = a.GetInt(xn::AnimationDirection), db = b.GetInt(xn::AnimationDirection);
        return da != db ? da < db : a.GetSortIndex() < b.GetSortIndex();
    });
    int32_t sortIndex = 0;
    for (TTesObjRef& animation : animations)
        if (!animation.IsNull()) animation->SetSortIndex(sortIndex++);
}

} // namespace

TTessarlineGame::TTessarlineGame() : TTessarline(NewTypeGroup(this, GameObjectRow()), kDataVersion) {
    RegisterXmlNames();
    ReserveTables(kGameTableCount);
    for (const GroupRow& row : gameschema::Groups()) {
        if (row.tableIndex == eGameObject) continue;
        AddTable(row.tableXmlId, row.tableIndex, wxString::FromCStr(row.tableName),
                 GetXmlNameString(row.objectXmlId), GetXmlNameString(row.tableXmlId), NewTypeGroup(this, row),
                 row.activeLinkField, false);
    }
    DeclareSchema(kDataVersion);
    ResetToNewGame();
}

void TTessarlineGame::DeclareSchema(int32_t version) {
    if (version == GetDeclaredSchemaVersion()) return;
    PrepareFieldDirectory(kFieldDirectorySize);
    for (const GroupRow& row : gameschema::Groups())
        DeclareGroup(*GetTableSchema(row.tableIndex), row, version);
    SetDeclaredSchemaVersion(version);
}

bool TTessarlineGame::PrepareSave() {
    TObjectVector outfits;
    GetObjects(eOutfits, outfits, false);
    for (TTesObjRef& outfit : outfits) {
        SortByDirection(outfit, xn::OutfitWalkAnimations);
        SortByDirection(outfit, xn::OutfitTalkAnimations);
        SortByDirection(outfit, xn::OutfitStandingAnimations);
    }
    // An item's animation is listed under the item's name.
    TObjectVector items;
    GetGameObject().GetLinks(xn::GameItems, 0, items);
    for (const TTesObjRef& item : items) {
        TTesObjRef animation = item.GetLink(xn::ObjectAnimation);
        if (!animation.IsEmpty()) animation.SetName(item.GetName());
    }
    return true;
}

bool TTessarlineGame::ResetToNewGame() {
    ClearData();
    GameObjectDefaults(GetGameObjectPtr());
    return true;
}
