// The demo game as the tests play it: the player started in the demo's folder
// as ./run.sh starts it (its config.ini names the game), its data under a
// scratch home, logging at Info into the game's own folder there.
#pragma once

#include "game/control/tests/player/InputTaken.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestDeadline.h"
#include "platform/tests/TestWait.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace demotest {

inline const std::string kDemo = std::string(TES_SOURCE_DIR) + "/data/demo";
inline const char* const kTitle = "Tessarline Demo";

inline playertest::PlayerRun DemoRun(const ScratchDir& home) {
    playertest::PlayerRun run;
    run.args = {"-ll", "Info"};
    run.workDir = kDemo;
    run.dataHome = home.Path();
    run.logFile = home / "Tessarline/Tessarline Demo/messages.log";
    run.environment.push_back(playertest::InputTakenVariable(kTitle));
    return run;
}

// True once the player has taken the inputs sent before and drawn a frame
// after them (playertest::InputTaken).
inline bool InputTaken(int budgetMs = 20000) {
    return playertest::InputTaken(kTitle, budgetMs);
}

// True once the player has drawn at least the number of frames from now:
// a span of its own time, for a look at what did not happen over it (a
// frame answers each probe sent before it was drawn).
inline bool FramesDrawn(int frames, int budgetMs = 30000) {
    const auto until = testdeadline::DeadlineIn(budgetMs);
    for (int i = 0; i < frames; ++i) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !playertest::InputDrawn(kTitle, int(left.count()))) return false;
    }
    return true;
}

// A click at a point of the demo's 640 × 360 game: the click moves the
// pointer there first, so the game sees it hover before the press.
inline void ClickInGame(int x, int y) {
    constexpr double kGameWidth = 640, kGameHeight = 360;
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / kGameWidth, (y + 0.5) / kGameHeight);
}

struct TRgb {
    int r, g, b;
};

inline TRgb PixelAt(const playertest::TWindowShot& shot, int x, int y) {
    const uint32_t pixel = shot.At(x, y);
    return TRgb{int(pixel >> 16), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
}

// Captures the demo's window until the test holds on one (at most
// timeoutMs); false when none did.
inline bool CaptureUntil(int timeoutMs, const std::function<bool(const playertest::TWindowShot&)>& test) {
    return testwait::WaitUntil("the demo's window to show it", timeoutMs, [&] {
        playertest::TWindowShot shot;
        return playertest::CaptureWindowTitled(kTitle, shot) && test(shot);
    });
}

// With TES_SHOT_DIR set, the shot goes there as "<name>.ppm", for a person
// to look at.
inline void SaveShot(const playertest::TWindowShot& shot, const std::string& name) {
    const char* dir = std::getenv("TES_SHOT_DIR");
    if (dir == nullptr) return;
    std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(shot.rgb.data()), std::streamsize(shot.rgb.size()));
}

// Each channel of 0xRRGGBB within tolerance of r, g, b.
inline bool Near(uint32_t rgb, int r, int g, int b, int tolerance = 12) {
    return std::abs(int(rgb >> 16 & 0xFF) - r) <= tolerance && std::abs(int(rgb >> 8 & 0xFF) - g) <= tolerance &&
           std::abs(int(rgb & 0xFF) - b) <= tolerance;
}

// Waits until the player's log holds the text (at least count times) or ms pass.
inline bool WaitLogged(const playertest::PlayerRun& run, const std::string& text, int ms, size_t count = 1) {
    return testwait::WaitUntil(
        "the player's log to hold \"" + text + "\"", ms,
        [&] {
            const std::string log = playertest::FileText(run.logFile);
            size_t found = 0;
            for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
                ++found;
            return found >= count;
        },
        50);
}

} // namespace demotest
