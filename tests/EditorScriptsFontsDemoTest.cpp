// The Scripts and Fonts pages in the real editor on a copy of the demo: a
// new script (a definition, as every new script is) typed in the editor,
// Ctrl+F and "demo" marking its one occurrence, Ctrl+S saving it, the
// player running it at the start; on the Fonts page the "Speech" font's size
// going from 16 to 24 makes the canvas's sample line taller; Ctrl+Z back
// over every command gives the original bytes. Lines typed after an
// auto-indented one, at the end and in the middle, are saved as shown.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "ScriptsPageRoad.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
// The top bar's Fonts button (a button every 25 pixels from the Game page's
// at 131).
constexpr int kFontsButtonX = 282, kTopButtonY = 15;
constexpr int kEditorX = kScriptEditorX, kEditorY = kScriptEditorY;
// The middle of the script's third line, a line being 16 pixels.
constexpr int kThirdLineY = 111;
// The find bar's counter at the right end of its box.
constexpr int kCounterLeft = 1580, kCounterTop = 80, kCounterRight = 1632, kCounterBottom = 102;
// The find hits' box behind the text of the script's first line.
constexpr uint32_t kFindMark = 0xFF9900;
constexpr int kFirstLineLeft = 180, kFirstLineTop = 60, kFirstLineRight = 900, kFirstLineBottom = 100;
// The fonts list's "Speech" row, the font panel's size field and the
// canvas's top left corner.
constexpr int kSpeechRowX = 30, kSpeechRowY = 116;
constexpr int kSizeFieldX = 322, kSizeFieldY = 150;
constexpr int kCanvasLeft = 180, kCanvasTop = 330;
constexpr int kUndoBatch = 40, kUndoBatches = 6;
constexpr const char* kMessage = "Demo script: written in the editor";
// Typed after the message's line, each part ended by Return; the editor
// indents a line like the one above it.
const char* const kTypedLines[] = {"if true then", "  print(1)", "print(2)", "end"};
// Then in the middle: Return at the end of "  print(1)" and a line.
constexpr const char* kInsertedLine = "local y = 2";
// The project's XML holds the line breaks as "<br/>".
constexpr const char* kSavedCode =
    "if true then&lt;br/&gt;  print(1)&lt;br/&gt;  local y = 2&lt;br/&gt;  print(2)&lt;br/&gt;  end";

void Type(const std::string& text) {
    playertest::TypeTextInWindowTitled(kTitle, text);
    InputTaken();
}

// The lines after the message's, then one inside them: a click right of
// "  print(1)" (the third line) puts the caret at its end, and closes the
// completion list that "end" opened; then Return and the line.
void TypeIndentedLines(const playertest::TWindowShot& shot) {
    for (const char* line : kTypedLines) {
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        Type(line);
    }
    ClickAt(shot, kEditorX, kThirdLineY);
    InputTaken();
    playertest::PressKeyInWindowTitled(kTitle, XK_End);
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    Type(kInsertedLine);
}

bool WaitForFile(const std::string& path, const std::function<bool(const std::string&)>& test, int ms = 15000) {
    return FileHolds(path, test, ms);
}

