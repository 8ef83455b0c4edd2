/*
 * Builds the data root of one game and readies it for saving. Construction registers the XML
 * names, adds the tables, lays out their fields and then resets to a new game, in that order.
 * Before a save, the animations of each outfit are renumbered and item names are copied onto item
 * animations, both in the live objects.
 */
#include "data/schema/TTessarlineGame.h"

#include <algorithm>

#include "data/schema/GameSchemaBuild.h"
#include "data/schema/GameSchemaHandlers.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"

namespace {

// Walk, talk and standing animations are kept in direction order, so that the
// saved order is the one the player looks them up in.
void SortByDirection(TTesObjRef& outfit, int32_t field) {
    // This is a local list of links, so sorting it alone changes nothing in the outfit; the sort
    // indices written below carry the result. Directions 270, 90, 180, 0 become 0, 90, 180, 270
    // with indices 0 to 3.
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

TTessarlineGame::TTessarlineGame() : TTessarline(gameschema::NewGameObjectGroup(this), kDataVersion) {
    RegisterXmlNames();
    gameschema::AddGameTables(*this);
    // The fields must be laid out before the reset, which writes the game object's defaults into
    // them.
    DeclareSchema(kDataVersion);
    ResetToNewGame();
}

void TTessarlineGame::DeclareSchema(int32_t version) {
    if (version == GetDeclaredSchemaVersion()) return;
    PrepareFieldDirectory(kFieldDirectorySize);
    gameschema::DeclareGameFields(*this, version, true);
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
