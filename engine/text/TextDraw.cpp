// One call lays out a piece of UTF-8 text with a TrueType font and draws it:
// a textured quad per drawable glyph (shaped Arabic runs mixed in), colour,
// sub-font and effect regions, an optional drop shadow, fill and border.
// Layout arrays, the vertex ring and the staging area are shared by every
// call and only grow, so a steady text draws without allocating.

#include "text/ArabicShaping.h"
#include "text/DirectionRuns.h"
#include "text/EffectGroups.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "text/TextChars.h"
#include "text/TextColour.h"
#include "text/TextDrawHost.h"
#include "text/TextDrawInspection.h"
#include "text/TextHooks.h"
#include "text/TextRun.h"
#include "text/TextVertexRing.h"

#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/math/Matrix3.h"
#include "render/math/Matrix4.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

GLCharBuffer::GLCharBuffer() = default;
GLCharBuffer::~GLCharBuffer() = default;

namespace {

// Effect groups share this many shader slots: a group's slot is its number modulo 40. The names
// made below therefore run up to pseffects[39] and effects[119].
constexpr int32_t kEffectSlotCount = 40;
// Floats per vertex in the two buffer formats. Interleave writes them and SetLayout describes them
// with fixed byte offsets, so a change here has to be made in both.
constexpr int32_t kPlainFloats = 4;  // position, uv
constexpr int32_t kEffectFloats = 5; // position, uv, slot

// The four records of every slot, by the names the effects shader declares:
// "pseffects[s]" (cut, smooth, dirx, diry) and three entries of "effects"
// per slot (x, y, sX, sY; the colour; rZ, cX, cY). Made once.
struct TEffectUniformNames {
    char cut[kEffectSlotCount][24];
    char offset[kEffectSlotCount][24];
    char colour[kEffectSlotCount][24];
    char rotation[kEffectSlotCount][24];
    TEffectUniformNames() {
        for (int32_t s = 0; s < kEffectSlotCount; ++s) {
            std::snprintf(cut[s], sizeof(cut[s]), "pseffects[%d]", s);
            std::snprintf(offset[s], sizeof(offset[s]), "effects[%d]", 3 * s);
            std::snprintf(colour[s], sizeof(colour[s]), "effects[%d]", 3 * s + 1);
            std::snprintf(rotation[s], sizeof(rotation[s]), "effects[%d]", 3 * s + 2);
        }
    }
};

const TEffectUniformNames& EffectNames() {
    // Built on the first call and kept, so the draw loop passes ready strings instead of
    // formatting them for each slot.
    static const TEffectUniformNames names;
    return names;
}

// A blank moves the pen and gets an entry in the drawn flags, but no quad. DrawColourStretches
// uses the same test to keep its quad count in step with the layout.
bool IsBlank(uint32_t c) {
    return c == kSpace || c == kTab;
}

bool IsLineBreakChar(uint32_t c) {
    return c == kLineFeed || c == kReturn;
}

} // namespace

// The shared layout state and the steps of one draw.
class TTextLayout {
public:
    // Eight floats per quad: x and y of the left top, right top, right bottom and left bottom
    // corner, relative to the start of the first baseline. Only the first quads * 8 floats belong
    // to the current text; the rest is left from longer ones.
    std::vector<float> positions;
    std::vector<float> uvs;
    // The same corners moved by the shadow offset, written only for a font with a shadow. For
    // other fonts the contents are stale.
    std::vector<float> shadows;
    // One flag per laid-out character or shaped glyph, 1 where it has a quad. Line breaks get no
    // entry.
    std::vector<uint8_t> drawn;
    std::vector<int32_t> rtlRuns; // pairs: first quad, end quad
    // Points into the caller's region list, in the order of that list, so it holds only as long as
    // the call that filled it.
    std::vector<const region*> active;
    std::vector<int32_t> groupSizes;
    // The group number of each quad, never falling from one quad to the next; DrawChunks relies on
    // that order.
    std::vector<int32_t> groupIndex;
    std::vector<shaderfxoptions> records;
    std::vector<ShapedGlyph> shaped;
    int32_t quads = 0;

    void Grow(size_t floats) {
        // Callers ask for eight floats per byte of UTF-8, as a character takes at least one byte.
        // Growing may move the arrays, so pointers into them have to be taken afterwards.
        if (positions.size() < floats) {
            positions.resize(floats);
            uvs.resize(floats);
            shadows.resize(floats);
        }
    }

    // Puts the backing before the laid-out glyphs, relative to the text's
    // origin, sampling the atlas's solid block.
    void PrependBacking(const TTextBacking& backing, float originX, float originY, const TAtlasPlace& solid,
                        float atlasWidth, float atlasHeight);
    // Set only while one backed text draws: the colour of its backing.
    const TRgba* backingColour = nullptr;

    int32_t Layout(TFreetypeFont& font, const char* begin, const char* end, float scale,
                   const std::vector<region>* regions, int32_t startIndex, bool singleLine,
                   const std::vector<int32_t>* advances);
    void Draw(TFreetypeFont& font, float x, float y, const char* begin, const char* end, float scale,
              const std::vector<region>* regions, int32_t startIndex, GLCharBuffer* charBuffer,
              const float* transform);

private:
    // Layout of one call.
    float m_penX = 0;
    float m_penY = 0;
    // LayoutLtr counts characters twice: m_k includes line breaks and is matched with region
    // positions, while m_g leaves them out and indexes the caller's advances. For "a", line feed,
    // "b" the last letter has m_k 2 and m_g 1.
    int32_t m_k = 0;
    int32_t m_g = -1;
    size_t m_nextRegion = 0;

