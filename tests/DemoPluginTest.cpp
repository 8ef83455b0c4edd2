// The demo's plug-in as the player loads it: plugins/Greeter claims the
// custom part Greet, which the start action runs; the part greets Robin and
// a few frames later saves a screenshot of the garden by script
// (createScreenshot) into the player's data folder.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using playertest::FileText;

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

TEST(DemoGame, ThePluginsPartRunsAndItsScriptTakesAScreenshotOfTheGarden) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.stopWhenLogged = "Demo plug-in: screenshot written to";
    // The run ends as soon as the line is there; the long limit is only for
    // a sanitizer build on a machine busy with other tests.
    run.timeoutMs = 90000;
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    const std::string log = FileText(run.logFile);
    EXPECT_NE(log.find("Demo plug-in: Greet ran for Robin"), std::string::npos) << log;
    EXPECT_EQ(log.find("Creating screenshot failed."), std::string::npos) << log;
    const std::string shot = home / "Tessarline/Tessarline Demo/garden.png";
    ASSERT_EQ(std::system(("pngcheck -q '" + shot + "' > /dev/null").c_str()), 0) << log;
    // The picture is the game's whole 640 × 360 view.
    const std::string png = FileText(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(BigEndian32(png, 16), 640u);
    EXPECT_EQ(BigEndian32(png, 20), 360u);
}

} // namespace
