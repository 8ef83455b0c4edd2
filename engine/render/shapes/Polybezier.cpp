/*
 * Turns chains of cubic Bézier curves into point paths and hands them to Polyline. Polybezier adds
 * the end points of each curve and lets FlattenCubic report points between them through a
 * callback, while CurvePath::AddPoint collects them with lengths, colours and widths in parallel
 * arrays. ApplyGradient then overwrites colours and widths from the stops; it has to run after the
 * last point is in, because positions may be fractions of the total length. FlattenCubicScaled
 * offers the same subdivision to a caller with its own callback.
 */
#include "render/shapes/Polybezier.h"

#include "render/shapes/ShapeColors.h"
#include "render/shapes/ShapeGeometry.h"

#include <cmath>

namespace {

// 15 degrees, no cusp test that can fire (folded angles never exceed π),
// and a squared distance of one pixel.
constexpr double kAngleTolerance = kShapePi / 12.0;
constexpr double kCuspLimit = 5.0;
constexpr double kDistanceTolerance2 = 1.0;
constexpr int kMaxDepth = 32;
// Smaller cross products count as collinear.
constexpr double kCollinear = 1e-30;

// The user pointer must be the CurvePath being built.
void AddToPath(void* user, double x, double y) {
    static_cast<CurvePath*>(user)->AddPoint(x, y);
}

double Distance2(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    return dx * dx + dy * dy;
}

// An angle difference folded into 0..π.
double Folded(double angle) {
    // Two atan2 results can differ by up to 2π: headings of 175 and -175 degrees differ by 350,
    // which folds to the real turn of 10.
    angle = std::fabs(angle);
    return angle >= kShapePi ? 2.0 * kShapePi - angle : angle;
}

// How far control point (x, y) lies from the chord (x1, y1) + s (dx, dy) at
// its projection s, measured from the nearer end outside the chord.
double ChordDistance2(double x, double y, double x1, double y1, double dx, double dy, double s) {
    // The ends matter for a control point that overshoots: on a chord from 0 to 10, a point at 13
    // has s = 1.3 and gets 3 squared = 9, although its distance from the endless line is 0.
    if (s <= 0.0) return Distance2(x, y, x1, y1);
    if (s >= 1.0) return Distance2(x, y, x1 + dx, y1 + dy);
    return Distance2(x, y, x1 + s * dx, y1 + s * dy);
}

enum class Quantity { Width, Color, Alpha };

// A kStopColor stop serves two tracks, colour and alpha, while kStopColorOnly and kStopAlpha serve
// one each.
bool Matches(Quantity quantity, uint8_t kind) {
    switch (quantity) {
    case Quantity::Width:
        return kind == kStopWidth;
    case Quantity::Color:
        return kind == kStopColor || kind == kStopColorOnly;
    case Quantity::Alpha:
        return kind == kStopColor || kind == kStopAlpha;
    }
    return false;
}

// Where a quantity stands in the stops as the walk along the path goes on:
// positions only grow, so both indices only move forward.
class StopTrack {
public:
    // m_first stays -1 when no stop carries the quantity. Find must not be called then, since it
    // would index the stops with -1.
    StopTrack(const Gradient& gradient, Quantity quantity) : m_gradient(gradient), m_quantity(quantity) {
        for (int32_t s = 0; s < gradient.count; ++s) {
            if (!Matches(quantity, gradient.stops[s].kind)) continue;
            if (m_first < 0) m_first = s;
            m_last = s;
        }
        m_forward = m_fallback = m_first;
    }
    bool Present() const { return m_first >= 0; }

