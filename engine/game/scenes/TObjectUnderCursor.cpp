/*
 * Keeps the state of the cursor and the game object's links in step. Changes of the current entity
 * go through SetObjectUnderCursor, while the saved entity is written straight into the state. The
 * functions for the item in hand work on the item cursor that TGameState holds. Wherever the
 * TGameState is fetched, it is checked for null before use.
 */
#include "game/scenes/TObjectUnderCursor.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "game/entities/ObjectComponents.h"
#include "game/scenes/CommandExecution.h"
#include "game/services/TGameState.h"

void ChangeObjectUnderCursor(TObjectUnderCursor& state, int32_t entity) {
    SetObjectUnderCursor(state, entity);
}

void ClearObjectUnderCursor(uint32_t entity) {
    TGameState* gameState = GetGameState();
    // Compared as a signed id because current uses -1 for none; an entity that is not the current
    // one changes nothing.
    if (gameState == nullptr || gameState->GetObjectUnderCursor().current != static_cast<int32_t>(entity))
        return;
    ChangeObjectUnderCursor(gameState->GetObjectUnderCursor(), -1);
}

void RestoreSavedObject(TObjectUnderCursor& state, int32_t entity) {
    state.saved = entity;
}

// The link's reaction sets the saved entity from the data object; the entity
// is set after it, so that one without a data object is kept as well.
void SaveObjectUnderCursor(TObjectUnderCursor& state) {
    TGameState* gameState = GetGameState();
    if (gameState == nullptr || gameState->GetGame() == nullptr) return;
    TTesObjRef game = gameState->GetGame()->GetGameObject();
    const TTesObjRef object = GetObjectUnderCursorData(state);
    if (object.IsEmpty())
        game.ClearLink(xn::GameSavedObject, true);
    else
        game.SetLink(xn::GameSavedObject, object, true);
    state.saved = state.current;
}

TTesObjRef GetObjectUnderCursorData(const TObjectUnderCursor& state) {
    // Tested before the cast, which would turn -1 into 4294967295.
    if (state.current < 0) return TTesObjRef();
    return TTesObjRef::FromObject(GetEntityDataObject(static_cast<uint32_t>(state.current)));
}

bool IsObjectUnderCursorInteractive(const TObjectUnderCursor& state) {
    if (state.current == -1) return false;
    TTessarlineObject* data = GetEntityDataObject(static_cast<uint32_t>(state.current));
    // An entity without a data object counts as interactive, so false is left for no entity and
    // for a button with ButtonType 0.
    if (data == nullptr) return true;
    const TTesObjRef object(data);
    return object.GetRef().tableIndex != eButtons || object.GetInt(xn::ButtonType) != 0;
}

void DropUsedItem(TTesObjRef game) {
    game.ClearLink(xn::GameUsedItem, true);
    if (TGameState* gameState = GetGameState()) gameState->ClearItemCursor();
    game.SetBool(xn::GameUsedItemPicked, false, kSetChanged);
}

// Only a picked item stands in for the cursor.
void SetUsedItem(TObjectUnderCursor&, const TTesObjRef& item, bool picked) {
    TGameState* gameState = GetGameState();
    if (gameState == nullptr) return;
    // An empty item clears the cursor even when picked is true.
    if (picked && !item.IsEmpty())
        gameState->SetItemCursor(item);
    else
        gameState->ClearItemCursor();
}
