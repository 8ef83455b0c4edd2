#pragma once

// The game's key shortcuts: actions whose execution type names a key or a
// pad button, pressed or released. The table is built from the game's
// actions at load and looked up by key code and key state.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <vector>

// Key states: what the event did to the key.
enum TKeyState : int32_t {
    kKeyStateDown = 1,
    kKeyStateUp = 2,
    kKeyStatePadDown = 4,
    kKeyStatePadUp = 5,
};

// Pad buttons share the key codes: button b is kPadButtonBase + b.
constexpr int32_t kPadButtonBase = 1000001;
// An execution type of a released key is the key code plus this.
constexpr int32_t kKeyReleaseOffset = 10000;

struct TKeyShortcut {
    int32_t key = 0;
    bool duringText = false; // may run while a speech text is shown
    int32_t state = kKeyStateDown;
    TTesObjRef action;
};

// One entry per action of GameActions, in list order.
void BuildKeyShortcutTable(const TTesObjRef& game, std::vector<TKeyShortcut>& table);
// The first entry of that code and state; null when none.
const TKeyShortcut* FindKeyShortcut(const std::vector<TKeyShortcut>& table, int32_t key, int32_t state);