// The rows holding light text in the canvas area, first to last.
int SampleHeight(const playertest::TWindowShot& shot, int left, int top) {
    int first = -1, last = -1;
    for (int y = top; y < top + 80 && y < shot.height; ++y)
        for (int x = left; x < left + 600 && x < shot.width; ++x)
            if (IsText(shot.At(x, y))) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

TEST(EditorScriptsFontsDemo, AScriptIsSavedAndFoundAndAFontGrowsOnItsCanvas) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string editorLog = home / "data/Tessarline Editor/teseditor.log";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false;
    std::string original, saved, savedBack, played, editorLogText;
    int counter = 0, marked = 0, smaller = 0, larger = 0;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        const bool shown = WaitForGamePage(shot);
        EXPECT_TRUE(shown) << "the Game page under the top bar";
        if (!shown) return true;
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        InputTaken();
        original = playertest::FileText(project);
        // The new script's name opens for renaming: Return keeps it, before
        // the typing goes into the editor.
        AddScript(shot);
        demotest::SaveShot(shot, "scripts-page");
        ClickAt(shot, kEditorX, kEditorY);
        Type(std::string("print('") + kMessage + "')");
        TypeIndentedLines(shot);
        WindowSettles(kTitle, 10000);
        Capture(shot);
        demotest::SaveShot(shot, "scripts-typed");
        ClickAt(shot, kEditorX, kEditorY);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_f, kControlMask);
        InputTaken();
        WindowSettles(kTitle, 10000);
        Type("demo");
        CaptureUntil(
            15000,
            [&](const playertest::TWindowShot& s) {
                counter = 0;
                for (int y = kCounterTop; y < kCounterBottom; ++y)
                    for (int x = kCounterLeft; x < kCounterRight; ++x) counter += IsText(s.At(x, y));
                marked = 0;
                for (int y = kFirstLineTop; y < kFirstLineBottom; ++y)
                    for (int x = kFirstLineLeft; x < kFirstLineRight; ++x) marked += s.At(x, y) == kFindMark;
                return counter > 20 && marked > 100;
            },
            &shot);
        demotest::SaveShot(shot, "scripts-find");
        playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
        ClickAt(shot, kFontsButtonX, kTopButtonY);
        InputTaken();
        ClickAt(shot, kSpeechRowX, kSpeechRowY);
        CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) {
                smaller = SampleHeight(s, kCanvasLeft, kCanvasTop);
                return smaller > 0;
            },
            &shot);
        demotest::SaveShot(shot, "fonts-speech");
        ClickAt(shot, kSizeFieldX, kSizeFieldY);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_a, kControlMask);
        Type("24");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) {
                larger = SampleHeight(s, kCanvasLeft, kCanvasTop);
                return larger > smaller;
            },
            &shot);
        demotest::SaveShot(shot, "fonts-larger");
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        WaitForFile(project,
                    [](const std::string& text) { return text.find(kSavedCode) != std::string::npos; });
        saved = playertest::FileText(project);
        editorLogText = playertest::FileText(editorLog);
        played = PlayerLogUntil(TES_REAL_PLAYER, folder, kMessage);

        // Away from the fields, then everything undone and saved again.
        ClickAt(shot, 1000, 20);
        for (int batch = 0; batch < kUndoBatches && savedBack != original; ++batch) {
            for (int i = 0; i < kUndoBatch; ++i)
                playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
            WaitForFile(project, [&](const std::string& text) { return text == original; }, 3000);
            savedBack = playertest::FileText(project);
        }
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR")) {
        std::ofstream(std::string(dir) + "/scripts-editor.log") << playertest::FileText(editorLog);
        std::ofstream(std::string(dir) + "/scripts-saved.ked") << saved;
    }
    EXPECT_GT(counter, 20) << "Ctrl+F and \"demo\" show the counter (\"1/1\") in the find box";
    EXPECT_GT(marked, 100) << "the hit is marked behind \"Demo\"";
    EXPECT_NE(saved.find(kMessage), std::string::npos) << "Ctrl+S saved the script";
    EXPECT_NE(saved.find(kSavedCode), std::string::npos) << "the indented lines are saved as shown";
    EXPECT_EQ(editorLogText.find("textUpdate:"), std::string::npos) << "every typed key reached the script\n"
                                                                    << editorLogText;
    EXPECT_NE(played.find(kMessage), std::string::npos) << "the player ran the definition script\n" << played;
    EXPECT_GT(smaller, 0) << "the Speech font's sample line on the canvas";
    EXPECT_GT(larger, smaller) << "size 24 draws the sample line taller";
    EXPECT_FALSE(original.empty());
    EXPECT_TRUE(savedBack == original) << "Ctrl+Z back to the start gives the original bytes";
}
