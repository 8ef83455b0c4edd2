/*
 * Collects quads with the index of their kind, gives each quad a draw number, then copies the
 * quads out grouped by draw. Add grows m_quads and m_quadKinds in step; Arrange picks one of two
 * ways of numbering, which fills m_quadDraws and m_drawKinds, and SortIntoDraws turns those into
 * m_draws and m_arranged. A batch of a single kind skips this and returns the collected vertices
 * themselves. The collected quads are left as they were, so Arrange can run again with the other
 * choice.
 */
#include "render/renderer/TPictureBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// The grid the boxes are looked up in: cells about the mean quad's size, at
// most this many a side.
constexpr int32_t kMaxCellsASide = 128;
// A cell holding more quads than this is not searched quad by quad: a quad
// touching it comes after everything the cell holds, which is safe and keeps
// a pile of quads at one place from costing the square of their number.
constexpr int32_t kMaxCellSearch = 32;

// The comparisons are strict: boxes sharing only an edge, such as x from 0 to 10 and from 10 to
// 20, do not overlap.
bool Overlap(const float* a, const float* b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

} // namespace

size_t TPictureBatch::KindHash::operator()(const Kind& kind) const {
    return std::hash<const void*>()(kind.texture) * 2 + size_t(kind.additive);
}

bool TPictureBatch::KindEqual::operator()(const Kind& a, const Kind& b) const {
    return a.texture == b.texture && a.additive == b.additive;
}

void TPictureBatch::Clear() {
    m_kinds.clear();
    m_kindIndex.clear();
    // An index into m_kinds, so it goes back with it; KindIndex would otherwise read past the
    // emptied vector.
    m_lastKind = -1;
    m_quads.clear();
    m_quadKinds.clear();
}

// A quad of the same kind as the one before it is answered without hashing. A new kind takes the
// next index in m_kinds, and the map holds that same number.
int32_t TPictureBatch::KindIndex(const Kind& kind) {
    if (m_lastKind >= 0 && KindEqual()(m_kinds[size_t(m_lastKind)], kind)) return m_lastKind;
    const auto [entry, added] = m_kindIndex.try_emplace(kind, int32_t(m_kinds.size()));
    if (added) m_kinds.push_back(kind);
    m_lastKind = entry->second;
    return m_lastKind;
}

void TPictureBatch::Add(const Kind& kind, const float corners[4 * kCornerFloats], const float color[4]) {
    const size_t at = m_quads.size();
    m_quads.resize(at + kQuadFloats);
    float* vertex = &m_quads[at];
    for (int32_t corner = 0; corner < 4; ++corner, vertex += kVertexFloats) {
        std::memcpy(vertex, corners + corner * kCornerFloats, kCornerFloats * sizeof(float));
        std::memcpy(vertex + kCornerFloats, color, 4 * sizeof(float));
    }
    m_quadKinds.push_back(KindIndex(kind));
}

bool TPictureBatch::Samples(const TTexture* texture) const {
    return std::any_of(m_kinds.begin(), m_kinds.end(),
                       [&](const Kind& kind) { return kind.texture == texture; });
}

const std::vector<float>& TPictureBatch::Arrange(bool mayReorder) {
    m_draws.clear();
    if (m_quadKinds.empty()) return m_quads;
    if (m_kinds.size() == 1) {
        m_draws.push_back({0, 0, QuadCount()});
        return m_quads;
    }
    m_drawKinds.clear();
    // The lists hold draw numbers of the previous run and must be emptied; clearing them one by
    // one keeps their capacity.
    m_kindDraws.resize(m_kinds.size());
    for (std::vector<int32_t>& list : m_kindDraws)
        list.clear();
    if (mayReorder)
        AssignByOverlap();
    else
        AssignInOrder();
    SortIntoDraws();
    return m_arranged;
}

// Kinds A, B, B, A become draws 0, 1, 1, 2: an earlier draw is never gone back to.
void TPictureBatch::AssignInOrder() {
    m_quadDraws.resize(m_quadKinds.size());
    for (size_t q = 0; q < m_quadKinds.size(); ++q) {
        if (m_drawKinds.empty() || m_drawKinds.back() != m_quadKinds[q])
            m_drawKinds.push_back(m_quadKinds[q]);
        m_quadDraws[q] = int32_t(m_drawKinds.size()) - 1;
    }
}

// Each list ascends, as a new draw takes the highest number so far; the binary search relies on
// that. If the kind has draws 1 and 4, an earliest of 2 gives 4 and an earliest of 5 opens a new
// draw. The draw numbered earliest itself will do, because quads keep their order within a draw.
int32_t TPictureBatch::DrawOfKindFrom(int32_t kind, int32_t earliest) {
    std::vector<int32_t>& list = m_kindDraws[size_t(kind)];
    const auto found = std::lower_bound(list.begin(), list.end(), earliest);
    if (found != list.end()) return *found;
    m_drawKinds.push_back(kind);
    list.push_back(int32_t(m_drawKinds.size()) - 1);
    return list.back();
}

