#pragma once

// The pictures of the renderer's open batch, kept in the order they were
// drawn and handed out as one draw per kind (page texture, blend) with as
// few draws as the order allows. Each quad's premultiplied colour rides in
// its vertices: objects tinted each their own colour (a light map's) still
// share a draw.
//
// Two quads whose screen boxes do not meet may change places: no pixel is
// covered by both, so every pixel still receives its quads in the order they
// were drawn, with the same shader and the same values, and the frame is the
// one that drawing them one by one makes. A quad joins the earliest draw of
// its kind that comes after every draw holding a quad it overlaps; quads
// that overlap keep their order. The boxes are compared in the batch's
// vertex space, which is only safe while the projection maps x and y each on
// its own (no rotation, no perspective): otherwise the caller asks for the
// drawn order, where only neighbouring quads of one kind share a draw.

#include <cstdint>
#include <unordered_map>
#include <vector>

class TTexture;

class TPictureBatch {
public:
    struct Kind {
        TTexture* texture = nullptr;
        bool additive = false;
    };
    struct Draw {
        int32_t kind = 0;
        int32_t firstQuad = 0;
        int32_t quadCount = 0;
    };
    // A corner as Add takes it, (x, y, u, v), and as Arrange hands it out,
    // (x, y, u, v, r, g, b, a); four corners a quad.
    static constexpr int32_t kCornerFloats = 4;
    static constexpr int32_t kVertexFloats = 8;
    static constexpr int32_t kQuadFloats = 4 * kVertexFloats;

    void Clear();
    void Add(const Kind& kind, const float corners[4 * kCornerFloats], const float color[4]);
    int32_t QuadCount() const { return int32_t(m_quadKinds.size()); }
    const Kind& KindAt(int32_t index) const { return m_kinds[size_t(index)]; }
    bool Samples(const TTexture* texture) const;
    // Sorts the quads into draws (Draws) and returns the vertices they
    // index, the quads of each draw from its firstQuad on; both stay valid
    // until the next Add or Clear.
    const std::vector<float>& Arrange(bool mayReorder);
    const std::vector<Draw>& Draws() const { return m_draws; }

private:
    struct Box {
        float x0, y0, x1, y1;
    };
    struct KindHash {
        size_t operator()(const Kind& kind) const;
    };
    struct KindEqual {
        bool operator()(const Kind& a, const Kind& b) const;
    };

    int32_t KindIndex(const Kind& kind);
    // The draw of every quad, in the order of m_quadDraws.
    void AssignInOrder();
    void AssignByOverlap();
    int32_t DrawOfKindFrom(int32_t kind, int32_t earliest);
    void SortIntoDraws();

    std::vector<Kind> m_kinds;
    std::unordered_map<Kind, int32_t, KindHash, KindEqual> m_kindIndex;
    int32_t m_lastKind = -1;
    std::vector<float> m_quads;
    std::vector<int32_t> m_quadKinds;

    // Scratch of Arrange, kept for its capacity.
    std::vector<Box> m_boxes;
    std::vector<int32_t> m_quadDraws;
    std::vector<int32_t> m_drawKinds;
    std::vector<std::vector<int32_t>> m_kindDraws;
    std::vector<int32_t> m_cellLatest;
    std::vector<int32_t> m_cellFirst;
    std::vector<int32_t> m_entryNext;
    std::vector<int32_t> m_entryQuad;
    std::vector<int32_t> m_drawStart;
    std::vector<float> m_arranged;
    std::vector<Draw> m_draws;
};