    void AddRegions(const std::vector<region>* regions, int32_t upTo);
    void DropRegions(int32_t limit);
    int32_t ActiveSubfont() const;
    void LayoutLtr(TFreetypeFont& font, uint32_t c, float scale, const std::vector<region>* regions,
                   int32_t startIndex, bool singleLine, const std::vector<int32_t>* advances);
    void LayoutArabic(TFreetypeFont& font, const std::u32string& run, float scale);
    void Quad(TFreetypeFont& font, const GlyphRecord& record, float px, float py, float scale);

    // Drawing of one call.
    TGraphicsSubSystem* m_graphics = nullptr;
    TShader* m_shader = nullptr;     // the shader of the pass being drawn
    const float* m_source = nullptr; // positions of the pass
    bool m_withSlots = false;
    int32_t m_window = -1; // the staged window of quads, -1 none
    int32_t m_windowQuads = 0;
    bool m_fromCharBuffer = false;

    void BeginPass(TShader* shader, const float* source, bool withSlots);
    void ListGlyphIndices() const;
    void SetLayout();
    void DrawQuads(int32_t first, int32_t count);
    void StageWindow(int32_t window);
    void Interleave(float* out, int32_t first, int32_t count) const;
    void BuildGroups(TFreetypeFont& font, const std::vector<region>& regions, int32_t startIndex,
                     int32_t charCount, const TPointTransform& transform);
    void DrawChunks(const char* colourName, const TRgba* shadow);
    void DrawColourStretches(TFreetypeFont& font, const char* begin, const char* end,
                             const std::vector<region>& regions, int32_t startIndex);
};

namespace {

TTextLayout& Shared() {
    // Made on first use and never deleted, so no destructor runs at exit while other static
    // objects may still draw. Each layout overwrites the one before, so results have to be used
    // before the next text.
    static auto* layout = new TTextLayout;
    return *layout;
}

} // namespace

void TTextLayout::AddRegions(const std::vector<region>* regions, int32_t upTo) {
    if (regions == nullptr) return;
    // Expects the regions sorted by start: the walk stops at the first one that begins later, and
    // nothing behind it is looked at.
    while (m_nextRegion < regions->size() && (*regions)[m_nextRegion].start <= upTo)
        active.push_back(&(*regions)[m_nextRegion++]);
}

void TTextLayout::DropRegions(int32_t limit) {
    // The end is exclusive. A region from 2 to 5 covers characters 2, 3 and 4, and goes when the
    // limit reaches 5. The order of the others is kept, which the "last one wins" lookups need.
    std::erase_if(active, [limit](const region* r) { return r->end <= limit; });
}

int32_t TTextLayout::ActiveSubfont() const {
    int32_t subfont = -1;
    for (const region* r : active)
        if (r->subfont != -1) subfont = r->subfont;
    return subfont;
}

int32_t TTextLayout::Layout(TFreetypeFont& font, const char* begin, const char* end, float scale,
                            const std::vector<region>* regions, int32_t startIndex, bool singleLine,
                            const std::vector<int32_t>* advances) {
    m_penX = 0;
    m_penY = 0;
    m_k = 0;
    m_g = -1;
    quads = 0;
    m_nextRegion = 0;
    active.clear();
    drawn.clear();
    rtlRuns.clear();
    // The text may be a piece of a longer one whose regions are counted from its beginning. With
    // startIndex 10, a region from 3 to 12 is taken up here, and one from 3 to 8 is added and
    // dropped again at once.
    AddRegions(regions, startIndex);
    DropRegions(startIndex);
    // The common case needs neither a decoded copy of the text nor a split into runs.
    if (!HasArabic(begin, end)) {
        // Without Arabic letters every run is left-to-right: walk the bytes.
        for (const char* p = begin; p < end;)
            LayoutLtr(font, NextUtf8Char(&p, end), scale, regions, startIndex, singleLine, advances);
        return quads;
    }
    const std::u32string text = CodePointsOfUtf8(begin, end);
    for (const DirectionRun& run : SplitDirectionRuns(text.c_str())) {
        if (run.state == 1) {
            LayoutArabic(font, run.text, scale);
            continue;
        }
        for (char32_t c : run.text)
            LayoutLtr(font, uint32_t(c), scale, regions, startIndex, singleLine, advances);
    }
    return quads;
}

