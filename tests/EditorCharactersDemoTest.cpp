// The Interfaces and Characters pages in the real editor on a copy of the
// demo: the Inventory's placement set to the top edge through its panel,
// opened from the settings picture on the buttons' tab bar, saved and shown
// by the real player in the top rows; Robin renamed with F2 in the
// characters list; undo back to the original bytes.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <csignal>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The places at the editor's first layout on a 1920 × 1080 screen: the
// Characters and Interfaces buttons, the first row of the page's left list
// (Robin, Inventory), the settings picture on the buttons' tab bar, the
// interface panel's placement box and the Top item of its list.
constexpr int kCharactersButtonX = 182, kInterfacesButtonX = 207, kTopButtonY = 15;
constexpr int kFirstRowX = 28, kFirstRowY = 96;
constexpr int kSettingsX = 188, kSettingsY = 46;
constexpr int kPlacementX = 340, kPlacementY = 202;
constexpr int kTopItemX = 330, kTopItemY = 226;
// The inventory strip's plain part, in the picture and in the game's
// 640 × 360 frame: its rows 0-47 at the top edge, 312-359 at the bottom.
constexpr int kStripX = 5, kStripY = 24, kGameWidth = 640, kGameHeight = 360, kBottomStripTop = 312;

bool PngPixel(const std::string& path, int x, int y, demotest::TRgb& pixel) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    const size_t at = (size_t(y) * image.width + size_t(x)) * 3;
    pixel = {rgb[at], rgb[at + 1], rgb[at + 2]};
    return true;
}

uint32_t GamePixel(const playertest::TWindowShot& shot, int x, int y) {
    return shot.At(x * shot.width / kGameWidth, y * shot.height / kGameHeight);
}

struct PlayerOutcome {
    bool top = false;
    bool bottom = false;
    std::string log;
};

// The real player on the saved project: where the strip's colour stands.
PlayerOutcome WatchTheInventory(const std::string& folder, const demotest::TRgb& strip) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    PlayerOutcome outcome;
    const auto isStrip = [&strip](uint32_t rgb) { return demotest::Near(rgb, strip.r, strip.g, strip.b, 24); };
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000)) {
        playertest::TWindowShot seen;
        outcome.top = demotest::CaptureUntil(30000, [&](const playertest::TWindowShot& s) {
            seen = s;
            return isStrip(GamePixel(s, kStripX, kStripY));
        });
        demotest::SaveShot(seen, "chars-player");
        // Along the strip's middle row, right of the buttons at its left end.
        int matches = 0, samples = 0;
        for (int x = 200; x < kGameWidth; x += 10, ++samples)
            if (isStrip(GamePixel(seen, x, kBottomStripTop + kStripY))) ++matches;
        outcome.bottom = matches * 2 > samples;
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.log = playertest::FileText(log);
    return outcome;
}

// The width of the light text in the list's first row.
int FirstRowRight(const playertest::TWindowShot& shot) {
    int right = 0;
    for (int y = kFirstRowY - 7; y <= kFirstRowY + 7; ++y)
        for (int x = 2; x < 170; ++x)
            if (IsText(shot.At(x, y))) right = std::max(right, x);
    return right;
}

TEST(EditorCharactersDemo, TheInventoryDockedToTheTopAndRobinRenamedUndoToTheOriginal) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    demotest::TRgb strip{};
    ASSERT_TRUE(PngPixel(folder + "/pictures/inventory.png", kStripX, kStripY, strip));
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false;
    PlayerOutcome played;
    std::string baseline, placed, renamed, back;
    bool panelShown = false, widened = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        // The editor's own save of the untouched demo is what undo must
        // give back.
        SaveProject(shot);
        baseline = FirstSave(project, 5000);
        ClickAt(shot, kInterfacesButtonX, kTopButtonY);
        ClickAt(shot, kFirstRowX, kFirstRowY);
        const std::vector<uint8_t> closed = Area(shot, 200, 60, 640, 280);
        ClickAt(shot, kSettingsX, kSettingsY);
        panelShown = CaptureUntil(
            5000, [&](const playertest::TWindowShot& s) { return Area(s, 200, 60, 640, 280) != closed; }, &shot);
        demotest::SaveShot(shot, "chars-panel");
        ClickAt(shot, kPlacementX, kPlacementY);
        ClickAt(shot, kTopItemX, kTopItemY);
        SaveProject(shot);
        placed = FileWhen(project, 10000, [&](const std::string& text) { return text != baseline; });
        if (placed.find("InterfaceDisplacement=\"0\"") != std::string::npos) played = WatchTheInventory(folder, strip);
        ClickAt(shot, kCharactersButtonX, kTopButtonY);
        ClickAt(shot, kFirstRowX, kFirstRowY);
        Capture(shot);
        const int before = FirstRowRight(shot);
        playertest::PressKeyInWindowTitled(kTitle, XK_F2);
        InputTaken();
        playertest::PressKeyInWindowTitled(kTitle, XK_End);
        playertest::TypeTextInWindowTitled(kTitle, " 2");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        widened = CaptureUntil(
            5000, [&](const playertest::TWindowShot& s) { return FirstRowRight(s) > before + 8; }, &shot);
        demotest::SaveShot(shot, "chars-renamed");
        SaveProject(shot);
        renamed = FileWhen(project, 10000,
                           [](const std::string& text) { return text.find("name=\"Robin 2\"") != std::string::npos; });
        for (int step = 0; step < 4 && back != baseline; ++step) {
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
            InputTaken();
            const std::string last = playertest::FileText(project);
            SaveProject(shot);
            back = FileWhen(project, 5000, [&](const std::string& text) { return text != last; });
        }
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR"))
        std::ofstream(std::string(dir) + "/chars-editor.log")
            << playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_TRUE(panelShown) << "the settings picture opens the interface panel";
    EXPECT_NE(placed.find("InterfaceDisplacement=\"0\""), std::string::npos) << "Top was saved";
    EXPECT_TRUE(played.top) << "the player shows the strip in rows 0-47\n" << played.log;
    EXPECT_FALSE(played.bottom) << "and no longer at the bottom";
    EXPECT_TRUE(widened) << "the characters list shows the longer name";
    EXPECT_NE(renamed.find("name=\"Robin 2\""), std::string::npos) << "F2 renamed Robin";
    EXPECT_TRUE(back == baseline) << "Ctrl+Z gives the original bytes";
}

} // namespace
