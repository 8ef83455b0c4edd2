/*
 * Turns a segment, or a joint of three points, into triangles with a solid core and fades that end
 * clear. SolveAnchor works out sides, miter and cut points and stores them in the anchor's joints,
 * which EmitCaps and EmitAnchor then read. Thin joints and lines that turn back on themselves go
 * through AnchorSegment and EmitSegment instead. ThicknessForWidth sizes core and fade, and
 * InnerArc walks the round parts. Points and colours change in place, so drawing an anchor's
 * halves separately relies on the copy of the input taken first.
 */
#include "render/shapes/PolylineJoint.h"

#include "render/shapes/ShapeColors.h"
#include "render/shapes/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Arcs stop after this many steps whatever their step size.
constexpr int kMaxArcSteps = 102;
// A miter at or above this cosine (an included angle of about 11.65 degrees
// or less) would reach too far: the joint is bevelled instead.
constexpr double kMiterLimitCos = 0.979386;

// Keeps v when it points from b towards a, else turns it round.
ShapePoint Outward(const ShapePoint& v, const ShapePoint& a, const ShapePoint& b) {
    // A dot product of exactly 0 counts as pointing the wrong way and turns v round.
    return (a - b).Dot(v) > 0.0 ? v : -v;
}

// Gives each component of v the sign (positive or not) of w's.
void Follow(ShapePoint& v, const ShapePoint& w) {
    // The signs are matched one component at a time, which turns v round as a whole only when v
    // and w lie along the same line: (3, -1) following (-6, 2) becomes (-3, 1). For other vectors
    // it mirrors: (3, 1) following (-2, 5) becomes (-3, 1).
    if ((v.x > 0.0) != (w.x > 0.0)) v.x = -v.x;
    if ((v.y > 0.0) != (w.y > 0.0)) v.y = -v.y;
}

ShapePoint Unit(const ShapePoint& d) {
    const double length = d.Length();
    // A vector too short to scale is returned as it is, so a dot product with it comes out near 0.
    return length > kNegligible ? d * (1.0 / length) : d;
}

ShapePoint Middle(const ShapePoint& a, const ShapePoint& b) {
    return (a + b) * 0.5;
}

// Butt and square ends keep their fade inside the line's length.
bool IsFlatCap(int8_t kind) {
    return kind == kCapButt || kind == kCapSquare;
}

double CapScale(const PolylineOptions& options) {
    // The result scales a unit direction, so it is the cap fade's length in pixels: 1 unless
    // feathering applies to the caps.
    return options.feather && !options.noFeatherAtCap ? options.feathering : 1.0;
}

int8_t JointEnd(const PolylineOptions& options) {
    // The end kind for halves drawn as plain segments, where no joint is solved: a round joint
    // maps to a round end, mitred and bevelled ones to a butt end.
    return options.joint == kJointRound ? kCapRound : kCapButt;
}

// Widths below 1 thin the line by fading it.
void ThinAlpha(ShapeColor& color, double width) {
    // Changes the colour in place and must run once per colour: at width 0.5 a second call would
    // leave a quarter of the alpha instead of half.
    if (width >= 0.0 && width < 1.0) color.a *= float(width);
}

// A round end as a strip: a pie of the core (fanned from the core's edge
// point P + T) and, after a jump, the ring of its fade.
void RoundCapStrip(ShapeMesh& strip, const ShapePoint& p, const ShapeColor& color, const JointInfo& joint,
                   const ShapePoint& cap) {
    // The arc runs from +T to -T, exactly half a turn, which could go round either side. Leaning
    // both vectors slightly towards the cap makes the way round the outside the shorter one, and
    // that is the one InnerArc takes.
    ShapePoint step = joint.capStep;
    Follow(step, cap);
    const ShapePoint& t = joint.thickness;
    const float angleStep = RoundJointStep(joint.t, joint.r);
    const ShapePoint edge = p + t;
    const ShapeColor clear = color.WithAlpha(0.0f);
    // Stretches T to the outer edge of the fade. At width 4 the core is 1.44 and the fade 1.08, so
    // the factor is 1.75. The core size is never 0 here, as ThicknessForWidth gives at least 0.05.
    const double outer = (double(joint.t) + double(joint.r)) / double(joint.t);
    // Passing the edge point makes every second vertex of the strip that point, which turns the
    // strip into a fan. The inner radius of 0 is then not used.
    ArcByVectors(strip, p, color, color, t + step, step - t, angleStep, joint.t, 0.0f, false, &edge);
    strip.Push(p - t, color);
    strip.Push(p + t, color);
    strip.Jump();
    strip.Push(p + t, color);
    strip.Push(p + t * outer, clear);
    ArcByVectors(strip, p, color, clear, t + step, step - t, angleStep, joint.t, joint.t + joint.r, false,
                 nullptr);
    // The arc stops a little short of -T because of the leaning vectors. These last two vertices
    // take the ring exactly to the edge of the segment's fade.
    strip.Push(p - t, color);
    strip.Push(p - t * outer, clear);
}

// A butt, square or rect end's fade as a strip from P to P + cap.
void FlatCapStrip(ShapeMesh& strip, const ShapePoint& p, const ShapeColor& color, const JointInfo& joint,
                  const ShapePoint& cap) {
    const ShapePoint &t = joint.thickness, &r = joint.fade;
    // The order matters: the six vertices form four strip triangles in which only P - T and P + T
    // are solid. The colour therefore runs out towards the cap's far edge and towards both sides.
    strip.PushTransparent(p - t - r, color);
    strip.PushTransparent(p - t - r + cap, color);
    strip.Push(p - t, color);
    strip.PushTransparent(p + t + r + cap, color);
    strip.Push(p + t, color);
    strip.PushTransparent(p + t + r, color);
}

