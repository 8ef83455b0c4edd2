// The commands that start and stop actions and animations, animate Lua
// variables and object fields, register the scripts' event handlers and
// hooks, and feed synthetic input into the event pump; and the object method
// "to", the short form of startObjectTween.

#include "game/actions/commands/PlayerCommand.h"

#include "data/store/FieldValue.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/TTypeGroup.h"
#include "game/actions/RunningActions.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THText.h"
#include "game/scenes/TextHookNames.h"
#include "game/services/TGameController.h"
#include "game/services/TGameState.h"
#include "game/services/TScriptHooks.h"
#include "lua/LuaApi.h"
#include "lua/ObjectUserdata.h"
#include "lua/ScriptValueLua.h"
#include "platform/Log.h"
#include "tween/Easing.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Upper bound of both easing checks in this file: 0 to 32 pass. startTween and startObjectTween
// refuse any other index, while "to" replaces it with its default.
constexpr int32_t kEasingCount = 33;
constexpr float kAnimationSize = 100.0f;

// Index of the name in the list; -1 when none matches (exact, case-sensitive).
template <size_t N> int32_t IndexOfName(const std::array<const wchar_t*, N>& names, const wxString& name) {
    // The first match wins, and callers use the index to pick a kind, so the order of each names
    // array is part of its meaning.
    for (size_t i = 0; i < N; ++i)
        if (name == wxString(names[i])) return static_cast<int32_t>(i);
    return -1;
}

// Leaves out untouched on failure; both callers then return before Execute, so no tween is started
// with an easing that was not asked for.
bool EasingFromIndex(int32_t index, EasingFunction& out) {
    if (index < 0 || index >= kEasingCount) {
        if (GetLogLevel() > 0) Log(1, L"Unsupported property '%d'.", index);
        return false;
    }
    out = EaseByIndex(index);
    return true;
}

// Fills the second half of an ObjectTween that moves a single number: it goes from 0 to 0 in no
// time and does not repeat. Only points need both halves.
TTween IdleTween() {
    TTween tween;
    tween.Init(EaseNoneIn, false, false, 0, 0, 0);
    return tween;
}

// Run fills the members from the script's arguments and Execute works from those members alone;
// the commands below keep this split.
class CmdStartAction : public TPlayerCommand<CmdStartAction> {
public:
    static constexpr const char* kName = "startAction";
    bool Run() override {
        ArgumentObject(*this, 0, m_action);
        return Execute();
    }
    bool Execute() override {
        TGAction* run = StartAction(m_action);
        // The script gets the active object of the run, not the action it passed in. When no run
        // was started it gets an empty object, and the command still counts as done.
        ReturnObject(run ? run->GetActiveObject() : TTesObjRef());
        return true;
    }

private:
    TTesObjRef m_action;
};

class CmdStopAction : public TPlayerCommand<CmdStopAction> {
public:
    static constexpr const char* kName = "stopAction";
    bool Run() override {
        ArgumentObject(*this, 0, m_action);
        return Execute();
    }
    bool Execute() override {
        // Nothing is returned to the script, and the result is true whatever StopAction found to
        // stop.
        StopAction(m_action, false);
        return true;
    }

private:
    TTesObjRef m_action;
};

class CmdStartAnimation : public TPlayerCommand<CmdStartAnimation> {
public:
    static constexpr const char* kName = "startAnimation";
    bool Run() override {
        ArgumentObject(*this, 0, m_animation);
        ArgumentBool(*this, 1, m_reverse);
        return Execute();
    }
    bool Execute() override {
        TCAnimation* instance = StartAnimation(m_animation, -1, m_reverse, -1, kAnimationSize);
        // As with startAction, the script receives the active object of the running instance, or
        // an empty object when none was started.
        ReturnObject(instance ? instance->GetActiveObject() : TTesObjRef());
        return true;
    }

private:
    TTesObjRef m_animation;
    bool m_reverse = false;
};

