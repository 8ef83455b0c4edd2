#pragma once

#include <cstdint>

// Whole-pixel value types: positions, sizes and rectangles of everything on
// screen. Plain values with no checks; a rectangle may hold negative extents
// until Normalize turns them around.

class wxPoint {
public:
    int32_t x = 0;
    int32_t y = 0;

    wxPoint() = default;
    wxPoint(int32_t px, int32_t py) : x(px), y(py) {}

    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    int32_t GetXValue() const { return x; }
    int32_t GetYValue() const { return y; }
    void Set(int32_t px, int32_t py) {
        x = px;
        y = py;
    }
    wxPoint& CopyFrom(const wxPoint& other) {
        *this = other;
        return *this;
    }

    bool operator==(const wxPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const wxPoint& other) const { return !(*this == other); }

    wxPoint& operator+=(const wxPoint& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    wxPoint& operator-=(const wxPoint& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    void Offset(const wxPoint& other) { *this += other; }
    void OffsetXY(int32_t dx, int32_t dy) {
        x += dx;
        y += dy;
    }

    // Single-precision arithmetic, truncated toward zero: (3, -3) * 0.5 is (1, -1).
    wxPoint& operator*=(float factor);
    wxPoint& operator/=(float factor);

    static wxPoint Negated(const wxPoint& p) { return wxPoint(-p.x, -p.y); }
    static wxPoint Scaled(const wxPoint& p, const float& factor);
    static wxPoint DivideBy(const wxPoint& p, const float& factor);
};

inline wxPoint operator+(const wxPoint& a, const wxPoint& b) {
    return wxPoint(a.x + b.x, a.y + b.y);
}
inline wxPoint operator-(const wxPoint& a, const wxPoint& b) {
    return wxPoint(a.x - b.x, a.y - b.y);
}

class wxSize {
public:
    int32_t width = 0;
    int32_t height = 0;

    wxSize() = default;
    wxSize(int32_t w, int32_t h) : width(w), height(h) {}

    void Set(int32_t w, int32_t h) {
        width = w;
        height = h;
    }
    bool operator==(const wxSize& other) const { return width == other.width && height == other.height; }
};

// (x, y) is the top-left pixel; the right and bottom edges are inclusive.
class TRect {
public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    TRect() = default;
    TRect(int32_t px, int32_t py, int32_t w, int32_t h) : x(px), y(py), width(w), height(h) {}

    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    void SetX(int32_t v) { x = v; }
    void SetY(int32_t v) { y = v; }
    void SetWidth(int32_t v) { width = v; }
    void SetHeight(int32_t v) { height = v; }

    int32_t GetRight() const { return x + width - 1; }
    int32_t GetBottom() const { return y + height - 1; }
    void SetRight(int32_t r) { width = r - x + 1; }
    void SetBottom(int32_t b) { height = b - y + 1; }

    wxSize GetSize() const { return wxSize(width, height); }
    void SetSize(const wxSize& s) {
        width = s.width;
        height = s.height;
    }

    bool IsEmpty() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    bool operator==(const TRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }

    // Counts the column x + width and the row y + height as inside: hit tests
    // rely on that extra pixel.
    bool Contains(const wxPoint& p) const;
    // Rectangles that only touch do not intersect.
    bool Intersects(const TRect& other) const;
    void Intersect(const TRect& other);
    wxPoint GetCenter() const { return wxPoint(x + width / 2, y + height / 2); }
    void Normalize();
    // True when the gap to the other rectangle is at most d on both axes;
    // touching rectangles have a gap of 1.
    bool IsNear(const TRect& other, int d) const;
};
