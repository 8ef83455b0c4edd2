#pragma once

// The buttons of the dialog in the middle of the editor's window, found on
// a capture and clicked: a question's, a failure's box.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace editortest {

// The editor's buttons: white captions on a strong blue.
inline bool IsButton(uint32_t pixel) {
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return b > 200 && r < 110 && g > 90 && g < 170;
}

// The blue runs of at least 30 pixels along a row (wider than a check
// box), [left, right).
inline std::vector<std::pair<int, int>> BlueRuns(const playertest::TWindowShot& shot, int y, int from, int to) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int x = from; x <= to; ++x) {
        const bool on = x < to && IsButton(shot.At(x, y));
        if (on && start < 0) start = x;
        if (!on && start >= 0 && x - start >= 30) runs.push_back({start, x});
        if (!on) start = -1;
    }
    return runs;
}

inline bool SameRuns(const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].first - b[i].first) > 1 || std::abs(a[i].second - b[i].second) > 1) return false;
    return true;
}

// The middles of the buttons of the first row of buttons in the middle of
// the window (a dialog's), left to right, and a row through them. Above
// its caption a button keeps its width from row to row: the busy ring's
// blue, which may still show behind a dialog, widens or narrows.
inline std::vector<int> DialogButtons(const playertest::TWindowShot& shot, int& row) {
    const int from = shot.width / 4, to = shot.width * 3 / 4;
    for (row = shot.height / 4; row < shot.height * 3 / 4; ++row) {
        const std::vector<std::pair<int, int>> runs = BlueRuns(shot, row, from, to);
        if (runs.empty() || !SameRuns(runs, BlueRuns(shot, row + 1, from, to)) ||
            !SameRuns(runs, BlueRuns(shot, row + 2, from, to)))
            continue;
        std::vector<int> middles;
        for (const auto& [left, right] : runs)
            middles.push_back((left + right) / 2);
        row += 3;
        return middles;
    }
    return {};
}

// Waits for a dialog with that many buttons and clicks the one asked for;
// false when none showed.
inline bool ClickDialogButton(size_t count, size_t which, const std::string& shotName) {
    playertest::TWindowShot shot;
    int row = 0;
    if (!CaptureUntil(
            20000, [&](const playertest::TWindowShot& s) { return DialogButtons(s, row).size() == count; },
            &shot, "a dialog with " + std::to_string(count) + " buttons"))
        return false;
    demotest::SaveShot(shot, shotName);
    ClickAt(shot, DialogButtons(shot, row)[which], row);
    return true;
}

// Whether the box a click answered has closed (or what else the caller
// takes for an answer came): a click while it still opened is lost, and
// the box waits for the next.
inline bool BoxClosed(const char* what, const std::function<bool()>& answeredElse = [] { return false; }) {
    return CaptureUntil(
        5000,
        [&](const playertest::TWindowShot& s) {
            int row = 0;
            return DialogButtons(s, row).empty() || answeredElse();
        },
        nullptr, what);
}

} // namespace editortest
