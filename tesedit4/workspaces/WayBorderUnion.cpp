/*
 * Merges polygons in repeated passes: each works out which polygons lie inside which, finds the
 * first overlapping pair of outer ones, and replaces that pair and the first one's inner polygons
 * by their union from the Clipper library. UniteWayBorder splits a border's single point list into
 * polygons for this and flattens the result again. Nesting is not stored with the polygons but
 * derived from their points on each pass, so a hole is simply a polygon inside another.
 */
#include "workspaces/WayBorderUnion.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/SchemaQueries.h"
#include "game/objects/WalkableArea.h"
#include "lua/ObjectReferences.h"
#include "lua/geometry/PolygonGeometry.h"
#include "platform/wxString.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>

namespace {

struct Containment {
    std::vector<bool> contained;
    // For squares A around B around C, A lists both B and C.
    std::vector<std::vector<size_t>> inside; // per polygon, the polygons it contains
};

bool Contains(const TPointList& outer, const TPointList& inner) {
    // Without this an empty polygon would pass the loop below and count as inside every other.
    if (inner.empty()) return false;
    for (const wxPoint& p : inner)
        if (!PointInPolygon(p.x, p.y, outer)) return false;
    return true;
}

Containment FindContainment(const std::vector<TPointList>& polygons) {
    Containment result;
    result.contained.assign(polygons.size(), false);
    result.inside.resize(polygons.size());
    for (size_t i = 0; i < polygons.size(); ++i)
        for (size_t j = 0; j < polygons.size(); ++j) {
            if (i == j || !Contains(polygons[i], polygons[j])) continue;
            result.contained[j] = true;
            result.inside[i].push_back(j);
        }
    return result;
}

ClipperLib::Path ToPath(const TPointList& polygon) {
    ClipperLib::Path path;
    for (const wxPoint& p : polygon) path.emplace_back(ClipperLib::cInt(p.x), ClipperLib::cInt(p.y));
    return path;
}

TPointList FromPath(const ClipperLib::Path& path) {
    TPointList polygon;
    for (const ClipperLib::IntPoint& p : path) polygon.emplace_back(int32_t(p.X), int32_t(p.Y));
    return polygon;
}

// Even-odd filling turns the polygons inside b into holes of the subject, and a polygon inside
// such a hole into filled area again. Only b brings its inner polygons, so swapping b and i gives
// a different input.
void AddPair(ClipperLib::Clipper& clipper, const std::vector<TPointList>& polygons, const Containment& c,
             size_t b, size_t i) {
    for (size_t k : c.inside[b]) clipper.AddPath(ToPath(polygons[k]), ClipperLib::ptSubject, true);
    clipper.AddPath(ToPath(polygons[b]), ClipperLib::ptSubject, true);
    clipper.AddPath(ToPath(polygons[i]), ClipperLib::ptClip, true);
}

bool Overlap(const std::vector<TPointList>& polygons, const Containment& c, size_t b, size_t i) {
    ClipperLib::Clipper clipper;
    AddPair(clipper, polygons, c, b, i);
    ClipperLib::Paths intersection;
    clipper.Execute(ClipperLib::ctIntersection, intersection, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    // Only shared area gives a path: squares spanning 0 to 10 and 10 to 20 share an edge but do
    // not count as overlapping.
    return !intersection.empty();
}

// An outer contour, its holes, then the outlines standing in those holes.
void AppendOutline(const ClipperLib::PolyNode& outer, std::vector<TPointList>& out) {
    out.push_back(FromPath(outer.Contour));
    for (const ClipperLib::PolyNode* hole : outer.Childs) out.push_back(FromPath(hole->Contour));
    for (const ClipperLib::PolyNode* hole : outer.Childs)
        for (const ClipperLib::PolyNode* island : hole->Childs) AppendOutline(*island, out);
}

// Untouched polygons keep their order at the front and the united outlines follow, so the indexes
// in c do not fit the result. Uniting two plain overlapping squares out of five polygons gives 3 +
// 1 = 4.
std::vector<TPointList> UnitePair(const std::vector<TPointList>& polygons, const Containment& c, size_t b,
                                  size_t i) {
    std::vector<TPointList> next;
    for (size_t k = 0; k < polygons.size(); ++k) {
        const bool inB = std::find(c.inside[b].begin(), c.inside[b].end(), k) != c.inside[b].end();
        if (k != b && k != i && !inB) next.push_back(polygons[k]);
    }
    ClipperLib::Clipper clipper;
    AddPair(clipper, polygons, c, b, i);
    ClipperLib::PolyTree united;
    clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    for (const ClipperLib::PolyNode* outer : united.Childs) AppendOutline(*outer, next);
    return next;
}

// One pass: the first overlapping pair united; false when none overlaps.
bool MergeFirstPair(std::vector<TPointList>& polygons) {
    const Containment c = FindContainment(polygons);
    for (size_t b = 0; b < polygons.size(); ++b) {
        // A contained polygon is no partner of its own; it enters a union through AddPair, as part
        // of the polygon around it.
        if (c.contained[b]) continue;
        for (size_t i = 0; i < polygons.size(); ++i) {
            if (i == b || c.contained[i] || !Overlap(polygons, c, b, i)) continue;
            polygons = UnitePair(polygons, c, b, i);
            return true;
        }
    }
    return false;
}

} // namespace

void MergeOverlappingPolygons(std::vector<TPointList>& polygons) {
    size_t count = polygons.size();
    while (MergeFirstPair(polygons)) {
        // The pass has already replaced the list, so its result stays even when the count ends the
        // loop. Three squares overlapping in a chain go 3, 2, 1, and the next pass finds no pair.
        if (polygons.size() >= count) return;
        count = polygons.size();
    }
}

TEditCommand WayBorderCommand(const TTesObjRef& waySystem, const TPointList& points) {
    return TEditCommand::SetValue(waySystem, xn::WaySystemBorder,
                                  TCommandValue::ListOf(points, TCommandValue::Point));
}

void UniteWayBorder(const TTesObjRef& waySystem) {
    if (waySystem.IsEmpty()) return;
    TPointList border;
    waySystem.GetPoints(xn::WaySystemBorder, border);
    TPtrList split;
    SplitPolygonList(border, split);
    std::vector<TPointList> polygons;
    for (const TPointList* polygon : split) polygons.push_back(*polygon);
    MergeOverlappingPolygons(polygons);
    TPtrList merged;
    for (const TPointList& polygon : polygons) merged.AppendCopy(polygon);
    TPointList flat;
    PolygonsToPointList(merged, flat);
    WayBorderCommand(waySystem, flat).Run();
}
