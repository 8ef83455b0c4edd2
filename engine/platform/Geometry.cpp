/*
 * Scales points and compares, clips and turns around rectangles in whole pixels. The static point
 * functions copy their argument and leave the arithmetic to the in-place operators. Contains and
 * Intersects compare against x + width, while Intersect and IsNear use the inclusive edges, one
 * pixel less.
 */
#include "platform/Geometry.h"

#include <algorithm>

wxPoint& wxPoint::operator*=(float factor) {
    x = static_cast<int32_t>(static_cast<float>(x) * factor);
    y = static_cast<int32_t>(static_cast<float>(y) * factor);
    return *this;
}

wxPoint& wxPoint::operator/=(float factor) {
    x = static_cast<int32_t>(static_cast<float>(x) / factor);
    y = static_cast<int32_t>(static_cast<float>(y) / factor);
    return *this;
}

wxPoint wxPoint::Scaled(const wxPoint& p, const float& factor) {
    wxPoint result(p);
    result *= factor;
    return result;
}

wxPoint wxPoint::DivideBy(const wxPoint& p, const float& factor) {
    wxPoint result(p);
    result /= factor;
    return result;
}

bool TRect::Contains(const wxPoint& p) const {
    return x <= p.x && p.x <= x + width && y <= p.y && p.y <= y + height;
}

bool TRect::Intersects(const TRect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
}

void TRect::Intersect(const TRect& o) {
    // Both far edges are taken before x and y move, because GetRight and GetBottom read them.
    // Spans 0 to 9 and 5 to 14 give x 5 and width 5.
    const int32_t right = std::min(GetRight(), o.GetRight());
    const int32_t bottom = std::min(GetBottom(), o.GetBottom());
    // The corner moves even when the overlap turns out empty.
    x = std::max(x, o.x);
    y = std::max(y, o.y);
    width = right - x + 1;
    height = bottom - y + 1;
    if (width <= 0 || height <= 0) {
        width = 0;
        height = 0;
    }
}

void TRect::Normalize() {
    if (height < 0) {
        // The corner moves while height is still negative: y 10 with height -4 becomes y 6 with
        // height 4.
        y += height;
        height = -height;
    }
    if (width < 0) {
        x += width;
        width = -width;
    }
}

bool TRect::IsNear(const TRect& o, int d) const {
    return o.x - GetRight() <= d && x - o.GetRight() <= d && o.y - GetBottom() <= d && y - o.GetBottom() <= d;
}
