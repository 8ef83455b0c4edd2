// The project search in the real editor on a copy of the demo: a click
// into the top bar's search box drops the overlay down under it, "garden
// opens" lists the start action "Welcome" in the action blue over its part
// in the part orange, and "ldef:demoDraw" lists the part that defines the
// demo's draw function; the search writes nothing, so the project file
// stays as it was.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace editortest;

constexpr uint32_t kActionBlue = 0x00BFFF;
constexpr uint32_t kPartOrange = 0xF6BE5A;
constexpr int kOverlayTop = 40;

bool Near(uint32_t pixel, uint32_t colour) {
    const auto channel = [](uint32_t c, int shift) { return int(c >> shift & 0xFF); };
    for (int shift : {0, 8, 16})
        if (std::abs(channel(pixel, shift) - channel(colour, shift)) > 24) return false;
    return true;
}

int CountNear(const playertest::TWindowShot& shot, uint32_t colour, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom && y < shot.height; ++y)
        for (int x = std::max(0, left); x < right && x < shot.width; ++x)
            count += Near(shot.At(x, y), colour);
    return count;
}

// The overlay: a block of the overlays' background under the top bar, at
// the window's right.
bool OverlayShown(const playertest::TWindowShot& shot) {
    return CountNear(shot, kOverlay, shot.width - 700, kOverlayTop, shot.width, kOverlayTop + 600) > 100000;
}

int ColourInOverlay(const playertest::TWindowShot& shot, uint32_t colour) {
    return CountNear(shot, colour, shot.width - 700, kOverlayTop, shot.width, kOverlayTop + 700);
}

TEST(EditorSearchDemo, TheOverlayListsTheStartActionOverItsPartAndTheLuaDefinitionAndWritesNothing) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string original = playertest::FileText(project);
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        EXPECT_TRUE(WaitForGamePage(shot)) << "the Game page";
        demotest::SaveShot(shot, "search-opened");
        // The box sits left of the right tool bar; the overlay drops on focus.
        bool shown = false;
        int boxX = 0;
        for (int x = shot.width - 230; x > shot.width - 700 && !shown; x -= 30) {
            ClickAt(shot, x, 18);
            shown = CaptureUntil(1500, OverlayShown, &shot);
            boxX = x;
        }
        EXPECT_TRUE(shown) << "the overlay under the search box";
        if (!shown) return true;
        demotest::SaveShot(shot, "search-overlay");
        ClickAt(shot, boxX, 18);
        Pause(500);
        playertest::TypeTextInWindowTitled(kTitle, "garden opens");
        EXPECT_TRUE(CaptureUntil(30000, [](const playertest::TWindowShot& s) {
            return ColourInOverlay(s, kActionBlue) > 20 && ColourInOverlay(s, kPartOrange) > 20;
        }, &shot)) << "\"Welcome\" in blue over its part in orange";
        demotest::SaveShot(shot, "search-garden-opens");
        for (int i = 0; i < 12; ++i)
            playertest::PressKeyInWindowTitled(kTitle, XK_BackSpace);
        playertest::TypeTextInWindowTitled(kTitle, "ldef:demoDraw");
        EXPECT_TRUE(CaptureUntil(30000, [](const playertest::TWindowShot& s) {
            return ColourInOverlay(s, kActionBlue) > 20 && ColourInOverlay(s, kPartOrange) > 20;
        }, &shot)) << "the part defining demoDraw under \"Welcome\"";
        demotest::SaveShot(shot, "search-ldef");
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR"))
        std::ofstream(std::string(dir) + "/search-editor.log")
            << playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_TRUE(playertest::FileText(project) == original) << "the search wrote nothing";
}

} // namespace
