/*
 * Drives the player one frame at a time. RunFrame empties the SDL queue, offering each event to
 * the video and the console before HandleFrameEvent turns it into calls on the game control or
 * changes in the shared TPlayerState. Mouse buttons and the wheel are only collected there;
 * VisibleFrame later takes them as codes, moves the pointer, updates, draws and waits for the
 * frame rate. Clearing the state's running flag is how the loop is stopped: the frame in progress
 * still completes, then RunFrame shuts everything down.
 */
#include "game/control/FramePump.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/TConsoleGUI.h"
#include "debug/TDebugClient.h"
#include "game/control/GameWindow.h"
#include "game/control/PlayerStartup.h"
#include "game/control/PlayerState.h"
#include "game/control/TGameControl.h"
#include "game/objects/TGCharacter.h"
#include "game/services/ControlHelpers.h"
#include "game/services/TGameController.h"
#include "lua/LuaApi.h"
#include "lua/LuaHooks.h"
#include "lua/LuaState.h"
#include "platform/Clock.h"
#include "platform/InputTakenSignal.h"
#include "platform/QuitSignal.h"
#include "render/renderer/WindowMode.h"
#include "sound/TSoundFFMPEG.h"
#include "text/TCFont.h"
#include "text/TFontManager.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

// The tests' probe keys (platform/InputTakenSignal.h): noted, never played.
bool IsInputProbe(const SDL_Event& event) {
    // Unless probes are wanted, Pause and Help stay ordinary keys of the game.
    if (!InputProbesWanted() || (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)) return false;
    const SDL_Scancode key = event.key.keysym.scancode;
    if (key != SDL_SCANCODE_PAUSE && key != SDL_SCANCODE_HELP) return false;
    // Only the release is noted, but the press is swallowed too, so the game does not see half a
    // keystroke.
    if (event.type == SDL_KEYUP)
        NoteInputProbe(key == SDL_SCANCODE_PAUSE ? InputProbe::Taken : InputProbe::Drawn);
    return true;
}

// SDL's key code for the main Return key; the keypad's Enter has a code of its own and does not
// match.
constexpr int kReturnKey = 13;

TMouseButton ButtonOf(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return TMouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return TMouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return TMouseButton::Middle;
    default:
        return TMouseButton::Other;
    }
}

void HandleMouseButton(const SDL_MouseButtonEvent& event, TPlayerState& state) {
    // Touches arrive as touch events; their emulated mouse clicks would count twice.
    if (event.which == SDL_TOUCH_MOUSEID) return;
    const bool ctrlHeld = (SDL_GetModState() & KMOD_CTRL) != 0;
    // Nothing is played here: press and release go into state.clicks with their time, and
    // VisibleFrame fetches the resulting codes once per frame through TakeFrameMouseCodes.
    if (event.type == SDL_MOUSEBUTTONDOWN)
        MouseButtonDown(state.clicks, ButtonOf(event.button), event.clicks, ctrlHeld, GetTicksMs());
    else
        MouseButtonUp(state.clicks, ButtonOf(event.button), event.clicks, ctrlHeld, state.holdTime,
                      GetTicksMs());
}

void ResizeSurface(TPlayerState& state, TGameControl& control) {
    int32_t width = 0, height = 0;
    // The size is asked for in pixels because on a high-density display it differs from the window
    // size that the event carries.
    SDL_GetWindowSizeInPixels(GameWindow, &width, &height);
    const wxPoint game = control.GetGame()->GetGameObject().GetPoint(xn::GameWindowResolution);
    ResizeRendererSurface(width, height, game.x, game.y, state.viewport);
    control.UpdateResolution();
}

void FocusGained(TPlayerState& state, TGameControl& control) {
    state.hasFocus = true;
    // focusPauseMemory holds whether the engine was already paused when the focus went. If it was,
    // that pause outlasts the return of the focus; otherwise both pauses set by FocusLost are
    // lifted.
    if (!state.focusPauseMemory) {
        control.pauseEngineUpdate = false;
        control.pauseMainLoops = false;
    }
    control.ResumeSceneVideos();
}

void FocusLost(TPlayerState& state, TGameControl& control) {
    // With this option off the loss is ignored altogether: hasFocus stays true, so VisibleFrame
    // goes on updating and the wheel goes on working.
    if (!control.pauseOnFocusLost) return;
    state.hasFocus = false;
    control.PauseSceneVideos();
    // Must be read before pauseEngineUpdate is set below, or every return of the focus would look
    // like one to a game that had been paused before.
    state.focusPauseMemory = control.pauseEngineUpdate;
    control.pauseMainLoops = true;
    control.pauseEngineUpdate = true;
}

void HandleWindowEvent(const SDL_WindowEvent& event, TPlayerState& state, TGameControl& control) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
        state.windowVisible = true;
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        state.windowVisible = false;
        break;
    case SDL_WINDOWEVENT_RESIZED:
    // SDL can send both events for one resize; the surface is then simply set up again from the
    // current size.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        ResizeSurface(state, control);
        break;
    case SDL_WINDOWEVENT_ENTER:
        state.mouseInside = true;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        state.mouseInside = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        FocusGained(state, control);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        FocusLost(state, control);
        break;
    default:
        break;
    }
}