void TTextLayout::LayoutLtr(TFreetypeFont& font, uint32_t c, float scale, const std::vector<region>* regions,
                            int32_t startIndex, bool singleLine, const std::vector<int32_t>* advances) {
    AddRegions(regions, startIndex + m_k);
    const int32_t subfont = ActiveSubfont();
    // Line feed and carriage return each count as a break, so a pair of them moves the pen down
    // two lines. On a single line they are skipped without any width, yet m_k still counts them so
    // that later regions stay in place.
    if (IsLineBreakChar(c)) {
        if (!singleLine) {
            m_penX = 0;
            m_penY += float(font.m_lineHeight) * scale;
        }
        ++m_k;
        return;
    }
    // Blanks keep the main font's width even inside a sub-font region.
    const GlyphRecord& record =
        subfont == -1 || IsBlank(c) ? font.GetGlyph(c) : font.GetSubfontGlyph(c, subfont);
    // The sub-font has been chosen by now, so a region that ends with this character can go.
    DropRegions(startIndex + m_k + 1);
    ++m_g;
    if (IsBlank(c)) {
        drawn.push_back(0);
    } else {
        drawn.push_back(1);
        Quad(font, record, m_penX, m_penY, scale);
    }
    // The caller's widths replace the font's advance and letter spacing altogether and are not
    // scaled. When the list is shorter than the text, the remaining characters fall back to the
    // font's own widths.
    if (advances != nullptr && size_t(m_g) < advances->size())
        m_penX += float((*advances)[size_t(m_g)]);
    else
        m_penX += float(record.advance + font.letterSpacing) * scale;
    ++m_k;
}

void TTextLayout::LayoutArabic(TFreetypeFont& font, const std::u32string& run, float scale) {
    // The quad number is noted before and after the run. BuildGroups uses these pairs to turn the
    // order of the effects round; a run without glyphs leaves two equal numbers.
    rtlRuns.push_back(quads);
    ShapeArabicRun(font.GetShapingFont(), run.data(), run.size(), shaped);
    const bool fallback = font.GetFallback() != nullptr && font.GetFallback()->IsLoaded();
    for (const ShapedGlyph& glyph : shaped) {
        const GlyphRecord& record = font.GetGlyphByIndex(glyph.glyph, fallback);
        // The shaper's values are in 64ths of a pixel, and the division drops the fraction: 100
        // becomes 1.
        const float dx = float(glyph.xOffset / 64);
        const float dy = float(glyph.yOffset / 64);
        m_penX += dx;
        m_penY += dy;
        Quad(font, record, m_penX, m_penY, scale);
        drawn.push_back(1);
        m_penX += float(glyph.xAdvance / 64) * scale;
        // The vertical offset applies to this glyph alone and is taken out again, so that a raised
        // mark does not lift the rest of the line.
        m_penY = m_penY - dy + float(glyph.yAdvance / 64) * scale;
    }
    rtlRuns.push_back(quads);
}

// Adds one quad for a glyph whose pen position lies on the baseline, with y growing downwards.
// With the pen at 10, a bearing of 2, a width of 12 and scale 0.5, the quad runs from 11 to 17.
// Nothing checks the array sizes here, so Grow has to come first.
void TTextLayout::Quad(TFreetypeFont& font, const GlyphRecord& record, float px, float py, float scale) {
    const float w = float(record.x1 - record.x0);
    const float h = float(record.y1 - record.y0);
    const float left = px + float(record.bearingX) * scale;
    const float right = left + w * scale;
    const float top = py - float(record.bearingY) * scale;
    const float bottom = top + h * scale;
    const float atlasWidth = float(font.m_atlas.GetWidth());
    const float atlasHeight = float(font.m_atlas.GetHeight());
    const float u0 = float(record.x0) / atlasWidth;
    const float u1 = u0 + w / atlasWidth;
    const float v0 = float(record.y0) / atlasHeight;
    const float v1 = v0 + h / atlasHeight;
    const size_t at = size_t(quads) * 8;
    const float quad[8] = {left, top, right, top, right, bottom, left, bottom};
    // The upper corners take the larger v: the atlas row y0 ends up at the quad's bottom edge.
    const float uv[8] = {u0, v1, u1, v1, u1, v0, u0, v0};
    std::memcpy(&positions[at], quad, sizeof(quad));
    std::memcpy(&uvs[at], uv, sizeof(uv));
    if (font.m_shadow) {
        const float sx = float(font.m_shadowOffset.x) * scale;
        const float sy = float(font.m_shadowOffset.y) * scale;
        for (size_t i = 0; i < 8; i += 2) {
            shadows[at + i] = quad[i] + sx;
            shadows[at + i + 1] = quad[i + 1] + sy;
        }
    }
    ++quads;
}

void TTextLayout::PrependBacking(const TTextBacking& backing, float originX, float originY,
                                 const TAtlasPlace& solid, float atlasWidth, float atlasHeight) {
    const size_t glyphFloats = size_t(quads) * 8;
    // The ranges overlap, hence memmove. The arrays need room for one more quad than the text has,
    // which RenderStringOnBacking asks for. The shadow corners are not moved, so this suits only
    // fonts without a shadow.
    std::memmove(&positions[8], &positions[0], glyphFloats * sizeof(float));
    std::memmove(&uvs[8], &uvs[0], glyphFloats * sizeof(float));
    // The backing comes in the same coordinates as the text's position, while quads are stored
    // relative to the baseline start that the draw adds later.
    const float left = backing.x - originX, top = backing.y - originY;
    const float right = left + backing.width, bottom = top + backing.height;
    const float quad[8] = {left, top, right, top, right, bottom, left, bottom};
    // All four corners sample one point, the middle of the solid block: a block at x 8 that is 4
    // wide is read at 10. However large the rectangle, filtering stays within the block.
    const float u = (solid.x + solid.width / 2) / atlasWidth;
    const float v = (solid.y + solid.height / 2) / atlasHeight;
    const float uv[8] = {u, v, u, v, u, v, u, v};
    std::memcpy(&positions[0], quad, sizeof(quad));
    std::memcpy(&uvs[0], uv, sizeof(uv));
    // The drawn flags get no entry for the backing, so from here on there is one quad more than
    // there are flags set.
    ++quads;
}

