// Builds a way system from untrusted data, as a project could hold it (a flat
// border list with separators anywhere, way points with any positions and
// sizes, relations in any direction including loops, any interpolation mode),
// loads it and plans walks on it: through the way points, straight, by game
// pad, and steps each plan to its end within a bounded number of frames.
//
// Input: a flags byte (bit 0: coordinates times 1024, which reaches beyond
// the walkable range; bits 1-2: interpolation mode - 1), then a count byte and
// that many border entries (a selector byte, 0 mod 16 giving a separator,
// else two 16-bit coordinates), a count byte and that many way points
// (position and a 16-bit size), a count byte and that many relation pairs,
// and walks (start, destination, step length) to the end of the input.

#include <cstddef>
#include <cstdint>

#include "FuzzInputSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/objects/TGWaySystem.h"
#include "lua/geometry/PolygonGeometry.h"

namespace {

class TFuzzReader {
public:
    TFuzzReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_position >= m_size; }
    uint8_t Byte() { return AtEnd() ? 0 : m_data[m_position++]; }
    int16_t Short() {
        const uint8_t low = Byte();
        return static_cast<int16_t>(low | (Byte() << 8));
    }
    wxPoint Point(int scale) {
        const int x = Short() * scale;
        return wxPoint(x, Short() * scale);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

constexpr int kMaxFrames = 3000;

void WalkToTheEnd(TGWaySystem& way, wxPoint from, float stepLength) {
    float x = static_cast<float>(from.x), y = static_cast<float>(from.y);
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        int direction = -1;
        if (way.Step(x, y, direction, stepLength)) break;
    }
}

void PlanWalks(TGWaySystem& way, TFuzzReader& in, int scale) {
    for (int walk = 0; walk < 6 && !in.AtEnd(); ++walk) {
        const wxPoint start = in.Point(scale), destination = in.Point(scale);
        const float stepLength = 1.0f + in.Byte() % 40;
        way.GetScaleAt(start);
        const wxPoint clamped = way.ClampToWalkable(start);
        way.GetDirectionToTarget(clamped);
        if (way.PlanSlide(clamped, destination)) WalkToTheEnd(way, clamped, stepLength);
        if (!way.IsSegmentBlocked(clamped, destination)) {
            way.SetDirectDestination(destination);
            WalkToTheEnd(way, clamped, stepLength);
            continue;
        }
        if (way.PlanPath(way.FindNearestWayPoint(destination), clamped, destination))
            WalkToTheEnd(way, clamped, stepLength);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return FuzzStartWithRoot();
}

// Every handle is gone before the root is emptied.
static void RunInput(TTessarlineGame& root, TFuzzReader& in) {
    const uint8_t flags = in.Byte();
    const int scale = flags & 1 ? 1024 : 1;
    TTesObjRef waySystem = root.CreateObject(eWaySystems, TTesObjRef(), -1, false);
    waySystem.SetInt(xn::WaySystemScaleInterpolation, ((flags >> 1) & 3) - 1, kSetAlways);

    TPointList border;
    for (int count = in.Byte() % 72; count > 0; --count)
        border.push_back(in.Byte() % 16 == 0 ? wxPoint(kPolygonSeparator, kPolygonSeparator)
                                             : in.Point(scale));
    waySystem.SetPoints(xn::WaySystemBorder, border, kSetAlways);

    TObjectVector points;
    for (int count = in.Byte() % 24; count > 0; --count) {
        TTesObjRef point = root.CreateObject(ePoints, waySystem, xn::WaySystemPoints, false);
        point.SetPoint(xn::PointPosition, in.Point(scale), kSetAlways);
        point.SetInt(xn::PointSize, in.Short(), kSetAlways);
        points.push_back(point);
    }
    for (int count = points.empty() ? 0 : in.Byte() % 48; count > 0; --count) {
        TTesObjRef from = points[in.Byte() % points.size()];
        TObjectVector relations;
        from.GetLinks(xn::PointRelations, 0, relations);
        relations.push_back(points[in.Byte() % points.size()]);
        from.SetLinks(xn::PointRelations, relations, false);
    }

    TGWaySystem way;
    way.Load(waySystem);
    PlanWalks(way, in, scale);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TTessarlineGame& root = FuzzRoot();
    TFuzzReader in(data, size);
    RunInput(root, in);
    root.ClearAllObjects();
    return 0;
}