void EmitSegment(ShapePoint p0, ShapePoint p1, const ShapeColor& c0, const ShapeColor& c1, const JointInfo& j0,
                 const JointInfo& j1, ShapeMesh& mesh, const ShapePoint& capStart, const ShapePoint& capEnd) {
    // The cap vector points outwards, so subtracting it pulls a flat end inwards. A butt line from
    // 0 to 10 without feathering gets a core from 1 to 9 and fades from 0 to 1 and from 9 to 10.
    // Without a cap the vector is zero and the end stays.
    if (IsFlatCap(j0.kind)) p0 = p0 - capStart;
    if (IsFlatCap(j1.kind)) p1 = p1 - capEnd;
    const ShapePoint &t0 = j0.thickness, &r0 = j0.fade, &t1 = j1.thickness, &r1 = j1.fade;
    // Two triangles for the core, then two for each fade. The flags mark the corners with alpha 0,
    // which are those on the fades' outer edges.
    mesh.PushTriangle(p0 + t0, p0 - t0, p1 + t1, c0, c0, c1);
    mesh.PushTriangle(p0 - t0, p1 + t1, p1 - t1, c0, c1, c1);
    mesh.PushTriangle(p0 + t0, p0 + t0 + r0, p1 + t1, c0, c0, c1, false, true, false);
    mesh.PushTriangle(p0 + t0 + r0, p1 + t1, p1 + t1 + r1, c0, c1, c1, true, false, true);
    mesh.PushTriangle(p0 - t0, p0 - t0 - r0, p1 - t1, c0, c0, c1, false, true, false);
    mesh.PushTriangle(p0 - t0 - r0, p1 - t1, p1 - t1 - r1, c0, c1, c1, true, false, true);
    // The entries refer to the shifted p0 and p1, so the caps begin exactly where the core now
    // ends.
    const struct {
        const ShapePoint& p;
        const ShapeColor& color;
        const JointInfo& joint;
        const ShapePoint& cap;
    } ends[2] = {{p0, c0, j0, capStart}, {p1, c1, j1, capEnd}};
    for (const auto& end : ends) {
        // A zero vector is how the callers say that this end has no cap.
        if (end.cap.IsZero()) continue;
        ShapeMesh strip(ShapeMesh::kStrip);
        if (end.joint.kind == kCapRound)
            RoundCapStrip(strip, end.p, end.color, end.joint, end.cap);
        else
            FlatCapStrip(strip, end.p, end.color, end.joint, end.cap);
        mesh.Append(strip);
    }
}

// The caps at the anchor's two ends, clipped where the joint's inner fade
// folds over them.
void EmitCaps(Anchor& anchor) {
    const JointInfo& middle = anchor.joints[1];
    // When the short half's end reaches across the full half's inner fade, its cap would be
    // blended over that half a second time. Only the cap of the half that is not full is clipped:
    // the one at point 2 if the first half is full, else the one at point 0.
    const bool knife = middle.fadeDegenerate && middle.fadeFullyDegenerate;
    const struct {
        ShapePoint p;
        const ShapeColor& color;
        const JointInfo& joint;
        const ShapePoint& cap;
        bool clipped;
    } ends[2] = {{anchor.points[0], anchor.colors[0], anchor.joints[0], anchor.capStart, knife && !middle.firstFull},
                 {anchor.points[2], anchor.colors[2], anchor.joints[2], anchor.capEnd, knife && middle.firstFull}};
    // A second point on the full half's inner core edge. Together with the cut point it gives the
    // line that clips a round cap; flat and rect caps are clipped along the line through the two
    // cut points.
    const ShapePoint innerEdge = middle.firstFull ? anchor.points[0] - anchor.joints[0].thickness
                                                  : anchor.points[2] - anchor.joints[2].thickness;
    for (const auto& end : ends) {
        if (end.cap.IsZero()) continue;
        const ShapePoint &t = end.joint.thickness, &r = end.joint.fade, &cap = end.cap;
        ShapeMesh piece(ShapeMesh::kTriangles);
        if (end.joint.kind == kCapRound) {
            ShapeMesh strip(ShapeMesh::kStrip);
            RoundCapStrip(strip, end.p, end.color, end.joint, cap);
            piece.Append(strip);
            if (end.clipped) piece.ClipByLine(middle.cutPoint, innerEdge, end.p - t * 2.0 - r + cap);
        } else {
            // The same inward shift as in EmitAnchor. Both have to agree, or a gap or an overlap
            // would show between the cap and the half segment.
            const ShapePoint p = IsFlatCap(end.joint.kind) ? end.p - cap : end.p;
            const ShapeColor& c = end.color;
            // Four triangles of one colour, solid only at P + T and P - T, cover the band between
            // the end's cross-section and the same section moved by the cap vector.
            piece.PushTriangle(p + t + r, p + t + r + cap, p + t, c, c, c, true, true, false);
            piece.PushTriangle(p + t + r + cap, p + t, p - t - r + cap, c, c, c, true, false, true);
            piece.PushTriangle(p + t, p - t - r + cap, p - t, c, c, c, false, true, false);
            piece.PushTriangle(p - t - r + cap, p - t, p - t - r, c, c, c, true, false, true);
            if (end.clipped) piece.ClipByLine(middle.cutPoint, middle.fadeCutPoint, p - t - r + cap);
        }
        anchor.mesh.Append(piece);
    }
}

