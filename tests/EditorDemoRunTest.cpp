// The roads' pixel areas: a rectangle of a capture as RGB bytes, black where
// it leaves the capture, and the tree's bands cut at the capture's foot.

#include "EditorDemoRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using editortest::Area;

// A 3 × 2 shot whose pixel (x, y) holds the bytes 10y+x, 100+10y+x, 200+10y+x.
playertest::TWindowShot Numbered() {
    playertest::TWindowShot shot;
    shot.width = 3;
    shot.height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            shot.rgb.insert(shot.rgb.end(),
                            {uint8_t(10 * y + x), uint8_t(100 + 10 * y + x), uint8_t(200 + 10 * y + x)});
    return shot;
}

// The same area pixel by pixel through At, the way a reader of the shot sees it.
std::vector<uint8_t> ByPixel(const playertest::TWindowShot& shot, int left, int top, int right, int bottom) {
    std::vector<uint8_t> area;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t p = shot.At(x, y);
            area.insert(area.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    return area;
}

TEST(EditorDemoRunArea, ARectangleReadsAsItsPixelsAndBlackOutsideTheShot) {
    struct Case {
        const char* name;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"whole shot", 0, 0, 3, 2},
        {"one pixel", 1, 1, 2, 2},
        {"one column", 2, 0, 3, 2},
        {"out at the left and top", -2, -1, 2, 1},
        {"out at the right and foot", 1, 1, 6, 4},
        {"around the shot", -1, -1, 4, 3},
        {"wholly outside", 5, 5, 7, 6},
        {"empty", 2, 1, 2, 2},
        {"reversed", 2, 1, 1, 2},
    };
    const playertest::TWindowShot shot = Numbered();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Area(shot, c.left, c.top, c.right, c.bottom),
                  ByPixel(shot, c.left, c.top, c.right, c.bottom));
    }
    EXPECT_EQ(Area(playertest::TWindowShot{}, 0, 0, 2, 1), std::vector<uint8_t>(6, 0)) << "no capture: black";
}

TEST(EditorDemoRunArea, TheTreeBandsStopAtTheShotsFoot) {
    const playertest::TWindowShot shot = Numbered();
    EXPECT_EQ(editortest::TreeArea(shot, 0), ByPixel(shot, 0, 0, editortest::kTreeRight, 2));
    EXPECT_EQ(editortest::TreeArea(shot, 1, 5), ByPixel(shot, 0, 1, editortest::kTreeRight, 2));
    EXPECT_EQ(editortest::TreeArea(shot, 1, 0), std::vector<uint8_t>{});
    EXPECT_EQ(editortest::TreeArea(shot, 3), std::vector<uint8_t>{});
}

} // namespace
