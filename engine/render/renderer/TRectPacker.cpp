#include "render/renderer/TRectPacker.h"

#include <algorithm>
#include <emmintrin.h>
#include <limits>
#include <utility>

namespace {

constexpr int32_t kWorst = std::numeric_limits<int32_t>::max();

int32_t Right(const TRect& r) {
    return r.x + r.width;
}

int32_t Bottom(const TRect& r) {
    return r.y + r.height;
}

// Touching (a gap of up to one pixel between last pixels) or overlapping,
// corners included.
bool IsNearRect(const TRect& a, const TRect& b) {
    return a.x <= Right(b) && b.x <= Right(a) && a.y <= Bottom(b) && b.y <= Bottom(a);
}

bool SpansWithinX(const TRect& a, const TRect& b) {
    return a.x >= b.x && Right(a) <= Right(b);
}

bool SpansWithinY(const TRect& a, const TRect& b) {
    return a.y >= b.y && Bottom(a) <= Bottom(b);
}

bool Overlap(const TRect& a, const TRect& b) {
    return !(a.x >= Right(b) || b.x >= Right(a) || a.y >= Bottom(b) || b.y >= Bottom(a));
}

int32_t OverlapLength(int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
    if (a2 < b1 || b2 < a1) return 0;
    return std::min(a2, b2) - std::max(a1, b1);
}

// Drops every rectangle contained in another, keeping the order of the rest.
void Prune(std::vector<TRect>& rects) {
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size();) {
            if (IsInside(rects[i], rects[j])) {
                rects.erase(rects.begin() + std::ptrdiff_t(i));
                --i;
                break;
            }
            if (IsInside(rects[j], rects[i])) {
                rects.erase(rects.begin() + std::ptrdiff_t(j));
                continue;
            }
            ++j;
        }
    }
}

// The rectangles' comparison keys, four rectangles to a block: a block's four
// entries hold their x, y, -right and -bottom. A lies within b exactly when
// none of a's four is below b's. The lanes past the last rectangle hold keys
// that contain nothing.
void FillInsideKeys(const std::vector<TRect>& rects, std::vector<std::array<int32_t, 4>>& keys) {
    const size_t blocks = (rects.size() + 3) / 4;
    keys.resize(blocks * 4);
    if (blocks > 0)
        std::fill(keys.end() - 4, keys.end(), std::array<int32_t, 4>{kWorst, kWorst, kWorst, kWorst});
    for (size_t k = 0; k < rects.size(); ++k) {
        std::array<int32_t, 4>* block = &keys[k / 4 * 4];
        const size_t lane = k % 4;
        block[0][lane] = rects[k].x;
        block[1][lane] = rects[k].y;
        block[2][lane] = -Right(rects[k]);
        block[3][lane] = -Bottom(rects[k]);
    }
}

__m128i Lanes(const std::array<int32_t, 4>& key) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(key.data()));
}

// One rectangle's keys in every lane, compared with a block of four.
struct TInsideTest {
    __m128i x, y, right, bottom;

    explicit TInsideTest(const TRect& r)
        : x(_mm_set1_epi32(r.x)), y(_mm_set1_epi32(r.y)), right(_mm_set1_epi32(-Right(r))),
          bottom(_mm_set1_epi32(-Bottom(r))) {}

    // Bit i set when the block's rectangle i holds this one.
    uint32_t Inside(const std::array<int32_t, 4>* block) const {
        const __m128i below = _mm_or_si128(
            _mm_or_si128(_mm_cmplt_epi32(x, Lanes(block[0])), _mm_cmplt_epi32(y, Lanes(block[1]))),
            _mm_or_si128(_mm_cmplt_epi32(right, Lanes(block[2])), _mm_cmplt_epi32(bottom, Lanes(block[3]))));
        return ~uint32_t(_mm_movemask_ps(_mm_castsi128_ps(below))) & 0xF;
    }
    // Bit i set when the block's rectangle i equals this one.
    uint32_t Equal(const std::array<int32_t, 4>* block) const {
        const __m128i same = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi32(x, Lanes(block[0])), _mm_cmpeq_epi32(y, Lanes(block[1]))),
            _mm_and_si128(_mm_cmpeq_epi32(right, Lanes(block[2])), _mm_cmpeq_epi32(bottom, Lanes(block[3]))));
        return uint32_t(_mm_movemask_ps(_mm_castsi128_ps(same)));
    }
};