// The triangles of a solved joint: the two half segments' cores and fades,
// the joint's own core and fade, with the inner corner moved to the cut
// point where a short segment folds into its neighbour.
void EmitAnchor(Anchor& anchor) {
    const JointInfo &j0 = anchor.joints[0], &j1 = anchor.joints[1], &j2 = anchor.joints[2];
    ShapePoint p0 = anchor.points[0], p2 = anchor.points[2];
    const ShapePoint p1 = anchor.points[1];
    // Local copies are shifted and the anchor keeps its own points, as EmitCaps applies the shift
    // for itself.
    if (IsFlatCap(j0.kind)) p0 = p0 - anchor.capStart;
    if (IsFlatCap(j2.kind)) p2 = p2 - anchor.capEnd;
    const ShapeColor &c0 = anchor.colors[0], &c1 = anchor.colors[1], &c2 = anchor.colors[2];
    const ShapePoint &t0 = j0.thickness, &r0 = j0.fade, &t2 = j2.thickness, &r2 = j2.fade;
    const ShapePoint &u1 = j1.incomingThickness, &v1 = j1.incomingFade, &t1 = j1.thickness, &r1 = j1.fade;
    const ShapePoint &m = j1.miter, &f = j1.miterFade, &b0 = j0.capStep, &b1 = j1.capStep;
    const bool core = j1.coreDegenerate, fade = j1.fadeDegenerate;
    const ShapePoint& x = j1.cutPoint;
    // The inner corner mirrors the outer miter through the joint point. If the cores themselves
    // fold over each other, that mirrored point would lie outside the short half, so the cut point
    // takes its place.
    const ShapePoint corner = core ? x : p1 - m;
    // The cut parameter grows towards the joint in both halves, hence 1 - cut for the second,
    // whose colours are listed from the joint outwards. A parameter of 0.25 gives a cut of 0.5, a
    // colour half way between the two. A negative parameter is raised to 0 so that the root stays
    // a number.
    const float cut = std::sqrt(std::max(j1.cutParameter, 0.0f));
    const ShapeColor k = j1.firstFull ? ColorBetween(c0, c1, cut) : ColorBetween(c1, c2, 1.0f - cut);
    ShapeMesh& mesh = anchor.mesh;

    if (core) {
        // Both halves keep their outer triangle up to the cut point, but only the full one gets
        // its inner triangle. The short half's inner part lies over the full half and would be
        // blended twice.
        mesh.PushTriangle(p0 + t0, p1 + u1, x, c0, c1, c1);
        mesh.PushTriangle(x, p1 + t1, p2 + t2, c1, c1, c2);
        if (j1.firstFull)
            mesh.PushTriangle(x, p0 + t0, p0 - t0, c1, c0, c0);
        else
            mesh.PushTriangle(x, p2 + t2, p2 - t2, c1, c2, c2);
    } else if (fade && j1.cutParameter > 0.0001f) {
        // Only the fades fold here, so both cores are drawn whole. The full half's inner edge is
        // split at the cut point, with the colour k there, so that its vertices match those of the
        // fade triangles below.
        if (j1.firstFull) {
            mesh.PushTriangle(corner, p1 + t1, p2 + t2, c1, c1, c2);
            mesh.PushTriangle(corner, p2 + t2, p2 - t2, c1, c2, c2);
            mesh.PushTriangle(p0 + t0, p1 + u1, corner, c0, c1, c1);
            mesh.PushTriangle(p0 + t0, x, corner, c0, k, c1);
            mesh.PushTriangle(p0 + t0, x, p0 - t0, c0, k, c0);
        } else {
            mesh.PushTriangle(p0 + t0, p1 + u1, corner, c0, c1, c1);
            mesh.PushTriangle(corner, p0 + t0, p0 - t0, c1, c0, c0);
            mesh.PushTriangle(p1 + t1, corner, p2 + t2, c1, c1, c2);
            mesh.PushTriangle(corner, p2 + t2, x, c1, c2, k);
            mesh.PushTriangle(p2 - t2, x, p2 + t2, c2, k, c2);
        }
    } else {
        // The ordinary joint, two triangles a half meeting at the inner corner. A cut parameter
        // that SolveAnchor raised to 0.0001 also ends up here, since it is not above the limit:
        // the cut then lies before the start of the edge and cannot split it.
        mesh.PushTriangle(p0 + t0, p1 + u1, corner, c0, c1, c1);
        mesh.PushTriangle(corner, p0 + t0, p0 - t0, c1, c0, c0);
        mesh.PushTriangle(corner, p1 + t1, p2 + t2, c1, c1, c2);
        mesh.PushTriangle(corner, p2 + t2, p2 - t2, c1, c2, c2);
    }

    // The same step serves the joint's core and its fade, so both arcs have their vertices at the
    // same angles and share an edge without cracks.
    const float step = RoundJointStep(j1.t, j1.r);
    if (j1.kind == kJointBevel) {
        mesh.PushTriangle(p1 + u1, p1 + t1, corner, c1, c1, c1);
    } else if (j1.kind == kJointRound) {
        ShapeMesh strip(ShapeMesh::kStrip);
        ArcByVectors(strip, p1, c1, c1, u1, t1, step, j1.t, 0.0f, false, &corner);
        mesh.Append(strip);
    } else {
        // The miter is filled as two triangles on the line between the outer edges, one out to the
        // tip and one in to the corner.
        mesh.PushTriangle(p1 + u1, p1 + t1, p1 + m, c1, c1, c1);
        mesh.PushTriangle(p1 + u1, p1 + t1, corner, c1, c1, c1);
    }

    if (!fade) {
        // Both inner fades end in this one clear point, which keeps them from overlapping in the
        // inner corner.
        const ShapePoint cornerFade = p1 - m - f;
        mesh.PushTriangle(corner, p0 - t0, cornerFade, c1, c0, c1, false, false, true);
        mesh.PushTriangle(p0 - t0, cornerFade, p0 - t0 - r0, c0, c1, c0, false, true, true);
        mesh.PushTriangle(corner, p2 - t2, cornerFade, c1, c2, c1, false, false, true);
        mesh.PushTriangle(p2 - t2, cornerFade, p2 - t2 - r2, c2, c1, c2, false, true, true);
    } else {
        const ShapePoint& y = j1.fadeCutPoint;
        const ShapeColor xColor = core ? c1 : k;
        // Only the full half has an inner fade along its edge, from its far inner corner n to the
        // cut points. The short half's fade would lie on top of the full half's core.
        const ShapePoint n = j1.firstFull ? p0 - t0 : p2 - t2;
        const ShapePoint nFade = j1.firstFull ? p0 - t0 - r0 : p2 - t2 - r2;
        const ShapeColor& nColor = j1.firstFull ? c0 : c2;
        mesh.PushTriangle(x, n, y, xColor, nColor, c1, false, false, true);
        mesh.PushTriangle(n, y, nFade, nColor, c1, nColor, false, true, true);
        if (!core) {
            // A small wedge of fade closes the notch between the inner corner, the cut point and
            // the short half's far inner corner. It runs to alpha 0 at the middle of the last two.
            const ShapePoint z = j1.firstFull ? Middle(p2 - t2, x) : Middle(x, p0 - t0);
            const ShapePoint other = j1.firstFull ? p2 - t2 : p0 - t0;
            const ShapeColor& otherColor = j1.firstFull ? c2 : c0;
            mesh.PushTriangle(p1 - m, x, z, c1, xColor, c1, false, false, true);
            mesh.PushTriangle(p1 - m, other, z, c1, otherColor, c1, false, false, true);
        }
    }

    // Both outer corners of the fades are pushed along their segments, the first past the joint
    // and the second back before it. The steps are one pixel, or a hundredth of that where
    // SolveAnchor shrank them.
    const ShapePoint firstOuter = p1 + u1 + v1 + b0, secondOuter = p1 + t1 + r1 - b1;
    mesh.PushTriangle(p1 + u1, p0 + t0, firstOuter, c1, c0, c1, false, false, true);
    mesh.PushTriangle(p0 + t0, firstOuter, p0 + t0 + r0, c0, c1, c0, false, true, true);
    mesh.PushTriangle(p1 + t1, p2 + t2, secondOuter, c1, c2, c1, false, false, true);
    mesh.PushTriangle(p2 + t2, secondOuter, p2 + t2 + r2, c2, c1, c2, false, true, true);

    if (j1.kind == kJointBevel) {
        mesh.PushTriangle(p1 + u1, p1 + t1, firstOuter, c1, c1, c1, false, false, true);
        mesh.PushTriangle(p1 + t1, firstOuter, secondOuter, c1, c1, c1, false, true, true);
    } else if (j1.kind == kJointRound) {
        ShapeMesh strip(ShapeMesh::kStrip);
        // The inner radius is the larger one here: the arc's solid side lies on the core's edge
        // and its clear side on the outer edge of the fade.
        ArcByVectors(strip, p1, c1, c1.WithAlpha(0.0f), u1, t1, step, j1.t, j1.t + j1.r, false, nullptr);
        mesh.Append(strip);
    } else {
        // Two triangles on each side of the tip continue the fades round the miter. The tip is
        // clear, and its solid partner p1 + m is the tip of the core.
        const ShapePoint tip = p1 + m + f;
        mesh.PushTriangle(p1 + m, p1 + t1, tip, c1, c1, c1, false, false, true);
        mesh.PushTriangle(p1 + t1, tip, secondOuter, c1, c1, c1, false, true, true);
        mesh.PushTriangle(p1 + m, p1 + u1, tip, c1, c1, c1, false, false, true);
        mesh.PushTriangle(p1 + u1, tip, firstOuter, c1, c1, c1, false, true, true);
    }
}

