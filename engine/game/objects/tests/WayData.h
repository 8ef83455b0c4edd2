// A way system as a project holds it, built in a fresh game root: border
// polygons in one flat point list, way points with positions, sizes and
// directed relations; and the polygons the tests draw it from.
#pragma once

#include <initializer_list>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "lua/geometry/PolygonGeometry.h"

inline TPointList Box(int left, int top, int right, int bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

inline TPtrList Polygons(std::initializer_list<TPointList> polygons) {
    TPtrList list;
    for (const TPointList& polygon : polygons)
        list.AppendCopy(polygon);
    return list;
}

class TWayData {
public:
    TWayData() : waySystem(root.CreateObject(eWaySystems, TTesObjRef(), -1, false)) {}

    // Each polygon in turn, separated as the border field keeps them.
    void SetBorders(std::initializer_list<TPointList> polygons) { SetBorders(Polygons(polygons)); }
    void SetBorders(const TPtrList& polygons) {
        TPointList flat;
        PolygonsToPointList(polygons, flat);
        waySystem.SetPoints(xn::WaySystemBorder, flat, kSetAlways);
    }
    TTesObjRef AddPoint(const wxPoint& position, int32_t size = -1) {
        TTesObjRef point = root.CreateObject(ePoints, waySystem, xn::WaySystemPoints, false);
        point.SetPoint(xn::PointPosition, position, kSetAlways);
        point.SetInt(xn::PointSize, size, kSetAlways);
        return point;
    }
    // A relation from a to b only.
    static void Lead(const TTesObjRef& a, const TTesObjRef& b) {
        TObjectVector relations;
        a.GetLinks(xn::PointRelations, 0, relations);
        relations.push_back(b);
        TTesObjRef(a).SetLinks(xn::PointRelations, relations, false);
    }
    static void Link(const TTesObjRef& a, const TTesObjRef& b) {
        Lead(a, b);
        Lead(b, a);
    }

    TTessarlineGame root;
    TTesObjRef waySystem;
};
