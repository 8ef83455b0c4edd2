#pragma once

// What a capture of an editor dialog shows, read at the UI scale k: its
// texts as blocks of ink (the words of one text joined, a mark as a block
// of its own), each block's pixels counted by colour (the skin's light text,
// the package states' red, yellow and green), its check boxes by their
// frames and its scroll bars by their thumbs; and what in it does not stand
// apart: a text run into one of another colour, texts or a text and a mark
// over each other, a text on a check box, under a scroll bar or at the
// dialog's side, a check box cut at its side or on another.

#include "DemoRun.h"
#include "game/control/tests/player/WindowTitles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace capturedlayout {

// Inclusive bounds on the capture.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;

    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    Box Grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
    bool Meets(const Box& other) const {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
    std::string Describe() const {
        return "(" + std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(Width()) + "x" +
               std::to_string(Height()) + ")";
    }
};

enum InkColour { kLightInk, kRedInk, kYellowInk, kGreenInk, kInkColours };

struct TextBlock {
    Box box;
    std::array<int, kInkColours> pixels{};

    // The colour most of its pixels have; -1 for a block of none (a mark).
    int Colour() const {
        const auto most = std::max_element(pixels.begin(), pixels.end());
        return *most > 0 ? int(most - pixels.begin()) : -1;
    }
};

// Light or coloured against the skin's dark panels, fields and frames; the
// accent blue of a selected row or a button is ground, the text on it ink.
inline bool IsInk(uint32_t pixel) {
    const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    return std::max({r, g, b}) >= 0x90 && b <= r + 0x50;
}

// The colour a text pixel is drawn in, -1 for the edges of the glyphs
// and for anything else.
inline int InkColourOf(uint32_t pixel) {
    struct Shade {
        int colour, r, g, b;
    };
    static constexpr Shade kShades[] = {{kLightInk, 0xDC, 0xDD, 0xE0},
                                        {kLightInk, 0xFF, 0xFF, 0xFF},
                                        {kRedInk, 255, 102, 102},
                                        {kYellowInk, 255, 255, 102},
                                        {kGreenInk, 102, 255, 102}};
    for (const Shade& shade : kShades)
        if (demotest::Near(pixel, shade.r, shade.g, shade.b, 40)) return shade.colour;
    return -1;
}

// Runs of ink along each row, joined over gaps narrower than a word's
// space, then runs that touch from row to row; blocks whose boxes overlap
// (a letter's dot, an apostrophe) are one block.
inline std::vector<TextBlock> TextBlocks(const playertest::TWindowShot& shot, const Box& area, int k) {
    struct Run {
        int y, left, right, parent;
    };
    const int join = 9 * k;
    std::vector<Run> runs;
    std::vector<size_t> rowStarts;
    for (int y = area.top; y <= area.bottom; ++y) {
        rowStarts.push_back(runs.size());
        int left = -1, right = -1;
        for (int x = area.left; x <= area.right; ++x) {
            if (!IsInk(shot.At(x, y))) continue;
            if (left >= 0 && x - right <= join) {
                right = x;
                continue;
            }
            if (left >= 0) runs.push_back({y, left, right, int(runs.size())});
            left = right = x;
        }
        if (left >= 0) runs.push_back({y, left, right, int(runs.size())});
    }
    rowStarts.push_back(runs.size());
    const auto root = [&runs](int i) {
        while (runs[size_t(i)].parent != i)
            i = runs[size_t(i)].parent = runs[size_t(runs[size_t(i)].parent)].parent;
        return i;
    };
    for (size_t row = 1; row + 1 < rowStarts.size(); ++row)
        for (size_t i = rowStarts[row]; i < rowStarts[row + 1]; ++i)
            for (size_t j = rowStarts[row - 1]; j < rowStarts[row]; ++j)
                if (runs[j].left <= runs[i].right + 1 && runs[i].left <= runs[j].right + 1)
                    runs[size_t(root(int(i)))].parent = root(int(j));
    std::vector<Box> boxes;
    std::vector<int> boxOfRoot(runs.size(), -1);
    for (size_t i = 0; i < runs.size(); ++i) {
        int& at = boxOfRoot[size_t(root(int(i)))];
        if (at < 0) {
            at = int(boxes.size());
            boxes.push_back({runs[i].left, runs[i].y, runs[i].right, runs[i].y});
        }
        Box& box = boxes[size_t(at)];
        box = {std::min(box.left, runs[i].left), std::min(box.top, runs[i].y),
               std::max(box.right, runs[i].right), std::max(box.bottom, runs[i].y)};
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                if (!boxes[i].Meets(boxes[j])) continue;
                boxes[i] = {std::min(boxes[i].left, boxes[j].left), std::min(boxes[i].top, boxes[j].top),
                            std::max(boxes[i].right, boxes[j].right),
                            std::max(boxes[i].bottom, boxes[j].bottom)};
                boxes.erase(boxes.begin() + std::ptrdiff_t(j));
                merged = true;
            }
    }
    std::vector<TextBlock> blocks;
    for (const Box& box : boxes) {
        TextBlock block{box, {}};
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
                if (const int colour = InkColourOf(shot.At(x, y)); colour >= 0)
                    ++block.pixels[size_t(colour)];
        blocks.push_back(block);
    }
    std::sort(blocks.begin(), blocks.end(), [](const TextBlock& a, const TextBlock& b) {
        return a.box.top != b.box.top ? a.box.top < b.box.top : a.box.left < b.box.left;
    });
    return blocks;
}

struct CheckBox {
    Box box;
    bool bothSides = true; // false when a pane's edge cut one side off
};