// --- drawing

void TTextLayout::Interleave(float* out, int32_t first, int32_t count) const {
    for (int32_t q = first; q < first + count; ++q) {
        // The slot repeats every 40 groups, so group 43 uses slot 3. A quad beyond the group list
        // takes the last group's slot, which keeps the index within the list.
        const float slot =
            m_withSlots && !groupIndex.empty()
                ? float(groupIndex[size_t(std::min<int32_t>(q, int32_t(groupIndex.size()) - 1))] %
                        kEffectSlotCount)
                : 0.0f;
        for (int32_t v = 0; v < 4; ++v) {
            const size_t at = size_t(q) * 8 + size_t(v) * 2;
            *out++ = m_source[at];
            *out++ = m_source[at + 1];
            *out++ = uvs[at];
            *out++ = uvs[at + 1];
            if (m_withSlots) *out++ = slot;
        }
    }
}

void TTextLayout::ListGlyphIndices() const {
    std::vector<int32_t>* list = TextHooks().fontShaderIndices;
    if (list == nullptr) return;
    list->clear();
    // Lists which character each quad stands for, counted without line breaks: "a b" gives 0 and
    // 2, as the blank has no quad.
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i] != 0) list->push_back(int32_t(i));
}

void TTextLayout::BeginPass(TShader* shader, const float* source, bool withSlots) {
    m_shader = shader;
    m_source = source;
    m_withSlots = withSlots;
    // Forgets the staged window even if the same quads come next: the new pass may read other
    // positions or use the other vertex format, and the old upload would be drawn in its place.
    m_window = -1;
    m_fromCharBuffer = false;
}

void TTextLayout::SetLayout() {
    // Position lies at byte 0, uv at 8 and the slot at 16, in vertices of 16 or 20 bytes. The
    // buffer to be described has to be current and the pass begun, since the attribute locations
    // come from m_shader.
    const int32_t floats = m_withSlots ? kEffectFloats : kPlainFloats;
    const int32_t stride = floats * int32_t(sizeof(float));
    const TVertexAttribute uv{m_shader->GetAttribLocation("uv"), 8, stride, 2, 4, true};
    const TVertexAttribute position{m_shader->GetAttribLocation("position"), 0, stride, 2, 4, true};
    if (m_withSlots)
        m_graphics->SetVertexLayout3({m_shader->GetAttribLocation("vertexId"), 16, stride, 1, 4, true}, uv,
                                     position);
    else
        m_graphics->SetVertexLayout2(uv, position);
}

// Interleaves and uploads one window of quads: a text longer than the staging
// area goes up in pieces rather than past its end.
void TTextLayout::StageWindow(int32_t window) {
    const int32_t first = window * m_windowQuads;
    // The last window is usually shorter than the others.
    const int32_t count = std::min(m_windowQuads, quads - first);
    TextVertexRing& ring = GetTextVertexRing();
    Interleave(ring.TextStagingArea(), first, count);
    TBuffer* buffer = ring.NextBuffer();
    const int32_t floats = m_withSlots ? kEffectFloats : kPlainFloats;
    // Ten plain quads make 10 * 4 * 4 floats, or 640 bytes.
    if (buffer != nullptr) buffer->Upload(count * 4 * floats * int32_t(sizeof(float)), ring.TextStagingArea());
    SetLayout();
    m_window = window;
}

void TTextLayout::DrawQuads(int32_t first, int32_t count) {
    // A char buffer holds the whole text from its first quad, so the windows do not apply.
    if (m_fromCharBuffer) {
        m_graphics->DrawIndexedTriangles(first * 6, count * 6);
        return;
    }
    while (count > 0) {
        // Cuts the range at window borders. With windows of 100 quads, 30 quads from number 90
        // become 10 at the end of window 0 and 20 at the start of window 1. A window that is
        // already staged is not uploaded again, so neighbouring colour stretches share one upload.
        const int32_t window = first / m_windowQuads;
        if (window != m_window) StageWindow(window);
        const int32_t local = first - window * m_windowQuads;
        const int32_t n = std::min(count, m_windowQuads - local);
        m_graphics->DrawIndexedTriangles(local * 6, n * 6);
        first += n;
        count -= n;
    }
}

