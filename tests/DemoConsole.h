// The demo's graphical debug console as the roads read it in a window of
// twice the game's 640 × 360: the dialog, its column of sixteen tab buttons
// (found by the checked one) and which of them is checked.
#pragma once

#include "DemoRun.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace demotest::console {

using demotest::Near;
using playertest::TWindowShot;

// The window is twice the game's 640 × 360, so the console has room for its
// sixteen tabs.
inline constexpr int kWindowWidth = 1280, kWindowHeight = 720, kScale = 2;
// The dialog takes 0.7 of the window, centred; its tab column starts at the
// content's left edge (the dialog's padding and title bar above it).
inline constexpr int kDialogX = 192, kDialogY = 108, kDialogW = 896, kDialogH = 504;

// The skin's colours: the bar, the tab buttons' separators and the checked
// button.
inline bool BarColour(uint32_t rgb) {
    return Near(rgb, 0x2b, 0x2d, 0x31, 3);
}
inline bool SeparatorColour(uint32_t rgb) {
    return Near(rgb, 0x44, 0x47, 0x4d, 3);
}
inline bool CheckedColour(uint32_t rgb) {
    return Near(rgb, 0x3d, 0x7e, 0xea, 6);
}

// The tab column's right edge holds no text: down it, the separators under
// each button, and the rows of the checked one. The column is found by its
// checked button, the accent-coloured run that starts at the dialog's left
// edge (a view's selected row is accent-coloured too, right of the column).
struct TabColumn {
    int separators = 0;
    std::vector<int> separatorRows;
    int firstChecked = -1;
};

inline int TabColumnX(const TWindowShot& shot) {
    for (int y = kDialogY; y < kDialogY + kDialogH; y += 2)
        for (int x = kDialogX; x < kDialogX + 24; ++x) {
            if (!CheckedColour(shot.At(x, y))) continue;
            int right = x;
            while (right < kDialogX + kDialogW && CheckedColour(shot.At(right + 1, y)))
                ++right;
            // Sub-pixel text has a few accent-coloured pixels too; the button is a wide run.
            if (right - x < 40) {
                x = right;
                continue;
            }
            return right - 2;
        }
    return -1;
}

inline TabColumn ReadTabColumn(const TWindowShot& shot) {
    TabColumn column;
    const int x = TabColumnX(shot);
    if (x < 0) return column;
    bool inSeparator = false;
    for (int y = kDialogY; y < kDialogY + kDialogH; ++y) {
        const uint32_t pixel = shot.At(x, y);
        const bool separator = SeparatorColour(pixel);
        if (separator && !inSeparator) {
            ++column.separators;
            column.separatorRows.push_back(y);
        }
        inSeparator = separator;
        if (column.firstChecked < 0 && CheckedColour(pixel)) column.firstChecked = y;
    }
    return column;
}

// The buttons are equally tall; the checked one may cover the separator
// above it, so the rows are counted from the first and last separators and
// the smallest gap between two.
inline int Pitch(const TabColumn& column) {
    int pitch = 1 << 30;
    for (size_t i = 1; i < column.separatorRows.size(); ++i)
        pitch = std::min(pitch, column.separatorRows[i] - column.separatorRows[i - 1]);
    return pitch;
}

inline int TabCount(const TWindowShot& shot) {
    const TabColumn column = ReadTabColumn(shot);
    if (column.separatorRows.size() < 2) return int(column.separatorRows.size());
    return (column.separatorRows.back() - column.separatorRows.front()) / Pitch(column) + 1;
}

// The middle row of the tab of the number (0 to 15); -1 without a column.
inline int TabRowY(const TWindowShot& shot, int tab) {
    const TabColumn column = ReadTabColumn(shot);
    if (column.separatorRows.size() < 2) return -1;
    return column.separatorRows.front() - Pitch(column) / 2 + tab * Pitch(column);
}

// The number (0 to 15) of the checked tab, or -1.
inline int CheckedTab(const TWindowShot& shot) {
    const TabColumn column = ReadTabColumn(shot);
    if (column.firstChecked < 0 || column.separatorRows.size() < 2) return -1;
    const int top = column.separatorRows.front() - Pitch(column);
    return (column.firstChecked - top) / Pitch(column);
}

// The bar's top row: its figures start lower, and what they read (the frame
// time) changes from run to run.
inline bool ConsoleShown(const TWindowShot& shot) {
    return BarColour(shot.At(1, 1)) && TabCount(shot) == 16;
}

} // namespace demotest::console
