// The polyline tessellator's entries: input checks, the split of a polyline
// into exact runs (every joint solved) and approximate runs (nearly straight
// stretches as three strips), and what becomes of the triangles.

#include "render/shapes/Polyline.h"

#include "render/shapes/PolylineJoint.h"
#include "render/shapes/ShapeColors.h"
#include "render/shapes/ShapeGeometry.h"
#include "render/shapes/ShapeMesh.h"

#include <cmath>
#include <vector>

namespace {

// Cosines of 15, 10 and 25 degrees.
constexpr double kCos15 = 0.9659258262890683;
constexpr double kCos10 = 0.984807753012208;
constexpr double kCos25 = 0.9063077870366499;

// A polyline or a run of one: arrays that may hold a single colour or width.
struct PolylineView {
    // The view owns none of these arrays. They belong to the caller or to a CleanPolyline, and
    // have to outlive the view and the runs cut from it.
    const ShapePoint* points = nullptr;
    const ShapeColor* colors = nullptr;
    const double* widths = nullptr;
    int64_t count = 0;
    PolylineInputOptions input;

    // A constant array holds a single entry, so colours and widths are read through Color and
    // Width; indexing the arrays directly would run past that entry.
    const ShapeColor& Color(int64_t i) const { return colors[input.constantColor ? 0 : i]; }
    double Width(int64_t i) const { return widths[input.constantWidth ? 0 : i]; }
    int64_t Last() const { return count - 1; }
};

struct PointOnLine {
    ShapePoint point;
    ShapeColor color;
    double width = 0.0;
};

// Point i (fraction 0), point i + 1 (1) or the middle of the two (0.5).
PointOnLine PointAlongPolyline(const PolylineView& line, int64_t i, double fraction) {
    // The exact comparisons work because the callers pass the literals 0.0, 0.5 and 1.0. Another
    // fraction would give the middle as well. Anything but 0 reads point i + 1, so i may not be
    // the last point then.
    if (fraction == 0.0) return {line.points[i], line.Color(i), line.Width(i)};
    if (fraction == 1.0) return {line.points[i + 1], line.Color(i + 1), line.Width(i + 1)};
    return {(line.points[i] + line.points[i + 1]) * 0.5, ColorBetween(line.Color(i), line.Color(i + 1), 0.5f),
            (line.Width(i) + line.Width(i + 1)) * 0.5};
}

void SetAnchorPoint(Anchor& anchor, int k, const PointOnLine& at) {
    anchor.points[k] = at.point;
    anchor.colors[k] = at.color;
    anchor.widths[k] = at.width;
}

// Appends to the caller's mesh, or draws; then the optional outlines.
void Output(std::initializer_list<const ShapeMesh*> meshes, const PolylineOptions& options) {
    const TessellationOptions* tessellation = options.tessellation;
    // Collecting takes both the flag and a mesh: with tessellateOnly set and no mesh, the
    // triangles are drawn at once.
    const bool collect = tessellation != nullptr && tessellation->tessellateOnly && tessellation->mesh != nullptr;
    for (const ShapeMesh* mesh : meshes) {
        if (collect)
            tessellation->mesh->Append(*mesh);
        else if (mesh->Count() > 0)
            mesh->Render();
    }
    // The outlines are drawn on screen even when the triangles themselves were collected into the
    // caller's mesh.
    if (tessellation == nullptr || !tessellation->triangulation) return;
    for (const ShapeMesh* mesh : meshes)
        mesh->DrawTriangulation();
}

// The caller's triangle list when an exact run can go straight into it: the
// same triangles as appending the run's own mesh, without building a copy of
// a long run first. Not with triangulation, which outlines only the run.
ShapeMesh* DirectTarget(const PolylineOptions& options) {
    const TessellationOptions* tessellation = options.tessellation;
    if (tessellation == nullptr || !tessellation->tessellateOnly || tessellation->triangulation) return nullptr;
    ShapeMesh* mesh = tessellation->mesh;
    // The mode has to be triangles because SolveAnchor switches the anchor's mesh to that mode,
    // and vertices already stored as a strip would then be read wrongly.
    return mesh != nullptr && mesh->GetMode() == ShapeMesh::kTriangles ? mesh : nullptr;
}

// Cuts the line at the middles of its inner segments and solves one anchor round each inner point.
// Four points give two anchors: point 0, point 1, middle of 1 and 2; then that middle, point 2,
// point 3. Neighbouring anchors share the same cross-section, so they meet without a gap.
void TessellateExact(const PolylineView& line, const PolylineOptions& options) {
    const bool capFirst = !line.input.noCapFirst, capLast = !line.input.noCapLast;
    Anchor anchor;
    ShapeMesh* target = DirectTarget(options);
    // While the run is built, the caller's triangles sit in the anchor's mesh and new ones are
    // added behind them. The swap further down hands everything back, so a return between the two
    // would lose the caller's triangles.
    if (target != nullptr) anchor.mesh.Swap(*target);
    if (line.count == 2) {
        SetAnchorPoint(anchor, 0, PointAlongPolyline(line, 0, 0.0));
        SetAnchorPoint(anchor, 1, PointAlongPolyline(line, 0, 1.0));
        AnchorSegment(anchor, options, capFirst, capLast, -1);
    } else if (line.count > 2) {
        // A run that joins the one before starts half way along its first segment, because the
        // other half was drawn by that neighbour.
        PointOnLine previous = PointAlongPolyline(line, 0, line.input.joinFirst ? 0.5 : 0.0);
        const int64_t last = line.count - 2;
        for (int64_t i = 1; i <= last; ++i) {
            const PointOnLine next =
                PointAlongPolyline(line, i, i == last && !line.input.joinLast ? 1.0 : 0.5);
            // All three points are set again for each joint, since SolveAnchor changes the
            // anchor's points and colours in place. For the same reason the shared middle is
            // carried over in previous and not read back from the anchor.
            SetAnchorPoint(anchor, 0, previous);
            SetAnchorPoint(anchor, 1, PointAlongPolyline(line, i, 0.0));
            SetAnchorPoint(anchor, 2, next);
            SolveAnchor(anchor, options, capFirst && i == 1, capLast && i == last);
            previous = next;
        }
    }
    // The triangles are already in the caller's list here, so Output must be skipped or they would
    // be added a second time.
    if (target != nullptr) {
        anchor.mesh.Swap(*target);
        return;
    }
    Output({&anchor.mesh}, options);
}

// Nearly straight runs: six vertices a point on three strips (core and the
// two fades) with the incoming segment's normal, and the two end segments
// drawn as segments.
void TessellateApprox(const PolylineView& line, const PolylineOptions& options) {
    // The strips run from point 1 to the middle of the last segment. What lies before and after
    // them is drawn by the two end segments, which can carry caps.
    ShapeMesh core(ShapeMesh::kStrip), outer(ShapeMesh::kStrip), inner(ShapeMesh::kStrip);
    const bool featherCore = options.feather && !options.noFeatherAtCore;
    // Adds one cross-section: two core vertices, and a solid and a clear vertex for each fade. The
    // same up and down points go into the core and the fades, so the strips share their edges
    // exactly.
    auto push = [&](const PointOnLine& at, const ShapePoint& from, const ShapePoint& to) {
        float t = 0.0f, r = 0.0f;
        ThicknessForWidth(at.width, t, r);
        const double fade = featherCore ? r * options.feathering : r;
        ShapePoint normal{from.y - to.y, to.x - from.x};
        const double length = normal.Length();
        // A segment without length leaves the normal near zero instead of dividing by zero.
        if (length > kNegligible) normal = normal * (1.0 / length);
        const ShapePoint up = at.point + normal * t, down = at.point - normal * t;
        core.Push(up, at.color);
        core.Push(down, at.color);
        outer.Push(up, at.color);
        outer.PushTransparent(up + normal * fade, at.color);
        inner.Push(down, at.color);
        inner.PushTransparent(down - normal * fade, at.color);
    };
    const int64_t last = line.Last();
    for (int64_t i = 1; i < last; ++i)
        push(PointAlongPolyline(line, i, 0.0), line.points[i - 1], line.points[i]);
    const PointOnLine middle = PointAlongPolyline(line, last - 1, 0.5);
    // The strips stop at the middle, which is also where a following run starts. A run has at
    // least three points, so the loop above has pushed one cross-section and this one completes
    // the first piece of strip.
    push(middle, line.points[last - 1], line.points[last]);

    Anchor firstEnd, lastEnd;
    SetAnchorPoint(firstEnd, 0, PointAlongPolyline(line, 0, line.input.joinFirst ? 0.5 : 0.0));
    SetAnchorPoint(firstEnd, 1, PointAlongPolyline(line, 1, 0.0));
    AnchorSegment(firstEnd, options, !line.input.noCapFirst, false, -1);
    // A run that joins the next one is finished at the middle. lastEnd then stays empty and adds
    // no triangles.
    if (!line.input.joinLast) {
        SetAnchorPoint(lastEnd, 0, middle);
        SetAnchorPoint(lastEnd, 1, PointAlongPolyline(line, last, 0.0));
        AnchorSegment(lastEnd, options, false, !line.input.noCapLast, -1);
    }
    Output({&core, &outer, &inner, &firstEnd.mesh, &lastEnd.mesh}, options);
}

// Points from - 1 (when from > 0) to to; neighbouring runs meet at the middle
// of a segment, without caps there.
void TessellateRange(const PolylineView& line, const PolylineOptions& options, int64_t from, int64_t to,
                     bool approximate) {
    // One point before from is included because the joint at from needs its incoming segment. With
    // from 4 and to 6 the run holds points 3 to 6 and begins at the middle of 3 and 4, where the
    // run before it stopped.
    const int64_t start = from > 0 ? from - 1 : 0;
    PolylineView run = line;
    run.points += start;
    // Constant arrays stay where they are: moved on by start, they would point past their only
    // entry.
    if (!line.input.constantColor) run.colors += start;
    if (!line.input.constantWidth) run.widths += start;
    if (line.input.segmentLengths != nullptr) run.input.segmentLengths += start;
    run.count = to - start + 1;
    // From is either 0 or at least 2, as TessellateRuns turns a straight point 1 into a run from
    // 0. At 0 the run begins at the line's real first point and may have a cap.
    run.input.joinFirst = from >= 2;
    run.input.joinLast = to != line.Last();
    run.input.noCapFirst = line.input.noCapFirst || from >= 2;
    run.input.noCapLast = line.input.noCapLast || to != line.Last();
    if (approximate)
        TessellateApprox(run, options);
    else
        TessellateExact(run, options);
}

// Compares the directions before and after point i, which must be an inner point. Given lengths
// replace measured ones and so have to match the points, or the scaled directions would no longer
// have length 1 and the cosine would be off.
bool IsNearlyStraight(const PolylineView& line, int64_t i) {
    ShapePoint d1 = line.points[i] - line.points[i - 1], d2 = line.points[i + 1] - line.points[i];
    const double* lengths = line.input.segmentLengths;
    const double l1 = lengths != nullptr ? lengths[i] : d1.Length();
    const double l2 = lengths != nullptr ? lengths[i + 1] : d2.Length();
    if (l1 > kNegligible) d1 = d1 * (1.0 / l1);
    if (l2 > kNegligible) d2 = d2 * (1.0 / l2);
    const double cosine = d1.Dot(d2), meanLength = (l1 + l2) * 0.5, width = line.Width(i);
    // Wide lines show a bend more, so from width 7 on the turn must stay under 10 degrees instead
    // of 15. Pieces shorter than the width may turn up to 25: at width 10, a 20 degree turn
    // between pieces of 4 and 6 passes, between pieces of 20 it does not.
    return (width < 7.0 && cosine > kCos15) || cosine > kCos10 || (meanLength < width && cosine > kCos25);
}

void TessellateRuns(const PolylineView& line, const PolylineOptions& options) {
    // A thin line of one width stays a single exact run. Its anchors are drawn as plain segments
    // unless feathering lifts them to the critical width, so there is little joint solving to
    // save.
    if (line.input.constantWidth && line.widths[0] < kCriticalWidth) {
        TessellateExact(line, options);
        return;
    }
    // Points 0 to 6 with a sharp turn only at 3 give three runs: an approximate one from 0 to the
    // middle of 2 and 3, an exact one round point 3, and an approximate one from the middle of 3
    // and 4 to the end.
    int64_t exactStart = 0, approximateStart = 0;
    bool inRun = false;
    for (int64_t i = 1; i + 1 < line.count; ++i) {
        const bool straight = IsNearlyStraight(line, i);
        if (straight && !inRun) {
            inRun = true;
            approximateStart = 0;
            // If point 1 is already straight, no exact stretch precedes it and the approximate run
            // starts at point 0, with the line's first cap.
            if (i != 1) {
                TessellateRange(line, options, exactStart, i, false);
                approximateStart = i;
            }
        } else if (!straight && inRun) {
            TessellateRange(line, options, approximateStart, i, true);
            // The sharp point opens the next exact run. The approximate run just drawn ended half
            // a segment before it, so the joint is solved whole.
            exactStart = i;
            inRun = false;
        }
    }
    if (inRun)
        TessellateRange(line, options, approximateStart, line.Last(), true);
    else
        TessellateRange(line, options, exactStart, line.Last(), false);
}

// The input without repeated points; false when a coordinate or a width is
// not a finite number. Copies only when a point must go.
class CleanPolyline {
public:
    // Meant for one call per object, since DropRepeats appends to the vectors without clearing
    // them.
    bool Take(const PolylineView& line, const PolylineOptions& options);
    const PolylineView& View() const { return m_view; }

private:
    // Points at the caller's arrays, or at the vectors below once repeats were dropped. In that
    // case the view is valid only while this object lives, and a copy of the object would still
    // point at the original's vectors.
    PolylineView m_view;
    std::vector<ShapePoint> m_points;
    std::vector<ShapeColor> m_colors;
    std::vector<double> m_widths;
    std::vector<double> m_lengths;

