// The demo's Orlin script in the real player: the game's compiled scripts
// load with the game, the start action's ExecOrlin part waits half a second
// between its two lines and then logs the script's line, and its IfOrlin
// part asks the script's static counter, which the class's static
// constructor set once.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
    EXPECT_EQ(log.find("The game's compiled scripts are not run by this player."), std::string::npos) << log;
    EXPECT_EQ(log.find("code generation"), std::string::npos) << log;
}

} // namespace
