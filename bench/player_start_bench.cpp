// The player's own costs that every frame and every start pay:
// - the frame pump with no game work (its events polled and turned into the
//   game's inputs, the limiter off) against a bare SDL poll loop over the
//   same events, as a ratio per frame;
// - the time from starting "tesplayer -v" to its exit, against starting and
//   waiting for /bin/true the same way.
// Both need a display for SDL's video (run under xvfb-run).

#include "PairedBench.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/FramePump.h"
#include "game/control/PlayerState.h"
#include "game/control/TGameControl.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr int kStartFrames = 2000;
constexpr int kEventsPerFrame = 4;

void PushFrameEvents(int frame) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = frame % 640;
    event.motion.y = frame % 480;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 1;
    SDL_PushEvent(&event);
    event.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&event);
}

// Every pushed event must have been taken, on both sides.
bool QueueEmpty() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0;
}

void BM_FramePumpAgainstBarePoll(benchmark::State& state) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display for SDL's video");
        return;
    }
    TGameControl control; // a game of defaults: no frame limit
    TPlayerState& player = PlayerState();
    player.running = player.windowVisible = player.hasFocus = true;
    auto pump = [&] {
        bool allTaken = true;
        for (int frame = 0; frame < kStartFrames; ++frame) {
            PushFrameEvents(frame);
            RunFrame();
            allTaken &= QueueEmpty();
        }
        return allTaken;
    };
    auto bare = [&] {
        bool allTaken = true;
        for (int frame = 0; frame < kStartFrames; ++frame) {
            PushFrameEvents(frame);
            SDL_PumpEvents();
            SDL_Event event;
            while (SDL_PollEvent(&event))
                benchmark::DoNotOptimize(event.type);
            allTaken &= QueueEmpty();
        }
        return allTaken;
    };
    for (auto _ : state) {
        TPairResult result = RunPaired({"pump", pump}, {"bare", bare});
        if (!ReportPaired(state, "frame pump / bare SDL poll, per frame", result)) break;
        state.counters["pump_us_per_frame"] = result.subjectSeconds / kStartFrames * 1e6;
        state.counters["bare_us_per_frame"] = result.baselineSeconds / kStartFrames * 1e6;
        state.counters["events_per_frame"] = kEventsPerFrame;
    }
    SDL_Quit();
}
BENCHMARK(BM_FramePumpAgainstBarePoll)->Iterations(1)->Unit(benchmark::kMillisecond);

// Starts the program and waits for it; false unless it exits with 0.
bool RunToExit(const char* program, const char* argument) {
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const bool started = posix_spawn(&child, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_VersionStartToExit(benchmark::State& state) {
    constexpr int kStarts = 10;
    auto starts = [&](const char* program, const char* argument) {
        bool ok = true;
        for (int i = 0; i < kStarts; ++i)
            ok = RunToExit(program, argument) && ok;
        return ok;
    };
    for (auto _ : state) {
        TPairResult result = RunPaired({"tesplayer", [&] { return starts(TES_PLAYER, "-v"); }},
                                       {"true", [&] { return starts("/bin/true", nullptr); }});
        if (!ReportPaired(state, "tesplayer -v / true, start to exit", result)) break;
        state.counters["player_ms_per_start"] = result.subjectSeconds / kStarts * 1e3;
        state.counters["true_ms_per_start"] = result.baselineSeconds / kStarts * 1e3;
    }
}
BENCHMARK(BM_VersionStartToExit)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