// The anchor's own points, colours and widths, before a solution changes
// them.
struct AnchorInput {
    ShapePoint points[3];
    ShapeColor colors[3];
    double widths[3];

    explicit AnchorInput(const Anchor& anchor) {
        std::copy(anchor.points, anchor.points + 3, points);
        std::copy(anchor.colors, anchor.colors + 3, colors);
        std::copy(anchor.widths, anchor.widths + 3, widths);
    }
};

// Draws the second half segment (points 1 to 2) on its own, starting with
// the end kind of a joint, then the caller's cap at its end. Colours and
// widths come from the input: the first half has already thinned them.
void DrawSecondHalf(Anchor& anchor, const AnchorInput& input, PolylineOptions options, bool capFirst,
                    bool capLast) {
    // The order of the two copies matters, as point 1 is overwritten by the second. The joint
    // point comes from the anchor and not from the input, so a half-pixel shift made by the first
    // half is kept and the halves still meet.
    anchor.points[0] = anchor.points[1];
    anchor.points[1] = anchor.points[2];
    anchor.colors[0] = input.colors[1];
    anchor.colors[1] = input.colors[2];
    anchor.widths[0] = input.widths[1];
    anchor.widths[1] = input.widths[2];
    // The caller's cap has to be saved before the joint's end kind replaces it in this function's
    // copy of the options.
    const int8_t lastKind = options.cap;
    options.cap = JointEnd(options);
    AnchorSegment(anchor, options, capFirst, capLast, lastKind);
}

} // namespace

