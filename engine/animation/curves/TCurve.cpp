#include "animation/curves/TCurve.h"

#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "animation/particles/FastAtan2.h"
#include "animation/particles/ParticleCurves.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"

namespace {

constexpr float kTableStep = 10.0f;
// Tangent points lie this much further out than drawn.
constexpr float kTangentReach = 10.0f;
// A curve millions of units long (a malformed file) gets no longer table;
// its last step then covers the rest.
constexpr size_t kMostTableEntries = 1000000;

CurvePoint Extend(const CurvePoint& anchor, const CurvePoint& tangent) {
    return {anchor.x + kTangentReach * (anchor.x - tangent.x), anchor.y + kTangentReach * (anchor.y - tangent.y)};
}

// The uniform Catmull-Rom weights (tension 0.5) of the four points around
// the segment, or their derivatives by t.
std::array<float, 4> PositionWeights(float t) {
    const float t2 = t * t, t3 = t2 * t;
    return {-0.5f * t3 + t2 - 0.5f * t, 1.5f * t3 - 2.5f * t2 + 1, -1.5f * t3 + 2 * t2 + 0.5f * t, 0.5f * t3 - 0.5f * t2};
}

std::array<float, 4> DerivativeWeights(float t) {
    const float t2 = t * t;
    return {-1.5f * t2 + 2 * t - 0.5f, 4.5f * t2 - 5 * t, -4.5f * t2 + 4 * t + 0.5f, 1.5f * t2 - t};
}

// The sum is taken relative to the segment's own point, whose weight is what
// the others leave of the weights' total (1 for positions, 0 for
// derivatives): the same sum, but a curve of equal points gives exactly that
// point and a derivative of exactly 0, so no direction out of rounding noise.
// Points that an open spline lacks drop out of the sum.
CurvePoint WeightedSum(const CurveSpline& spline, int32_t segment, const std::array<float, 4>& weights,
                       float weightTotal) {
    const auto q = static_cast<int32_t>(spline.points.size());
    const int32_t j = spline.closed ? segment : segment + 1;
    if (j < 0 || j >= q) return {};
    const CurvePoint& base = spline.points[size_t(spline.closed ? j % q : j)];
    CurvePoint sum;
    float present = weights[1];
    bool all = true;
    for (int32_t n = 0; n < 4; ++n) {
        if (n == 1) continue;
        int32_t index = j - 1 + n;
        if (spline.closed) {
            index = ((index % q) + q) % q;
        } else if (index < 0 || index >= q) {
            all = false;
            continue;
        }
        sum.x += weights[size_t(n)] * (spline.points[size_t(index)].x - base.x);
        sum.y += weights[size_t(n)] * (spline.points[size_t(index)].y - base.y);
        present += weights[size_t(n)];
    }
    const float baseWeight = all ? weightTotal : present;
    sum.x += baseWeight * base.x;
    sum.y += baseWeight * base.y;
    return sum;
}

int32_t Truncate(float value) {
    return TruncateParticleFloat(value);
}

// The segment of parameter u on m segments, and t within it; the segment is
// kept inside the spline, so positions beyond either end extrapolate along
// the end segments.
void Segment(int32_t m, float u, int32_t& segment, float& t) {
    const float scaled = static_cast<float>(m) * u;
    segment = u >= 1 ? m - 1 : Truncate(scaled);
    if (segment < 0) segment = 0;
    if (segment > m - 1) segment = m - 1;
    t = scaled - static_cast<float>(segment);
}

} // namespace

TCurve::TCurve(const TTesObjRef& curve) {
    std::vector<wxPoint> points;
    curve.GetPoints(xn::CurvePoints, points);
    Build(curve.GetInt(xn::CurveType), points);
}

TCurve::TCurve(int32_t type, const std::vector<wxPoint>& points) {
    Build(type, points);
}