class CmdStopAnimation : public TPlayerCommand<CmdStopAnimation> {
public:
    static constexpr const char* kName = "stopAnimation";
    bool Run() override {
        ArgumentObject(*this, 0, m_animation);
        return Execute();
    }
    bool Execute() override {
        HideAnimation(m_animation);
        return true;
    }

private:
    TTesObjRef m_animation;
};

// Tweens a Lua variable, named by the first argument, between two numbers. The tween is held by
// the game state, so the command itself is finished as soon as it is added.
class CmdStartTween : public TPlayerCommand<CmdStartTween> {
public:
    static constexpr const char* kName = "startTween";
    bool Run() override {
        ArgumentUtf8(*this, 0, m_variable);
        ArgumentFloat(*this, 1, m_from);
        ArgumentFloat(*this, 2, m_to);
        ArgumentFloat(*this, 3, m_duration);
        ArgumentBool(*this, 5, m_repeat);
        ArgumentBool(*this, 6, m_reverse);
        ArgumentUtf8(*this, 7, m_onFinish);
        // Starts outside the valid range, so an easing that is not filled in fails the check below
        // instead of passing as index 0.
        int32_t easing = -1;
        ArgumentInt(*this, 4, easing);
        if (!EasingFromIndex(easing, m_ease)) return false;
        return Execute();
    }
    bool Execute() override {
        TTween tween;
        // A duration of zero or less becomes 1, so the tween gets a positive length: 0 and -5 both
        // give 1, while 0.5 stays 0.5.
        tween.Init(m_ease, m_repeat, m_reverse, m_from, m_to, m_duration > 0 ? m_duration : 1);
        // Without a game state the tween is dropped and the command still succeeds.
        if (TGameState* state = GetGameState()) state->AddVariableTween(tween, m_variable);
        return true;
    }

private:
    std::string m_variable;
    float m_from = 0, m_to = 0, m_duration = 0;
    EasingFunction m_ease = EaseLinearInOut;
    bool m_repeat = false;
    bool m_reverse = false;
    std::string m_onFinish; // accepted; the tween has no place for it
};

// Tweens one field of an object, named by its id. A number uses one tween; a point uses two, one
// for x and one for y, kept together in a single record.
class CmdStartObjectTween : public TPlayerCommand<CmdStartObjectTween> {
public:
    static constexpr const char* kName = "startObjectTween";
    bool Run() override {
        ArgumentObject(*this, 0, m_object);
        ArgumentInt(*this, 1, m_fieldId);
        // The start value alone decides between number and point mode, hence the true here and the
        // false for the end value below.
        ReadEnd(2, m_fromFloat, m_fromPoint, true);
        ReadEnd(3, m_toFloat, m_toPoint, false);
        ArgumentFloat(*this, 4, m_duration);
        ArgumentBool(*this, 6, m_repeat);
        ArgumentBool(*this, 7, m_reverse);
        // Out of range until an easing is read, as in startTween.
        int32_t easing = -1;
        ArgumentInt(*this, 5, easing);
        if (!EasingFromIndex(easing, m_ease)) return false;
        return Execute();
    }
    bool Execute() override {
        ObjectTween record;
        // From point (10, 20) to (110, 60), the first tween runs 10 to 110 for x and the second 20
        // to 60 for y. For a plain number the second one idles.
        if (m_pointMode) {
            record.first.Init(m_ease, m_repeat, m_reverse, m_fromPoint.x, m_toPoint.x, m_duration);
            record.second.Init(m_ease, m_repeat, m_reverse, m_fromPoint.y, m_toPoint.y, m_duration);
        } else {
            record.first.Init(m_ease, m_repeat, m_reverse, m_fromFloat, m_toFloat, m_duration);
            record.second = IdleTween();
        }
        record.object = m_object;
        record.fieldId = m_fieldId;
        if (TGameState* state = GetGameState()) state->AddObjectTween(record);
        return true;
    }

private:
    // Stores the argument in the number or the point according to its kind. A missing argument or
    // one of another kind leaves both at their defaults, and setsMode lets only the start value
    // switch to point mode.
    void ReadEnd(size_t index, float& number, wxPoint& point, bool setsMode) {
        TScriptValue* value = nullptr;
        if (!GetArgument(index, &value)) return;
        if (value->Kind() == kScriptPoint) {
            point = value->GetPoint();
            if (setsMode) m_pointMode = true;
        } else if (value->Kind() == kScriptFloat || value->Kind() == kScriptInt) {
            number = value->GetFloat();
        }
    }