void ThicknessForWidth(double width, float& t, float& r) {
    // A negative width gives a solid core of 1 with no fade.
    if (width < 0.0) {
        t = 1.0f, r = 0.0f;
        return;
    }
    // t is half the core's thickness and r the fade beyond it on each side. The pieces join
    // without a jump: approaching width 2 the core tends to 0.05 + 0.33 = 0.38 and the fade to
    // 1.08, which is where the next piece starts. Below 1 the sizes stay fixed and ThinAlpha does
    // the thinning.
    const double f = width - std::floor(width);
    double core = 0.05, fade = 1.08;
    if (width < 1.0) {
        fade = 0.768;
    } else if (width < 2.0) {
        core = 0.05 + 0.33 * f, fade = 0.768 + 0.312 * f;
    } else if (width < 3.0) {
        core = 0.38 + 0.58 * f;
    } else if (width < 4.0) {
        core = 0.96 + 0.48 * f;
    } else if (width < 5.0) {
        core = 1.44 + 0.46 * f;
    } else if (width < 6.0) {
        core = 1.9 + 0.6 * f;
    } else {
        // From 6 on, a pixel of width adds half a pixel to each side: width 8 gives a core of 3.5.
        core = 2.5 + 0.5 * (width - 6.0);
    }
    t = float(core), r = float(fade);
}

float RoundJointStep(float t, float r) {
    // The result is an angle in radians, and dividing by the outer radius makes a step cover a
    // fixed length along the fade's outer edge within each range. A radius of 2 gives 0.3 and a
    // radius of 6 gives 0.7.
    const float s = t + r;
    if (s <= 2.52f) return 0.6f / s;
    if (s <= 4.33f) return 2.8f / s;
    return 4.2f / s;
}

SegmentVectors MakeSegmentVectors(ShapePoint& a, ShapePoint& b, const PolylineOptions& options, double width,
                                  bool segmentMode) {
    SegmentVectors v;
    ThicknessForWidth(width, v.t, v.r);
    ShapePoint d = b - a;
    // Feathering of exactly 1 would change nothing, so it is treated like no feathering and leaves
    // the pixel alignment below open.
    if (options.feather && !options.noFeatherAtCore && options.feathering != 1.0) {
        v.r = float(v.r * options.feathering);
    } else if (segmentMode && width > 0.0 && width <= 1.0) {
        // A one-pixel line along a pixel edge would blur over two rows: it
        // moves onto the row's centre and draws without a fade.
        if (IsNegligible(d.x) && a.x == std::floor(a.x)) {
            // A vertical line at x 10 moves to 10.5 with half a pixel on each side and fills the
            // column from 10 to 11 exactly. This writes to the caller's points. With segmentMode
            // false they are left alone, which SolveAnchor relies on when it measures the same
            // points several times.
            a.x += 0.5, b.x = a.x, v.t = 0.5f, v.r = 0.0f;
        } else if (IsNegligible(d.y) && a.y == std::floor(a.y)) {
            a.y += 0.5, b.y = a.y, v.t = 0.5f, v.r = 0.0f;
        }
    }
    const double length = d.Length();
    v.length = float(length);
    // Points that coincide keep their tiny difference as direction, and the thickness and fade
    // made from it shrink to almost nothing.
    if (length > kNegligible) d = d * (1.0 / length);
    v.direction = d;
    // The direction turned by a quarter. A line running right, (1, 0), gets a thickness of (0, t),
    // which points down on screen. Callers that need a certain side turn it round afterwards.
    v.thickness = {-d.y * v.t, d.x * v.t};
    v.fade = {-d.y * v.r, d.x * v.r};
    return v;
}

