// The UI toolkit's layout and pointer routing over 500 widgets (100 rows of
// 5 in nested align sizers, mixed minimums):
// - 200 times the root's SetSize against a hand-written loop that computes the same
//   rectangles by the same rule (goal: at most 4);
// - 10,000 pointer moves routed through the root against a plain hit test
//   over the flattened rectangles (goal: at most 3).

#include "PairedBench.h"

#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kRows = 100;
constexpr int32_t kColumns = 5;
constexpr int32_t kWidth = 1200;
constexpr int32_t kHeight = 2400;
constexpr int32_t kMoves = 10000;
// Layouts per timed run: one takes microseconds.
constexpr int32_t kLayouts = 200;
constexpr float kUnset = kUnsetSize;

// Columns 0 and 3 have no minimum and share what the others leave. Column 2 cycles through 80, 90
// and 100, so that neighbouring rows split differently.
float MinWidth(int32_t row, int32_t column) {
    const float widths[kColumns] = {kUnset, 40, float(80 + row % 3 * 10), kUnset, 120};
    return widths[column];
}

// In every third row the second widget has no minimum, which leaves the whole row without one. The
// other heights run from 12 to 19: row 4, column 3 gives 12 + 7 = 19.
float MinHeight(int32_t row, int32_t column) {
    return row % 3 == 0 && column == 1 ? kUnset : float(12 + (column + row) % 8);
}

// The root with one column of rows, each row a nested sizer of 5 widgets.
std::unique_ptr<BaseContainer> BuildTree(std::vector<Component*>& widgets) {
    auto root = std::make_unique<BaseContainer>();
    auto* column = new AlignSizer(1);
    root->SetSizer(column);
    for (int32_t r = 0; r < kRows; ++r) {
        auto* row = new AlignSizer(0);
        column->AddSizer(row);
        for (int32_t c = 0; c < kColumns; ++c) {
            auto* widget = new Component("widget");
            widget->minSize = {MinWidth(r, c), MinHeight(r, c)};
            row->Add(widget);
            widgets.push_back(widget);
        }
    }
    return root;
}

// The align rule on one axis: items whose set minimum is below the share
// keep it (restarting after each), the rest share what is left.
void Distribute(const float* minimums, int32_t count, int32_t length, int32_t* sizes, float* exact) {
    int32_t remaining = length, unfixed = count;
    for (int32_t i = 0; i < count; ++i)
        sizes[i] = -1;
    // Fixing one item changes the share, so the scan starts again. For row 0 and 1,200 px the
    // share is 240 and 40 is fixed; then 290 and 80 is fixed; then 360 and 120 is fixed. The two
    // unset columns get 960 / 2 = 480 each.
    for (bool fixed = true; fixed;) {
        fixed = false;
        // Once every item is fixed the divisor would be 0, hence the test. The division drops the
        // remainder, so a few pixels can stay unused at the end.
        const int32_t share = unfixed != 0 ? remaining / unfixed : remaining;
        for (int32_t i = 0; i < count; ++i) {
            if (sizes[i] != -1 || minimums[i] == kUnset || !(minimums[i] < float(share))) continue;
            // The whole part is what moves the following items along; the unrounded minimum goes
            // to exact and becomes the rectangle's width.
            sizes[i] = int32_t(minimums[i]);
            remaining -= sizes[i];
            --unfixed;
            fixed = true;
            break;
        }
    }
    const int32_t share = unfixed != 0 ? remaining / unfixed : remaining;
    for (int32_t i = 0; i < count; ++i) {
        exact[i] = sizes[i] != -1 ? minimums[i] : float(share);
        if (sizes[i] == -1) sizes[i] = share;
    }
}

void LayOutByHand(std::vector<UiRect>& rects) {
    // A row's minimum is its tallest widget's, or unset as soon as one widget has none. The 66
    // rows with a minimum take 1,203 of the 2,400 px; the other 34 share 1,197, which makes 35
    // each and leaves 7 px empty at the bottom.
    float rowMin[kRows];
    for (int32_t r = 0; r < kRows; ++r) {
        float tallest = 0;
        for (int32_t c = 0; c < kColumns && tallest != kUnset; ++c)
            tallest = MinHeight(r, c) == kUnset ? kUnset : std::max(tallest, MinHeight(r, c));
        rowMin[r] = tallest;
    }
    int32_t rowSize[kRows];
    float rowExact[kRows];
    Distribute(rowMin, kRows, kHeight, rowSize, rowExact);
    int32_t y = 0;
    for (int32_t r = 0; r < kRows; ++r) {
        float widths[kColumns];
        for (int32_t c = 0; c < kColumns; ++c)
            widths[c] = MinWidth(r, c);
        int32_t size[kColumns];
        float exact[kColumns];
        Distribute(widths, kColumns, kWidth, size, exact);
        int32_t x = 0;
        for (int32_t c = 0; c < kColumns; ++c) {
            // A widget fills the full height of its row, whatever its own minimum. For row 0 the
            // columns start at x 0, 480, 520, 600 and 1080.
            rects[size_t(r * kColumns + c)] = {float(x), float(y), exact[c], float(rowSize[r])};
            x += size[c];
        }
        y += rowSize[r];
    }
}