    TTesObjRef m_object;
    int32_t m_fieldId = -1;
    bool m_pointMode = false;
    float m_fromFloat = 0, m_toFloat = 0;
    wxPoint m_fromPoint{0, 0}, m_toPoint{0, 0};
    float m_duration = 0;
    EasingFunction m_ease = EaseLinearInOut;
    bool m_repeat = false;
    bool m_reverse = false;
};

// The order matters from kMainLoop on: unregisterEventHandler computes its kind as kMainLoop plus
// the index of the name, so these five must stay in a row and in the order of its list.
enum TEventKind : int32_t {
    kAnimationStarted,
    kAnimationStopped,
    kTextStarted,
    kTextStopped,
    kMainLoop,
    kMouseEvent,
    kKeyEvent,
    kEngineEvent,
    kActionArea
};

// Without a list of codes, a mouse handler is registered for the codes 1 to 18.
constexpr int32_t kMouseEventCodes = 18;

class CmdRegisterEventHandler : public TPlayerCommand<CmdRegisterEventHandler> {
public:
    static constexpr const char* kName = "registerEventHandler";
    bool Run() override {
        // The order in which the names are tried, with their kinds.
        static const std::array<const wchar_t*, 9> names = {
            L"animationStarted", L"animationStopped", L"textStarted", L"textStopped", L"engineEvent",
            L"actionArea",       L"mainLoop",         L"mouseEvent",  L"keyEvent"};
        // Runs parallel to names and must be changed together with it, since the order differs
        // from that of the enum: "engineEvent" has index 4 here but stands for kEngineEvent, which
        // is 7.
        static const std::array<int32_t, 9> kinds = {kAnimationStarted, kAnimationStopped, kTextStarted,
                                                     kTextStopped,      kEngineEvent,      kActionArea,
                                                     kMainLoop,         kMouseEvent,       kKeyEvent};
        wxString event;
        ArgumentString(*this, 0, event);
        ArgumentUtf8(*this, 1, m_handler);
        const int32_t index = IndexOfName(names, event);
        // Must come before the lookup in kinds, which -1 would index out of bounds.
        if (index < 0) {
            LogUnsupported(L"event", event);
            return false;
        }
        m_kind = kinds[index];
        TScriptValue* codes = nullptr;
        // The mere presence of a third argument counts: for any event but mouseEvent it is
        // refused, and nothing is registered.
        if (GetArgument(2, &codes)) {
            if (m_kind != kMouseEvent) {
                if (GetLogLevel() > 0)
                    Log(1, L"The parameter \"eventFlags\" cannot be specified for the event '%s'.",
                        event.wc_str());
                return false;
            }
            m_codes = codes->GetIntList();
        } else {
            // Filled in for the other events as well, where it has no effect, since only the mouse
            // case of Execute reads the codes.
            for (int32_t code = 1; code <= kMouseEventCodes; ++code)
                m_codes.push_back(code);
        }
        return Execute();
    }
    bool Execute() override {
        TScriptHooks* hooks = GetScriptHooks();
        // The animation and text events set a handler name in their own modules and work without
        // script hooks. The other five are added to the hooks object and are passed over when
        // there is none, with the result still true.
        switch (m_kind) {
        case kAnimationStarted:
            SetAnimationStartedHandler(m_handler);
            break;
        case kAnimationStopped:
            SetAnimationStoppedHandler(m_handler);
            break;
        case kTextStarted:
            SetTextStartedHandlerName(m_handler);
            break;
        case kTextStopped:
            SetTextStoppedHandlerName(m_handler);
            break;
        case kMainLoop:
            if (hooks) hooks->AddMainLoopHandler(m_handler);
            break;
        case kMouseEvent:
            if (hooks) hooks->AddMouseEventHandler(m_handler, m_codes);
            break;
        case kKeyEvent:
            if (hooks) hooks->AddKeyEventHandler(m_handler);
            break;
        case kEngineEvent:
            if (hooks) hooks->AddEngineEventHandler(m_handler);
            break;
        // Stands for kActionArea, the one kind left over.
        default:
            if (hooks) hooks->AddActionAreaHandler(m_handler);
            break;
        }
        return true;
    }

private:
    int32_t m_kind = kMainLoop;
    std::string m_handler;
    std::vector<int32_t> m_codes;
};

