/*
 * Builds the matrix that carries a scene object's stored points to the canvas, and maps points
 * through it in both directions. SceneObjectTransform answers the identity for anything but a
 * completed row of the objects table; otherwise it joins scale and turn about Pivot with the
 * offset. InverseTransformPoint asks IsIdentity first, so an untransformed object costs no
 * inversion.
 */
#include "canvas/ObjectTransform.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "lua/geometry/PolygonGeometry.h"
#include "render/math/Matrix3.h"

namespace {

constexpr TMatrix3 kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

wxPoint Pivot(const TTesObjRef& object) {
    const wxPoint centre = object.GetPoint(xn::ObjectRotationCenter);
    // A -1 in either coordinate counts as unset, so (-1, 40) falls back to the polygon too.
    if (centre.x != -1 && centre.y != -1) return centre;
    TPointList points;
    object.GetPoints(xn::ObjectPolygon, points);
    TPointList outline;
    for (const wxPoint& p : points) {
        // The points after the first separator belong to further polygons and must not shift the
        // middle.
        if (IsPolygonSeparator(p)) break;
        outline.push_back(p);
    }
    const TRect box = PointsBoundingRect(outline);
    return wxPoint(box.x + box.width / 2, box.y + box.height / 2);
}

// The transform's fields are a game's running values, which no project
// stores: a loaded object has them completed (scales 1, no turn), while an
// object made in the editor still holds the store's blank -1 in each. The
// player completes it on loading and shows it untransformed.
bool Completed(const TTesObjRef& object) {
    return object.GetFloat(xn::ObjectScaleX) != -1.0f || object.GetFloat(xn::ObjectScaleY) != -1.0f ||
           object.GetFloat(xn::ObjectRotation) != -1.0f;
}

} // namespace

bool IsIdentity(const TMatrix3& transform) {
    // Compares exactly, so a matrix that is merely close to the identity counts as a transform.
    return transform == kIdentity;
}

TMatrix3 SceneObjectTransform(const TTesObjRef& object) {
    if (object.IsEmpty() || object.GetRef().tableIndex != eObjects) return kIdentity;
    if (!Completed(object)) return kIdentity;
    const float scaleX = object.GetFloat(xn::ObjectScaleX);
    const float scaleY = object.GetFloat(xn::ObjectScaleY);
    const float rotation = object.GetFloat(xn::ObjectRotation);
    const wxPoint offset = object.GetPoint(xn::ObjectOffset);
    if (scaleX == 1.0f && scaleY == 1.0f && rotation == 0.0f && offset.x == 0 && offset.y == 0)
        return kIdentity;
    const wxPoint pivot = Pivot(object);
    TMatrix3 out;
    float step[9];
    // Each product appends one step, so the order matters. With pivot (100, 50), scales 2, no turn
    // and offset (10, 0), the point (110, 50) becomes (10, 0), then (20, 0), then (130, 50).
    Matrix3Translation(out.data(), -float(pivot.x), -float(pivot.y));
    Matrix3Scale(step, scaleX, scaleY);
    Matrix3Multiply(out.data(), out.data(), step);
    if (rotation != 0.0f) {
        Matrix3Rotation(step, rotation);
        Matrix3Multiply(out.data(), out.data(), step);
    }
    Matrix3Translation(step, float(pivot.x + offset.x), float(pivot.y + offset.y));
    Matrix3Multiply(out.data(), out.data(), step);
    return out;
}

wxPoint TransformPoint(const TMatrix3& transform, const wxPoint& p) {
    const Vec3 mapped = Matrix3TransformPoint(transform.data(), Vec3{float(p.x), float(p.y), 1.0f});
    // The cast drops the fraction towards zero: 10.9 gives 10 and -0.5 gives 0.
    return wxPoint(static_cast<int32_t>(mapped.x), static_cast<int32_t>(mapped.y));
}

wxPoint InverseTransformPoint(const TMatrix3& transform, float x, float y) {
    if (IsIdentity(transform)) return wxPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
    TMatrix3 inverse = transform;
    Matrix3Inverse(inverse.data());
    const Vec3 mapped = Matrix3TransformPoint(inverse.data(), Vec3{x, y, 1.0f});
    return wxPoint(static_cast<int32_t>(mapped.x), static_cast<int32_t>(mapped.y));
}