// Whether rects[k] goes: another holds it, and of equal ones only the last
// stays. The blocks wholly before k's and wholly after it take no lane
// masks: glyphs are placed between FreeType calls, which leave the branch
// predictor cold, so the loops hold no branch but their own.
bool Covered(const std::vector<std::array<int32_t, 4>>& keys, const TRect& rect, size_t k) {
    const TInsideTest test(rect);
    const size_t own = k / 4, lane = k % 4, blocks = keys.size() / 4;
    uint32_t any = 0;
    for (size_t b = 0; b < own; ++b)
        any |= test.Inside(&keys[b * 4]) & ~test.Equal(&keys[b * 4]);
    const uint32_t before = (1u << lane) - 1, after = (0xEu << lane) & 0xF;
    any |= test.Inside(&keys[own * 4]) & (after | (before & ~test.Equal(&keys[own * 4])));
    for (size_t b = own + 1; b < blocks; ++b)
        any |= test.Inside(&keys[b * 4]);
    return any != 0;
}

// What Prune leaves when rects[0, firstNew) are known not to contain one
// another and each new rectangle lies within one that was there before them
// (the one its placement split), without comparing those pairs: Prune keeps
// a rectangle unless another contains it, and of equal ones only the last,
// so the kept ones and their order are the same. No new rectangle can hold
// an old one o: o would then lie within the split one, which it did not. So
// the old ones all stay and only the new ones are compared, with all, four
// at a time.
void PruneAgainstNew(std::vector<TRect>& rects, size_t firstNew, std::vector<std::array<int32_t, 4>>& keys,
                     std::vector<uint8_t>& dropped) {
    const size_t count = rects.size();
    FillInsideKeys(rects, keys);
    // Whether a rectangle is dropped depends on the others only, so the
    // marks are made before any moves.
    dropped.resize(count - firstNew);
    for (size_t k = firstNew; k < count; ++k)
        dropped[k - firstNew] = Covered(keys, rects[k], k);
    size_t kept = firstNew;
    for (size_t k = firstNew; k < count; ++k)
        if (!dropped[k - firstNew]) rects[kept++] = rects[k];
    rects.resize(kept);
}

// Calls try(free, placedWidth, placedHeight) for every orientation that fits.
template <typename Try>
void ForEachFit(const std::vector<TRect>& free, int32_t w, int32_t h, bool rotate, Try t) {
    for (const TRect& f : free) {
        if (f.width >= w && f.height >= h) t(f, w, h);
        if (rotate && f.width >= h && f.height >= w) t(f, h, w);
    }
}

// The first fitting position with the lowest (primary, secondary) score.
// Only the primary best starts at the worst value: the secondary is the
// caller's, as the rules have it.
template <typename Score>
TRect FindLowest(const std::vector<TRect>& free, int32_t w, int32_t h, bool rotate, int32_t& best1,
                 int32_t& best2, Score score) {
    TRect best;
    best1 = kWorst;
    ForEachFit(free, w, h, rotate, [&](const TRect& f, int32_t pw, int32_t ph) {
        const auto [s1, s2] = score(f, pw, ph);
        if (s1 < best1 || (s1 == best1 && s2 < best2)) {
            best = TRect(f.x, f.y, pw, ph);
            best1 = s1;
            best2 = s2;
        }
    });
    return best;
}

} // namespace

bool IsInside(const TRect& a, const TRect& b) {
    return a.x >= b.x && a.y >= b.y && Right(a) <= Right(b) && Bottom(a) <= Bottom(b);
}

TRect MergeAlongEdge(const TRect& a, const TRect& b) {
    if (SpansWithinX(a, b)) {
        if (a.y == Bottom(b)) return TRect(a.x, b.y, a.width, Bottom(a) - b.y);
        if (Bottom(a) == b.y) return TRect(a.x, a.y, a.width, Bottom(b) - a.y);
    }
    if (SpansWithinY(a, b)) {
        if (a.x == Right(b)) return TRect(b.x, a.y, Right(a) - b.x, a.height);
        if (Right(a) == b.x) return TRect(a.x, a.y, Right(b) - a.x, a.height);
    }
    return TRect();
}