// Covers just the five events whose handlers are kept by the script hooks. The animation and text
// events are not in its list, so their names are reported as unsupported.
class CmdUnregisterEventHandler : public TPlayerCommand<CmdUnregisterEventHandler> {
public:
    static constexpr const char* kName = "unregisterEventHandler";
    bool Run() override {
        static const std::array<const wchar_t*, 5> names = {L"mainLoop", L"mouseEvent", L"keyEvent",
                                                            L"engineEvent", L"actionArea"};
        wxString event;
        ArgumentString(*this, 0, event);
        ArgumentUtf8(*this, 1, m_handler);
        const int32_t index = IndexOfName(names, event);
        if (index < 0) {
            LogUnsupported(L"event", event);
            return false;
        }
        // The list follows the enum from kMainLoop on: "keyEvent" has index 2, and kMainLoop (4)
        // plus 2 is kKeyEvent (6). An entry inserted in only one of the two would remove the wrong
        // kind of handler.
        m_kind = kMainLoop + index;
        return Execute();
    }
    bool Execute() override {
        TScriptHooks* hooks = GetScriptHooks();
        // No hooks object means no handler to remove, which counts as success.
        if (!hooks) return true;
        switch (m_kind) {
        case kMainLoop:
            hooks->RemoveMainLoopHandler(m_handler);
            break;
        case kMouseEvent:
            hooks->RemoveMouseEventHandler(m_handler);
            break;
        case kKeyEvent:
            hooks->RemoveKeyEventHandler(m_handler);
            break;
        case kEngineEvent:
            hooks->RemoveEngineEventHandler(m_handler);
            break;
        default:
            hooks->RemoveActionAreaHandler(m_handler);
            break;
        }
        return true;
    }

private:
    int32_t m_kind = kMainLoop;
    std::string m_handler;
};

// Stores the name of a Lua function for one of five hooks. The kind is simply the index of the
// hook's name in the list, so the case numbers in Execute must follow the order of that list.
class CmdRegisterHookFunction : public TPlayerCommand<CmdRegisterHookFunction> {
public:
    static constexpr const char* kName = "registerHookFunction";
    bool Run() override {
        static const std::array<const wchar_t*, 5> names = {
            L"setTextPosition", L"getActionText", L"getCharacterAnimationIndex", L"textRender", L"textText"};
        wxString hook;
        ArgumentString(*this, 0, hook);
        ArgumentUtf8(*this, 1, m_function);
        m_kind = IndexOfName(names, hook);
        // An unknown name must stop here: in Execute, -1 would fall into the default case and
        // replace the textText hook.
        if (m_kind < 0) {
            LogUnsupported(L"hook", hook);
            return false;
        }
        return Execute();
    }
    bool Execute() override {
        switch (m_kind) {
        case 0:
            SetTextPositionHookName(m_function);
            break;
        case 1:
            // This hook is kept by the game state's object under the cursor, so it needs a running
            // state; without one the name is dropped. The other four are set without a state.
            if (TGameState* state = GetGameState())
                state->GetObjectUnderCursor().SetActionTextHook(m_function);
            break;
        case 2:
            SetAnimationIndexHookName(m_function);
            break;
        case 3:
            SetTextRenderHookName(m_function);
            break;
        default:
            SetTextTextHookName(m_function);
            break;
        }
        return true;
    }

private:
    int32_t m_kind = 0;
    std::string m_function;
};