void TTextLayout::BuildGroups(TFreetypeFont& font, const std::vector<region>& regions, int32_t startIndex,
                              int32_t charCount, const TPointTransform& transform) {
    BuildEffectGroups(regions, int32_t(drawn.size()), quads, startIndex, drawn, groupSizes);
    const TRgba base = Premultiplied(font.colour, 1.0f);
    records.assign(groupSizes.size(), shaderfxoptions());
    // Every group starts with the font's colour and opacity, so the effects applied below change a
    // complete record.
    for (shaderfxoptions& record : records) {
        record.r = base.r * font.opacity;
        record.g = base.g * font.opacity;
        record.b = base.b * font.opacity;
        record.a = font.opacity;
    }
    groupIndex.clear();
    // Turns sizes into a group number per quad: sizes 2, 0 and 3 give 0, 0, 2, 2, 2. The max
    // matters because a negative size would become a huge count once converted to size_t.
    for (size_t group = 0; group < groupSizes.size(); ++group)
        groupIndex.insert(groupIndex.end(), size_t(std::max(groupSizes[group], 0)), int32_t(group));
    ApplyTagEffects(float(font.m_lineHeight), startIndex, charCount, regions, records, groupIndex, drawn,
                    positions.data(), transform);
    // Quads of a right-to-left run are laid out from left to right, against the reading order.
    // Reversing the records of its groups lets the effects follow the reading: with groups 3, 4
    // and 5, the record of 5 moves to 3. The group numbers themselves stay as they are. This has
    // to follow ApplyTagEffects, which fills in the records.
    for (size_t i = 0; i + 1 < rtlRuns.size(); i += 2) {
        const int32_t first = rtlRuns[i];
        const int32_t last = rtlRuns[i + 1] - 1;
        if (first > last || last >= int32_t(groupIndex.size())) continue;
        const auto from = records.begin() + groupIndex[size_t(first)];
        const auto to = records.begin() + groupIndex[size_t(last)] + 1;
        if (from < to) std::reverse(from, to);
    }
}

// Up to 40 groups at a time: their records go to the slots, then the quads of
// those groups are drawn.
void TTextLayout::DrawChunks(const char* colourName, const TRgba* shadow) {
    const TEffectUniformNames& names = EffectNames();
    const int32_t groups = int32_t(records.size());
    int32_t glyph = 0;
    for (int32_t base = 0; base < groups; base += kEffectSlotCount) {
        for (int32_t k = 0; k < kEffectSlotCount && base + k < groups; ++k) {
            const shaderfxoptions& r = records[size_t(base + k)];
            // The same modulo as in Interleave, so the slot number in each vertex finds its own
            // record.
            const int32_t s = (base + k) % kEffectSlotCount;
            m_shader->SetVec4(names.cut[s], r.cut, r.smooth, r.dirx, r.diry);
            m_shader->SetVec4(names.offset[s], r.x, r.y, r.sX, r.sY);
            if (shadow != nullptr)
                m_shader->SetVec4(colourName == nullptr ? names.colour[s] : colourName, shadow->r, shadow->g,
                                  shadow->b, shadow->a * r.a);
            else
                m_shader->SetVec4(names.colour[s], r.r, r.g, r.b, r.a);
            m_shader->SetVec4(names.rotation[s], r.rZ, r.cX, r.cY, r.spare);
        }
        int32_t end = glyph;
        // Takes the quads whose group lies below the end of this chunk. They have to be drawn
        // before the next round, because that one overwrites the same slots. Quads beyond the
        // group list go along with the chunk that reaches them.
        while (end < quads &&
               (end >= int32_t(groupIndex.size()) || groupIndex[size_t(end)] < base + kEffectSlotCount))
            ++end;
        if (end > glyph) DrawQuads(glyph, end - glyph);
        glyph = end;
    }
}

void TTextLayout::DrawColourStretches(TFreetypeFont& font, const char* begin, const char* end,
                                      const std::vector<region>& regions, int32_t startIndex) {
    // Layout used up the active list, so the regions are walked a second time from the start with
    // the same add and drop rules.
    active.clear();
    m_nextRegion = 0;
    AddRegions(&regions, startIndex);
    DropRegions(startIndex);
    auto colourOf = [this]() {
        int32_t colour = -1;
        for (const region* r : active)
            if (r->colour != -1) colour = r->colour;
        return colour;
    };
    auto setColour = [&](int32_t colour) {
        SetColour(*m_shader, "color",
                  Premultiplied(colour == -1 ? font.colour : uint32_t(colour), font.opacity));
    };
    int32_t current = -1;
    // The first quad not drawn yet. In "ab cd" with a colour on the last two letters, quads 0 and
    // 1 are drawn when the colour changes at "c", and quads 2 and 3 after the loop.
    int32_t gathered = 0;
    int32_t quad = 0;
    int32_t i = 0;
    for (const char* p = begin; p < end; ++i) {
        const uint32_t c = NextUtf8Char(&p, end);
        AddRegions(&regions, startIndex + i);
        const int32_t colour = colourOf();
        DropRegions(startIndex + i + 1);
        if (colour != current) {
            // A change that meets no new quads, such as one on a blank, draws nothing and only
            // replaces the colour.
            if (quad > gathered) {
                setColour(current);
                DrawQuads(gathered, std::min(quad, quads) - gathered);
            }
            gathered = std::min(quad, quads);
            current = colour;
        }
        // Counts characters rather than quads. Shaping can join several letters into one glyph, so
        // the count may run past the real number; it is capped with quads wherever it is used.
        if (!IsBlank(c) && !IsLineBreakChar(c)) ++quad;
    }
    setColour(current);
    if (std::min(quad, quads) > gathered) DrawQuads(gathered, std::min(quad, quads) - gathered);
}

