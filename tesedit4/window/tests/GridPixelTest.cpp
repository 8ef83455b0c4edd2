// A check cell as drawn with skin 0: the skin's check box at the cell's
// left, of the size the skin gives every check box however wide the
// column, framed whether ticked or not; the tick only in a ticked one.

#include "../../../engine/ui/toolkit/tests/SkinZeroPixelTest.h"

#include "window/Grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Skin 0's check box: a 14-pixel square over its field colour, framed in
// its border colour.
const std::array<int, 3> kBoxBorder{0x6a, 0x6e, 0x77};
const std::array<int, 3> kBoxField{0x1c, 0x1d, 0x20};
constexpr int32_t kBoxSize = 14;

using GridPixelTest = SkinZeroPixelTest;

// Where the frame's colour is along a line of the capture.
std::vector<int32_t> FrameAlong(TRenderer& renderer, int32_t from, int32_t to, int32_t fixed, bool across) {
    std::vector<int32_t> at;
    for (int32_t i = from; i < to; ++i)
        if (PixelAt(renderer, across ? i : fixed, across ? fixed : i) == kBoxBorder) at.push_back(i);
    return at;
}

// At the editor's UI scales: the box is the skin's size times the scale.
TEST_F(GridPixelTest, ACheckCellShowsTheSkinsBoxAtItsLeftTickedOrNot) {
    for (const int32_t k : {1, 2}) {
        SCOPED_TRACE("UI scale " + std::to_string(k));
        SetUiScale(float(k));
        LoadSkinZero(float(k));
        auto* grid = new Grid;
        root->AddChild(grid);
        grid->SetRect({0, 0, float(kWidth), float(kHeight)});
        grid->Resize(2, 2);
        grid->SetColumnWidth(0, 100);
        grid->SetColumnWidth(1, 280);
        grid->SetCellText(0, 0, "Scale");
        grid->SetCellCheck(0, 1, false);
        grid->SetCellCheck(1, 1, true);
        grid->Layout();
        // Above scale 1 the tick's picture, loaded at its first draw, is
        // uploaded after that frame.
        DrawFrame();
        DrawFrame();
        int32_t marked[2] = {0, 0};
        for (int32_t row = 0; row < 2; ++row) {
            SCOPED_TRACE(row == 0 ? "unticked" : "ticked");
            const UiRect cell = grid->CellRect(row, 1);
            const int32_t left = int32_t(cell.x), top = int32_t(cell.y);
            // Down the box's middle column: its top and bottom edges, inside the row.
            const std::vector<int32_t> down =
                FrameAlong(*renderer, top, top + grid->GetRowHeight(), left + 7 * k, false);
            ASSERT_GE(down.size(), 2u) << "the box's top and bottom edges";
            EXPECT_NEAR(down.back() - down.front(), kBoxSize * k, 1);
            // Across the whole cell at the box's middle (its frame's left line
            // may fall on the pixel before): the two side edges, at the left.
            const int32_t middle = (down.front() + down.back()) / 2;
            const std::vector<int32_t> across =
                FrameAlong(*renderer, left - 2, int32_t(cell.x + cell.width), middle, true);
            ASSERT_GE(across.size(), 2u) << "the box's side edges";
            EXPECT_LE(across.size(), size_t(2 * k)) << "and nothing else framed";
            EXPECT_GE(across.front(), left - 1);
            EXPECT_LE(across.front(), left + 1);
            EXPECT_NEAR(across.back() - across.front(), kBoxSize * k, 1);
            for (int32_t y = down.front() + k; y <= down.back() - k; ++y)
                for (int32_t x = across.front() + k; x <= across.back() - k; ++x)
                    marked[row] += PixelAt(*renderer, x, y) != kBoxField;
        }
        EXPECT_EQ(marked[0], 0) << "an unticked box shows only its field";
        EXPECT_GT(marked[1], 10) << "a ticked box shows its tick";
    }
}

} // namespace
