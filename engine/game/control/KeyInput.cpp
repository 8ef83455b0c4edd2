// Keys, text input and game pads of the running game: each event goes to
// the debug console, the game's behaviours and the Lua key handlers, and
// then to the engine's own keys: Escape's release skips a cutscene, the
// game's key shortcuts run, and while a speech text is shown only the
// shortcuts meant for texts.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/TTextConsole.h"
#include "game/actions/RunningActions.h"
#include "game/control/TGameControl.h"
#include "game/control/TSceneControl.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scenes/THText.h"
#include "game/services/BehaviourCalls.h"
#include "game/services/TGameController.h"
#include "lua/LuaHooks.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "orlin/codegen/ScriptObjects.h"

#include <SDL.h>

namespace {

// The kinds 1, 2, 4 and 5 equal the TKeyState values, so RunEngineKeys can look a kind up in the
// shortcut table as a state. The table holds no other states, so the remaining kinds find no
// shortcut.
enum : int32_t {
    kKeyDownKind = 1,
    kKeyUpKind = 2,
    kTextKind = 3,
    kPadDownKind = 4,
    kPadUpKind = 5,
    kPadAxisKind = 6,
    kPadAddedKind = 7,
    kPadRemovedKind = 8,
    kPadRemappedKind = 9,
};

constexpr int32_t kEscapeKey = 27;

// The order is that of SDL's controller axes. An axis outside it gives null, on which OnPadAxis
// drops the event.
const char* AxisName(int32_t axis) {
    static const char* const kNames[] = {"LEFTX", "LEFTY", "RIGHTX", "RIGHTY", "TRIGGERLEFT", "TRIGGERRIGHT"};
    return axis >= 0 && axis < 6 ? kNames[axis] : nullptr;
}

// The character a key event carries: the entered text, or the key's name.
wxString CharacterOf(int32_t kind, const wxString& text, int32_t key) {
    // An axis event brings the axis name as its text, because its key is a position from -100 to
    // 100 and has no key name.
    if (kind == kTextKind || kind == kPadAxisKind) return text;
    return wxString::FromCStr(SDL_GetKeyName(key));
}

KeyEvent MakeKeyEvent(int32_t kind, const wxString& text, int32_t key, uint16_t modifiers) {
    KeyEvent event;
    // KeyEventHandler calls this for the three keyboard kinds only, so the last value stands for
    // entered text.
    event.type = kind == kKeyDownKind ? 9 : kind == kKeyUpKind ? 10 : 19;
    event.keyCode = key;
    event.text = kind == kTextKind ? text.ToUtf8() : SDL_GetKeyName(key);
    event.modifiers = modifiers;
    return event;
}

ControllerEvent MakeControllerEvent(int32_t kind, int32_t key, uint16_t modifiers, int32_t axis) {
    ControllerEvent event;
    switch (kind) {
    case kPadUpKind:
        event.type = 12;
        break;
    case kPadAxisKind:
        event.type = 13;
        break;
    case kPadAddedKind:
        event.type = 20;
        break;
    case kPadRemovedKind:
        event.type = 21;
        break;
    default:
        event.type = 11;
        break;
    }
    // Meant for an axis, whose key is a percentage: 50 becomes 0.5.
    event.value = static_cast<float>(key) / 100.0f;
    event.axis = axis;
    event.modifiers = modifiers;
    // Meant for a button, whose key is offset by the base: 1000004 gives button 3.
    event.button = key - kPadButtonBase;
    return event;
}

// The name a video's event goes to the Lua function "movieEvent" with.
const char* MovieEventName(uint32_t type) {
    switch (type) {
    case SDL_MOUSEBUTTONDOWN:
        return "mouseDown";
    case SDL_MOUSEBUTTONUP:
        return "mouseUp";
    case SDL_FINGERDOWN:
        return "touchDown";
    case SDL_FINGERUP:
        return "touchUp";
    case SDL_CONTROLLERBUTTONDOWN:
        return "controllerDown";
    case SDL_CONTROLLERBUTTONUP:
        return "controllerUp";
    default:
        return "";
    }
}

} // namespace