    void DropRepeats(const PolylineView& line);
};

bool IsRepeat(const ShapePoint& a, const ShapePoint& b) {
    return IsNegligible(b.x - a.x) && IsNegligible(b.y - a.y);
}

bool CleanPolyline::Take(const PolylineView& line, const PolylineOptions& options) {
    m_view = line;
    if (line.count < 2 || line.points == nullptr || line.colors == nullptr || line.widths == nullptr)
        return false;
    if (options.feather && !std::isfinite(options.feathering)) return false;
    bool repeats = false;
    for (int64_t i = 0; i < line.count; ++i) {
        // One bad value rejects the whole line before anything is drawn, so no partial line
        // appears.
        if (!line.points[i].IsFinite() || !std::isfinite(line.Width(i))) return false;
        repeats = repeats || (i > 0 && IsRepeat(line.points[i - 1], line.points[i]));
    }
    if (repeats) DropRepeats(line);
    return m_view.count >= 2;
}

void CleanPolyline::DropRepeats(const PolylineView& line) {
    const double* lengths = line.input.segmentLengths;
    for (int64_t i = 0; i < line.count; ++i) {
        // The comparison is with the last point kept, not the last one read. A row of tiny steps
        // therefore gains a point again once it has moved far enough in total. Of several equal
        // points the first one's colour and width survive.
        if (i > 0 && IsRepeat(m_points.back(), line.points[i])) continue;
        m_points.push_back(line.points[i]);
        if (!line.input.constantColor || m_colors.empty()) m_colors.push_back(line.Color(i));
        if (!line.input.constantWidth || m_widths.empty()) m_widths.push_back(line.Width(i));
        // The lengths are thinned together with the points so that entry i still belongs to point
        // i. The first is written as 0, whatever the input held.
        if (lengths != nullptr) m_lengths.push_back(m_lengths.empty() ? 0.0 : lengths[i]);
    }
    // The pointers are taken after the loop because push_back may move a vector's storage.
    m_view.points = m_points.data();
    m_view.colors = m_colors.data();
    m_view.widths = m_widths.data();
    m_view.count = int64_t(m_points.size());
    if (lengths != nullptr) m_view.input.segmentLengths = m_lengths.data();
}

// Cap values of 10 and more carry "no cap here" flags in their tens.
void DecodeCap(PolylineOptions& options, PolylineInputOptions& input) {
    if (options.cap < 10) return;
    // A cap of 12 means square with none at the last point, and 31 means round with none at
    // either. The flags are only added to the input, so a cap already switched off there stays
    // off.
    const int tens = options.cap / 10;
    if (tens == 1 || tens == 3) input.noCapLast = true;
    if (tens == 2 || tens == 3) input.noCapFirst = true;
    options.cap = int8_t(options.cap % 10);
}

// The common entry: options decoded, input checked, then the runs (or the
// single segment of a two-point line).
void Tessellate(const PolylineView& given, const PolylineOptions* options) {
    // Works on a copy, because decoding the cap would otherwise rewrite the caller's options.
    PolylineOptions decoded = options != nullptr ? *options : PolylineOptions{};
    PolylineView line = given;
    DecodeCap(decoded, line.input);
    // Has to stay alive until the runs are finished, as the view they read may point into its
    // vectors.
    CleanPolyline clean;
    if (!clean.Take(line, decoded)) return;
    if (clean.View().count == 2)
        TessellateExact(clean.View(), decoded);
    else
        TessellateRuns(clean.View(), decoded);
}

} // namespace

