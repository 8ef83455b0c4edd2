#include "game/scenes/TObjectUnderCursor.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"

void ChangeObjectUnderCursor(TObjectUnderCursor& state, int32_t entity) {
    state.current = entity;
}

void SyncSavedObjectFromGame(TObjectUnderCursor& state, int32_t entity) {
    state.saved = entity;
}

bool IsCursorLookActive(const TObjectUnderCursor& state) {
    return state.current != -1;
}

wxString GetActionTextHook(TObjectUnderCursor& state) {
    return state.actionText;
}

void DropUsedItem(TTesObjRef game) {
    game.ClearLink(xn::GameUsedItem, true);
    game.SetBool(xn::GameUsedItemPicked, false, 1);
}

void SetUsedItem(TObjectUnderCursor&, const TTesObjRef&, bool) {}
