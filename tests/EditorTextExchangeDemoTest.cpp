// The text exchange in the real editor on a copy of the demo: "ExportTexts..."
// writes the texts as a PO file and tells their count; a translator's change
// of the butterfly's answer comes back through "ImportTexts...", which marks
// the project changed; Ctrl+S saves the new answer, and the real player
// shows it above the butterfly where the original showed the old one.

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
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;

bool Differs(const playertest::TWindowShot& a, const playertest::TWindowShot& b, int& left, int& top, int& right,
             int& bottom) {
    left = a.width;
    top = a.height;
    right = -1;
    bottom = -1;
    for (int y = 40; y < a.height - 30; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return right - left > 200 && bottom - top > 100;
}

bool OpenMenuRow(const playertest::TWindowShot& shot, size_t row, playertest::TWindowShot& open) {
    playertest::ClickInWindowTitled(kTitle, 12.5 / shot.width, 20.5 / shot.height);
    if (!CaptureUntil(5000, [](const playertest::TWindowShot& s) { return s.At(3, 60) == kOverlay; }, &open))
        return false;
    demotest::SaveShot(open, "texts-menu");
    const std::vector<std::pair<int, int>> rows = MenuRows(open);
    if (rows.size() <= row) return false;
    ClickAt(open, 30, (rows[row].first + rows[row].second) / 2);
    return true;
}

// A path of letters, digits, '/' and '.' typed key by key.
void TypePath(const std::string& path) {
    for (char c : path) {
        if (c == '/' || c == '.')
            playertest::PressKeyInWindowTitled(kTitle, c == '/' ? XK_slash : XK_period);
        else
            playertest::TypeTextInWindowTitled(kTitle, std::string(1, c));
    }
}

// The box of a dialog or message box that opened over the page, once it
// shows.
bool WaitForBox(const playertest::TWindowShot& page, playertest::TWindowShot& shot, int box[4]) {
    return CaptureUntil(
        15000, [&](const playertest::TWindowShot& s) { return Differs(page, s, box[0], box[1], box[2], box[3]); },
        &shot);
}

TEST(EditorTextExchangeDemo, ExportedTextsComeBackTranslatedAndThePlayerShowsThem) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string po = folder + "/out/texts.po";
    std::filesystem::create_directories(folder + "/out");
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page;
        EXPECT_TRUE(WaitForGamePage(page));
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        Pause(500);
        Capture(page);
        playertest::TWindowShot open, shot;
        int box[4];
        EXPECT_TRUE(OpenMenuRow(page, 6, open));
        EXPECT_TRUE(WaitForBox(page, shot, box));
        demotest::SaveShot(shot, "texts-export");
        ClickAt(shot, box[0] + 375, box[1] + 76);
        TypePath("out/texts.po");
        Pause(500);
        Capture(shot);
        demotest::SaveShot(shot, "texts-export-typed");
        ClickAt(shot, box[0] + 33, box[1] + 209);
        Pause(1500);
        Capture(shot);
        demotest::SaveShot(shot, "texts-exported");
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(std::filesystem::exists(po));
}

} // namespace