void HandleKeyDown(const SDL_KeyboardEvent& event, TGameControl& control) {
    if (event.keysym.sym == kReturnKey && (event.keysym.mod & KMOD_ALT) != 0) ToggleFullscreen(GameWindow);
    // The first argument tells the handler the kind of input: 1 a key press, 2 a release, 3
    // entered text. Alt+Return is passed on as well, after switching the window mode.
    control.KeyEventHandler(1, wxString(), event.keysym.sym, event.keysym.mod, event.repeat != 0, 0);
}

void HandlePadEvent(const SDL_Event& event, TGameControl& control) {
    switch (event.type) {
    case SDL_CONTROLLERAXISMOTION:
        // Axes 0 to 5 are the two sticks and the two triggers of SDL's game controller; higher
        // numbers are dropped.
        if (event.caxis.axis <= 5) control.OnPadAxis(event.caxis.axis, event.caxis.value, event.caxis.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        control.OnPadButtonDown(event.cbutton.which, event.cbutton.button);
        break;
    case SDL_CONTROLLERBUTTONUP:
        control.OnPadButtonUp(event.cbutton.which, event.cbutton.button);
        break;
    default:
        // HandleFrameEvent sends whatever it has no case for here, so OnPadDevice also receives
        // events that have nothing to do with pads.
        control.OnPadDevice(event);
        break;
    }
}

} // namespace

void SteerCurrentCharacter(TGameControl& control) {
    // Returning before the change flag is cleared leaves a stick movement made during a cutscene
    // pending for the first frame after it.
    if (!control.GetGame()->GetGameObject().GetLink(xn::GameCutsceneAction).IsEmpty()) return;
    TGameController& pads = control.GetGameController();
    const wxPoint direction = pads.WalkDirection();
    const bool changed = pads.DirectionChanged();
    pads.ClearDirectionChanged();
    // A centred stick counts only in the frame that reports the change; without this test the
    // character would get a new walk order in every idle frame.
    if (direction.x == 0 && direction.y == 0 && !changed) return;
    if (direction.x != 0 || direction.y != 0) {
        // The division by 100 makes this the divisor that brings the vector to length 100: (30,
        // 40) has length 50, so the divisor is 0.5 and the result (60, 80). The cast drops
        // fractions. The zero vector is kept out by the condition above, as it would divide by
        // zero.
        const double length = std::hypot(double(direction.x), double(direction.y)) / 100.0;
        pads.SetWalkDirection(wxPoint(int32_t(direction.x / length), int32_t(direction.y / length)));
    }
    if (THCharacter* character = control.GetCurrentCharacter())
        character->WalkByStick(float(pads.WalkDirection().x), float(pads.WalkDirection().y));
}

namespace {

// Mouse codes, the update and the drawing of a frame whose window is shown.
void VisibleFrame(TPlayerState& state, TGameControl& control) {
    // What the pointer is over in a scene that came in (with a load too) is
    // where it is now, whether or not it moved since.
    const bool sceneSwitched = control.TakeSceneSwitched();
    if (sceneSwitched) ReadPointerPosition();
    wxPoint& mouse = state.mousePosition;
    const wxPoint& velocity = control.GetGameController().CursorVelocity();
    // The pad moves the same pointer as the mouse, held within 0 and the target size inclusive: at
    // width 800, 795 plus a velocity of 10 stops at 800.
    mouse.x = std::max(0, std::min(mouse.x + velocity.x, RenderTargetWidth()));
    mouse.y = std::max(0, std::min(mouse.y + velocity.y, RenderTargetHeight()));
    SteerCurrentCharacter(control);
    // The move goes first, so the handler knows the pointer's position of this frame before the
    // button codes arrive. However many motion events came in, this is one call per frame.
    control.MouseMoveHandler(kMouseMove, mouse);
    int32_t codes[2];
    const int count =
        TakeFrameMouseCodes(state.clicks, state.holdTime, GetTicksMs(), sceneSwitched, codes);
    for (int i = 0; i < count; ++i)
        control.MouseMoveHandler(codes[i], mouse);
    // A window without focus shows the game standing still.
    const bool paused = control.pauseEngineUpdate;
    // The missing focus is added to the flag only for this update and drawing; the value saved in
    // paused is put back below, so it does not turn into a lasting pause.
    control.pauseEngineUpdate = paused || !state.hasFocus;
    ProfilerBeginZone(kProfileGameLogic, "", -1);
    control.MainLoop();
    ProfilerEndZone(kProfileGameLogic, -1);
    ProfilerBeginZone(kProfileDrawing, "", -1);
    control.DrawFrame(true);
    if (TSoundFFMPEG* sound = control.GetSound()) {
        sound->UpdateContainers();
        sound->CollectGeneratorContainers();
    }
    DebugClient().SendProfileFrame();
    control.pauseEngineUpdate = paused;
    if (control.IsQuitRequested()) state.running = false;
    // Waiting comes last so that the time spent on updating, drawing and sound counts towards the
    // frame's share.
    LimitFrameRate(state.lastFrameTick, control.GetGame()->GetGameObject().GetInt(xn::GameLimitFramerate));
}

} // namespace