void Polyline(const ShapePoint* points, const ShapeColor* colors, const double* widths, int64_t count,
              const PolylineOptions* options, const PolylineInputOptions* input) {
    PolylineView line{points, colors, widths, count, input != nullptr ? *input : PolylineInputOptions{}};
    Tessellate(line, options);
}

void TessellateShape(const ShapePoint* points, const ShapeColor* colors, const double* widths, int64_t count,
                     const PolylineOptions* options) {
    Polyline(points, colors, widths, count, options, nullptr);
}

void PolylineOneStyle(const ShapePoint* points, int64_t count, const PolylineOptions* options,
                      const ShapeColor& color, double width) {
    // With both flags set only entry 0 is read, so the addresses of the two parameters can stand
    // in for whole arrays. They stay valid because the tessellation is finished before this
    // returns.
    PolylineInputOptions input;
    input.constantColor = input.constantWidth = true;
    Polyline(points, &color, &width, count, options, &input);
}

void PolylineOneWidth(const ShapePoint* points, const ShapeColor* colors, int64_t count,
                      const PolylineOptions* options, double width) {
    PolylineInputOptions input;
    input.constantWidth = true;
    Polyline(points, colors, &width, count, options, &input);
}

void PolylineOneColor(const ShapePoint* points, const double* widths, int64_t count,
                      const PolylineOptions* options, const ShapeColor& color) {
    PolylineInputOptions input;
    input.constantColor = true;
    Polyline(points, &color, widths, count, options, &input);
}

