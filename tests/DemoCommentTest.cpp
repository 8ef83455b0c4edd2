// Robin's comments in the demo: the key C has a script ask him for a comment
// of his comment set, with a colour tag put before every text from then on,
// so his line shows above his head in gold.

#include "DemoGarden.h"
#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace demotest::garden;

using demotest::kTitle;
using demotest::PixelAt;
using demotest::TRgb;
using playertest::FileText;

const std::string kCommented = "Demo: Robin comments";

// Above Robin, who stands at the right edge (580, 300) once his walk is done.
constexpr int kCommentLeft = 380, kCommentTop = 130, kCommentRight = 639, kCommentBottom = 214;

// The gold of the prefix's tag (255, 215, 0), as the font's edges blend it.
bool Gold(const TRgb& p) {
    return p.r > 200 && p.g > 150 && p.g < 240 && p.b < 90;
}

int CommentGoldPixels(const playertest::TWindowShot& shot) {
    int count = 0;
    for (int y = kCommentTop; y <= kCommentBottom; ++y)
        for (int x = kCommentLeft; x <= kCommentRight; ++x)
            count += Gold(PixelAt(shot, x, y));
    return count;
}

TEST(DemoComment, TheKeyCHasRobinCommentInGold) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.timeoutMs = 60000;
    std::atomic<bool> done{false};
    run.stopWhen = [&done] { return done.load(); };
    bool goldBefore = true, commented = false;
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    if (playertest::WaitForWindowTitled(kTitle, 30000)) {
        demotest::WaitLogged(run, kRobinStands, 40000);
        playertest::TWindowShot before;
        goldBefore = !playertest::CaptureWindowTitled(kTitle, before) || CommentGoldPixels(before) > 0;
        playertest::PressKeyInWindowTitled(kTitle, XK_c);
        commented = demotest::CaptureUntil(8000, [](const playertest::TWindowShot& shot) {
            return CommentGoldPixels(shot) > 40;
        });
    }
    done = true;
    player.get();
    const std::string log = FileText(run.logFile);
    EXPECT_FALSE(goldBefore) << "nothing gold above Robin before the key";
    EXPECT_TRUE(commented) << "no gold line above Robin\n" << log;
    EXPECT_NE(log.find(kCommented), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed to run string in Lua"), std::string::npos) << log;
    EXPECT_TRUE(run.stopped) << run.output;
}

} // namespace