// Passes one event down a chain. The console can swallow it before anyone else sees it; the
// behaviours are told but cannot stop it; a Lua handler that returns true keeps it from the
// engine's keys. For pad events the modifiers carry the pad's number instead of key modifiers.
void TGameControl::KeyEventHandler(int32_t kind, const wxString& text, int32_t key, uint16_t modifiers,
                                   bool repeat, int32_t axis) {
    if (m_textConsole->HandleKey(kind, text.wc_str(), key, modifiers)) return;
    if (kind == kKeyDownKind || kind == kKeyUpKind || kind == kTextKind) {
        const KeyEvent event = MakeKeyEvent(kind, text, key, modifiers);
        CallEachBehaviour(m_gameBehaviours,
                          [&event](GameBehaviour& behaviour) { behaviour.KeyboardEvent(event); });
    } else {
        const ControllerEvent event = MakeControllerEvent(kind, key, modifiers, axis);
        CallEachBehaviour(m_gameBehaviours,
                          [&event](GameBehaviour& behaviour) { behaviour.ControllerEvent(event); });
    }
    bool handled = false;
    if (!m_luaHandlers.key.empty()) {
        TScriptValue kindValue, character, keyValue, modifierValue, repeatValue, result;
        kindValue.SetInt(kind);
        character.SetString(CharacterOf(kind, text, key));
        keyValue.SetInt(key);
        modifierValue.SetInt(modifiers);
        repeatValue.SetBool(repeat);
        const TScriptValue* arguments[] = {&kindValue, &character, &keyValue, &modifierValue, &repeatValue};
        CallEachName(m_luaHandlers.key, [&](const std::string& name) {
            // The result is shared by the calls, so it is reset each time; a handler that returns
            // nothing must not inherit the answer of the one before.
            result.Reset(kScriptBool);
            TScriptValue* results[] = {&result};
            SetScriptErrorContext(L"KeyEventHandler");
            handled = CallLuaHook(name.c_str(), arguments, results) && result.GetBool();
            return handled;
        });
    }
    // During a scene change or a video the engine's keys rest, although the behaviours and Lua
    // handlers have already had the event.
    if (handled || m_sceneControl->IsChangeInProgress() || m_videoPlaying) return;
    RunEngineKeys(kind, key);
}

// Chooses between three cases. In a cutscene the release of Escape skips it; with no cutscene and
// the cursor shown, all shortcuts may run. Other keys in a cutscene, and all keys while the cursor
// is hidden, go on to the last part, where GameAlwaysAllowSkipText lets a shortcut meant for texts
// run while a speech text is active.
void TGameControl::RunEngineKeys(int32_t kind, int32_t key) {
    const TTesObjRef game = m_game->GetGameObject();
    if (!game.GetLink(xn::GameCutsceneAction).IsEmpty()) {
        // The press would reach the release's shortcuts too; only the release
        // skips.
        if (kind == kKeyUpKind && key == kEscapeKey) {
            SkipCutscene();
            return;
        }
    } else if (!game.GetBool(xn::GameHideCursor)) {
        RunKeyShortcut(kind, key);
        return;
    }
    if (!game.GetBool(xn::GameAlwaysAllowSkipText)) return;
    const TKeyShortcut* entry = FindKeyShortcut(m_keyShortcuts, key, kind);
    if (entry == nullptr || !entry->duringText || !m_speechText || !m_speechText->IsActive()) return;
    // Copied because entry points into the table, which the started action may rebuild.
    const TTesObjRef action = entry->action;
    if (!action.IsEmpty()) StartAction(action);
}

