// Polylines and polygon outlines on OpenGL (Mesa under Xvfb), read back from
// the scene target and compared with a raster computed here from the
// distance to the centre line.

#include "../../tests/RendererTestSupport.h"
#include "ShapeTestSupport.h"

#include "render/shapes/Polyline.h"
#include "render/shapes/PolylineJoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

double DistanceToSegment(const ShapePoint& p, const ShapePoint& a, const ShapePoint& b) {
    const ShapePoint ab = b - a;
    const double s = std::clamp((p - a).Dot(ab) / ab.Dot(ab), 0.0, 1.0);
    return (p - (a + ab * s)).Length();
}

double DistanceToPolyline(const ShapePoint& p, const std::vector<ShapePoint>& points) {
    double best = 1e300;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        best = std::min(best, DistanceToSegment(p, points[i], points[i + 1]));
    return best;
}

class ShapePixelTest : public GLRendererTest {
protected:
    // Every pixel more than a pixel inside the core (half-thickness t) is
    // the line's colour, every pixel more than a pixel beyond the fade
    // (t + r) the black background; the soft edge between is not compared.
    void ExpectRaster(const std::vector<ShapePoint>& points, float t, float r, int grey, const std::string& what) {
        const int32_t width = renderer->RenderWidth(), height = renderer->RenderHeight();
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        renderer->CurrentFramebuffer()->ReadPixelsRect(rgba.data(), 0, 0, width, height);
        int inside = 0, outside = 0, wrong = 0;
        std::ostringstream first;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const double d = DistanceToPolyline({x + 0.5, y + 0.5}, points);
                int expected = -1;
                if (d <= t - 1.0) expected = grey, ++inside;
                if (d >= t + r + 1.0) expected = 0, ++outside;
                if (expected < 0) continue;
                // Rows come bottom first.
                const uint8_t* texel = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
                for (int c = 0; c < 3; ++c) {
                    if (std::abs(int(texel[c]) - expected) <= 1) continue;
                    if (wrong++ == 0)
                        first << "(" << x << ", " << y << ") at distance " << d << ": channel " << c << " is "
                              << int(texel[c]) << ", not " << expected;
                    break;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << what << ": first " << first.str();
        EXPECT_GT(inside, 100) << what;
        EXPECT_GT(outside, 1000) << what;
    }
};

TEST_F(ShapePixelTest, AWidth8PolylineWithRoundJointsMatchesItsDistanceRaster) {
    Start(wxSize(160, 120), wxSize(160, 120));
    const struct {
        const char* name;
        std::vector<ShapePoint> points;
    } cases[] = {
        {"sharp joints (exact)", {{20, 20}, {100, 30}, {60, 90}, {140, 100}}},
        {"a gentle arc (approximate)", {{15, 60}, {45, 62}, {75, 67}, {105, 74}, {135, 83}}},
    };
    PolylineOptions options;
    options.joint = kJointRound;
    options.cap = kCapRound;
    float t = 0, r = 0;
    ThicknessForWidth(8.0, t, r);
    for (const auto& c : cases) {
        renderer->BeginFrame(true, 0);
        PolylineOneStyle(c.points.data(), int64_t(c.points.size()), &options, shapetest::kWhite, 8.0);
        ExpectRaster(c.points, t, r, 255, c.name);
        renderer->DrawFrame(true, true);
    }
}

TEST_F(ShapePixelTest, APolygonOutlineIsALightGreyClosedLine) {
    Start(wxSize(140, 100), wxSize(140, 100));
    renderer->BeginFrame(true, 0);
    renderer->DrawPolygonOutline({wxPoint(20, 20), wxPoint(120, 20), wxPoint(120, 80), wxPoint(20, 80)});
    float t = 0, r = 0;
    ThicknessForWidth(5.0, t, r);
    ExpectRaster({{20, 20}, {120, 20}, {120, 80}, {20, 80}, {20, 20}}, t, r, 178, "outline");
}

// The soft edge blends into the picture without making the scene target
// see-through where the frame is composed.
TEST_F(ShapePixelTest, ASoftEdgeLeavesTheSceneOpaque) {
    Start(wxSize(64, 64), wxSize(64, 64));
    renderer->BeginFrame(true, 0);
    const std::vector<ShapePoint> points{{10, 32.5}, {54, 32.5}};
    PolylineOptions options;
    PolylineOneStyle(points.data(), 2, &options, shapetest::kWhite, 8.0);
    // 3.5 core, 1.08 fade: row 28 (centre 28.5) lies in the fade.
    const std::array<int, 4> edge = SceneAt(32, 28);
    EXPECT_GT(edge[0], 10);
    EXPECT_LT(edge[0], 245);
    EXPECT_EQ(edge[3], 255);
    renderer->FillRect(TRect(0, 0, 8, 8), 0x0000FF, 0.5f);
    ExpectNear(SceneAt(4, 4), {128, 0, 0, 255}, "a premultiplied fill after the line");
}

} // namespace
