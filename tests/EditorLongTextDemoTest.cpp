// A long text in a project stalls nothing: in the real editor the demo
// with a game description of 1 MiB shows its Game page as soon as the demo
// itself does, give or take 2 s, and the page answers a click on its Mouse
// tab at once.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestDeadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;

constexpr size_t kDescriptionBytes = 1 << 20;
// The dock's tab captions, under the top bar; two captions stand further
// apart than two words of one.
constexpr int kTabsTop = 38, kTabsBottom = 55, kWordSpace = 12;

// The middles of the tab captions, left to right.
std::vector<int> TabCaptions(const playertest::TWindowShot& shot) {
    return LitSpanMiddles(shot, 0, shot.width / 2, kTabsTop, kTabsBottom, kWordSpace);
}

struct PageRun {
    bool shown = false;
    long shownMs = 0;
    bool mouseTabAnswered = false;
    playertest::TWindowShot before, after;
};

// The editor on the project until its Game page shows, and then, when
// asked, a click on the page's second tab, Mouse.
PageRun OpenGamePage(const ScratchDir& home, const std::string& folder, bool clickMouseTab) {
    playertest::PlayerRun run = EditorRun(home, folder, {folder + "/game.ked"});
    run.timeoutMs = 180000;
    PageRun page;
    bool done = false;
    const auto started = std::chrono::steady_clock::now();
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        page.shown = WaitForGamePage(page.before);
        page.shownMs = long(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count());
        if (!page.shown || !clickMouseTab) return true;
        const std::vector<int> tabs = TabCaptions(page.before);
        if (tabs.size() < 2) return true;
        const std::vector<uint8_t> shownPage =
            Area(page.before, 0, kTabsBottom, page.before.width, page.before.height);
        ClickAt(page.before, tabs[1], (kTabsTop + kTabsBottom) / 2);
        page.mouseTabAnswered = CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) {
                return Area(s, 0, kTabsBottom, s.width, s.height) != shownPage;
            },
            &page.after, "the Mouse tab to show");
        return true;
    };
    playertest::RunPlayer(run);
    return page;
}

TEST(EditorLongTextDemo, AMebibyteDescriptionShowsWithTheProjectAndThePageAnswersAClick) {
    ScratchDir plainHome;
    const PageRun plain = OpenGamePage(plainHome, CopyDemo(plainHome), false);
    ASSERT_TRUE(plain.shown) << "the demo's own Game page";

    ScratchDir home;
    const std::string folder = CopyDemo(home);
    std::string project = playertest::FileText(folder + "/game.ked");
    const std::string empty = "GameDescription=\"\"";
    const size_t at = project.find(empty);
    ASSERT_NE(at, std::string::npos);
    project.replace(at, empty.size(), "GameDescription=\"" + std::string(kDescriptionBytes, 'x') + "\"");
    std::ofstream(folder + "/game.ked", std::ios::binary | std::ios::trunc) << project;
    const PageRun described = OpenGamePage(home, folder, true);
    demotest::SaveShot(described.before, "long-text-game-page");
    demotest::SaveShot(described.after, "long-text-mouse-tab");
    ASSERT_TRUE(described.shown) << "the Game page of the demo with the long description";
    EXPECT_LE(described.shownMs, plain.shownMs + testdeadline::ScaledMs(2000))
        << "the demo's page showed after " << plain.shownMs << " ms";
    EXPECT_TRUE(described.mouseTabAnswered);
}

} // namespace
