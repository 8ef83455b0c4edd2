// The Shaders page in the real editor on a copy of the demo: a new shader
// named Rose whose fragment shader gains a tint builds at every keystroke
// (glslang's error for a stray character, success after Backspace); a
// script part at the end of the start action sets it on the demo's sky;
// Ctrl+S saves both, the real player draws the sky through it, and Ctrl+Z
// back to the start gives the original file.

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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The Shaders workspace's button on the top bar.
constexpr int kShadersButtonX = 382, kGameButtonX = 131, kTopButtonY = 15;
// The Game page's view button of the start action.
constexpr int kStartActionViewX = 394, kStartActionViewY = 458;
// The start action's dialog: its last part (the Endif) and its add button.
constexpr int kLastPartX = 125, kLastPartY = 612, kAddPartX = 111, kAddPartY = 98;
// The new part's script field, and the dialog's close button.
constexpr int kScriptFieldX = 791, kScriptFieldY = 264, kDialogCloseX = 1807, kDialogCloseY = 75;
// Ctrl+Z in batches, each saved and compared with the original.
constexpr int kUndoBatch = 40, kUndoBatches = 8;
constexpr const char* kStartScript =
    "demoSky.shaderSet = shaderCompile(getObject('Shaders[Rose]').ShaderCompiled) print('Demo shader: Rose')";
// The shaders list's add button; a point right of the end of the fragment
// shader's line 10.
constexpr int kAddButtonX = 7, kAddButtonY = 62;
constexpr int kLineEndX = 900, kLineTenY = 207;
constexpr const char* kSuccess = "Success compiling for glsl";

// Types the text key by key, then lets the editor draw it.
void TypeSource(const std::string& text) {
    playertest::TypeTextInWindowTitled(kTitle, text);
    InputTaken();
}

// Waits until the editor's log shows a build after the first `after`
// bytes, and the latest build ended as wanted (success or glslang's error).
bool LastBuildWas(const std::string& log, size_t after, bool success, int ms = 15000) {
    return testwait::WaitUntil(
        std::string("the shader build's ") + (success ? "success" : "error") + " in the log", ms,
        [&] {
            const std::string all = playertest::FileText(log);
            const size_t ok = all.rfind(kSuccess);
            const size_t error = all.rfind("ERROR: ");
            const size_t last = ok == std::string::npos      ? error
                                : error == std::string::npos ? ok
                                                             : std::max(ok, error);
            return last != std::string::npos && last >= after && (last == ok) == success;
        },
        150);
}

// Waits until the file's text passes the test.
bool WaitForFile(const std::string& path, const std::function<bool(const std::string&)>& test, int ms = 15000) {
    return FileHolds(path, test, ms);
}

// The picture's pixel, read with libpng.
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

struct PlayerOutcome {
    std::string log;
    std::string seen;
    bool tinted = false;
};