void TTextLayout::Draw(TFreetypeFont& font, float x, float y, const char* begin, const char* end, float scale,
                       const std::vector<region>* regions, int32_t startIndex, GLCharBuffer* charBuffer,
                       const float* transform) {
    TTextDrawHost& host = GetTextDrawHost();
    m_graphics = GetGraphicsSubSystem();
    TextVertexRing& ring = GetTextVertexRing();
    // A filled char buffer skipped the layout: the shared arrays hold another
    // text, so only its main pass is drawn.
    const bool stored = charBuffer != nullptr && charBuffer->count > 0;
    // Only a region with a tag calls for the effects shader. Regions that merely set a colour or
    // sub-font stay in the plain format.
    const bool effects =
        !stored && regions != nullptr &&
        std::any_of(regions->begin(), regions->end(), [](const region& r) { return r.tag != nullptr; });
    // Five floats per vertex instead of four let fewer quads fit into the staging area, so the
    // window size depends on the format.
    m_windowQuads = TextVertexRing::StagingQuads(effects ? kEffectFloats : kPlainFloats);
    // A char buffer keeps the whole text in the plain format: texts with
    // effects or too long for one upload do without.
    if (!stored && (effects || quads > m_windowQuads)) charBuffer = nullptr;
    // Indices count from the start of a window, so those for one window serve a text of any
    // length.
    host.EnsureQuadIndices(std::min(quads, m_windowQuads));
    const float baseline = y + float(font.m_maximumAscent) * scale;

    TShader* main = nullptr;
    // Sub-pixel text gets its position through the shader's "offset" value further down. Other
    // text has its origin moved by the projection, or by the matrix when a transform is given.
    if (font.lcdMode) {
        main = host.BuiltinShader("text.bin");
    } else {
        if (transform == nullptr) host.SetupProjection(x, baseline);
        if (TextHooks().fontShader) main = TextHooks().fontShader();
        // The flags describe the last layout, so they are not listed for a stored text that
        // skipped it.
        if (main != nullptr && main->IsValid() && !stored) ListGlyphIndices();
        if (main == nullptr || !main->IsValid()) main = host.BuiltinShader("outline.bin");
    }
    if (main == nullptr) return;
    float mvp[16];
    std::memcpy(mvp, host.GetViewProjection(), sizeof(mvp));
    if (transform != nullptr) {
        float move[16], turn[16], moved[16];
        // No translation for sub-pixel text: its position is added through "offset", and moving it
        // here as well would count it twice.
        Matrix4Translation(move, font.lcdMode ? 0.0f : x, font.lcdMode ? 0.0f : baseline, 0);
        Matrix3ToMatrix4(turn, transform);
        Matrix4Multiply(moved, move, turn);
        Matrix4Multiply(mvp, moved, host.GetViewProjection());
    }
    TTexture* atlas = font.m_atlas.GetTexture();
    const TRgba fill = Premultiplied(font.colour, font.opacity);
    const TRgba border = Premultiplied(font.m_borderColour, font.opacity);
    // The shadow colour carries its own alpha in the top byte, which Premultiplied ignores. A top
    // byte of 0x80 gives about half of the font's opacity.
    const TRgba shadow =
        Premultiplied(font.m_shadowColour, font.opacity * float((font.m_shadowColour >> 24) & 0xff) / 255.0f);
    const TPointTransform pointTransform{x, baseline, transform};

    // The shadow is drawn first so that the text covers it. With effects it has to follow the
    // moved glyphs, so the effects shader draws it in a pass of its own below. A stored text has
    // no shadow corners in the shared array.
    if (font.m_shadow && !effects && !stored) {
        TShader* outline = host.BuiltinShader("outline.bin");
        if (outline != nullptr) {
            outline->Use();
            outline->SetInt("texel", 0);
            if (atlas) atlas->Bind(0);
            SetColour(*outline, "color", shadow);
            // Border and fill get the same colour, so the shadow is one flat shape that includes
            // the outline.
            SetColour(*outline, "borderColor", shadow);
            outline->SetMat4("mvp_mat", mvp);
            BeginPass(outline, shadows.data(), false);
            DrawQuads(0, quads);
        }
    }
    main->Use();
    main->SetInt("texel", 0);
    SetColour(*main, "color", fill);
    main->BindTextures();
    // Bound after the shader's own textures, so that unit 0, which "texel" reads, ends up with the
    // atlas.
    if (atlas) atlas->Bind(0);
    if (font.m_border) SetColour(*main, "borderColor", border);
    if (font.lcdMode) {
        const TRgba bg = Premultiplied(font.lcdBackground, 1.0f);
        main->SetVec4("bg", bg.r * font.opacity, bg.g * font.opacity, bg.b * font.opacity, font.opacity);
        // Whole pixels, because a fraction would shift the glyphs' sub-pixel pattern against the
        // screen.
        main->SetVec2("offset", std::floor(x), std::floor(baseline));
        if (backingColour != nullptr) SetColour(*main, "backing", *backingColour);
    }
    main->SetMat4("mvp_mat", mvp);

    TShader* textfx = nullptr;
    if (effects) {
        // The groups are built before either effects pass, since the shadow and the text read the
        // same records.
        BuildGroups(font, *regions, startIndex, int32_t(drawn.size()), pointTransform);
        textfx = host.BuiltinShader("textfx.bin");
    } else {
        groupIndex.clear();
    }
    if (effects && textfx != nullptr && font.m_shadow) {
        textfx->Use();
        textfx->SetInt("texel", 0);
        SetColour(*textfx, "color", shadow);
        textfx->SetMat4("mvp_mat", mvp);
        SetColour(*textfx, "borderColor", border);
        BeginPass(textfx, shadows.data(), true);
        DrawChunks(nullptr, &shadow);
    }

    TShader* pass = effects ? textfx : main;
    // If the effects shader is not available, the text is left out rather than drawn with the
    // plain shader.
    if (pass == nullptr) return;
    // Has to come before the char buffer is filled: Interleave reads the source set here, and the
    // call also resets m_fromCharBuffer, which is set again below.
    BeginPass(pass, positions.data(), effects);
    if (charBuffer != nullptr) {
        if (!charBuffer->buffer) charBuffer->buffer.reset(m_graphics->CreateBuffer(false, false, 0));
        charBuffer->buffer->Bind();
        // Filled once. Later draws find a count above 0 and reuse the vertices. The count is in
        // floats of position, eight per quad, and callers divide by 8 to get the quads back.
        if (charBuffer->count == 0) {
            Interleave(ring.TextStagingArea(), 0, quads);
            const int32_t floats = effects ? kEffectFloats : kPlainFloats;
            charBuffer->buffer->Upload(quads * 4 * floats * int32_t(sizeof(float)), ring.TextStagingArea());
            charBuffer->count = 8 * quads;
        }
        m_fromCharBuffer = true;
    }
    if (effects) {
        textfx->Use();
        textfx->SetInt("texel", 0);
        textfx->SetVec4("color", 0, 0, 0, font.opacity);
        textfx->SetMat4("mvp_mat", mvp);
        if (atlas) atlas->Bind(0);
        SetColour(*textfx, "borderColor", border);
        if (m_fromCharBuffer) SetLayout();
        DrawChunks(nullptr, nullptr);
    } else {
        // The char buffer is still bound from above and needs its layout set here; staged windows
        // set their own in StageWindow.
        if (m_fromCharBuffer) SetLayout();
        // Without regions the whole text has one colour, the fill set above.
        if (regions == nullptr || regions->empty() || stored)
            DrawQuads(0, quads);
        else
            DrawColourStretches(font, begin, end, *regions, startIndex);
        m_graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    }
}

