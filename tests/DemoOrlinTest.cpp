// The demo's Orlin script in the real player: the game's compiled scripts
// load with the game, the start action's ExecOrlin part waits half a second
// between its two lines, logs the script's lines and hangs the net in the
// sky by a draw function, and its IfOrlin part asks the script's static
// counter, which the class's static constructor set once; on the way the
// script walks the garden's objects and reads a field of each kind. The
// ExecOrlin part ends by attaching a clock behaviour to the game. A bee
// flies by an Orlin behaviour its component's settings make.

#include "BeeFlightLog.h"
#include "DemoRun.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ProjectFiles.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// What the script's walk over the garden must find, from the checked-in
// game itself: "N objects, first NAME" and the corners of their outlines.
struct TGardenObjects {
    std::string line;
    size_t corners = 0;
};

TGardenObjects GardenObjectsAsStored() {
    TTessarlineGame root;
    TTesObjRef garden;
    TObjectVector objects;
    if (!LoadProject(&root, wxString::FromStdString(demotest::kDemo + "/game.ked"), wxString(), 0, 2, nullptr,
                     nullptr, nullptr) ||
        !root.FindObjectByName(garden, eScenes, wxString(L"Garden")) ||
        !garden.GetLinkObjects(xn::SceneObjects, 1, objects) || objects.empty())
        return {};
    TGardenObjects found;
    found.line = std::to_string(objects.size()) + " objects, first " + objects.front().GetName().c_str();
    for (const TTesObjRef& object : objects) {
        TPointList outline;
        object.GetPoints(xn::ObjectPolygon, outline);
        found.corners += outline.size();
    }
    return found;
}

TEST(DemoOrlin, TheStartActionsOrlinPartsWaitAndDecide) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.stopWhenLogged = "Demo Orlin: a first visit by the script";
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << "what the scripts made is let go: " << run.output;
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
    // The garden's objects walked in order by the script, and one field of
    // each other kind read from the game's data.
    const TGardenObjects garden = GardenObjectsAsStored();
    ASSERT_FALSE(garden.line.empty());
    EXPECT_EQ(garden.line, "6 objects, first Path") << "the demo's garden as its description makes it";
    const std::string walked = "Demo Orlin: " + garden.line + "\n";
    EXPECT_NE(log.find(walked), std::string::npos) << log;
    EXPECT_LT(log.find(planted), log.find(walked));
    // The demo holds no condition: the bool lists are read over none.
    const std::string fields =
        "Demo Orlin: the garden pictures/garden.png, " + std::to_string(garden.corners) +
        " corners, model pictures/kite.json, 4 savegame areas, 1 help record of 291 bytes, "
        "0 negated conditions\n";
    EXPECT_NE(log.find(fields), std::string::npos) << log;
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
        demotest::WaitLogged(run, hung, 30000);
        net = demotest::CaptureUntil(5000, NetInTheSkysRightCorner);
        playertest::WaitForWindowTitled(demotest::kTitle, 1000, true);
    }
    player.get();
    EXPECT_TRUE(net) << "the net is drawn in the sky's right corner";
    const std::string log = FileText(run.logFile);
    EXPECT_EQ(log.find("code generation"), std::string::npos) << log;
    EXPECT_EQ(log.find("is not built yet"), std::string::npos) << log;
}

// The bee's orange (225, 110, 20) in its band over the lawn's far side,
// where its middle flies along y 180 from x 460 to 600: the middle column of
// its orange pixels, -1 when none shows.
int BeeMiddle(const playertest::TWindowShot& shot) {
    int left = shot.width, right = -1;
    for (int y = 168; y < 192; ++y)
        for (int x = 430; x < 630; ++x) {
            const demotest::TRgb p = demotest::PixelAt(shot, x, y);
            if (std::abs(p.r - 225) < 16 && std::abs(p.g - 110) < 16 && p.b < 40) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right < 0 ? -1 : (left + right) / 2;
}

// At its settings' 40 pixels a second in the player's own time
// (BeeFlightLog.h), between x 460 and 600 on screen.
TEST(DemoOrlin, TheBeeFliesByItsBehaviourAndHearsAClick) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.environment.push_back(beeflight::TraceVariable());
    run.timeoutMs = 240000;
    std::atomic<bool> done{false};
    run.stopWhen = [&done] { return done.load(); };
    double speed = -1;
    int lowest = 1000, highest = -1;
    const std::string clicked = "Demo Orlin: the bee was clicked at ";
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000)) {
        // Where it shows while it flies a second between its turns.
        testwait::WaitUntil("a second of the bee's flight between its turns, seen on screen", 60000, [&] {
            playertest::TWindowShot shot;
            if (playertest::CaptureWindowTitled(demotest::kTitle, shot) && BeeMiddle(shot) >= 0) {
                lowest = std::min(lowest, BeeMiddle(shot));
                highest = std::max(highest, BeeMiddle(shot));
            }
            speed = beeflight::SpeedInGameTime(FileText(run.logFile), 1.0);
            return speed >= 0 && highest > lowest;
        });
        // Near its right end the bee stays under the pointer for a second
        // of every seven of its own: clicks slower than a double click until
        // it hears one, for three of its rounds.
        playertest::PointInWindowTitled(demotest::kTitle, 592, 180);
        const double from = beeflight::LastClock(FileText(run.logFile));
        testwait::WaitUntil(
            "the bee's click, or three of its rounds", 120000,
            [&] {
                const std::string log = FileText(run.logFile);
                if (log.find(clicked) != std::string::npos || beeflight::LastClock(log) > from + 21) return true;
                playertest::ClickInWindowTitled(demotest::kTitle, 592.5 / 640.0, 180.5 / 360.0);
                return false;
            },
            // The gap is the point: two clicks closer would be a double click.
            700);
    }
    done = true;
    player.get();
    const std::string log = FileText(run.logFile);
    EXPECT_NEAR(speed, 40, 1.5) << "the bee's pixels a second of the player's time\n" << log;
    EXPECT_LT(lowest, highest) << "the bee moves on screen";
    EXPECT_GE(lowest, 455) << "it flies from x 460";
    EXPECT_LE(highest, 605) << "it flies to x 600";
    const size_t at = log.find(clicked);
    ASSERT_NE(at, std::string::npos) << log;
    int x = 0, y = 0;
    EXPECT_EQ(std::sscanf(log.c_str() + at + clicked.size(), "%d,%d", &x, &y), 2);
    EXPECT_EQ(x, 592);
    EXPECT_EQ(y, 180);
    for (const char* failure : {"nullcheck fail", "rangecheck fail", "fail: ", "code generation", "refused"})
        EXPECT_EQ(log.find(failure), std::string::npos) << failure << " in\n" << log;
}

} // namespace
