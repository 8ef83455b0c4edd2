// The demo's Orlin script in the real player: the game's compiled scripts
// load with the game, the start action's ExecOrlin part waits half a second
// between its two lines, logs the script's lines and hangs the net in the
// sky by a draw function, and its IfOrlin part asks the script's static
// counter, which the class's static constructor set once. The bee's
// component makes an Orlin behaviour that flies it and hears clicks on it;
// the start action attaches a clock to the game.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// The bee's lemon yellow on the band it flies along (x 440 to 640, y 165 to 195):
// the middle of its yellow pixels, -1 when none shows.
int BeeX(const playertest::TWindowShot& shot) {
    long sum = 0, count = 0;
    for (int y = 165; y < 195; ++y)
        for (int x = 440; x < 640; ++x) {
            const demotest::TRgb c = demotest::PixelAt(shot, x, y);
            if (c.r > 235 && c.g > 235 && c.b < 110) {
                sum += x;
                ++count;
            }
        }
    return count > 20 ? int(sum / count) : -1;
}

int BeeXNow() {
    playertest::TWindowShot shot;
    if (!playertest::CaptureWindowTitled(demotest::kTitle, shot)) return -1;
    return BeeX(shot);
}

TEST(DemoOrlin, TheBeeFliesAndHearsClicksAndTheClockAwakes) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    // The clock comes with the start action's last part, after the walk.
    run.stopWhen = [&run] {
        const std::string log = FileText(run.logFile);
        return log.find("Demo Orlin: the bee was clicked at") != std::string::npos &&
               log.find("Demo Orlin: the garden clock is awake") != std::string::npos;
    };
    run.timeoutMs = 40000;
    std::atomic<bool> done = false;
    auto player = std::async(std::launch::async, [&] {
        playertest::RunPlayer(run);
        done = true;
    });
    int apart = 0;
    int last = -1;
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000)) {
        demotest::CaptureUntil(20000, [](const playertest::TWindowShot& shot) { return BeeX(shot) >= 0; });
        // 40 pixels a second; a pair of shots around a turn finds less.
        for (int pair = 0; pair < 4 && (apart < 30 || apart > 50); ++pair) {
            const int first = BeeXNow();
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            last = BeeXNow();
            apart = first >= 0 && last >= 0 ? std::abs(last - first) : 0;
        }
        while (!done) {
            const int at = BeeXNow();
            if (at >= 0) demotest::ClickInGame(at, 180);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
    }
    player.get();
    const std::string log = FileText(run.logFile);
    EXPECT_TRUE(run.stopped) << run.output << log;
    EXPECT_GE(apart, 30) << "one second apart, last at x " << last;
    EXPECT_LE(apart, 50) << "one second apart, last at x " << last;
    int x = -1, y = -1;
    const size_t clicked = log.find("Demo Orlin: the bee was clicked at ");
    ASSERT_NE(clicked, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + clicked, "Demo Orlin: the bee was clicked at %d,%d", &x, &y), 2) << log;
    EXPECT_GE(x, 450) << log;
    EXPECT_LE(x, 630) << log;
    EXPECT_GE(y, 170) << log;
    EXPECT_LE(y, 190) << log;
    EXPECT_NE(log.find("Demo Orlin: the garden clock is awake"), std::string::npos) << log;
}

} // namespace
