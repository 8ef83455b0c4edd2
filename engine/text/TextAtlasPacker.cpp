/*
 * Keeps the unused part of an atlas as a list of free rectangles that may overlap but do not
 * contain one another. Find only proposes a place and changes nothing; Commit takes it out of the
 * list, so the two are called in pairs. Commit cuts each free rectangle the place touches into the
 * strips around it and drops strips that lie inside another free rectangle.
 */
#include "text/TextAtlasPacker.h"

#include <climits>

namespace {

// The comparisons are strict, so rectangles that only share an edge do not intersect.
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
        // With free corners at (0, 10) and (20, 0), a height of 8 gives bottoms 18 and 8, so the
        // second wins.
        const int32_t bottom = r.y + height;
        if (bottom < bestBottom || (bottom == bestBottom && r.x < bestX)) {
            best = {r.x, r.y, width, height};
            bestBottom = bottom;
            bestX = r.x;
        }
    }
    return best;
}

// The free rectangles that the placed one cuts are split; only the new
// pieces need pruning (the others were pruned among themselves before).
void TextAtlasPacker::Commit(const TPackRect& placed) {
    // The empty result of a failed Find may be passed in and changes nothing.
    if (placed.width <= 0 || placed.height <= 0) return;
    m_added.clear();
    for (size_t i = 0; i < m_free.size();) {
        if (!Intersects(m_free[i], placed)) {
            ++i;
            continue;
        }
        Split(m_free[i], placed, m_added);
        // The last entry fills the gap, so i stays put to test it next.
        m_free[i] = m_free.back();
        m_free.pop_back();
    }
    m_kept.clear();
    for (size_t a = 0; a < m_added.size(); ++a) {
        bool contained = false;
        // Of two equal pieces the one with the lower index stays; without the b > a test both
        // would go.
        for (size_t b = 0; b < m_added.size() && !contained; ++b)
            contained =
                b != a && Contains(m_added[b], m_added[a]) && !(Contains(m_added[a], m_added[b]) && b > a);
        for (size_t f = 0; f < m_free.size() && !contained; ++f)
            contained = Contains(m_free[f], m_added[a]);
        if (!contained) m_kept.push_back(m_added[a]);
    }
    for (size_t f = 0; f < m_free.size();) {
        bool contained = false;
        for (const TPackRect& kept : m_kept)
            if (Contains(kept, m_free[f])) {
                contained = true;
                break;
            }
        if (!contained) {
            ++f;
            continue;
        }
        m_free[f] = m_free.back();
        m_free.pop_back();
    }
    m_free.insert(m_free.end(), m_kept.begin(), m_kept.end());
}

void TextAtlasPacker::Split(const TPackRect& r, const TPackRect& p, std::vector<TPackRect>& out) const {
    // Strips keep the full height or width and so overlap: 30 by 20 placed at the corner of 100 by
    // 100 leaves 70 by 100 on the right and 100 by 80 below.
    if (p.x > r.x) out.push_back({r.x, r.y, p.x - r.x, r.height});
    if (p.x + p.width < r.x + r.width)
        out.push_back({p.x + p.width, r.y, r.x + r.width - p.x - p.width, r.height});
    if (p.y > r.y) out.push_back({r.x, r.y, r.width, p.y - r.y});
    if (p.y + p.height < r.y + r.height)
        out.push_back({r.x, p.y + p.height, r.width, r.y + r.height - p.y - p.height});
}