void TRectPacker::Init(int32_t width, int32_t height, bool rotation) {
    binWidth = width;
    binHeight = height;
    allowRotation = rotation;
    usedRects.clear();
    freeRects.assign(1, TRect(0, 0, width, height));
    m_freeRectsPruned = true;
}

void TRectPacker::ClearLists() {
    usedRects.clear();
    freeRects.clear();
    m_freeRectsPruned = true;
}

TRect TRectPacker::FindBestShortSide(int32_t w, int32_t h, int32_t& bestShort, int32_t& bestLong) const {
    return FindLowest(freeRects, w, h, allowRotation, bestShort, bestLong,
                      [](const TRect& f, int32_t pw, int32_t ph) {
                          const int32_t dx = f.width - pw, dy = f.height - ph;
                          return std::pair(std::min(dx, dy), std::max(dx, dy));
                      });
}

TRect TRectPacker::FindBestLongSide(int32_t w, int32_t h, int32_t& bestShort, int32_t& bestLong) const {
    return FindLowest(freeRects, w, h, allowRotation, bestLong, bestShort,
                      [](const TRect& f, int32_t pw, int32_t ph) {
                          const int32_t dx = f.width - pw, dy = f.height - ph;
                          return std::pair(std::max(dx, dy), std::min(dx, dy));
                      });
}

TRect TRectPacker::FindBestArea(int32_t w, int32_t h, int32_t& bestArea, int32_t& bestShort) const {
    return FindLowest(freeRects, w, h, allowRotation, bestArea, bestShort,
                      [&](const TRect& f, int32_t pw, int32_t ph) {
                          return std::pair(f.width * f.height - w * h, std::min(f.width - pw, f.height - ph));
                      });
}

TRect TRectPacker::FindBottomLeft(int32_t w, int32_t h, int32_t& bestTop, int32_t& bestX) const {
    return FindLowest(freeRects, w, h, allowRotation, bestTop, bestX,
                      [](const TRect& f, int32_t, int32_t ph) { return std::pair(f.y + ph, f.x); });
}

TRect TRectPacker::FindContactPoint(int32_t w, int32_t h, int32_t& bestContact) const {
    TRect best;
    bestContact = -1;
    ForEachFit(freeRects, w, h, allowRotation, [&](const TRect& f, int32_t pw, int32_t ph) {
        const int32_t score = ContactScore(f.x, f.y, pw, ph);
        if (score > bestContact) {
            best = TRect(f.x, f.y, pw, ph);
            bestContact = score;
        }
    });
    return best;
}

int32_t TRectPacker::ContactScore(int32_t x, int32_t y, int32_t width, int32_t height) const {
    int32_t score = 0;
    if (x == 0 || x + width == binWidth) score += height;
    if (y == 0 || y + height == binHeight) score += width;
    for (const TRect& u : usedRects) {
        if (u.x == x + width || Right(u) == x) score += OverlapLength(u.y, Bottom(u), y, y + height);
        if (u.y == y + height || Bottom(u) == y) score += OverlapLength(u.x, Right(u), x, x + width);
    }
    return score;
}

TRect TRectPacker::FindPosition(int32_t w, int32_t h, int32_t rule, int32_t& score1, int32_t& score2) const {
    score1 = score2 = kWorst;
    TRect found;
    switch (rule) {
    case kPackBestShortSide:
        found = FindBestShortSide(w, h, score1, score2);
        break;
    case kPackBestLongSide:
        found = FindBestLongSide(w, h, score2, score1);
        break;
    case kPackBestArea:
        found = FindBestArea(w, h, score1, score2);
        break;
    case kPackBottomLeft:
        found = FindBottomLeft(w, h, score1, score2);
        break;
    case kPackContactPoint:
        found = FindContactPoint(w, h, score1);
        score1 = -score1;
        break;
    default:
        return TRect();
    }
    if (found.height == 0) score1 = score2 = kWorst;
    return found;
}

