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

TEST_F(GridPixelTest, ACheckCellShowsTheSkinsBoxAtItsLeftTickedOrNot) {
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
    DrawFrame();
    int32_t marked[2] = {0, 0};
    for (int32_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row == 0 ? "unticked" : "ticked");
        const UiRect cell = grid->CellRect(row, 1);
        const int32_t left = int32_t(cell.x), top = int32_t(cell.y);
        // Down the box's middle column: its top and bottom edges, inside the row.
        const std::vector<int32_t> down =
            FrameAlong(*renderer, top, top + grid->GetRowHeight(), left + 7, false);
        ASSERT_EQ(down.size(), 2u) << "the box's top and bottom edges";
        EXPECT_EQ(down[1] - down[0], kBoxSize);
        // Across the whole cell at the box's middle (its frame's left line
        // may fall on the pixel before): the two side edges, at the left.
        const int32_t middle = (down[0] + down[1]) / 2;
        const std::vector<int32_t> across =
            FrameAlong(*renderer, left - 2, int32_t(cell.x + cell.width), middle, true);
        ASSERT_EQ(across.size(), 2u) << "the box's side edges, and nothing else framed";
        EXPECT_GE(across[0], left - 1);
        EXPECT_LE(across[0], left + 1);
        EXPECT_EQ(across[1] - across[0], kBoxSize);
        for (int32_t y = down[0] + 1; y < down[1]; ++y)
            for (int32_t x = across[0] + 1; x < across[1]; ++x)
                marked[row] += PixelAt(*renderer, x, y) != kBoxField;
    }
    EXPECT_EQ(marked[0], 0) << "an unticked box shows only its field";
    EXPECT_GT(marked[1], 10) << "a ticked box shows its tick";
}

} // namespace
