#pragma once

// What the mouse points at in the running game: the current entity under the
// cursor and the saved one, the last action text composed for them and the
// script function that may replace it, with the item in hand kept in the
// game object. The game control's reactions and frame drawing use these
// operations; the enter and leave handling joins them.

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"

#include <cstdint>
#include <string>

struct TObjectUnderCursor {
    int32_t current = -1; // entity ids; -1 none
    int32_t saved = -1;
    wxString actionText;        // the last text GetActionTextHook gave
    std::string actionTextHook; // the Lua function "getActionText" names; empty: none

    void SetActionTextHook(const std::string& name) { actionTextHook = name; }
};

// Makes the entity the current one; nothing when it already is.
void ChangeObjectUnderCursor(TObjectUnderCursor& state, int32_t entity);
// A running instance that goes away: when its entity is the current one,
// none is current (the leave actions run as for any change).
void ClearObjectUnderCursor(uint32_t entity);
// The saved entity becomes the given one (-1 for none).
void RestoreSavedObject(TObjectUnderCursor& state, int32_t entity);
// The current entity becomes the saved one; GameSavedObject links to its
// data object, or is cleared when it has none (with notification).
void SaveObjectUnderCursor(TObjectUnderCursor& state);
// The data object of the current entity; empty when none is current.
TTesObjRef GetObjectUnderCursorData(const TObjectUnderCursor& state);
// True when an entity is set and is not a button, or a button whose
// ButtonType is not 0 (a command button).
bool IsObjectUnderCursorInteractive(const TObjectUnderCursor& state);
// The action text shown for the object under the cursor: composed from the
// running game's state, then offered to the registered hook.
wxString GetActionTextHook(TObjectUnderCursor& state);
// The composed text alone: the command, the item in hand with the command's
// conjunction, and the object (the saved one first); empty in a menu.
wxString ComposeActionText(const TTesObjRef& game, bool inMenu, const TObjectUnderCursor& state);

// Clears GameUsedItem and GameUsedItemPicked of the game object, both with
// notification.
void DropUsedItem(TTesObjRef game);
// The item in hand changed (GameUsedItem, GameUsedItemPicked).
void SetUsedItem(TObjectUnderCursor& state, const TTesObjRef& item, bool picked);
