#pragma once

// The rectangle packer of the glyph atlases (maximal free rectangles, the
// bottom-left rule: the place whose bottom edge is highest wins, then the
// leftmost). Kept here until the 2D renderer's packer can serve the fonts.

#include <cstdint>
#include <vector>

struct TPackRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0; // 0 when nothing was found
    int32_t height = 0;
};

class TextAtlasPacker {
public:
    void Reset(int32_t width, int32_t height);
    TPackRect Find(int32_t width, int32_t height) const;
    void Commit(const TPackRect& placed);

private:
    std::vector<TPackRect> m_free;
    std::vector<TPackRect> m_added; // reused between commits
    std::vector<TPackRect> m_kept;

    void Split(const TPackRect& freeRect, const TPackRect& placed, std::vector<TPackRect>& out) const;
};
