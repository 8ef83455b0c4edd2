// The demo game with the console's "display waysystem" switched on at the
// start: the walkable area's borders show as green lines over the garden.

#include "DemoRun.h"
#include "debug/SceneDebugOverlay.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <sstream>
#include <thread>

namespace {

using demotest::DemoRun;
using demotest::kTitle;

bool Near(uint32_t rgb, int r, int g, int b) {
    const int tolerance = 12;
    return std::abs(int(rgb >> 16 & 0xFF) - r) <= tolerance && std::abs(int(rgb >> 8 & 0xFF) - g) <= tolerance &&
           std::abs(int(rgb & 0xFF) - b) <= tolerance;
}

bool Green(uint32_t rgb) {
    return Near(rgb, 0, 255, 0);
}

// A line one pixel wide may fall on either side of its exact row or column.
bool GreenNear(const playertest::TWindowShot& shot, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Green(shot.At(x + dx, y + dy))) return true;
    return false;
}

// The started player inherits the test's environment.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name) { setenv(name, value, 1); }
    ~ScopedVariable() { unsetenv(m_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
};

// The walkable area runs from (20, 205) to (620, 350) with a hole from
// (430, 240) to (500, 340); the inventory covers the bottom 48 rows. Neither
// the garden's sky nor its lawn is this pure a green.
TEST(DemoGame, TheWaySystemDisplayOutlinesTheWalkableArea) {
    ScratchDir home;
    playertest::PlayerRun run = DemoRun(home);
    std::atomic<bool> done{false};
    run.stopWhen = [&done] { return done.load(); };
    run.timeoutMs = 60000;
    const ScopedVariable display(kDebugDisplayVariable, "display waysystem");
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
    struct Probe {
        const char* where;
        int x, y;
        bool green;
    };
    const Probe probes[] = {
        {"top border", 300, 205, true},   {"top border, left", 60, 205, true},
        {"left border", 20, 280, true},   {"right border", 620, 280, true},
        {"hole, left side", 430, 290, true}, {"hole, top", 465, 240, true},
        {"sky above the border", 300, 212, false}, {"lawn inside", 300, 290, false},
    };
    playertest::TWindowShot shot;
    bool seen = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!seen && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!playertest::CaptureWindowTitled(kTitle, shot)) continue;
        seen = true;
        for (const Probe& probe : probes)
            seen = seen && (probe.green ? GreenNear(shot, probe.x, probe.y) : !Green(shot.At(probe.x, probe.y)));
    }
    done = true;
    player.get();
    std::ostringstream colours;
    for (const Probe& probe : probes)
        colours << probe.where << " " << std::hex << shot.At(probe.x, probe.y) << std::dec << "; ";
    EXPECT_TRUE(seen) << colours.str() << "\n" << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace
