#include "text/TextAtlasPacker.h"

#include <climits>

namespace {

bool Intersects(const TPackRect& a, const TPackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Contains(const TPackRect& outer, const TPackRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

} // namespace

void TextAtlasPacker::Reset(int32_t width, int32_t height) {
    m_free.clear();
    if (width > 0 && height > 0) m_free.push_back({0, 0, width, height});
}

TPackRect TextAtlasPacker::Find(int32_t width, int32_t height) const {
    TPackRect best;
    int32_t bestBottom = INT_MAX;
    int32_t bestX = INT_MAX;
    if (width <= 0 || height <= 0) return best;
    for (const TPackRect& r : m_free) {
        if (r.width < width || r.height < height) continue;
        const int32_t bottom = r.y + height;
        if (bottom < bestBottom || (bottom == bestBottom && r.x < bestX)) {
            best = {r.x, r.y, width, height};
            bestBottom = bottom;
            bestX = r.x;
        }
    }
    return best;
}

void TextAtlasPacker::Commit(const TPackRect& placed) {
    if (placed.width <= 0 || placed.height <= 0) return;
    std::vector<TPackRect> next;
    next.reserve(m_free.size() + 4);
    for (const TPackRect& r : m_free) {
        if (Intersects(r, placed))
            Split(r, placed, next);
        else
            next.push_back(r);
    }
    m_free.swap(next);
    Prune();
}

void TextAtlasPacker::Split(const TPackRect& r, const TPackRect& p, std::vector<TPackRect>& out) const {
    if (p.x > r.x) out.push_back({r.x, r.y, p.x - r.x, r.height});
    if (p.x + p.width < r.x + r.width)
        out.push_back({p.x + p.width, r.y, r.x + r.width - p.x - p.width, r.height});
    if (p.y > r.y) out.push_back({r.x, r.y, r.width, p.y - r.y});
    if (p.y + p.height < r.y + r.height)
        out.push_back({r.x, p.y + p.height, r.width, r.y + r.height - p.y - p.height});
}

// Drops every free rectangle that another one contains.
void TextAtlasPacker::Prune() {
    for (size_t i = 0; i < m_free.size(); ++i) {
        for (size_t j = i + 1; j < m_free.size();) {
            if (Contains(m_free[i], m_free[j])) {
                m_free.erase(m_free.begin() + std::ptrdiff_t(j));
                continue;
            }
            if (Contains(m_free[j], m_free[i])) {
                m_free.erase(m_free.begin() + std::ptrdiff_t(i));
                --i;
                break;
            }
            ++j;
        }
    }
}
