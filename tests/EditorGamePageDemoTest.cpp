// The Game page in the real editor on a copy of the demo, opened from the
// home page's recent entry.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace editortest;

// The rows of light text in a band of columns, top to bottom.
std::vector<std::pair<int, int>> TextRows(const playertest::TWindowShot& shot, int left, int right, int top,
                                          int bottom) {
    std::vector<std::pair<int, int>> rows;
    for (int y = top; y < bottom && y < shot.height; ++y) {
        bool text = false;
        for (int x = left; x < right && x < shot.width && !text; ++x)
            text = IsText(shot.At(x, y));
        if (!text) continue;
        if (rows.empty() || y - rows.back().second > 2)
            rows.push_back({y, y});
        else
            rows.back().second = y;
    }
    return rows;
}

// The left end of the text in a row band.
int TextLeft(const playertest::TWindowShot& shot, int left, int right, std::pair<int, int> row) {
    for (int x = left; x < right; ++x)
        for (int y = row.first; y <= row.second; ++y)
            if (IsText(shot.At(x, y))) return x;
    return -1;
}

TEST(EditorGamePageDemo, Shots) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {});
    std::filesystem::create_directories(run.dataHome + "/Tessarline Editor");
    {
        std::FILE* ini = std::fopen((run.dataHome + "/Tessarline Editor/teseditor.ini").c_str(), "w");
        ASSERT_NE(ini, nullptr);
        std::fputs(("[LastOpened]\nFile0=" + project + "\n").c_str(), ini);
        std::fclose(ini);
    }
    run.timeoutMs = 120000;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        Pause(8000);
        playertest::TWindowShot shot;
        Capture(shot);
        demotest::SaveShot(shot, "home");
        const int left = shot.width * 2 / 5, right = shot.width * 7 / 10;
        const auto rows = TextRows(shot, left, right, 40, shot.height - 25);
        if (rows.size() < 3) return true;
        const auto name = rows[rows.size() - 2];
        const int x = TextLeft(shot, left, right, name);
        playertest::ClickInWindowTitled(kTitle, (x + 10.5) / shot.width, ((name.first + name.second) / 2 + 0.5) / shot.height);
        Pause(8000);
        Capture(shot);
        demotest::SaveShot(shot, "game");
        return true;
    };
    playertest::RunPlayer(run);
}

} // namespace