void TRectPacker::Place(const TRect& node) {
    // The rectangles the node leaves alone keep their order and come first;
    // the parts of those it splits follow, in the order they were made.
    m_made.clear();
    size_t kept = 0;
    for (const TRect& f : freeRects) {
        if (!Overlap(node, f)) {
            freeRects[kept++] = f;
            continue;
        }
        if (f.y < node.y) m_made.emplace_back(f.x, f.y, f.width, node.y - f.y);
        if (Bottom(node) < Bottom(f))
            m_made.emplace_back(f.x, Bottom(node), f.width, Bottom(f) - Bottom(node));
        if (f.x < node.x) m_made.emplace_back(f.x, f.y, node.x - f.x, f.height);
        if (Right(node) < Right(f)) m_made.emplace_back(Right(node), f.y, Right(f) - Right(node), f.height);
    }
    freeRects.resize(kept);
    freeRects.insert(freeRects.end(), m_made.begin(), m_made.end());
    if (m_freeRectsPruned)
        PruneAgainstNew(freeRects, kept, m_keys, m_dropped);
    else
        Prune(freeRects);
    m_freeRectsPruned = true;
    usedRects.push_back(node);
}

void TRectPacker::Release(const TRect& rect) {
    const auto used = std::find(usedRects.begin(), usedRects.end(), rect);
    if (used != usedRects.end()) usedRects.erase(used);

    // Gather the free rectangles around the released one, and theirs in turn.
    std::vector<TRect> work;
    auto moveNear = [&](const TRect& around) {
        bool moved = false;
        for (size_t i = 0; i < freeRects.size();) {
            if (!IsNearRect(freeRects[i], around)) {
                ++i;
                continue;
            }
            work.push_back(freeRects[i]);
            freeRects.erase(freeRects.begin() + std::ptrdiff_t(i));
            moved = true;
        }
        return moved;
    };
    moveNear(rect);
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t k = 0; k < work.size(); ++k)
            moved = moveNear(TRect(work[k])) || moved;
    }
    work.push_back(rect);

    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < work.size(); ++i) {
            for (size_t j = 0; j < work.size(); ++j) {
                if (i == j) continue;
                const TRect joined = MergeAlongEdge(work[i], work[j]);
                // A neighbour without extent merges into nothing new; counting
                // it as a merge would never end the passes.
                if (joined.width == 0 && joined.height == 0) continue;
                if (joined == work[i]) continue;
                work[i] = joined;
                merged = true;
            }
        }
    }
    Prune(work);
    freeRects.insert(freeRects.end(), work.begin(), work.end());
    m_freeRectsPruned = false;
}

TRect TRectPacker::Insert(int32_t width, int32_t height, int32_t rule) {
    int32_t score1 = 0, score2 = 0;
    const TRect found = FindPosition(width, height, rule, score1, score2);
    if (found.height != 0) Place(found);
    return found;
}

void TRectPacker::InsertAll(std::vector<wxSize>& sizes, std::vector<TRect>& placed, int32_t rule) {
    placed.clear();
    while (!sizes.empty()) {
        int32_t best1 = kWorst, best2 = kWorst;
        size_t bestIndex = sizes.size();
        TRect bestRect;
        for (size_t i = 0; i < sizes.size(); ++i) {
            int32_t score1 = 0, score2 = 0;
            const TRect found = FindPosition(sizes[i].width, sizes[i].height, rule, score1, score2);
            if (found.height == 0) continue;
            if (score1 < best1 || (score1 == best1 && score2 < best2)) {
                best1 = score1;
                best2 = score2;
                bestIndex = i;
                bestRect = found;
            }
        }
        if (bestIndex == sizes.size()) return;
        Place(bestRect);
        placed.push_back(bestRect);
        sizes.erase(sizes.begin() + std::ptrdiff_t(bestIndex));
    }
}

TRect TRectPacker::LargestFreeRect() const {
    TRect best;
    int64_t bestArea = 0;
    for (const TRect& f : freeRects) {
        const int64_t area = int64_t(f.width) * f.height;
        if (area > bestArea) {
            best = f;
            bestArea = area;
        }
    }
    return best;
}

float TRectPacker::GetOccupancy() const {
    int64_t used = 0;
    for (const TRect& u : usedRects)
        used += int64_t(u.width) * u.height;
    return float(double(used) / (double(binWidth) * double(binHeight)));
}