void Segment(const ShapePoint* points, const ShapeColor* colors, const double* widths,
             const PolylineOptions* options, const PolylineInputOptions* input) {
    // Whether thin or not, a segment ends in the two-point exact case.
    Polyline(points, colors, widths, 2, options, input);
}

void SegmentTwoStyles(const ShapePoint& p1, const ShapePoint& p2, const ShapeColor& c1, const ShapeColor& c2,
                      double w1, double w2, const PolylineOptions* options) {
    const ShapePoint points[2] = {p1, p2};
    const ShapeColor colors[2] = {c1, c2};
    const double widths[2] = {w1, w2};
    Segment(points, colors, widths, options, nullptr);
}

void SegmentOneStyle(const ShapePoint& p1, const ShapePoint& p2, const ShapeColor& color, double width,
                     const PolylineOptions* options) {
    const ShapePoint points[2] = {p1, p2};
    PolylineInputOptions input;
    input.constantColor = input.constantWidth = true;
    Segment(points, &color, &width, options, &input);
}

void SegmentOneWidth(const ShapePoint& p1, const ShapePoint& p2, const ShapeColor& c1, const ShapeColor& c2,
                     double width, const PolylineOptions* options) {
    SegmentTwoStyles(p1, p2, c1, c2, width, width, options);
}