// These numbers are also the kind that PostSyntheticEvent takes, so reordering them changes what
// its callers ask for. They do not follow the order of the script names, which createEvent maps
// through its own table.
enum TSyntheticEvent : int32_t {
    kLeftDown,
    kLeftUp,
    kMiddleDown,
    kMiddleUp,
    kRightDown,
    kRightUp,
    kWheelDown,
    kWheelUp,
    kAxisMouseMove,
    kAxisCharacterMove,
    kKeyDown,
    kKeyUp,
    kPadButtonDown,
    kPadButtonUp,
    kPadAxis
};

SDL_Event MouseButtonEvent(uint32_t type, uint8_t button) {
    SDL_Event event;
    // Clears the whole union, so that the fields not set here, such as the window and the
    // coordinates, read as 0 and not as leftover stack contents.
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    event.button.button = button;
    event.button.clicks = 1;
    return event;
}

SDL_Event WheelEvent(int32_t amount) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEWHEEL;
    // SDL counts a turn away from the user as positive, so wheel up is 1 and wheel down -1. The
    // precise amount is set to the same value, so a reader of either field sees one step.
    event.wheel.y = amount;
    event.wheel.preciseY = static_cast<float>(amount);
    return event;
}

SDL_Event KeyEvent(uint32_t type, int32_t key, int32_t modifiers) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    event.key.keysym.sym = key;
    // SDL keeps the modifiers in 16 bits; the mask cuts off anything above them.
    event.key.keysym.mod = static_cast<uint16_t>(modifiers & 0xffff);
    return event;
}

SDL_Event PadButtonEvent(uint32_t type, int32_t button, int32_t device) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    // The button number has 8 bits in SDL's event, so 256 would arrive as 0.
    event.cbutton.button = static_cast<uint8_t>(button & 0xff);
    event.cbutton.which = device;
    return event;
}

SDL_Event PadAxisEvent(int32_t axis, int32_t device, int32_t value) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<uint8_t>(axis & 0xff);
    event.caxis.which = device;
    // Keeps the low 16 bits and reads them as signed: values from -32768 to 32767 pass unchanged,
    // -1 stays -1, and 40000 turns into -25536.
    event.caxis.value = static_cast<int16_t>(value & 0xffff);
    return event;
}

// SDL_PushEvent copies the event into the queue, so the local copy may go away afterwards. It
// returns 1 on success, 0 when an event filter dropped the event and a negative number on error;
// the last two both give false.
bool PushSynthetic(SDL_Event event) {
    if (SDL_PushEvent(&event) == 1) return true;
    if (GetLogLevel() > 0) Log(1, L"Event can't be pushed: %s", wxString::FromCStr(SDL_GetError()).wc_str());
    return false;
}