// The exact comparison of floats is intended: both sides derive the numbers by the same
// whole-number steps, so a difference of any size means that the rules differ. The rectangles must
// be at least as many as the widgets.
bool SameRects(const std::vector<Component*>& widgets, const std::vector<UiRect>& rects) {
    for (size_t i = 0; i < widgets.size(); ++i) {
        const UiRect a = widgets[i]->GetRect();
        const UiRect& b = rects[i];
        if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height) return false;
    }
    return true;
}

void BM_ToolkitLayoutAgainstHandLoop(benchmark::State& state) {
    std::vector<Component*> widgets;
    std::unique_ptr<BaseContainer> root = BuildTree(widgets);
    std::vector<UiRect> rects(widgets.size());
    // Filled once before the timing, because the toolkit side's check compares with these
    // rectangles and may run before the hand loop has.
    LayOutByHand(rects);
    for (auto _ : state)
        ComparePaired(state, "toolkit layout / hand loop",
                      {"toolkit",
                       [&] {
                           for (int32_t i = 0; i < kLayouts; ++i)
                               root->SetSize(kWidth, kHeight);
                           return true;
                       },
                       [&] {
                           // Clearing the rectangles first makes the check prove that the timed
                           // calls laid the widgets out, not an earlier run.
                           for (Component* w : widgets)
                               w->SetRect({});
                       },
                       [&] { return SameRects(widgets, rects); }},
                      {"hand",
                       [&] {
                           for (int32_t i = 0; i < kLayouts; ++i) {
                               LayOutByHand(rects);
                               // Every pass writes the same values, so without this the compiler
                               // could drop all but the last.
                               benchmark::ClobberMemory();
                           }
                           return true;
                       },
                       {},
                       [&] { return SameRects(widgets, rects); }});
}
BENCHMARK(BM_ToolkitLayoutAgainstHandLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

// Spreads the moves over the whole area in a fixed order, so both sides get the same points, all
// inside the root: move 100 goes to x 3700 % 1200 = 100 and y 5300 % 2400 = 500.
UiPoint MoveTarget(int32_t i) {
    return {float((i * 37) % kWidth), float((i * 53) % kHeight)};
}

void BM_ToolkitPointerMovesAgainstHitTest(benchmark::State& state) {
    std::vector<Component*> widgets;
    std::unique_ptr<BaseContainer> root = BuildTree(widgets);
    // The layout has to come before the rectangles are copied, or the hit test would search empty
    // ones.
    root->SetSize(kWidth, kHeight);
    std::vector<UiRect> rects;
    for (Component* w : widgets)
        rects.push_back(w->GetRect());
    int32_t handHovered = -1;
    for (auto _ : state)
        ComparePaired(state, "toolkit pointer moves / hit test",
                      {"toolkit",
                       [&] {
                           // One event serves all the moves with only its coordinates changed, so
                           // building events adds nothing to the routing time.
                           Event move(kEventMove, nullptr);
                           for (int32_t i = 0; i < kMoves; ++i) {
                               const UiPoint p = MoveTarget(i);
                               move.x = int32_t(p.x);
                               move.y = int32_t(p.y);
                               root->ProcessEvent(&move);
                           }
                           // The last move lands at x 363, y 1947, in the first widget of row 81,
                           // so something must be hovered at the end.
                           return root->GetHovered() != nullptr;
                       }},
                      {"hit test", [&] {
                           int32_t changes = 0;
                           for (int32_t i = 0; i < kMoves; ++i) {
                               const UiPoint p = MoveTarget(i);
                               int32_t hit = -1;
                               // A plain scan that stops at the first hit. The rectangles do not
                               // overlap, so their order affects the time but not the answer.
                               for (size_t k = 0; k < rects.size(); ++k) {
                                   if (RectContains(p, rects[k])) {
                                       hit = int32_t(k);
                                       break;
                                   }
                               }
                               // Counting the changes stands for the hover tracking of the
                               // toolkit. The last hit is kept from run to run, as the root keeps
                               // its hovered widget.
                               if (hit != handHovered) ++changes;
                               handHovered = hit;
                           }
                           benchmark::DoNotOptimize(changes);
                           // Both sides end on the same move and so must agree on the widget. This
                           // reads the root's state, so the toolkit side has to have routed its
                           // moves before.
                           return handHovered != -1 && widgets[size_t(handHovered)] == root->GetHovered();
                       }});
}
BENCHMARK(BM_ToolkitPointerMovesAgainstHitTest)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