void AnchorSegment(Anchor& anchor, const PolylineOptions& options, bool capFirst, bool capLast,
                   int8_t endCapKind) {
    // Here joints 0 and 1 are the two ends of the segment, whereas in a solved anchor joint 1 is
    // the middle. Points, colours and joints of the anchor are overwritten, and the triangles are
    // added to its mesh.
    ShapePoint &p0 = anchor.points[0], &p1 = anchor.points[1];
    ThinAlpha(anchor.colors[0], anchor.widths[0]);
    ThinAlpha(anchor.colors[1], anchor.widths[1]);
    SegmentVectors s = MakeSegmentVectors(p0, p1, options, anchor.widths[0], true);
    anchor.capStart = {};
    if (capFirst) {
        // A square end reaches out by core plus fade, 2.52 pixels at width 4. Its own fade is then
        // taken from the inside of that length by EmitSegment.
        if (options.cap == kCapSquare) p0 = p0 - s.direction * (double(s.t) + double(s.r));
        anchor.capStart = -s.direction * CapScale(options);
    }
    auto fill = [](JointInfo& joint, int8_t kind, const SegmentVectors& vectors) {
        joint = JointInfo{};
        joint.kind = kind;
        joint.t = vectors.t;
        joint.r = vectors.r;
        joint.thickness = vectors.thickness;
        joint.fade = vectors.fade;
        // The hundredth is only there to lean the vectors of a round end towards its outside.
        joint.capStep = vectors.direction * 0.01;
    };
    fill(anchor.joints[0], options.cap, s);
    // The second end needs vectors of its own only if its width differs; with equal widths those
    // of the first serve both.
    if (anchor.widths[0] != anchor.widths[1]) s = MakeSegmentVectors(p0, p1, options, anchor.widths[1], true);
    // A kind of -1 means the same cap at both ends. Other values let a half segment carry the
    // caller's cap at one end and a joint's end at the other.
    const int8_t endKind = endCapKind == -1 ? options.cap : endCapKind;
    anchor.capEnd = {};
    if (capLast) {
        if (endKind == kCapSquare) p1 = p1 + s.direction * (double(s.t) + double(s.r));
        anchor.capEnd = s.direction * CapScale(options);
    }
    fill(anchor.joints[1], endKind, s);
    EmitSegment(p0, p1, anchor.colors[0], anchor.colors[1], anchor.joints[0], anchor.joints[1], anchor.mesh,
                anchor.capStart, anchor.capEnd);
}