void TCurve::Build(int32_t type, const std::vector<wxPoint>& points) {
    composite = type == 2;
    for (const wxPoint& point : points)
        spline.points.push_back({static_cast<float>(point.x), static_cast<float>(point.y)});
    const auto n = static_cast<int32_t>(points.size());
    if (static_cast<uint32_t>(type) < 2) {
        spline.closed = type == 1;
        spline.segmentCount = spline.closed ? n : n - 3;
    } else {
        spline.segmentCount = (n - 1) / 3;
        const std::vector<CurvePoint>& P = spline.points;
        for (int32_t k = 0; k < spline.segmentCount; ++k) {
            CurveSpline sub;
            sub.segmentCount = 1;
            if (k == 0)
                sub.points = {Extend(P[0], P[1]), P[1], P[2], Extend(P[3], P[2])};
            else
                sub.points = {Extend(P[size_t(3 * k + 1)], P[size_t(3 * k - 1)]), P[size_t(3 * k - 1)],
                              P[size_t(3 * k + 2)], Extend(P[size_t(3 * k + 3)], P[size_t(3 * k + 2)])};
            spline.subCurves.push_back(std::move(sub));
        }
    }
    BuildArcTable();
}

bool TCurve::Usable() const {
    return spline.segmentCount >= 1 && !spline.points.empty();
}

void TCurve::BuildArcTable() {
    arcTable = {0.0f};
    float u = 0;
    while (u < 1) {
        const CurvePoint d = Usable() ? Derivative(u) : CurvePoint();
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A standing curve (all points equal) ends the table at once.
        if (length > 0 && arcTable.size() < kMostTableEntries)
            u += (kTableStep / static_cast<float>(spline.segmentCount)) / length;
        else
            u = 1;
        if (!(u <= 1)) u = 1;
        arcTable.push_back(u);
    }
    tableSpan = kTableStep * static_cast<float>(arcTable.size());
}

float TCurve::SplineParameter(float p) const {
    const auto n = static_cast<uint32_t>(arcTable.size());
    int32_t i = Truncate(p * tableSpan / kTableStep);
    // Beyond the last step (negative positions too): the last step, extended.
    if (static_cast<uint32_t>(i) >= n - 1) i = static_cast<int32_t>(n) - 2;
    const float f = (p - static_cast<float>(i) * kTableStep / tableSpan) / kTableStep * tableSpan;
    return f * arcTable[size_t(i) + 1] + (1 - f) * arcTable[size_t(i)];
}

TCurve::Local TCurve::Locate(float u) const {
    Local local;
    Segment(spline.segmentCount, u, local.segment, local.t);
    local.spline = &spline;
    if (!composite) return local;
    const CurveSpline& sub = spline.subCurves[size_t(local.segment)];
    local.spline = &sub;
    Segment(sub.segmentCount, local.t, local.segment, local.t);
    return local;
}

CurvePoint TCurve::Position(float u) const {
    const Local local = Locate(u);
    return WeightedSum(*local.spline, local.segment, PositionWeights(local.t), 1);
}

CurvePoint TCurve::Derivative(float u) const {
    const Local local = Locate(u);
    return WeightedSum(*local.spline, local.segment, DerivativeWeights(local.t), 0);
}

wxPoint TCurve::PositionAt(float p) const {
    if (!Usable()) {
        if (spline.points.empty()) return wxPoint(0, 0);
        return wxPoint(Truncate(spline.points[0].x), Truncate(spline.points[0].y));
    }
    const CurvePoint point = Position(SplineParameter(p));
    return wxPoint(Truncate(point.x), Truncate(point.y));
}

CurvePoint TCurve::DerivativeAt(float p) const {
    return Usable() ? Derivative(SplineParameter(p)) : CurvePoint();
}

float TCurve::DirectionAt(float p) const {
    const CurvePoint d = DerivativeAt(p);
    return FastAtan2(d.y, d.x);
}

const TCurve& GetCurve(const TTesObjRef& curve) {
    // Never emptied: a curve keeps its first shape for the run.
    static auto* cache = new std::unordered_map<uint32_t, std::unique_ptr<TCurve>>;
    const auto id = static_cast<uint32_t>(curve.GetRef().objectId);
    std::unique_ptr<TCurve>& entry = (*cache)[id];
    if (!entry) entry = std::make_unique<TCurve>(curve);
    return *entry;
}