// Turns a script's request into an SDL event, or, for the two stick movements, into a direct call
// of the game controller. PostSyntheticEvent reaches the same code without a script.
class CmdCreateEvent : public TPlayerCommand<CmdCreateEvent> {
public:
    static constexpr const char* kName = "createEvent";
    bool Run() override {
        static const std::array<const wchar_t*, 15> names = {L"eEvtMouseLeftButtonDown",
                                                             L"eEvtMouseLeftButtonUp",
                                                             L"eEvtMouseMiddleButtonDown",
                                                             L"eEvtMouseMiddleButtonUp",
                                                             L"eEvtMouseRightButtonDown",
                                                             L"eEvtMouseRightButtonUp",
                                                             L"eEvtMouseWheelDown",
                                                             L"eEvtMouseWheelUp",
                                                             L"eEvtKeyDown",
                                                             L"eEvtKeyUp",
                                                             L"eEvtControllerAxisMouseMove",
                                                             L"eEvtControllerAxisCharacterMove",
                                                             L"eEvtControllerKeyDown",
                                                             L"eEvtControllerKeyUp",
                                                             L"eEvtControllerAxis"};
        // Runs parallel to names. The first eight and the last three entries match the enum, but
        // the keys and the stick movements change places: "eEvtKeyDown" has index 8 and stands for
        // kKeyDown, which is 10.
        static const std::array<int32_t, 15> kinds = {
            kLeftDown,      kLeftUp,      kMiddleDown, kMiddleUp, kRightDown,     kRightUp,
            kWheelDown,     kWheelUp,     kKeyDown,    kKeyUp,    kAxisMouseMove, kAxisCharacterMove,
            kPadButtonDown, kPadButtonUp, kPadAxis};
        m_threshold = m_acceleration = 0;
        wxString event;
        ArgumentString(*this, 0, event);
        const int32_t index = IndexOfName(names, event);
        if (index < 0) {
            LogUnsupported(L"event", event);
            return false;
        }
        m_kind = kinds[index];
        ArgumentPoint(*this, 1, m_position);
        ArgumentInt(*this, 2, m_threshold);
        ArgumentInt(*this, 3, m_acceleration);
        return Execute();
    }
    bool Execute() override {
        // The script receives whether the event was posted; the command itself succeeds either
        // way.
        ReturnBool(CreateSyntheticEvent(m_kind, m_position, m_acceleration, m_threshold));
        return true;
    }

    // The meaning of the two numbers depends on the kind. For keys, threshold is the key code and
    // acceleration the modifiers; for pad buttons and axes, threshold is the button or axis and
    // acceleration the device. Note that acceleration comes first in this list, though scripts
    // pass threshold first.
    static bool CreateSyntheticEvent(int32_t kind, const wxPoint& position, int32_t acceleration,
                                     int32_t threshold) {
        switch (kind) {
        case kLeftDown:
            // SDL numbers the mouse buttons 1 for left, 2 for middle and 3 for right. The position
            // is not passed on with button events.
            return PushSynthetic(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 1));
        case kLeftUp:
            return PushSynthetic(MouseButtonEvent(SDL_MOUSEBUTTONUP, 1));
        case kMiddleDown:
            return PushSynthetic(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 2));
        case kMiddleUp:
            return PushSynthetic(MouseButtonEvent(SDL_MOUSEBUTTONUP, 2));
        case kRightDown:
            return PushSynthetic(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 3));
        case kRightUp:
            return PushSynthetic(MouseButtonEvent(SDL_MOUSEBUTTONUP, 3));
        case kWheelDown:
            return PushSynthetic(WheelEvent(-1));
        case kWheelUp:
            return PushSynthetic(WheelEvent(1));
        case kKeyDown:
            // A script that passes 97 as threshold and 0 as acceleration presses the "a" key
            // without modifiers.
            return PushSynthetic(KeyEvent(SDL_KEYDOWN, threshold, acceleration));
        case kKeyUp:
            return PushSynthetic(KeyEvent(SDL_KEYUP, threshold, acceleration));
        case kPadButtonDown:
            return PushSynthetic(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, threshold, acceleration));
        case kPadButtonUp:
            return PushSynthetic(PadButtonEvent(SDL_CONTROLLERBUTTONUP, threshold, acceleration));
        case kPadAxis:
            // The axis value travels in the x of the position, as both numbers are taken by axis
            // and device.
            return PushSynthetic(PadAxisEvent(threshold, acceleration, position.x));
        default:
            break;
        }
        // The stick movements have no SDL event here: they set the cursor's velocity or the
        // walking direction on the controller directly. The result is true even when there is no
        // game state to receive them.
        if (TGameState* state = GetGameState()) {
            if (kind == kAxisMouseMove)
                state->GetGameController().SetCursorVelocityFromStick(position, threshold, acceleration);
            else
                state->GetGameController().SetWalkDirectionFromStick(position, threshold);
        }
        return true;
    }

