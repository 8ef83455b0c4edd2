// The per-frame pad pass with four pads: the stick motions SDL queues are
// taken and turned into the walk direction and cursor velocity, against
// reading the same controller state of the four pads in a plain loop.

#include "PairedBench.h"
#include "game/services/TGameController.h"

#include <SDL.h>

#include <array>
#include <vector>

namespace {

constexpr int kPads = 4;
constexpr int kFrames = 200;

// The constructor leaves ok false at the first step that fails, so a caller has to test it before
// using the pads.
struct TVirtualPads {
    std::vector<int> indexes;
    std::vector<SDL_Joystick*> joysticks;
    TGameController controller;
    bool ok = false;

    TVirtualPads() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        for (int i = 0; i < kPads; ++i)
            indexes.push_back(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0));
        for (int index : indexes) {
            if (controller.OpenPad(index) < 0) return;
            // SDL_JoystickSetVirtualAxis takes a joystick, not a pad index, so each device is also
            // opened here. SDL counts the opens, and the destructor gives this one back.
            joysticks.push_back(SDL_JoystickOpen(index));
        }
        ok = true;
    }
    ~TVirtualPads() {
        for (SDL_Joystick* joystick : joysticks)
            SDL_JoystickClose(joystick);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // The sticks move every frame, as a player's thumbs do.
    void Move(int frame) {
        // The remainder keeps the value within -32767 and 32767: frame 0 gives -32767, frame 68
        // gives 66436 % 65535 - 32767 = -31866. The highest of the 200 frames is 32692 at frame
        // 67, so adding an axis number up to 3 still fits Sint16.
        const auto value = Sint16((frame * 977) % 65535 - 32767);
        for (SDL_Joystick* joystick : joysticks)
            for (int axis = 0; axis < 4; ++axis)
                SDL_JoystickSetVirtualAxis(joystick, axis, Sint16(value + axis));
        // The values set above only become controller state and queued motions in this update, so
        // it has to follow the loop.
        SDL_GameControllerUpdate();
    }
};

bool PadPass(TVirtualPads& pads) {
    // Kept across frames, because SDL queues a motion only for an axis that changed. All four pads
    // write to the same two points, so the last motion taken wins.
    wxPoint left{0, 0}, right{0, 0};
    for (int frame = 0; frame < kFrames; ++frame) {
        pads.Move(frame);
        std::array<SDL_Event, 64> events;
        // Four pads with four moved axes give at most 16 motions a frame, well within the 64
        // places. An error returns -1 and the loop below does nothing.
        const int count = SDL_PeepEvents(events.data(), int(events.size()), SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                                         SDL_CONTROLLERAXISMOTION);
        for (int i = 0; i < count; ++i) {
            const SDL_ControllerAxisEvent& event = events[size_t(i)].caxis;
            switch (event.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX: left.x = event.value; break;
            case SDL_CONTROLLER_AXIS_LEFTY: left.y = event.value; break;
            case SDL_CONTROLLER_AXIS_RIGHTX: right.x = event.value; break;
            default: right.y = event.value; break;
            }
        }
        pads.controller.SetWalkDirectionFromStick(left, 8000);
        pads.controller.SetCursorVelocityFromStick(right, 8000, 6000);
    }
    benchmark::DoNotOptimize(pads.controller.WalkDirection());
    return true;
}

bool PlainLoop(TVirtualPads& pads, std::vector<SDL_GameController*>& handles) {
    int64_t sum = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        pads.Move(frame);
        // This side reads state, not events, so the motions Move queued are dropped. Otherwise
        // they would pile up and be taken by the next PadPass.
        SDL_FlushEvent(SDL_CONTROLLERAXISMOTION);
        for (SDL_GameController* pad : handles)
            for (int axis = 0; axis < 4; ++axis)
                sum += SDL_GameControllerGetAxis(pad, SDL_GameControllerAxis(axis));
    }
    benchmark::DoNotOptimize(sum);
    return true;
}

void BM_PadPassAgainstPlainStateLoop(benchmark::State& state) {
    TVirtualPads pads;
    if (!pads.ok) {
        state.SkipWithError("no virtual pads");
        return;
    }
    // SDL hands out the controller already open for an index and counts the open, so these are the
    // same pads and need their own close.
    std::vector<SDL_GameController*> handles;
    for (int index : pads.indexes)
        handles.push_back(SDL_GameControllerOpen(index));
    for (auto _ : state)
        ComparePaired(state, "pad pass / plain loop", {"pad pass", [&] { return PadPass(pads); }},
                      {"plain loop", [&] { return PlainLoop(pads, handles); }});
    for (SDL_GameController* pad : handles)
        SDL_GameControllerClose(pad);
}
BENCHMARK(BM_PadPassAgainstPlainStateLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
