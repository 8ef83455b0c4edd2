// The size in percent of a character standing on a way system, from the way
// points that carry a size (PointSize other than -1). Modes 0 and 1
// interpolate along y or x through the sizes sorted by that coordinate and
// extrapolate beyond both ends; mode 2 triangulates the sized points and
// interpolates inside the triangles, outside them from the nearest edge.
// Built when the way system loads; asked every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

class TObjectVector;

class TWayScale {
public:
    struct TTriangle {
        wxPoint a, b, c;
        int32_t sizeA = 0, sizeB = 0, sizeC = 0;
        float area = 0;
    };
    struct TEntry {
        int32_t coordinate = 0;
        int16_t size = 0;
    };
    // A way point as the interpolation reads it.
    struct TSample {
        wxPoint position;
        int32_t size = -1;
    };

    explicit TWayScale(int mode = 0) : m_mode(mode) {}

    void ClearScaleList() { m_scaleList.clear(); }
    // Negative modes are stored as 0.
    void SetMode(int mode) { m_mode = mode < 0 ? 0 : mode; }
    int GetMode() const { return m_mode; }
    // The objects of a way system's WaySystemPoints, in list order.
    void Build(const TObjectVector& wayPoints);
    void BuildFromSamples(const std::vector<TSample>& samples);
    // 100 when no size applies.
    float ScaleAt(const wxPoint& p) const;

    const std::vector<TTriangle>& GetTriangles() const { return m_triangles; }
    const std::vector<TEntry>& GetScaleList() const { return m_scaleList; }

private:
    void Triangulate(std::vector<wxPoint> positions, std::vector<int32_t> sizes);
    float ScaleInTriangles(const wxPoint& p) const;
    float ScaleAlongAxis(const wxPoint& p) const;

    std::vector<TTriangle> m_triangles;
    int m_mode = 0;
    std::vector<TEntry> m_scaleList;
};

// A Graham scan: the outline of the points, or the single point (-1, 0) when
// they span no area.
std::vector<wxPoint> ConvexHull(const std::vector<wxPoint>& points);