    // The stops around position t and the fraction of the way between them.
    void Find(double t, const GradientStop*& lower, const GradientStop*& upper, double& fraction) {
        // With stops at 0.2 and 0.6, t = 0.3 gives a fraction of 0.1 / 0.4 = 0.25. Before the
        // first stop the fallback makes lower and upper the same stop, so its value holds. t must
        // not decrease between calls, because the search resumes at the upper stop found last.
        const GradientStop* stops = m_gradient.stops;
        int32_t up = -1;
        for (int32_t s = m_forward; s < m_gradient.count && up < 0; ++s)
            if (Matches(m_quantity, stops[s].kind) && t <= stops[s].t) up = s;
        // Beyond the last stop the last one holds.
        if (up < 0) up = m_last;
        int32_t down = -1;
        // Going back from the upper stop finds the nearest one at or before t. Of two stops at
        // 0.5, t = 0.5 takes the first, and a later t on the way to a third stop starts from the
        // second, which makes a sharp step.
        for (int32_t s = up; s >= 0 && down < 0; --s)
            if (Matches(m_quantity, stops[s].kind) && t >= stops[s].t) down = s;
        if (down < 0) down = m_fallback;
        lower = &stops[down];
        upper = &stops[up];
        const double span = upper->t - lower->t;
        fraction = down == up || !(span > 0.0) ? 0.0 : (t - lower->t) / span;
        m_forward = up;
        m_fallback = down;
    }

private:
    const Gradient& m_gradient;
    Quantity m_quantity;
    int32_t m_first = -1;
    int32_t m_last = -1;
    int32_t m_forward = 0;
    int32_t m_fallback = 0;
};

} // namespace

void CurvePath::AddPoint(double x, double y) {
    const ShapePoint point{x, y};
    // Dropping a repeated point lets one curve add its end and the next its start without a
    // zero-length segment at the joint.
    if (count > 0 && points.back() == point) return;
    if (count > 0) {
        const double length = (point - points.back()).Length();
        segmentLengths.push_back(length);
        totalLength += length;
    } else {
        // The first point gets length 0, so segmentLengths[i] is the distance from point i - 1 to
        // point i and the arrays stay equally long.
        segmentLengths.assign(1, 0.0);
    }
    // A new point inherits the style of the one before it; a fresh path starts opaque black with
    // width 1.
    colors.push_back(count > 0 ? colors.back() : ShapeColor{0.0f, 0.0f, 0.0f, 1.0f});
    widths.push_back(count > 0 ? widths.back() : 1.0);
    points.push_back(point);
    ++count;
}

