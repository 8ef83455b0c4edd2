#include "window/EditorEventTranslation.h"

#include "debug/ConsoleInput.h"
#include "platform/wxString.h"
#include "ui/toolkit/DoubleClick.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

Event Flagged(int32_t type, const EditorInputState& state) {
    Event event(type, nullptr);
    event.ctrl = state.ctrl;
    event.shift = state.shift;
    event.alt = state.alt;
    return event;
}

Event PointerEvent(int32_t type, const EditorInputState& state) {
    Event event = Flagged(type, state);
    event.x = state.pointerX;
    event.y = state.pointerY;
    event.leftDown = state.left;
    event.middleDown = state.middle;
    event.rightDown = state.right;
    return event;
}

void SetModifier(EditorInputState& state, SDL_Keycode key, bool down) {
    if (key == SDLK_LCTRL || key == SDLK_RCTRL) state.ctrl = down;
    if (key == SDLK_LSHIFT || key == SDLK_RSHIFT) state.shift = down;
    if (key == SDLK_LALT || key == SDLK_RALT) state.alt = down;
}

void Key(const SDL_KeyboardEvent& key, EditorInputState& state, EditorEventSink& sink) {
    const bool down = key.type == SDL_KEYDOWN;
    Event event = Flagged(down ? kEventKeyDown : kEventKeyUp, state);
    event.x = state.pointerX;
    event.y = state.pointerY;
    event.key = SdlKeyToUiKey(key.keysym.sym);
    // The modifier's own event carries the state from before the key.
    SetModifier(state, key.keysym.sym, down);
    if (!down && key.keysym.sym == SDLK_d && (key.keysym.mod & KMOD_CTRL) != 0)
        state.debugOverlay = !state.debugOverlay;
    sink.ToFrame(event);
    if (!down || key.keysym.sym != SDLK_RETURN) return;
    Event character = Flagged(kEventText, state);
    character.key = 13;
    sink.ToFrame(character);
}

void Text(const char* text, const EditorInputState& state, EditorEventSink& sink) {
    const wxString wide = wxString::FromUtf8(text, std::strlen(text));
    Event event = Flagged(kEventText, state);
    event.key = wide.IsEmpty() ? 0 : static_cast<int32_t>(wide.wc_str()[0]);
    sink.ToFrame(event);
}

void ButtonDown(uint8_t button, EditorInputState& state, EditorEventSink& sink) {
    int32_t type = kEventOtherButton;
    if (button == SDL_BUTTON_LEFT) {
        state.left = true;
        type = kEventLeftDown;
    } else if (button == SDL_BUTTON_MIDDLE) {
        state.middle = true;
        type = kEventMiddleDown;
    } else if (button == SDL_BUTTON_RIGHT) {
        state.right = true;
        type = kEventRightDown;
    } else if (button == SDL_BUTTON_X1) {
        sink.NavigateBack();
    } else if (button == SDL_BUTTON_X2) {
        sink.NavigateForward();
    }
    Event event = PointerEvent(type, state);
    sink.ToFrame(event);
}

int32_t LeftRelease(EditorInputState& state, uint32_t now) {
    const bool near =
        std::abs(state.lastReleaseX - state.pointerX) <= 1 && std::abs(state.lastReleaseY - state.pointerY) <= 1;
    state.left = false;
    if (now - state.lastReleaseTime <= kDoubleClickMs && near) {
        // The timer starts again, so a third quick release is a plain one.
        state.lastReleaseTime = 0;
        return kEventDoubleClick;
    }
    state.lastReleaseTime = now;
    state.lastReleaseX = state.pointerX;
    state.lastReleaseY = state.pointerY;
    return kEventLeftUp;
}

void ButtonUp(uint8_t button, EditorInputState& state, uint32_t now, EditorEventSink& sink) {
    int32_t type = kEventOtherButton;
    if (button == SDL_BUTTON_LEFT) {
        type = LeftRelease(state, now);
    } else if (button == SDL_BUTTON_MIDDLE) {
        state.middle = false;
        type = kEventMiddleUp;
    } else if (button == SDL_BUTTON_RIGHT) {
        state.right = false;
        type = kEventRightUp;
    }
    Event event = PointerEvent(type, state);
    sink.ToFrame(event);
}

void WindowEvent(const SDL_WindowEvent& window, EditorEventSink& sink) {
    switch (window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
        sink.SelectWindow(window.windowID);
        sink.SetWindowFlag(WindowFlag::Shown, window.event == SDL_WINDOWEVENT_SHOWN);
        break;
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE:
        sink.SelectWindow(window.windowID);
        sink.SetWindowFlag(WindowFlag::PointerInside, window.event == SDL_WINDOWEVENT_ENTER);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        sink.SelectWindow(window.windowID);
        sink.SetWindowFlag(WindowFlag::Focus, window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case SDL_WINDOWEVENT_RESIZED:
        sink.SelectWindow(window.windowID);
        sink.Resized(window.data1, window.data2);
        break;
    default:
        break;
    }
}

} // namespace

void TranslateEditorEvent(const SDL_Event& event, EditorInputState& state, uint32_t now, EditorEventSink& sink) {
    switch (event.type) {
    case SDL_QUIT:
        state.quit = true;
        break;
    case SDL_WINDOWEVENT:
        WindowEvent(event.window, sink);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        sink.SelectWindow(event.key.windowID);
        Key(event.key, state, sink);
        break;
    case SDL_TEXTINPUT:
        sink.SelectWindow(event.text.windowID);
        Text(event.text.text, state, sink);
        break;
    case SDL_MOUSEMOTION: {
        sink.SelectWindow(event.motion.windowID);
        state.pointerX = event.motion.x;
        state.pointerY = event.motion.y;
        Event move = PointerEvent(kEventMove, state);
        sink.ToFrame(move);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        sink.SelectWindow(event.button.windowID);
        state.pointerX = event.button.x;
        state.pointerY = event.button.y;
        ButtonDown(event.button.button, state, sink);
        break;
    case SDL_MOUSEBUTTONUP:
        sink.SelectWindow(event.button.windowID);
        state.pointerX = event.button.x;
        state.pointerY = event.button.y;
        ButtonUp(event.button.button, state, now, sink);
        break;
    case SDL_MOUSEWHEEL: {
        sink.SelectWindow(event.wheel.windowID);
        Event wheel = PointerEvent(event.wheel.y > 0 ? kEventWheelUp : kEventWheelDown, state);
        wheel.amount = event.wheel.y;
        sink.ToFrame(wheel);
        break;
    }
    case SDL_DROPFILE: {
        sink.SelectWindow(event.drop.windowID);
        Event drop(kEventDrop, nullptr);
        if (event.drop.file != nullptr) drop.payload = wxString::FromUtf8(event.drop.file, std::strlen(event.drop.file));
        sink.ToRoot(drop);
        break;
    }
    case SDL_DROPBEGIN:
        sink.SelectWindow(event.drop.windowID);
        break;
    default:
        break;
    }
}