void SegmentOneColor(const ShapePoint& p1, const ShapePoint& p2, const ShapeColor& color, double w1, double w2,
                     const PolylineOptions* options) {
    SegmentTwoStyles(p1, p2, color, color, w1, w2, options);
}

void ShapeMesh::DrawTriangulation() const {
    const ShapeColor red{1.0f, 0.0f, 0.0f, 0.5f};
    const double width = 1.0;
    PolylineInputOptions input;
    input.constantColor = input.constantWidth = true;
    // Default options carry no tessellation settings, so the outlines are drawn directly and are
    // not outlined in turn.
    const PolylineOptions options;
    if (m_mode == kTriangles) {
        for (int64_t k = 0; k + 2 < Count(); k += 3) {
            // The first corner is repeated at the end to close the outline.
            const ShapePoint outline[4] = {GetVertex(k), GetVertex(k + 1), GetVertex(k + 2), GetVertex(k)};
            Polyline(outline, &red, &width, 4, &options, &input);
        }
        return;
    }
    for (int64_t k = 2; k < Count(); ++k) {
        // Two edges are enough in a strip. From the second triangle on, the edge between k - 2 and
        // k - 1 was already drawn as the last edge of the triangle before.
        const ShapePoint outline[3] = {GetVertex(k - 2), GetVertex(k), GetVertex(k - 1)};
        Polyline(outline, &red, &width, 3, &options, &input);
    }
}