// Halves the curve until a piece is flat enough, then reports at most two points for that piece.
// The curve's end points are not reported, so the caller adds them before and after.
void FlattenCubic(int depth, CurveAddPoint add, void* user, double x1, double y1, double x2, double y2, double x3,
                  double y3, double x4, double y4, double angleTolerance, double cuspLimit,
                  double distanceTolerance2) {
    // Levels 0 to 32 are worked on; deeper, a branch ends without adding a point.
    if (depth > kMaxDepth) return;
    // A coordinate that is not a number never gets flat: the subdivision
    // would run all 32 levels down every branch.
    if (depth == 0) {
        for (double value : {x1, y1, x2, y2, x3, y3, x4, y4})
            if (!std::isfinite(value)) return;
    }
    // De Casteljau's midpoints: (x1234, y1234) lies on the curve at parameter 0.5 and becomes the
    // end of one half and the start of the other.
    const double x12 = (x1 + x2) / 2, y12 = (y1 + y2) / 2;
    const double x23 = (x2 + x3) / 2, y23 = (y2 + y3) / 2;
    const double x34 = (x3 + x4) / 2, y34 = (y3 + y4) / 2;
    const double x123 = (x12 + x23) / 2, y123 = (y12 + y23) / 2;
    const double x234 = (x23 + x34) / 2, y234 = (y23 + y34) / 2;
    const double x1234 = (x123 + x234) / 2, y1234 = (y123 + y234) / 2;
    const double dx = x4 - x1, dy = y4 - y1;
    // Each cross product is the control point's distance from the chord's line times the chord's
    // length, so the flatness tests below multiply the tolerance by k, the squared length, and
    // need no root or division.
    double d2 = std::fabs((x2 - x4) * dy - (y2 - y4) * dx);
    double d3 = std::fabs((x3 - x4) * dy - (y3 - y4) * dx);
    const bool significant2 = d2 > kCollinear, significant3 = d3 > kCollinear;
    const double k = dx * dx + dy * dy;

    if (!significant2 && !significant3) {
        // In this branch d2 and d3 are replaced by plain squared distances, which compare with the
        // tolerance without k. A k of 0 means the ends coincide and there is no chord to project
        // on.
        if (k == 0.0) {
            d2 = Distance2(x1, y1, x2, y2);
            d3 = Distance2(x4, y4, x3, y3);
        } else {
            const double s2 = ((x2 - x1) * dx + (y2 - y1) * dy) / k;
            const double s3 = ((x3 - x1) * dx + (y3 - y1) * dy) / k;
            // Both control points on the chord, in order: a straight piece.
            if (s2 > 0.0 && s2 < 1.0 && s3 > 0.0 && s3 < 1.0) return;
            d2 = ChordDistance2(x2, y2, x1, y1, dx, dy, s2);
            d3 = ChordDistance2(x3, y3, x1, y1, dx, dy, s3);
        }
        // The farther control point decides, and it alone is reported so that the curve's reach
        // along the line is kept.
        if (d2 > d3) {
            if (d2 < distanceTolerance2) {
                add(user, x2, y2);
                return;
            }
        } else if (d3 < distanceTolerance2) {
            add(user, x3, y3);
            return;
        }
    } else if (!significant2) {
        // Only the third point is off the chord's line, so its distance and the turn there decide.
        if (d3 * d3 <= distanceTolerance2 * k) {
            if (angleTolerance < 0.01) {
                add(user, x23, y23);
                return;
            }
            const double a = Folded(std::atan2(y4 - y3, x4 - x3) - std::atan2(y3 - y2, x3 - x2));
            if (a < angleTolerance) {
                add(user, x2, y2);
                add(user, x3, y3);
                return;
            }
            if (cuspLimit != 0.0 && a > cuspLimit) {
                add(user, x3, y3);
                return;
            }
        }
    } else if (!significant3) {
        // The mirrored case: the second point is off the line, and the turn is measured there.
        if (d2 * d2 <= distanceTolerance2 * k) {
            if (angleTolerance < 0.01) {
                add(user, x23, y23);
                return;
            }
            const double a = Folded(std::atan2(y3 - y2, x3 - x2) - std::atan2(y2 - y1, x2 - x1));
            if (a < angleTolerance) {
                add(user, x2, y2);
                add(user, x3, y3);
                return;
            }
            if (cuspLimit != 0.0 && a > cuspLimit) {
                add(user, x2, y2);
                return;
            }
        }
    } else if ((d2 + d3) * (d2 + d3) <= distanceTolerance2 * k) {
        // For a chord of length 10, k is 100; d2 = 4 and d3 = 5 give 81, which passes at a squared
        // tolerance of 1. An angleTolerance below 0.01 switches the angle tests off and distance
        // alone decides.
        if (angleTolerance < 0.01) {
            add(user, x23, y23);
            return;
        }
        const double middle = std::atan2(y3 - y2, x3 - x2);
        const double a1 = Folded(middle - std::atan2(y2 - y1, x2 - x1));
        const double a2 = Folded(std::atan2(y4 - y3, x4 - x3) - middle);
        // Both turns count together: at 15 degrees, turns of 6 and 8 end here with one point,
        // while 8 and 8 do not.
        if (a1 + a2 < angleTolerance) {
            add(user, x23, y23);
            return;
        }
        // A turn beyond the limit keeps the corner itself instead of halving further; a limit of 0
        // disables this.
        if (cuspLimit != 0.0 && a1 > cuspLimit) {
            add(user, x2, y2);
            return;
        }
        if (cuspLimit != 0.0 && a2 > cuspLimit) {
            add(user, x3, y3);
            return;
        }
    }
    // The first half must be finished before the second, so that points arrive in path order and
    // the lengths add up correctly.
    FlattenCubic(depth + 1, add, user, x1, y1, x12, y12, x123, y123, x1234, y1234, angleTolerance, cuspLimit,
                 distanceTolerance2);
    FlattenCubic(depth + 1, add, user, x1234, y1234, x234, y234, x34, y34, x4, y4, angleTolerance, cuspLimit,
                 distanceTolerance2);
}

void FlattenCubicScaled(CurveAddPoint add, void* user, double x1, double y1, double x2, double y2, double x3,
                        double y3, double x4, double y4, double scale, double angleTolerance,
                        double cuspLimit) {
    // A larger scale refines the result: scale 2 gives a tolerance of 0.25, passed on squared as
    // 0.0625.
    const double tolerance = 0.5 / scale;
    add(user, x1, y1);
    FlattenCubic(0, add, user, x1, y1, x2, y2, x3, y3, x4, y4, angleTolerance, cuspLimit, tolerance * tolerance);
    add(user, x4, y4);
}