// The real player on the saved project: its log and the sky's pixel.
PlayerOutcome RunThePlayer(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    PlayerOutcome outcome;
    demotest::TRgb garden{};
    const bool read = PngPixel(folder + "/pictures/garden.png", 20, 20, garden);
    if (playertest::WaitForWindowTitled(demotest::kTitle, 30000) &&
        WaitForFile(log, [](const std::string& text) { return text.find("Demo shader: Rose") != std::string::npos; },
                    30000)) {
        outcome.tinted = read && demotest::CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
            const demotest::TRgb p = demotest::PixelAt(s, 20, 20);
            outcome.seen = std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + " of " +
                           std::to_string(garden.r) + "," + std::to_string(garden.g) + "," + std::to_string(garden.b);
            return std::abs(p.r - garden.r) <= 2 && std::abs(p.g - garden.g / 2) <= 2 &&
                   std::abs(p.b - garden.b / 2) <= 2;
        });
        playertest::TWindowShot shot;
        if (playertest::CaptureWindowTitled(demotest::kTitle, shot)) demotest::SaveShot(shot, "shaders-player");
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.log = playertest::FileText(log);
    return outcome;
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
    std::string original, saved, savedBack;
    PlayerOutcome played;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        demotest::SaveShot(shot, "shaders-start");
        // The untouched project as this editor writes it: the original.
        const ino_t untouched = FileInode(project);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        original = TextOnceSaved(project, untouched);
        ClickAt(shot, kShadersButtonX, kTopButtonY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "shaders-page");
        playertest::PointInWindowTitled(kTitle, kAddButtonX, kAddButtonY);
        InputTaken();
        ClickAt(shot, kAddButtonX, kAddButtonY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "shaders-added");
        playertest::PressKeyInWindowTitled(kTitle, XK_F2);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_a, kControlMask);
        TypeSource("Rose");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "shaders-rose");
        // The end of the fragment shader's line 10, before its ");".
        size_t logged = playertest::FileText(editorLog).size();
        ClickAt(shot, kLineEndX, kLineTenY);
        playertest::PressKeyInWindowTitled(kTitle, XK_End);
        playertest::PressKeyInWindowTitled(kTitle, XK_Left);
        playertest::PressKeyInWindowTitled(kTitle, XK_Left);
        TypeSource(" * vec4(1.0, 0.5, 0.5, 1.0)");
        EXPECT_TRUE(LastBuildWas(editorLog, logged, true)) << "the tinted shader builds";
        Capture(shot);
        demotest::SaveShot(shot, "shaders-tinted");
        logged = playertest::FileText(editorLog).size();
        TypeSource("@");
        EXPECT_TRUE(LastBuildWas(editorLog, logged, false)) << "glslang's error for the stray character";
        Capture(shot);
        demotest::SaveShot(shot, "shaders-error");
        logged = playertest::FileText(editorLog).size();
        playertest::PressKeyInWindowTitled(kTitle, XK_BackSpace);
        EXPECT_TRUE(LastBuildWas(editorLog, logged, true)) << "success after Backspace";
        // The start action, from the Game page.
        ClickAt(shot, kGameButtonX, kTopButtonY);
        InputTaken();
        ClickAt(shot, kStartActionViewX, kStartActionViewY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "shaders-action");
        // A new part after the last one.
        ClickAt(shot, kLastPartX, kLastPartY);
        ClickAt(shot, kAddPartX, kAddPartY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "shaders-part");
        // The chooser's search box has the keys.
        playertest::TypeTextInWindowTitled(kTitle, "execute script");
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "shaders-chooser");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "shaders-script-part");
        ClickAt(shot, kScriptFieldX, kScriptFieldY);
        TypeSource(kStartScript);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "shaders-script-typed");
        // The frame's keys wait while a dialog is open: closed first.
        ClickAt(shot, kDialogCloseX, kDialogCloseY);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        EXPECT_TRUE(WaitForFile(project, [](const std::string& text) {
            return text.find("Demo shader: Rose") != std::string::npos &&
                   text.find("ShaderCompiled=\"KSCBIN") != std::string::npos;
        })) << "Ctrl+S saved the script part and the compiled shader";
        saved = playertest::FileText(project);
        if (saved.find("Demo shader: Rose") != std::string::npos) played = RunThePlayer(folder);
        // Everything undone, and saved once more.
        for (int batch = 0; batch < kUndoBatches && savedBack != original; ++batch) {
            for (int i = 0; i < kUndoBatch; ++i) playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
            const ino_t before = FileInode(project);
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
            savedBack = TextOnceSaved(project, before);
        }
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR")) {
        std::ofstream(std::string(dir) + "/editor.log") << playertest::FileText(editorLog);
        std::ofstream(std::string(dir) + "/saved.ked") << saved;
        std::ofstream(std::string(dir) + "/back.ked") << savedBack;
        std::ofstream(std::string(dir) + "/original.ked") << original;
    }
    EXPECT_NE(played.log.find("Demo shader: Rose"), std::string::npos) << played.log;
    EXPECT_EQ(played.log.find("decompressing shader failed"), std::string::npos);
    EXPECT_TRUE(played.tinted) << "the sky at (20, 20) is the garden's with green and blue halved: " << played.seen;
    EXPECT_FALSE(original.empty());
    EXPECT_TRUE(savedBack == original) << "Ctrl+Z back to the start gives the original bytes";
}
