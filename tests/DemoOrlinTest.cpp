// The demo's Orlin script in the real player: the game's compiled scripts
// load with the game, the start action's ExecOrlin part waits half a second
// between its two lines, logs the script's lines and hangs the net in the
// sky by a draw function, and its IfOrlin part asks the script's static
// counter, which the class's static constructor set once. The ExecOrlin
// part ends by attaching a clock behaviour to the game.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>

namespace {

using playertest::FileText;

// The milliseconds of the day at which the log line holding the text was
// written ("HH:MM:SS.mmm: text"), or -1.
long LoggedAt(const std::string& log, const std::string& text) {
    const size_t found = log.find(text);
    if (found == std::string::npos) return -1;
    const size_t start = log.rfind('\n', found);
    int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
    const std::string line = log.substr(start == std::string::npos ? 0 : start + 1);
    if (std::sscanf(line.c_str(), "%d:%d:%d.%d", &hours, &minutes, &seconds, &milliseconds) != 4) return -1;
    return ((hours * 60L + minutes) * 60L + seconds) * 1000L + milliseconds;
}

TEST(DemoOrlin, TheStartActionsOrlinPartsWaitAndDecide) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.stopWhenLogged = "Demo Orlin: a first visit by the script";
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    const std::string log = FileText(run.logFile);
    const long waits = LoggedAt(log, "Demo Orlin: the garden waits");
    const long later = LoggedAt(log, "Demo Orlin: half a second later");
    const long branch = LoggedAt(log, "Demo Orlin: a first visit by the script");
    ASSERT_GE(waits, 0) << log;
    ASSERT_GE(later, 0) << log;
    ASSERT_GE(branch, 0) << log;
    // A run across midnight would wrap; the demo starts its parts seconds apart.
    EXPECT_GE(later - waits, 450) << log;
    EXPECT_LT(log.find("Demo Orlin: the garden waits"), log.find("Demo Orlin: half a second later"));
    EXPECT_LT(log.find("Demo Orlin: half a second later"), log.find("Demo Orlin: a first visit by the script"));
    // The script's line: split and joined texts, a formatted vector
    // distance, a colour in hexadecimal.
    const std::string line = "Demo Orlin: 3 beds of roses and tulips and daisies, 5.0 m of path, lamps #FF7F00\n";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_LT(log.find("Demo Orlin: half a second later"), log.find(line));
    // A JSON record's text, a regular expression's replacement and a date
    // a day after the last of February 2024.
    const std::string planted = "Demo Orlin: the r*s*s of 3 beds were planted on 2024-02-29\n";
    EXPECT_NE(log.find(planted), std::string::npos) << log;
    EXPECT_LT(log.find(line), log.find(planted));
    // Attached from the script, the clock's Awake runs at once.
    const std::string awake = "Demo Orlin: the garden clock is awake\n";
    EXPECT_NE(log.find(awake), std::string::npos) << log;
    EXPECT_LT(log.find(planted), log.find(awake));
    EXPECT_EQ(log.find("The game's compiled scripts are not run by this player."), std::string::npos) << log;
    EXPECT_EQ(log.find("code generation"), std::string::npos) << log;
}

// The net's pale blue mesh (90, 200, 255) at its top middle, which the sky
// there (about 100, 165, 225) never reaches: the script's draw function
// puts the net at (592, 16).
bool NetInTheSkysRightCorner(const playertest::TWindowShot& shot) {
    const demotest::TRgb mesh = demotest::PixelAt(shot, 608, 24);
    return mesh.r < 110 && mesh.g > 185 && mesh.b > 240;
}

TEST(DemoOrlin, TheGardensDrawFunctionHangsTheNetInTheSky) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.timeoutMs = 40000;
    const std::string hung = "Demo Orlin: the r*s*s of 3 beds";
    bool net = false;
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000)) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (FileText(run.logFile).find(hung) == std::string::npos && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        net = demotest::CaptureUntil(5000, NetInTheSkysRightCorner);
        playertest::WaitForWindowTitled(demotest::kTitle, 1000, true);
    }
    player.get();
    EXPECT_TRUE(net) << "the net is drawn in the sky's right corner";
    const std::string log = FileText(run.logFile);
    EXPECT_EQ(log.find("code generation"), std::string::npos) << log;
    EXPECT_EQ(log.find("is not built yet"), std::string::npos) << log;
}

} // namespace
