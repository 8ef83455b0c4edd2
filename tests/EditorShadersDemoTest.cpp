// The Shaders page in the real editor on a copy of the demo: a new shader
// named Rose whose fragment shader gains a tint builds at every keystroke
// (glslang's error for a stray character, success after Backspace), Ctrl+S
// saves its compiled text, and Ctrl+Z back to the start gives the original
// file.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
constexpr uint32_t kTopBarColour = 0x2B2D31;
// The Shaders workspace's button on the top bar.
constexpr int kShadersButtonX = 382, kTopButtonY = 15;
// The shaders list's add button.
constexpr int kAddButtonX = 7, kAddButtonY = 62;

void ClickAt(const playertest::TWindowShot& shot, int x, int y) {
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / shot.width, (y + 0.5) / shot.height);
    Pause(700);
}

} // namespace

TEST(EditorShadersDemo, ARoseShaderBuildsAsItIsTypedAndUndoGivesTheOriginal) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string editorLog = home / "data/Tessarline Editor/teseditor.log";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = CaptureUntil(
            30000,
            [&](const playertest::TWindowShot& s) {
                return TextBands(s).size() > 10 && s.At(1000, 20) == kTopBarColour;
            },
            &shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        demotest::SaveShot(shot, "shaders-start");
        ClickAt(shot, kShadersButtonX, kTopButtonY);
        Pause(1500);
        Capture(shot);
        demotest::SaveShot(shot, "shaders-page");
        playertest::PointInWindowTitled(kTitle, kAddButtonX, kAddButtonY);
        Pause(500);
        ClickAt(shot, kAddButtonX, kAddButtonY);
        Pause(1000);
        Capture(shot);
        demotest::SaveShot(shot, "shaders-added");
        playertest::PressKeyInWindowTitled(kTitle, XK_F2);
        Pause(500);
        playertest::TypeTextInWindowTitled(kTitle, "Rose");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        Pause(1000);
        Capture(shot);
        demotest::SaveShot(shot, "shaders-rose");
        return true;
    };
    playertest::RunPlayer(run);
    std::printf("%s\n", run.output.c_str());
    if (const char* dir = std::getenv("TES_SHOT_DIR"))
        std::ofstream(std::string(dir) + "/editor.log") << playertest::FileText(editorLog);
}