void TFreetypeFont::RenderString_i(float x, float y, const char* begin, const char* end, float scale,
                                   const std::vector<region>* regions, int32_t startIndex,
                                   GLCharBuffer* charBuffer, bool singleLine, const float* transform,
                                   const std::vector<int32_t>* advances) {
    // Runs before the device is looked up, so the hook also hears of texts that cannot be drawn.
    if (m_loaded && begin != nullptr && end > begin && TextHooks().textDrawn)
        TextHooks().textDrawn(*this, x, y, begin, end);
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr || !m_loaded) return;
    // Glyph records hold places in the atlas. Once the texture is gone or invalid, atlas and both
    // glyph caches have to be emptied together, or cached records would point at areas without
    // pixels.
    if (m_atlas.GetTexture() == nullptr || !m_atlas.GetTexture()->IsValid()) {
        m_atlas.Create(kAtlasSize, kAtlasSize);
        m_characters.Clear();
        m_glyphs.Clear();
    }
    if (lcdMode) {
        // From 8388608 (2 to the power of 23) on, a float has no bits left for a fraction, so
        // rounding down would change nothing.
        if (std::fabs(x) < 8388608.0f) x = std::floor(x);
        if (std::fabs(y) < 8388608.0f) y = std::floor(y);
    }
    if (begin == nullptr || end <= begin) {
        // The blend mode is set even for an empty text, so callers find the same state after it as
        // after a visible one.
        graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
        return;
    }
    TTextLayout& layout = Shared();
    layout.Grow(size_t(end - begin) * 8);
    // Texts with regions or a transform need uniforms or a matrix of their own, so they are drawn
    // at once instead of joining the run.
    if (TextRunKeeps(*this) && (regions == nullptr || regions->empty()) && transform == nullptr) {
        // Kept for the run: laid out anew, its stored vertices are not read.
        // The run sets the blend when it draws.
        if (layout.Layout(*this, begin, end, scale, regions, startIndex, singleLine, advances) > 0)
            KeepInTextRun(*this, x, y + float(m_maximumAscent) * scale, layout.positions.data(),
                          layout.uvs.data(), layout.quads);
        return;
    }
    graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    if (charBuffer != nullptr && charBuffer->count > 0) {
        // The stored vertices replace the layout. The buffer does not notice a changed text, scale
        // or font, so its owner has to reset the count to 0, or the old quads are drawn again.
        layout.quads = charBuffer->count / 8;
    } else if (layout.Layout(*this, begin, end, scale, regions, startIndex, singleLine, advances) == 0) {
        return;
    }
    layout.Draw(*this, x, y, begin, end, scale, regions, startIndex, charBuffer, transform);
    // Takes back the origin that Draw moved to the text's baseline, so that whatever is drawn next
    // starts from 0 again. Sub-pixel text never moved it.
    if (!lcdMode) GetTextDrawHost().SetupProjection(0, 0);
}