void TGameControl::RunKeyShortcut(int32_t state, int32_t key) {
    const TKeyShortcut* entry = FindKeyShortcut(m_keyShortcuts, key, state);
    if (entry == nullptr) return;
    // Copied: starting the action may rebuild the table.
    const TTesObjRef action = entry->action;
    // A shortcut not meant for texts is held back by an active speech text in any case, but by a
    // dialog only while GameExecuteActionsDuringDialog is off. One meant for texts passes both
    // tests.
    if (!entry->duringText) {
        if (m_speechText && m_speechText->IsActive()) return;
        if (m_dialogDisplay->IsShown() &&
            !m_game->GetGameObject().GetBool(xn::GameExecuteActionsDuringDialog))
            return;
    }
    // An action deleted since the table was built is gone for good.
    if (!action.IsEmpty()) StartAction(action);
}

// The rebuild clears the table, so a pointer FindKeyShortcut returned earlier must not be used
// afterwards.
void TGameControl::BuildKeyShortcuts() {
    BuildKeyShortcutTable(m_game->GetGameObject(), m_keyShortcuts);
}

// The joystick number travels in the modifiers argument, cut to 16 bits, and reaches the handlers
// there.
void TGameControl::OnPadButtonDown(int32_t joystick, int32_t button) {
    KeyEventHandler(kPadDownKind, wxString(), kPadButtonBase + button, static_cast<uint16_t>(joystick), false,
                    0);
}

void TGameControl::OnPadButtonUp(int32_t joystick, int32_t button) {
    KeyEventHandler(kPadUpKind, wxString(), kPadButtonBase + button, static_cast<uint16_t>(joystick), false,
                    0);
}

void TGameControl::OnPadAxis(int32_t axis, int32_t value, int32_t joystick) {
    const char* name = AxisName(axis);
    if (name == nullptr) return;
    // The axis runs from -32768 to 32767, so each side has its own divisor and both ends reach
    // exactly 100 in size. The division cuts towards zero: 16384 gives 50, and values from 1 to
    // 327 give 0.
    const int32_t position = value > 0 ? value * 100 / 32767 : value * 100 / 32768;
    KeyEventHandler(kPadAxisKind, wxString::FromCStr(name), position, static_cast<uint16_t>(joystick), false,
                    axis);
}

bool TGameControl::OnPadDevice(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEREMOVED:
        // Sent before the pad is closed, so the handlers hear of the removal while it is still
        // open.
        KeyEventHandler(kPadRemovedKind, wxString(), 0, static_cast<uint16_t>(event.cdevice.which), false, 0);
        m_gameController->ClosePad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
        KeyEventHandler(kPadRemappedKind, wxString(), 0, static_cast<uint16_t>(event.cdevice.which), false,
                        0);
        return true;
    case SDL_CONTROLLERDEVICEADDED: {
        // SDL gives a device index in an added event, but an instance id in removed and remapped
        // ones. The pad is therefore opened first, and the event carries the number OpenPad
        // returns.
        const auto pad = static_cast<uint16_t>(m_gameController->OpenPad(event.cdevice.which));
        KeyEventHandler(kPadAddedKind, wxString(), 0, pad, false, 0);
        return true;
    }
    default:
        return false;
    }
}

// Pad devices coming and going take the same way as in the game; other events go to the Lua
// function "movieEvent", if the script defines one.
void TGameControl::MovieEventCallback(const SDL_Event& event) {
    if (OnPadDevice(event)) return;
    if (!IsLuaGlobalFunction("movieEvent")) return;
    TScriptValue name, where, pad;
    name.SetString(wxString::FromCStr(MovieEventName(event.type)));
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        where.SetPoint(wxPoint(event.button.x, event.button.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
        where.SetPoint(wxPoint(static_cast<int32_t>(event.tfinger.x), static_cast<int32_t>(event.tfinger.y)));
        break;
    default:
        where.SetInt(kPadButtonBase + event.cbutton.button);
        break;
    }
    const bool padButton = event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP;
    pad.SetInt(event.cbutton.which);
    const TScriptValue* withPad[] = {&name, &where, &pad};
    // The pad number is passed for controller buttons only. For a mouse or finger event it was
    // read from a part of the event that has another meaning, and the span of two leaves it out.
    CallLuaHook("movieEvent", std::span(withPad, padButton ? 3 : 2), {});
}
