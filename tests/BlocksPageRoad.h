#pragma once

// The Blocks workspace in the editor roads: its button, its list of
// containers, and the clicks that bring it up from the Game page.

#include "EditorDemoRun.h"
#include "game/control/tests/player/WindowTitles.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace editortest {

// The Blocks workspace's button, the last of the top bar's left group, and
// the list of containers at the page's left (the workspace's first layout on
// a 1920 × 1080 screen).
constexpr int kBlocksButtonX = 433, kBlocksButtonY = 15;
constexpr int kListLeft = 0, kListRight = 180, kListTop = 60, kListBottom = 400;

// Clicks the Blocks button, from the Game page in shot, until the list of
// containers shows its caption and two containers or more (five tries: on a
// busy machine a click may come before the bar is ready); rows gets the
// list's text rows and shot the last capture.
inline bool ShowBlocksPage(playertest::TWindowShot& shot, std::vector<std::pair<int, int>>& rows) {
    const std::vector<uint8_t> gamePage = Area(shot, kListLeft, kListTop, kListRight, kListBottom);
    for (int attempt = 0; attempt < 5; ++attempt) {
        ClickAt(shot, kBlocksButtonX, kBlocksButtonY);
        playertest::PointInWindowTitled(kTitle, 1000, 1060);
        const bool shown = CaptureUntil(
            8000,
            [&](const playertest::TWindowShot& s) {
                rows = TextRows(s, kListLeft + 10, kListRight, kListTop, kListBottom);
                return Area(s, kListLeft, kListTop, kListRight, kListBottom) != gamePage && rows.size() >= 3;
            },
            &shot);
        if (shown) return true;
    }
    return false;
}

// The block palette, centred on the 1920 × 1080 window, 800 wide and 0.9 of
// its height.
constexpr int kPaletteLeft = 560, kPaletteRight = 1360, kPaletteTop = 54, kPaletteBottom = 1026;

// The palette's text rows, its title first. The search box's caret
// blinks: a row of its own on some captures and none on others (a row
// beside it, in the typed text, when it is not empty), which moved every
// row after it by one (a field made where a class was asked for). Rows
// narrower than a letter are left out.
inline std::vector<std::pair<int, int>> PaletteRows(const playertest::TWindowShot& shot) {
    constexpr int kLeft = kPaletteLeft + 10, kRight = kPaletteRight - 10;
    std::vector<std::pair<int, int>> rows;
    for (const std::pair<int, int>& band : TextRows(shot, kLeft, kRight, kPaletteTop, kPaletteBottom)) {
        int first = kRight, last = kLeft;
        for (int y = band.first; y <= band.second; ++y)
            for (int x = kLeft; x < kRight; ++x)
                if (IsText(shot.At(x, y))) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        if (last - first >= 4) rows.push_back(band);
    }
    return rows;
}

// Waits, at most ms, until the middle of the 1920 × 1080 window, where the
// block palette opens, has settled: an overlay that has just opened takes
// keys once it has drawn itself, and keys typed before are lost on a busy
// machine.
inline bool MiddleSettles(int ms) {
    Settling<std::vector<uint8_t>> middle;
    return CaptureUntil(
        ms, [&](const playertest::TWindowShot& s) { return middle.Settled(Area(s, 560, 54, 1360, 1026)); });
}

// Clicks the list's row at y and waits, at most ms, until the middle shows
// another container and has settled since: a busy machine may draw a
// container's blocks a part at a time, and a capture taken after a fixed
// pause may hold half of them. shot gets the last capture.
inline bool ShowContainerSettled(playertest::TWindowShot& shot, int y, int ms) {
    const std::vector<uint8_t> before = Area(shot, 560, 54, 1360, 1026);
    ClickAt(shot, 40, y);
    CaptureUntil(
        ms / 2, [&](const playertest::TWindowShot& s) { return !Alike(Area(s, 560, 54, 1360, 1026), before); },
        &shot);
    Settling<std::vector<uint8_t>> middle;
    return CaptureUntil(
        ms / 2, [&](const playertest::TWindowShot& s) { return middle.Settled(Area(s, 560, 54, 1360, 1026)); },
        &shot);
}

} // namespace editortest