private:
    int32_t m_kind = 0;
    wxPoint m_position{0, 0};
    int32_t m_threshold = 0;
    int32_t m_acceleration = 0;
};

// The tween of one entry of the values table of "to"; false when the value
// does not suit the field's type.
bool FieldTween(const TTesObjRef& object, int32_t fieldId, bool isPoint, double number, const wxPoint& point,
                ObjectTween& record) {
    // The object must not be empty, which TesObjTo checks beforehand. An object without a schema
    // gets type -1 and so no tween.
    const TTypeGroup* schema = object.Get()->GetSchema();
    const int32_t type = schema ? schema->GetFieldType(fieldId, false) : -1;
    if (isPoint) {
        if (type != kTypePoint) return false;
        // The tween starts from what the field holds now: with the field at (10, 20) and a target
        // of (50, 20), x runs from 10 to 50 and y stays at 20.
        const wxPoint from = object.GetPoint(fieldId);
        // The record comes in with the shared settings in its first tween. Easing, flags and
        // duration are taken from there, and only the two ends are replaced.
        record.first.Init(record.first.ease, record.first.loop, record.first.pingPong, from.x, point.x,
                          record.first.duration);
        record.second.Init(record.first.ease, record.first.loop, record.first.pingPong, from.y, point.y,
                           record.first.duration);
        return true;
    }
    double from = 0;
    // Integer and float fields both accept a number; a number for a field of any other type gives
    // false.
    if (type == kTypeInt)
        from = object.GetInt(fieldId);
    else if (type == kTypeFloat)
        from = object.GetFloat(fieldId);
    else
        return false;
    record.first.Init(record.first.ease, record.first.loop, record.first.pingPong, from, number,
                      record.first.duration);
    record.second = IdleTween();
    return true;
}

// Walks the values table at index 1; a message for a Lua error goes to error.
void StartFieldTweens(lua_State* L, const TTesObjRef& object, const TTween& settings, char* error,
                      size_t errorSize) {
    // lua_next takes the previous key from the stack, and nil asks for the first entry.
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        // The key's type is tested before lua_tolstring is called: on a number key that function
        // would turn the key into a string in place and confuse the next lua_next.
        const bool named = lua_type(L, -2) == LUA_TSTRING;
        const bool isNumber = named && lua_type(L, -1) == LUA_TNUMBER;
        const bool isPoint = named && !isNumber && IsLuaPointTable(L, -1);
        if (!isNumber && !isPoint) {
            if (GetLogLevel() >= 0)
                Log(0, L"TesObjTo: An option has not the format string=integer/string=point");
            // Drops the value but leaves the key, which lua_next needs to go on. An unsuitable
            // entry is thus skipped and the rest of the table still counts.
            lua_pop(L, 1);
            continue;
        }
        size_t length = 0;
        const char* name = lua_tolstring(L, -2, &length);
        const int32_t fieldId = LookupFieldId(object.Get(), name, length);
        if (fieldId == -1) {
            std::snprintf(error, errorSize, "TesObjTo: field %s not found", name);
            // Removes key and value, since the walk ends here. Tweens of entries visited before
            // stay in place, and which those are depends on Lua's table order, which is not
            // defined.
            lua_pop(L, 2);
            return;
        }
        wxPoint point{0, 0};
        double number = 0;
        if (isPoint) {
            lua_getfield(L, -1, "x");
            // The value table has moved from -1 to -2, because x now lies on top of it. Afterwards
            // x is at -2 and y at -1.
            lua_getfield(L, -2, "y");
            point = wxPoint(static_cast<int32_t>(lua_tointeger(L, -2)),
                            static_cast<int32_t>(lua_tointeger(L, -1)));
            lua_pop(L, 2);
        } else {
            number = lua_tonumber(L, -1);
        }
        ObjectTween record;
        record.first = settings;
        record.object = object;
        record.fieldId = fieldId;
        // A value that does not suit the field's type is passed over without a message, unlike an
        // unknown field, which ends in a Lua error.
        if (FieldTween(object, fieldId, isPoint, number, point, record))
            if (TGameState* state = GetGameState()) state->AddObjectTween(record);
        // Leaves the key on the stack for the next lua_next.
        lua_pop(L, 1);
    }
}