void HandleFrameEvent(const SDL_Event& event, TGameControl& control) {
    TPlayerState& state = PlayerState();
    switch (event.type) {
    case SDL_QUIT:
        state.running = false;
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window, state, control);
        break;
    case SDL_KEYDOWN:
        HandleKeyDown(event.key, control);
        break;
    case SDL_KEYUP:
        control.KeyEventHandler(2, wxString(), event.key.keysym.sym, event.key.keysym.mod, false, 0);
        break;
    case SDL_TEXTINPUT:
        control.KeyEventHandler(3, wxString::FromCStr(event.text.text), 0, 0, false, 0);
        break;
    case SDL_MOUSEMOTION:
        // Only the position is translated here; MouseMoveHandler hears of it from VisibleFrame.
        TranslateMousePosition(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        HandleMouseButton(event.button, state);
        break;
    case SDL_MOUSEWHEEL:
        if (state.hasFocus) MouseWheel(state.clicks, event.wheel.y);
        break;
    default:
        HandlePadEvent(event, control);
        break;
    }
}

const TFrameClock& PlatformFrameClock() {
    static const TFrameClock clock{GetTicksMs, SleepMs};
    return clock;
}

void LimitFrameRate(uint64_t& lastTick, int32_t rate, const TFrameClock& clock) {
    if (rate <= 0) return;
    // At rate 60 a frame has 1000 / 60 = 16 ms: after 10 ms it sleeps 6, after 20 ms the wait is
    // -4 and it does not sleep. The signed cast is what lets a late frame go negative instead of
    // wrapping to a huge wait. Rates above 1000 give 0 and never sleep.
    const int64_t wait = 1000 / rate - static_cast<int64_t>(clock.now() - lastTick);
    if (wait > 0) clock.sleep(static_cast<int>(wait));
    lastTick = clock.now();
}

void RunFrame() {
    TPlayerState& state = PlayerState();
    // Zero means no frame has been timed yet; the first one is measured from here.
    if (state.lastFrameTick == 0) state.lastFrameTick = GetTicksMs();
    // Calls that come after the shutdown end here, so it is not run twice.
    if (!state.running) return;
    TGameControl& control = *GetGameControl();
    // Whatever a call of the last frame left on the game's Lua stack goes:
    // kept, it would pile up frame after frame.
    if (lua_State* lua = EngineLuaState()) lua_settop(lua, 0);
    // A font whose atlas filled up in the last frames starts it afresh
    // before this frame draws: past the fill a font places no new glyph.
    if (const TFontManager* fonts = control.GetFontManager())
        for (const std::unique_ptr<TCFont>& font : fonts->GetFonts())
            font->FlushAtlasIfFull();
    SDL_ShowCursor(SDL_DISABLE);
    SDL_SetHint("SDL_ENABLE_SCREEN_KEYBOARD", "0");
    SDL_StartTextInput();
    SDL_PumpEvents();
    SDL_Event event;
    bool probed = false;
    // SDL_PeepEvents does not gather new events itself, hence the pump before the loop. A result
    // of 0 or an error ends it.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (IsInputProbe(event)) {
            probed = true;
            continue;
        }
        // An event the video takes reaches neither the console nor the game.
        if (control.PassEventToVideo(event)) continue;
        // The console sees every event first; type 0 is a double click's
        // second release, which nobody else may take as a click.
        if (control.GetConsoleGUI().HandleSdlEvent(event) || event.type == 0) continue;
        HandleFrameEvent(event, control);
    }
    control.GetConsoleGUI().FlushDeferredEvents();
    // The editor's commands, before the game is updated.
    DebugClient().Poll();
    if (state.windowVisible)
        VisibleFrame(state, control);
    else
        SDL_WaitEvent(nullptr);
    // The inputs before the probe were handled in this frame, which has
    // drawn what they changed.
    if (probed) {
        // The frame's requests to the X server go out before the answer.
        SDL_PumpEvents();
        AnswerInputProbes(InputProbe::Taken);
        AnswerInputProbes(InputProbe::Drawn);
    }
    if (state.running) return;
    if (control.IsVideoPlaying()) control.StopVideo();
    // A game that failed to load is no state to save settings from.
    const bool loadFailed = control.IsLoadFailed();
    // The load result is read before Shutdown and decides both the exit status, 255 or 0, and the
    // argument given to Shutdown. SDL_Quit stays last, after the game's own teardown.
    state.exitStatus = loadFailed ? 255 : 0;
    MainLoopEnded(state.exitStatus);
    Shutdown(!loadFailed);
    SDL_Quit();
}
