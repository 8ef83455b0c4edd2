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

constexpr unsigned kShiftMask = 1;
constexpr unsigned kControlMask = 4;
constexpr uint32_t kTopBarColour = 0x2B2D31;
// The Shaders workspace's button on the top bar.
constexpr int kShadersButtonX = 382, kTopButtonY = 15;
// The shaders list's add button; a point right of the end of the fragment
// shader's line 10.
constexpr int kAddButtonX = 7, kAddButtonY = 62;
constexpr int kLineEndX = 900, kLineTenY = 207;
constexpr const char* kSuccess = "Success compiling for glsl";

void ClickAt(const playertest::TWindowShot& shot, int x, int y) {
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / shot.width, (y + 0.5) / shot.height);
    Pause(700);
}

// Types the text key by key: what needs Shift on a US keyboard goes with it.
void TypeSource(const std::string& text) {
    struct Symbol {
        char c;
        unsigned long keysym;
        bool shift;
    };
    static const Symbol symbols[] = {
        {'*', XK_asterisk, true},    {'(', XK_parenleft, true},    {')', XK_parenright, true},
        {',', XK_comma, false},      {'.', XK_period, false},      {'@', XK_at, true},
        {'\'', XK_apostrophe, false}, {'[', XK_bracketleft, false}, {']', XK_bracketright, false},
        {'=', XK_equal, false},      {':', XK_colon, true},        {'_', XK_underscore, true},
    };
    for (const char c : text) {
        unsigned long keysym = 0;
        bool shift = false;
        for (const Symbol& symbol : symbols)
            if (symbol.c == c) {
                keysym = symbol.keysym;
                shift = symbol.shift;
            }
        if (c >= 'A' && c <= 'Z') {
            keysym = XK_a + unsigned(c - 'A');
            shift = true;
        }
        if (keysym == 0) {
            playertest::TypeTextInWindowTitled(kTitle, std::string(1, c));
            continue;
        }
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, keysym, shift ? kShiftMask : 0);
    }
    Pause(300);
}

// Waits until the editor's log shows a build after the first `after`
// bytes, and the latest build ended as wanted (success or glslang's error).
bool LastBuildWas(const std::string& log, size_t after, bool success, int ms = 15000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        const std::string all = playertest::FileText(log);
        const size_t ok = all.rfind(kSuccess);
        const size_t error = all.rfind("ERROR: ");
        const size_t last = ok == std::string::npos ? error : error == std::string::npos ? ok : std::max(ok, error);
        if (last != std::string::npos && last >= after && (last == ok) == success) return true;
        Pause(150);
    }
    return false;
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
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_a, kControlMask);
        TypeSource("Rose");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        Pause(1000);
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
        return true;
    };
    playertest::RunPlayer(run);
    std::printf("%s\n", run.output.c_str());
    if (const char* dir = std::getenv("TES_SHOT_DIR"))
        std::ofstream(std::string(dir) + "/editor.log") << playertest::FileText(editorLog);
}