void ApplyGradient(const Gradient* gradient, ShapeColor* colors, double* widths, const double* segmentLengths,
                   int32_t count, double totalLength) {
    // A gradient of fewer than two stops changes nothing, and the points keep the styles they
    // have.
    if (gradient == nullptr || gradient->stops == nullptr || gradient->count <= 1 || count <= 0) return;
    if (colors == nullptr || widths == nullptr || segmentLengths == nullptr) return;
    StopTrack width(*gradient, Quantity::Width), color(*gradient, Quantity::Color),
        alpha(*gradient, Quantity::Alpha);
    double along = 0.0;
    for (int32_t v = 0; v < count; ++v) {
        // The first length is 0, so the walk starts at position 0. Lengths 0, 3 and 1 give t = 0,
        // 0.75 and 1 in unit 0; in other units t is the distance itself.
        along += segmentLengths[v];
        double t = along;
        // A path of one point has no length to take fractions of.
        if (gradient->unit == 0) t = totalLength > 0.0 ? along / totalLength : 0.0;
        const GradientStop *lower = nullptr, *upper = nullptr;
        double fraction = 0.0;
        if (width.Present()) {
            width.Find(t, lower, upper, fraction);
            widths[v] = lower->width + (upper->width - lower->width) * fraction;
        }
        if (color.Present()) {
            color.Find(t, lower, upper, fraction);
            const ShapeColor c = ColorBetween(lower->color, upper->color, float(fraction));
            // The alpha already there is kept, because alpha follows its own stops below and may
            // have none.
            colors[v] = {c.r, c.g, c.b, colors[v].a};
        }
        if (alpha.Present()) {
            alpha.Find(t, lower, upper, fraction);
            colors[v].a = lower->color.a + (upper->color.a - lower->color.a) * float(fraction);
        }
    }
}

CurvePath Polybezier(const ShapePoint* controlPoints, const Gradient* gradient, int32_t count,
                     const PolybezierOptions* options, const PolybezierInputOptions* input) {
    CurvePath path;
    // The path is copied, so the caller's stays as it was and new points continue after its last
    // one.
    if (input != nullptr && input->path != nullptr) path = *input->path;
    // Neighbouring curves share a point: 4 points make one curve and 7 make two. With 6, one curve
    // is drawn and the last two points are ignored.
    const int32_t segments = count >= 4 ? (count - 1) / 3 : 0;
    // The check runs before any point is added; one bad coordinate yields an empty path, even when
    // an input path was given.
    for (int32_t i = 0; i <= 3 * segments && segments > 0; ++i)
        if (!controlPoints[i].IsFinite()) return CurvePath{};
    for (int32_t k = 0; k < segments; ++k) {
        const ShapePoint* c = controlPoints + 3 * k;
        path.AddPoint(c[0].x, c[0].y);
        FlattenCubic(0, AddToPath, &path, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y,
                     kAngleTolerance, kCuspLimit, kDistanceTolerance2);
        path.AddPoint(c[3].x, c[3].y);
    }
    // The stops cover the whole path, including points that came from the input path.
    if (gradient != nullptr)
        ApplyGradient(gradient, path.colors.data(), path.widths.data(), path.segmentLengths.data(), path.count,
                      path.totalLength);
    if ((input != nullptr && input->evaluateOnly) || path.count == 0) return path;
    PolylineInputOptions lines;
    lines.segmentLengths = path.segmentLengths.data();
    Polyline(path.points.data(), path.colors.data(), path.widths.data(), path.count,
             options != nullptr ? options->polyline : nullptr, &lines);
    return path;
}

CurvePath PolybezierDefault(const ShapePoint* controlPoints, const Gradient* gradient, int32_t count,
                            const PolybezierOptions* options) {
    return Polybezier(controlPoints, gradient, count, options, nullptr);
}

// One colour stop and one width stop are enough for a constant style: each quantity finds a single
// stop, which holds along the whole path wherever it stands. The colour stop sets alpha too.
CurvePath PolybezierOneStyle(const ShapePoint* controlPoints, int32_t count, const PolybezierOptions* options,
                             const ShapeColor& color, double width) {
    GradientStop stops[2];
    stops[0].kind = kStopColor;
    stops[0].color = color;
    stops[1].kind = kStopWidth;
    stops[1].width = width;
    const Gradient gradient{stops, 2, 0};
    return Polybezier(controlPoints, &gradient, count, options, nullptr);
}