// obj:to(duration, values, easing, repeat, reverseRepeat)
int TesObjTo(lua_State* L) {
    // A plain array and not a string object: luaL_error at the end does not return, and an array
    // needs no destructor when it jumps.
    char error[256] = {};
    {
        TTesObjRef object;
        object.Assign(*CheckObjectArg(L, 1));
        // With the object taken off, the duration is argument 1. Removing that too, further down,
        // brings the values table to index 1, where StartFieldTweens expects it, followed by
        // easing at 2, repeat at 3 and reverse at 4.
        lua_remove(L, 1);
        const lua_Integer duration = luaL_checkinteger(L, 1);
        if (object.IsEmpty()) {
            std::snprintf(error, sizeof error, "TesObjTo: object is empty");
        } else {
            lua_remove(L, 1);
            const int top = lua_gettop(L);
            // A missing easing gives the linear default, and so does one out of range, such as 40.
            // A value that is not a number reads as 0 and so selects index 0.
            int32_t easing = top >= 2 ? static_cast<int32_t>(lua_tointeger(L, 2)) : kEaseLinearInOutIndex;
            if (easing < 0 || easing >= kEasingCount) easing = kEaseLinearInOutIndex;
            const bool repeat = top >= 3 && lua_toboolean(L, 3);
            const bool reverse = top >= 4 && lua_toboolean(L, 4);
            TTween settings;
            // Both ends are placeholders: FieldTween replaces them for each field, and the rest is
            // shared by all entries of the table.
            settings.Init(EaseByIndex(easing), repeat, reverse, 0, 0, static_cast<double>(duration));
            luaL_checktype(L, 1, LUA_TTABLE);
            StartFieldTweens(L, object, settings, error, sizeof error);
        }
    }
    // Raised once the handle is gone.
    if (error[0] != '\0') return luaL_error(L, "%s", error);
    return 0;
}

// A command class must be listed here to be part of what ActionCommandEntries hands out.
const TPlayerCommandEntry kActionEntries[] = {
    EntryOf<CmdStartAction>(),          EntryOf<CmdStopAction>(),
    EntryOf<CmdStartAnimation>(),       EntryOf<CmdStopAnimation>(),
    EntryOf<CmdStartTween>(),           EntryOf<CmdStartObjectTween>(),
    EntryOf<CmdRegisterEventHandler>(), EntryOf<CmdUnregisterEventHandler>(),
    EntryOf<CmdRegisterHookFunction>(), EntryOf<CmdCreateEvent>(),
};

} // namespace

// The span refers to a static array, so it stays valid for the whole run of the program.
std::span<const TPlayerCommandEntry> ActionCommandEntries() {
    return kActionEntries;
}

// Takes the two numbers in the order scripts use, so they change places in the call: first becomes
// threshold (the key, button or axis) and second becomes acceleration (the modifiers or the
// device).
bool PostSyntheticEvent(int32_t kind, const wxPoint& position, int32_t first, int32_t second) {
    return CmdCreateEvent::CreateSyntheticEvent(kind, position, second, first);
}

void RegisterObjectTweenMethod() {
    AddObjectMethod("to", TesObjTo);
}