void TPictureBatch::AssignByOverlap() {
    const size_t count = m_quadKinds.size();
    m_boxes.resize(count);
    m_quadDraws.assign(count, -1);
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    double widths = 0, heights = 0;
    size_t bounded = 0;
    for (size_t q = 0; q < count; ++q) {
        const float* v = &m_quads[q * kQuadFloats];
        Box& box = m_boxes[q];
        constexpr int32_t k = kVertexFloats;
        box = {std::min({v[0], v[k], v[2 * k], v[3 * k]}), std::min({v[1], v[k + 1], v[2 * k + 1], v[3 * k + 1]}),
               std::max({v[0], v[k], v[2 * k], v[3 * k]}), std::max({v[1], v[k + 1], v[2 * k + 1], v[3 * k + 1]})};
        if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) ||
            !std::isfinite(box.y1))
            continue;
        left = std::min(left, box.x0);
        top = std::min(top, box.y0);
        right = std::max(right, box.x1);
        bottom = std::max(bottom, box.y1);
        widths += double(box.x1) - box.x0;
        heights += double(box.y1) - box.y0;
        ++bounded;
    }
    // In double: the extent of finite floats stays finite.
    const double meanWidth = bounded > 0 ? widths / double(bounded) : 1.0;
    const double meanHeight = bounded > 0 ? heights / double(bounded) : 1.0;
    // A mean width of 10 over an extent of 2560 gives cells 20 wide, to stay within 128 a side.
    // The small minimum prevents a division by zero when no quad has any width.
    const double cellWidth = std::max({meanWidth, (double(right) - left) / kMaxCellsASide, 1e-3});
    const double cellHeight = std::max({meanHeight, (double(bottom) - top) / kMaxCellsASide, 1e-3});
    const auto cellOf = [](float at, float origin, double size) {
        return int32_t(std::clamp((double(at) - origin) / size, 0.0, double(kMaxCellsASide - 1)));
    };
    const int32_t columns = bounded > 0 ? cellOf(right, left, cellWidth) + 1 : 1;
    const int32_t rows = bounded > 0 ? cellOf(bottom, top, cellHeight) + 1 : 1;
    m_cellLatest.assign(size_t(columns * rows), -1);
    // Each cell heads a linked list, newest quad first, threaded through m_entryNext and
    // m_entryQuad; a quad has one entry in each cell its box touches.
    m_cellFirst.assign(size_t(columns * rows), -1);
    m_entryNext.clear();
    m_entryQuad.clear();

    // A quad without a finite box may cover any pixel: it comes after every
    // draw before it, and every later quad after it.
    int32_t barrier = -1;
    for (size_t q = 0; q < count; ++q) {
        const Box& box = m_boxes[q];
        const int32_t kind = m_quadKinds[q];
        if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) ||
            !std::isfinite(box.y1)) {
            // Starting from the last draw, the quad joins it if the kind matches and otherwise
            // opens a new one.
            barrier = DrawOfKindFrom(kind, std::max(barrier, int32_t(m_drawKinds.size()) - 1));
            m_quadDraws[q] = barrier;
            continue;
        }
        const int32_t c0 = cellOf(box.x0, left, cellWidth), c1 = cellOf(box.x1, left, cellWidth);
        const int32_t r0 = cellOf(box.y0, top, cellHeight), r1 = cellOf(box.y1, top, cellHeight);
        int32_t earliest = barrier;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) {
                const size_t cell = size_t(r * columns + c);
                // Nothing in this cell can push the quad any later.
                if (m_cellLatest[cell] <= earliest) continue;
                int32_t searched = 0;
                for (int32_t entry = m_cellFirst[cell]; entry >= 0; entry = m_entryNext[size_t(entry)]) {
                    if (++searched > kMaxCellSearch) {
                        earliest = m_cellLatest[cell];
                        break;
                    }
                    const int32_t other = m_entryQuad[size_t(entry)];
                    // A quad met again in another cell changes nothing, since its draw is no
                    // longer above earliest.
                    if (m_quadDraws[size_t(other)] > earliest && Overlap(&box.x0, &m_boxes[size_t(other)].x0))
                        earliest = m_quadDraws[size_t(other)];
                }
            }
        const int32_t draw = DrawOfKindFrom(kind, earliest);
        m_quadDraws[q] = draw;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) {
                const size_t cell = size_t(r * columns + c);
                m_entryQuad.push_back(int32_t(q));
                m_entryNext.push_back(m_cellFirst[cell]);
                m_cellFirst[cell] = int32_t(m_entryQuad.size()) - 1;
                m_cellLatest[cell] = std::max(m_cellLatest[cell], draw);
            }
    }
}

// A stable counting sort. Counts are stored one place up, so the running sum leaves each draw's
// first quad at its own index: quad draws 0, 1, 0 give starts 0, 2, 3, and the quads go to places
// 0, 2, 1.
void TPictureBatch::SortIntoDraws() {
    const int32_t drawCount = int32_t(m_drawKinds.size());
    m_drawStart.assign(size_t(drawCount) + 1, 0);
    for (int32_t draw : m_quadDraws)
        ++m_drawStart[size_t(draw) + 1];
    for (int32_t k = 0; k < drawCount; ++k) {
        m_drawStart[size_t(k) + 1] += m_drawStart[size_t(k)];
        m_draws.push_back({m_drawKinds[size_t(k)], m_drawStart[size_t(k)],
                           m_drawStart[size_t(k) + 1] - m_drawStart[size_t(k)]});
    }
    m_arranged.resize(m_quads.size());
    for (size_t q = 0; q < m_quadDraws.size(); ++q) {
        // Advances the start to the draw's next free place; m_draws has already copied the
        // original values.
        const int32_t at = m_drawStart[size_t(m_quadDraws[q])]++;
        std::memcpy(&m_arranged[size_t(at) * kQuadFloats], &m_quads[q * kQuadFloats],
                    kQuadFloats * sizeof(float));
    }
}
