#pragma once

// The build dialog in the real editor as its roads reach it: opened from
// the Game page through Tools > "Build game...", found in the captures as
// the box that differs from the page, its rows by their texts' colours and
// its buttons by the accent blue.

#include "DemoRun.h"
#include "EditorDemoRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace builddialog {

using namespace editortest;

inline std::string Sha1Hex(const std::string& path) {
    std::string output;
    FILE* pipe = popen(("sha1sum '" + path + "'").c_str(), "r");
    if (pipe == nullptr) return "";
    char line[256] = {};
    if (std::fgets(line, sizeof line, pipe) != nullptr) output = line;
    pclose(pipe);
    return output.substr(0, 40);
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Tools > Build game... over the page in the window (at UI scale k): the
// dialog's box once it shows (false without it; shot holds the last
// capture).
inline bool OpenBuildDialogOver(playertest::TWindowShot& page, playertest::TWindowShot& shot, int box[4],
                                int k = 1) {
    playertest::TWindowShot open;
    playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
    InputTaken();
    Capture(page);
    EXPECT_TRUE(ClickMenuRow(page, 1, 5, open, k)) << "Tools > Build game...";
    demotest::SaveShot(open, "build-menu");
    if (!CaptureUntil(
            20000, [&](const playertest::TWindowShot& s) { return DialogBox(page, s, box, 600, 500); }, &shot))
        return false;
    // The box is read off the settled dialog: its first frames may not reach
    // down to its buttons yet.
    if (CaptureSteady(shot)) DialogBox(page, shot, box, 600, 500);
    return true;
}

// The same once the demo's Game page shows.
inline bool OpenBuildDialog(playertest::TWindowShot& page, playertest::TWindowShot& shot, int box[4]) {
    EXPECT_TRUE(WaitForGamePage(page)) << "the Game page of the demo";
    return OpenBuildDialogOver(page, shot, box);
}

constexpr int kButtonRun = 24;

// The middle row of the text drawn in a colour inside the box; -1 without.
inline int RowInColour(const playertest::TWindowShot& shot, const int box[4], int r, int g, int b) {
    int first = -1, last = -1;
    for (int y = box[1]; y <= box[3]; ++y)
        for (int x = box[0]; x <= box[2]; ++x)
            if (demotest::Near(shot.At(x, y), r, g, b, 30)) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return first < 0 ? -1 : (first + last) / 2;
}

// The middle row of the text drawn in a colour inside the box, once a
// capture within ms shows it (the directory's answer that colours a row
// comes a while after the dialog on a busy machine); -1 without. shot gets
// the last capture.
inline int RowInColourWithin(playertest::TWindowShot& shot, const int box[4], int r, int g, int b, int ms) {
    CaptureUntil(
        ms, [&](const playertest::TWindowShot& s) { return RowInColour(s, box, r, g, b) > 0; }, &shot);
    return RowInColour(shot, box, r, g, b);
}

// The output row's browse button: the left one of the two light marks on
// the topmost row of marks right of the labels (after the game file's box,
// which takes most of the row).
inline bool BrowseButton(const playertest::TWindowShot& shot, const int box[4], int& x, int& y) {
    const int from = box[0] + 200;
    const int to = box[2] - 8;
    for (int row = box[1]; row <= box[3]; ++row)
        for (int at = from; at <= to; ++at) {
            if (!demotest::Near(shot.At(at, row), 220, 221, 224, 30)) continue;
            int left = at;
            for (int r = row; r < row + 14; ++r)
                for (int c = from; c <= to; ++c)
                    if (demotest::Near(shot.At(c, r), 220, 221, 224, 30)) left = std::min(left, c);
            x = left + 7;
            y = row + 6;
            return true;
        }
    return false;
}

// The accent-blue buttons of the box's lowest button row: their middles.
inline std::vector<int> ButtonMiddles(const playertest::TWindowShot& shot, const int box[4], int& row) {
    for (row = std::min(box[3], shot.height - 1); row >= box[1]; --row) {
        std::vector<int> middles;
        int run = 0;
        for (int x = box[0]; x <= box[2] + 1 && x < shot.width; ++x) {
            if (x <= box[2] && shot.At(x, row) == kAccent) {
                ++run;
                continue;
            }
            if (run >= kButtonRun) middles.push_back(x - run / 2);
            run = 0;
        }
        if (!middles.empty()) return middles;
    }
    return {};
}

// The dialog's buttons once the clicked row's redraw has reached them (a
// busy machine draws late): their middles, row the pixel row they stand in.
inline std::vector<int> ButtonsAfterRowClick(const int box[4], int& row, playertest::TWindowShot& shot) {
    std::vector<int> buttons;
    CaptureUntil(
        5000,
        [&](const playertest::TWindowShot& s) {
            buttons = ButtonMiddles(s, box, row);
            return buttons.size() >= 2;
        },
        &shot);
    return buttons;
}

} // namespace builddialog
