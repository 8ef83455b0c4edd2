/*
 * Turns the game's actions into a flat table of key shortcuts and searches it by key and state.
 * Building decodes each action's execution type into a key code and a press or release, and looks
 * through the action's parts to see whether it may run during a speech text. The search is linear
 * and the first match wins, so of two actions on the same key the earlier one in the game's list
 * runs.
 */
#include "game/control/KeyShortcuts.h"

#include "data/schema/GameXmlIds.h"
#include "game/actions/ActionCommand.h"

#include <SDL_keycode.h>

namespace {

// Inclusive, so the pad codes are the fifteen from 1000001 to 1000015.
constexpr int32_t kLastPadButton = kPadButtonBase + 14;

bool IsPadButton(int32_t key) {
    return key >= kPadButtonBase && key <= kLastPadButton;
}

// The keys whose release a shortcut may name.
bool IsReleaseCapable(int32_t key) {
    switch (key) {
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_COMMA:
    case SDLK_PERIOD:
    case SDLK_PLUS:
    case SDLK_MINUS:
    case SDLK_RIGHT:
    case SDLK_LEFT:
    case SDLK_DOWN:
    case SDLK_UP:
        return true;
    default:
        break;
    }
    return (key >= SDLK_F1 && key <= SDLK_F12) || (key >= '0' && key <= '9') || (key >= 'a' && key <= 'z') ||
           IsPadButton(key);
}

// A shortcut that skips the speech text, or shows the snoop markers, is one
// a player needs while a text is shown.
bool RunsDuringText(const TTesObjRef& action) {
    TObjectVector parts;
    action.GetLinkedObjects(xn::ActionActionParts, parts);
    for (const TTesObjRef& part : parts) {
        const int32_t command = part.GetInt(xn::ActionPartCommand);
        if (command == ac::SkipCurrentText) return true;
        if (command == ac::ShowHideSnoopAnimations && part.GetInt(xn::ActionPartInt) == 1) return true;
    }
    return false;
}

} // namespace

void BuildKeyShortcutTable(const TTesObjRef& game, std::vector<TKeyShortcut>& table) {
    table.clear();
    TObjectVector actions;
    game.GetLinks(xn::GameActions, 0, actions);
    for (const TTesObjRef& action : actions) {
        if (action.IsEmpty()) continue;
        TKeyShortcut entry;
        entry.key = action.GetInt(xn::ActionExecutionType);
        entry.state = IsPadButton(entry.key) ? kKeyStatePadDown : kKeyStateDown;
        // A release is recognised by what is left after taking off the offset: 10097 leaves 97,
        // the release of 'a', and 1010001 leaves pad button 0. A plain 97 would leave a negative
        // number, so it stays a press.
        if (IsReleaseCapable(entry.key - kKeyReleaseOffset)) {
            entry.key -= kKeyReleaseOffset;
            entry.state = IsPadButton(entry.key) ? kKeyStatePadUp : kKeyStateUp;
        }
        entry.duringText = RunsDuringText(action);
        entry.action = action;
        table.push_back(std::move(entry));
    }
}

const TKeyShortcut* FindKeyShortcut(const std::vector<TKeyShortcut>& table, int32_t key, int32_t state) {
    for (const TKeyShortcut& entry : table)
        if (entry.key == key && entry.state == state) return &entry;
    return nullptr;
}