bool TFreetypeFont::RenderStringOnBacking(float x, float y, const std::string& text, const TTextBacking& backing,
                                          GLCharBuffer* charBuffer) {
    // A false result means that nothing was drawn. Fonts with a shadow are refused because
    // PrependBacking does not shift the shadow corners, and a text inside a collecting run because
    // the run takes only glyph quads.
    if (!m_loaded || !lcdMode || m_shadow || text.empty() || TextRunCollecting()) return false;
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return false;
    if (m_atlas.GetTexture() == nullptr || !m_atlas.GetTexture()->IsValid()) {
        m_atlas.Create(kAtlasSize, kAtlasSize);
        m_characters.Clear();
        m_glyphs.Clear();
    }
    // Rounded before the backing is made relative to the origin. Draw rounds the origin down as
    // well, and with a fraction left here the backing would end up shifted against the screen.
    if (std::fabs(x) < 8388608.0f) x = std::floor(x);
    if (std::fabs(y) < 8388608.0f) y = std::floor(y);
    const char* begin = text.data();
    const char* end = begin + text.size();
    TTextLayout& layout = Shared();
    // One quad more than the text can need, for the backing.
    layout.Grow((text.size() + 1) * 8);
    if (charBuffer != nullptr && charBuffer->count > 0) {
        // The stored quads already include the backing, at its old size and distance from the
        // text. Its colour is a uniform and may change freely, but a new rectangle needs the count
        // reset to 0.
        layout.quads = charBuffer->count / 8;
    } else {
        if (layout.Layout(*this, begin, end, 1.0f, nullptr, 0, true, nullptr) == 0) return false;
        // After the glyphs: placing them may have flushed the atlas.
        const TAtlasPlace solid = m_atlas.SolidPlace();
        if (solid.width == 0) return false;
        layout.PrependBacking(backing, x, y + float(m_maximumAscent), solid, float(m_atlas.GetWidth()),
                              float(m_atlas.GetHeight()));
    }
    graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    // Called after all the refusals, so a caller that gets false and draws the text another way
    // does not report it twice.
    if (TextHooks().textDrawn) TextHooks().textDrawn(*this, x, y, begin, end);
    const TRgba colour = Premultiplied(backing.colour, 1.0f);
    // Points to a local variable, so it has to be cleared again before returning. Left set, it
    // would also give the next sub-pixel text a backing colour.
    layout.backingColour = &colour;
    layout.Draw(*this, x, y, begin, end, 1.0f, nullptr, 0, charBuffer, nullptr);
    layout.backingColour = nullptr;
    return true;
}

void TFreetypeFont::RenderString(float x, float y, const std::string& text, float scale,
                                 GLCharBuffer* charBuffer, bool singleLine, const float* transform,
                                 const std::vector<region>* regions, int32_t startIndex,
                                 const std::vector<int32_t>* advances) {
    if (!m_loaded) return;
    RenderString_i(x, y, text.data(), text.data() + text.size(), scale, regions, startIndex, charBuffer,
                   singleLine, transform, advances);
}

bool TextQuadBox(TFreetypeFont& font, float x, float y, const std::string& text, float box[4]) {
    if (!font.IsLoaded() || text.empty()) return false;
    // Measuring goes through the shared layout and replaces the last drawn text there, so the two
    // functions below then describe the measured one.
    TTextLayout& layout = Shared();
    layout.Grow(text.size() * 8);
    if (layout.Layout(font, text.data(), text.data() + text.size(), 1.0f, nullptr, 0, false, nullptr) == 0)
        return false;
    // Where the draw puts the layout's origin: whole pixels for sub-pixel text.
    const float ox = font.lcdMode ? std::floor(x) : x;
    const float oy = (font.lcdMode ? std::floor(y) : y) + float(font.GetMaximumAscent());
    // Starts inverted so that the first corner sets all four sides. The early return above
    // guarantees at least one quad. The result is left, top, right, bottom, without the shadow.
    box[0] = box[1] = std::numeric_limits<float>::max();
    box[2] = box[3] = std::numeric_limits<float>::lowest();
    for (int32_t i = 0; i < layout.quads * 4; ++i) {
        const float px = layout.positions[size_t(i) * 2] + ox, py = layout.positions[size_t(i) * 2 + 1] + oy;
        box[0] = std::min(box[0], px);
        box[1] = std::min(box[1], py);
        box[2] = std::max(box[2], px);
        box[3] = std::max(box[3], py);
    }
    return true;
}

const std::vector<uint8_t>& LastTextDrawnFlags() {
    // A reference to the shared flags: the next layout changes them, so a caller that needs them
    // longer has to copy them.
    return Shared().drawn;
}

std::vector<float> LastTextQuadPositions() {
    const TTextLayout& layout = Shared();
    // Copies just the quads in use, eight floats each and relative to the baseline start. After a
    // freshly laid-out text with a backing, the first quad is the backing.
    return std::vector<float>(layout.positions.begin(),
                              layout.positions.begin() + std::ptrdiff_t(layout.quads) * 8);
}