int SolveAnchor(Anchor& anchor, PolylineOptions options, bool capFirst, bool capLast) {
    for (JointInfo& joint : anchor.joints)
        joint = JointInfo{};
    anchor.capStart = anchor.capEnd = ShapePoint{};
    // Only the mode is set and the mesh is not emptied, so the joints of a whole run gather in one
    // mesh.
    anchor.mesh.SetMode(ShapeMesh::kTriangles);
    const AnchorInput input(anchor);
    const int8_t capKind = options.cap;
    const double feathering = options.feather ? options.feathering : 0.0;
    // Compared with feathering added: width 1.2 is drawn as two plain halves, but with a
    // feathering of 0.5 it reaches 1.7 and is solved. The halves simply meet at the joint, with no
    // cap on either side of it.
    if (anchor.widths[1] + feathering < kCriticalWidth) {
        AnchorSegment(anchor, options, capFirst, false, JointEnd(options));
        DrawSecondHalf(anchor, input, options, false, capLast);
        return 0;
    }
    ShapePoint &p0 = anchor.points[0], &p1 = anchor.points[1], &p2 = anchor.points[2];
    const double w0 = anchor.widths[0], w1 = anchor.widths[1], w2 = anchor.widths[2];
    JointInfo &j0 = anchor.joints[0], &j1 = anchor.joints[1], &j2 = anchor.joints[2];
    for (int k = 0; k < 3; ++k)
        ThinAlpha(anchor.colors[k], anchor.widths[k]);
    // With changing widths each half needs a second set of vectors for its other end. With one
    // width the first set is used for both.
    const bool varying = w0 != w1 || w1 != w2;

    // The first segment at its start, its thickness on the joint's outer side.
    const SegmentVectors first = MakeSegmentVectors(p0, p1, options, w0, false);
    const SegmentVectors firstAtJoint = varying ? MakeSegmentVectors(p0, p1, options, w1, false) : first;
    ShapePoint t = first.thickness, r = first.fade;
    // The outer side of the joint is the one facing away from the third point. Core and fade must
    // lie on the same side, so the thickness then follows the fade.
    if (!((p1 - p2).Dot(r) > 0.0)) r = -r;
    Follow(t, r);
    if (capFirst) {
        if (capKind == kCapSquare) p0 = p0 - first.direction * (double(first.t) + double(first.r));
        anchor.capStart = -first.direction * CapScale(options);
    }
    j0.capStep = first.direction;
    j0.kind = capKind;
    j0.thickness = t;
    j0.fade = r;
    j0.t = first.t;
    j0.r = first.r;
    j1.incomingThickness = firstAtJoint.thickness;
    j1.incomingFade = firstAtJoint.fade;
    if (capLast) {
        const SegmentVectors last = MakeSegmentVectors(p1, p2, options, w2, false);
        // This moves the anchor's own point, so the working points and the drawing further down
        // see the lengthened line.
        if (capKind == kCapSquare) p2 = p2 + last.direction * (double(last.t) + double(last.r));
        j2.capStep = last.direction;
        anchor.capEnd = last.direction * CapScale(options);
    }

    // Working points: flat ends measured without their fade.
    ShapePoint q0 = p0, q1 = p1, q2 = p2;
    if (IsFlatCap(capKind)) {
        q0 = p0 - anchor.capStart;
        q2 = p2 - anchor.capEnd;
    }
    // The letters used from here on: a and e are the first half's thickness at its start and at
    // the joint, g and h the second half's at the joint and at its end.
    const SegmentVectors sa = MakeSegmentVectors(q0, q1, options, w0, false);
    const SegmentVectors se = varying ? MakeSegmentVectors(q0, q1, options, w1, false) : sa;
    const SegmentVectors sg = MakeSegmentVectors(q1, q2, options, w1, false);
    const SegmentVectors sh = varying ? MakeSegmentVectors(q1, q2, options, w2, false) : sg;
    ShapePoint a = sa.thickness, aFade = sa.fade, e = se.thickness, eFade = se.fade;
    ShapePoint g = sg.thickness, gFade = sg.fade, h = sh.thickness, hFade = sh.fade;
    j1.thickness = g;
    j1.fade = gFade;
    j1.capStep = sg.direction;
    j1.t = sg.t;
    j1.r = sg.r;
    j2.incomingThickness = h;
    j2.incomingFade = hFade;

    // The cosine of the angle enclosed by the halves, not of the turn: a straight line gives -1, a
    // right angle 0, and a line that doubles back 1.
    const double cosine = -Unit(q1 - q0).Dot(Unit(q2 - q1));
    const bool folded = std::fabs(cosine - 1.0) < kNegligible;
    // Round ends and round joints use the step only to lean their arcs, where a whole pixel would
    // distort them. Bevels that turn by less than a right angle get the small step too; sharper
    // bevels keep the full pixel.
    if ((cosine < 0.0 && options.joint == kJointBevel) ||
        (options.joint != kJointBevel && (capKind == kCapRound || options.joint == kJointRound))) {
        for (JointInfo& joint : anchor.joints)
            joint.capStep = joint.capStep * 0.01;
    }

    // From here the thicknesses of both halves point to the outside of the bend, so that
    // subtracting them gives the inner edges used by the tests below.
    a = Outward(a, q1, q2);
    Follow(aFade, a);
    e = Outward(e, q1, q2);
    Follow(eFade, e);
    Follow(j1.incomingThickness, e);
    Follow(j1.incomingFade, e);
    g = Outward(g, q1, q0);
    Follow(gFade, g);
    Follow(j1.thickness, g);
    Follow(j1.fade, g);
    h = Outward(h, q1, q0);
    Follow(hFade, h);

    ShapePoint corner;
    // The outer edges of the two halves meet at the miter's tip. For (0, 0), (10, 0), (10, 10)
    // with a core of 1.44 that is (11.44, -1.44), so the miter is (1.44, -1.44) and the inner
    // corner lies at (8.56, 1.44).
    const bool parallel = IntersectLines(q0 + a, q1 + e, q2 + h, q1 + g, corner) == kLinesParallel;
    if (parallel) {
        j1.miter = j1.thickness;
        j1.miterFade = j1.fade;
    } else {
        j1.miter = corner - q1;
        // The fade continues the miter in the same direction, in the proportion of fade to core.
        j1.miterFade = j1.miter * (double(sg.r) / double(sg.t));
    }

    // Does the inner side of one segment reach past the other's end?
    ShapePoint p1Cut, p2Cut, p3Cut, p4Cut;
    double u3 = 0.0, u4 = 0.0;
    // These calls test the end section of one half against the inner edge of the other. The first
    // two include the fades and the last two take the cores alone. A crossing in the first or
    // third means the second half is the short one, so the first is drawn in full.
    const int c1 = IntersectLines(q2 + h + hFade, q2 - h - hFade, q0 - a - aFade, q1 - e - eFade, p1Cut);
    const bool test2 =
        IntersectLines(q0 + a + aFade, q0 - a - aFade, q2 - h - hFade, q1 - g - gFade, p2Cut) == kLinesCross;
    const int c3 = IntersectLines(q2 + h, q2 - h, q0 - a, q1 - e, p3Cut, nullptr, &u3);
    const int c4 = IntersectLines(q0 + a, q0 - a, q2 - h, q1 - g, p4Cut, nullptr, &u4);

    if (folded) {
        // Only the longer half shows; a forced cap closes it where the line
        // turns back.
        options.noFeatherAtCap = true;
        // Square caps have moved the points and thin widths have faded the colours by now.
        // AnchorSegment does both again, so it has to start from the input.
        std::copy(input.points, input.points + 3, anchor.points);
        std::copy(input.colors, input.colors + 3, anchor.colors);
        if (c3 == kLinesCross)
            AnchorSegment(anchor, options, true, capLast, JointEnd(options));
        else
            DrawSecondHalf(anchor, input, options, true, capLast);
        return 0;
    }

    const ShapePoint e1 = q0 - a - aFade;
    const ShapePoint d = (q1 - e - eFade) - e1;
    // Checks that both ends of the second half's inner fade edge lie on the same side of the first
    // half's. If they lie on different sides, the edges pass through each other and the ordinary
    // inner corner holds.
    const bool sameSide = (d.Cross((q2 - h - hFade) - e1) > 0.0) == (d.Cross((q1 - g - gFade) - e1) > 0.0);
    if (sameSide && (c1 == kLinesCross || test2)) {
        j1.fadeDegenerate = true;
        j1.firstFull = c1 == kLinesCross;
        j1.cutPoint = j1.firstFull ? p3Cut : p4Cut;
        j1.fadeCutPoint = j1.firstFull ? p1Cut : p2Cut;
        j1.cutParameter = float(j1.firstFull ? u3 : u4);
        // A negative parameter puts the cut before the start of the edge. This value is exactly
        // the limit in EmitAnchor, which then draws the cores as for an ordinary joint.
        if (j1.cutParameter < 0.0f) j1.cutParameter = 0.0001f;
        j1.fadeFullyDegenerate = false;
        ShapePoint start = p0, end = p2;
        // Round and rect caps lie beyond the end points, so the test is repeated with the ends
        // moved out by the cap. Flat caps fade within the length and need no shift.
        if (capKind == kCapRound || capKind == kCapRect) {
            start = p0 + anchor.capStart;
            end = p2 + anchor.capEnd;
        }
        ShapePoint fadeCut;
        const int code = j1.firstFull ? IntersectLines(end + h + hFade, end - h, start - a - aFade, q1 - e - eFade, fadeCut)
                                      : IntersectLines(start + a + aFade, start - a, end - h - hFade, q1 - g - gFade, fadeCut);
        if (code == kLinesCross) {
            // EmitCaps clips the short half's cap only when this is set.
            j1.fadeFullyDegenerate = true;
            j1.fadeCutPoint = fadeCut;
        }
    }
    // Runs after the fade test on purpose: when the cores fold too, their cut point and choice of
    // full half replace those found for the fades.
    if (c3 == kLinesCross || c4 == kLinesCross) {
        j1.coreDegenerate = true;
        j1.firstFull = c3 == kLinesCross;
        j1.cutPoint = j1.firstFull ? p3Cut : p4Cut;
        j1.cutParameter = float(j1.firstFull ? u3 : u4);
    }
    j1.kind = options.joint;
    // The miter's length grows without bound as the halves close up, which is why sharp angles
    // fall back to a bevel.
    if (j1.kind == kJointMiter && cosine >= kMiterLimitCos) j1.kind = kJointBevel;
    if (parallel || cosine < -0.9999) {
        // Nearly straight: the joint is the segment's own cross-section.
        SameSideOfLine(j1.fade, j0.fade, q1, q0);
        Follow(j1.thickness, j1.fade);
        j1.miter = j1.thickness;
        Follow(j1.incomingThickness, j1.fade);
        Follow(j1.incomingFade, j1.fade);
        j1.miterFade = j1.fade;
        j1.kind = kJointMiter;
    }
    const SegmentVectors last = MakeSegmentVectors(p1, p2, options, w2, false);
    ShapePoint lastThickness = last.thickness, lastFade = last.fade;
    // The last end follows the side chosen at the joint; otherwise the second half's edges would
    // cross between the joint and its end.
    SameSideOfLine(lastFade, j1.fade, p1, p2);
    Follow(lastThickness, lastFade);
    j2.thickness = lastThickness;
    j2.fade = lastFade;
    j2.t = last.t;
    j2.r = last.r;
    j2.kind = capKind;
    if (capFirst || capLast) EmitCaps(anchor);
    EmitAnchor(anchor);
    return 1;
}