// The skin's check boxes, ticked or not: squares framed in its frame
// colour, found by their top and bottom edges, with a side and an open
// middle (the dialog's close button is a disc of the same colour).
inline std::vector<CheckBox> CheckBoxes(const playertest::TWindowShot& shot, const Box& area, int k) {
    const auto frame = [&shot](int x, int y) { return demotest::Near(shot.At(x, y), 0x6A, 0x6E, 0x77, 6); };
    const auto side = [&](int x, int top, int bottom) {
        int framed = 0;
        for (int y = top; y <= bottom; ++y)
            framed += frame(x - 1, y) || frame(x, y) || frame(x + 1, y);
        return framed * 10 >= (bottom - top + 1) * 8;
    };
    std::vector<Box> edges;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) {
            if (!frame(x, y)) continue;
            int end = x;
            while (end + 1 <= area.right && frame(end + 1, y))
                ++end;
            if (end - x >= 10 * k && end - x <= 40 * k) edges.push_back({x, y, end, y});
            x = end;
        }
    std::vector<CheckBox> boxes;
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const Box square{edges[i].left, edges[i].top, edges[i].right, edges[j].top};
            if (std::abs(edges[j].left - square.left) > 1 || std::abs(square.Height() - square.Width()) > 2 ||
                frame((square.left + square.right) / 2, (square.top + square.bottom) / 2))
                continue;
            const bool left = side(square.left, square.top, square.bottom);
            const bool right = side(square.right, square.top, square.bottom);
            if (!left && !right) continue;
            const bool known = std::any_of(boxes.begin(), boxes.end(), [&](const CheckBox& b) {
                return std::abs(b.box.left - square.left) <= 1 && std::abs(b.box.top - square.top) <= 2 * k;
            });
            if (!known) boxes.push_back({square, left && right});
        }
    std::sort(boxes.begin(), boxes.end(), [](const CheckBox& a, const CheckBox& b) {
        return a.box.top != b.box.top ? a.box.top < b.box.top : a.box.left < b.box.left;
    });
    return boxes;
}

// The vertical scroll bars: the columns of a thumb, from the top to the
// bottom of the trough it runs in.
inline std::vector<Box> ScrollBars(const playertest::TWindowShot& shot, const Box& area, int k) {
    const auto thumb = [&shot](int x, int y) { return demotest::Near(shot.At(x, y), 0x4A, 0x4D, 0x54, 6); };
    // The thumb's rounded ends blend into the trough; the dialog's panel
    // ends it.
    const auto trough = [&shot](int x, int y) {
        const uint32_t pixel = shot.At(x, y);
        return std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}) < 0x60 &&
               !demotest::Near(pixel, 0x2B, 0x2D, 0x31, 3);
    };
    std::vector<Box> bars;
    for (int x = area.left; x <= area.right; ++x)
        for (int y = area.top; y <= area.bottom; ++y) {
            if (!thumb(x, y)) continue;
            int end = y;
            while (end + 1 <= area.bottom && thumb(x, end + 1))
                ++end;
            if (end - y >= 20 * k) {
                if (!bars.empty() && bars.back().right == x - 1 && bars.back().Meets({x, y, x, end}))
                    bars.back().right = x;
                else
                    bars.push_back({x, y, x, end});
            }
            y = end;
        }
    std::vector<Box> columns;
    for (Box bar : bars) {
        if (bar.Width() < 6 * k || bar.Width() > 14 * k) continue;
        const int middle = (bar.left + bar.right) / 2;
        while (bar.top - 1 >= area.top && trough(middle, bar.top - 1))
            --bar.top;
        while (bar.bottom + 1 <= area.bottom && trough(middle, bar.bottom + 1))
            ++bar.bottom;
        columns.push_back(bar);
    }
    return columns;
}

// One line for each thing that does not stand apart; "" when the dialog
// reads cleanly. The dialog's box is read inside its rounded corners, where
// the page shows through.
inline std::string LayoutFaults(const playertest::TWindowShot& shot, const Box& dialog, int k) {
    const Box area = dialog.Grown(-3 * k);
    const std::vector<TextBlock> blocks = TextBlocks(shot, area, k);
    const std::vector<CheckBox> boxes = CheckBoxes(shot, area, k);
    const std::vector<Box> bars = ScrollBars(shot, area, k);
    std::string faults;
    for (const TextBlock& block : blocks) {
        const std::string at = " at " + block.box.Describe() + "\n";
        std::array<int, kInkColours> counts = block.pixels;
        std::sort(counts.rbegin(), counts.rend());
        if (counts[1] >= std::max(10 * k * k, counts[0] / 4))
            faults += "texts of two colours run together" + at;
        // Taller than a line and wider than a platform's mark.
        if (block.box.Height() > 20 * k && block.box.Width() > 44 * k) faults += "texts over each other" + at;
        for (const CheckBox& box : boxes)
            if (block.box.Grown(k).Meets(box.box))
                faults += "a text on the check box " + box.box.Describe() + at;
        for (const Box& bar : bars)
            if (block.box.Meets({bar.left - 2 * k, bar.top, bar.right + 2 * k, bar.bottom}))
                faults += "a text under the scroll bar " + bar.Describe() + at;
        if (block.box.left - area.left < 4 * k || area.right - block.box.right < 4 * k)
            faults += "a text at the dialog's side" + at;
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i].bothSides) faults += "a check box cut at its side at " + boxes[i].box.Describe() + "\n";
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].box.Grown(k).Meets(boxes[j].box))
                faults += "check boxes on each other at " + boxes[i].box.Describe() + " and " +
                          boxes[j].box.Describe() + "\n";
    }
    return faults;
}

} // namespace capturedlayout