void ArcByVectors(ShapeMesh& mesh, const ShapePoint& centre, const ShapeColor& color,
                  const ShapeColor& innerColor, const ShapePoint& vector1, const ShapePoint& vector2, float step,
                  float radius, float innerRadius, bool ignoreEnds, const ShapePoint* apparentCentre) {
    auto angleOf = [radius](const ShapePoint& vector) {
        const ShapePoint unit = vector * (1.0 / double(radius));
        // Leaning vectors are slightly longer than the radius and rounding adds to that, so the
        // value is clamped: acos gives no number outside -1 to 1.
        const double angle = std::acos(std::clamp(unit.x, -0.99999999999, 0.99999999999));
        // y grows downwards on screen.
        return float(unit.y > 0.0 ? 2.0 * kShapePi - angle : angle);
    };
    InnerArc(mesh, centre, color, innerColor, ignoreEnds, apparentCentre, step, angleOf(vector1),
             angleOf(vector2), radius, innerRadius);
}

void InnerArc(ShapeMesh& mesh, const ShapePoint& centre, const ShapeColor& color, const ShapeColor& innerColor,
              bool ignoreEnds, const ShapePoint* apparentCentre, float step, float angle1, float angle2,
              float radius, float innerRadius) {
    constexpr float kShapePiF = float(kShapePi);
    // Never more than half a turn.
    if (angle1 < angle2 && angle2 - angle1 > kShapePiF)
        angle2 -= 2.0f * kShapePiF;
    else if (angle1 >= angle2 && angle1 - angle2 > kShapePiF)
        angle1 -= 2.0f * kShapePiF;
    // Adds the two vertices of one step. With an apparent centre the second is the same point at
    // each step and the strip becomes a fan; otherwise it lies on the inner radius and the strip
    // becomes a ring.
    auto emit = [&](float angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        mesh.Push({centre.x + radius * c, centre.y - radius * s}, color);
        if (apparentCentre != nullptr)
            mesh.Push(*apparentCentre, innerColor);
        else
            mesh.Push({centre.x + innerRadius * c, centre.y - innerRadius * s}, innerColor);
    };
    // Settled only after the half-turn correction, which can reverse the walk. From 0.1 to 6.2 the
    // second angle becomes about -0.08, and the arc runs backwards across 0 instead of almost all
    // the way round.
    const bool decreasing = angle1 > angle2;
    const float signedStep = decreasing ? -step : step;
    // Whether a has not yet passed angle 2 in the walk's direction.
    auto before = [&](float a) { return decreasing ? a > angle2 : a < angle2; };
    if (ignoreEnds) {
        int steps = 0;
        // Begins one step in and stops before the second angle: from 0 to 1 in steps of 0.4 this
        // gives 0.4 and 0.8.
        for (float a = angle1 + signedStep; before(a) && steps < kMaxArcSteps; a += signedStep, ++steps)
            emit(a);
        return;
    }
    float a = angle1;
    for (int steps = 0; steps < kMaxArcSteps; ++steps, a += signedStep) {
        // The last step is cut to end exactly on the second angle, so the arc meets the edge next
        // to it. From 0 to 1 in steps of 0.4 the angles are 0, 0.4, 0.8 and 1. Equal angles give a
        // single pair of vertices.
        const float use = before(a) ? a : angle2;
        emit(use);
        if (use == angle2) break;
    }
}
