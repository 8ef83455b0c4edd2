// Drawing with a font object: one text (which may hold line breaks) or a
// block of lines the caller has split, measured and annotated. Bitmap fonts
// draw cells of a packed glyph atlas built at the first draw; TrueType fonts
// draw through TFreetypeFont, or are queued while multi-resolution text is on.

#include "data/schema/GameXmlIds.h"
#include "render/math/Matrix3.h"
#include "render/renderer/TRectPacker.h"
#include "text/FXTag.h"
#include "text/TCFont.h"
#include "text/TFreetypeFont.h"
#include "text/TextDrawHost.h"
#include "text/TextHooks.h"
#include "text/TextQueue.h"
#include "text/TextRegion.h"
#include "text/TextRun.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The width is both the packing limit and the width of the finished picture. The height is only a
// ceiling: the picture is cut to the space the packed cells reach.
constexpr int32_t kBitmapAtlasWidth = 512;
constexpr int32_t kBitmapAtlasHeight = 4096;

// A null matrix leaves the point as it is. The conversion back to whole pixels truncates toward
// zero, so 10.9 becomes 10 and -0.5 becomes 0.
wxPoint Transformed(const float* matrix, wxPoint p) {
    if (matrix == nullptr) return p;
    const Vec3 out = Matrix3TransformPoint(matrix, Vec3{float(p.x), float(p.y), 1.0f});
    return wxPoint(int32_t(out.x), int32_t(out.y));
}

// The smallest rectangle inside the region whose pixels all have alpha 0
// around it; the region is first clipped to the picture.
TRect TrimToOpaqueBounds(const uint8_t* pixels, int32_t width, int32_t height, TRect cell) {
    // Each far edge is clamped with the near edge as its lower limit, so the range can be empty
    // but never inverted. In a picture 100 wide, a cell at x 90 and 20 wide is read from 90 up to
    // 100.
    const int32_t x0 = std::clamp(cell.x, 0, width), y0 = std::clamp(cell.y, 0, height);
    const int32_t x1 = std::clamp(cell.x + cell.width, x0, width),
                  y1 = std::clamp(cell.y + cell.height, y0, height);
    // The bounds start inside out, so the first pixel with alpha sets all four. Right and bottom
    // are exclusive: a single opaque pixel at (5, 7) gives left 5, right 6 and a width of 1.
    int32_t left = x1, top = y1, right = x0, bottom = y0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            if (pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    // With no opaque pixel the bounds are still inside out. The answer is an empty rectangle at
    // the clipped corner, which PrepareAtlas takes as a cell that needs no room.
    if (right <= left || bottom <= top) return TRect(x0, y0, 0, 0);
    return TRect(left, top, right - left, bottom - top);
}

int32_t MaxWidth(const std::vector<int32_t>& widths) {
    int32_t widest = 0;
    for (int32_t w : widths)
        widest = std::max(widest, w);
    return widest;
}

// The line's drawn quads, not its measured width, decide whether it fits:
// shaped text (joined Arabic letters, marks, kerning) can draw past the sum
// of its advances. A line wider than the target keeps its start inside.
int32_t InsideTarget(TFreetypeFont& font, int32_t x, float y, const wxString& line, int32_t targetWidth) {
    // The code uses box[0] as the left edge and box[2] as the right edge of the quads. With a
    // target of 640, a right edge at 650.3 rounds up to 651 and moves x left by 11. If box[0] was
    // 5 it is now -6, so x goes back by 6 and the start wins over the end. A target width of 0 or
    // less, or text without a box, leaves x alone.
    float box[4];
    if (targetWidth <= 0 || !TextQuadBox(font, float(x), y, line.ToUtf8(), box)) return x;
    const float over = std::ceil(box[2]) - float(targetWidth);
    if (over > 0) x -= int32_t(over);
    const float left = box[0] - (over > 0 ? over : 0);
    if (left < 0) x += int32_t(std::ceil(-left));
    return x;
}

} // namespace

int32_t GetAlignedX(int32_t alignment, int32_t x, int32_t w, int32_t widest) {
    // Modes 0, 1 and 2 put the line's left edge, right edge or middle at x. Modes 3 and 4 centre
    // the whole block on x and align the line to its left or right side; mode 5 centres the line
    // in a block that starts at x. For x 100, w 40 and widest 60 the results for 0 to 5 are 100,
    // 60, 80, 70, 90 and 110.
    switch (alignment) {
    case 0:
        return x;
    case 1:
        return x - w;
    case 2:
        return x - (w >> 1);
    case 3:
        return x - (widest >> 1);
    case 4:
        return x + (widest >> 1) - w;
    case 5:
        return x + ((widest - w) >> 1);
    default:
        return 0;
    }
}

// Gives one region per tag, in tag order, and none for a null list. The range is filled in before
// Apply, so a tag finds it set and can still change the region.
std::vector<region> TextRegionsFromTags(const std::vector<FXTag*>* tags) {
    std::vector<region> regions;
    if (tags == nullptr) return regions;
    regions.reserve(tags->size());
    for (FXTag* tag : *tags) {
        region r;
        r.start = tag->startIndex;
        r.end = tag->endIndex;
        tag->Apply(r);
        regions.push_back(r);
    }
    return regions;
}

// While multi-resolution text is on, a TrueType draw is recorded instead: the
// record of the fields every draw shares, or null when drawing now.
QueuedText* TCFont::QueueDraw(const float* matrix, int32_t alignment, wxPoint position, int32_t colour,
                              float alpha, bool useMatrix) {
    if (!MultiresolutionTextOn()) return nullptr;
    QueuedText& record = TextQueue().emplace_back();
    record.useMatrix = useMatrix;
    record.colour = colour;
    record.alpha = alpha;
    record.anchorX = float(position.x);
    record.anchorY = float(position.y);
    record.alignment = alignment;
    // The matrix is copied because the record is drawn after this call, when the caller's array
    // may be gone. The font is kept by address and has to outlive the record.
    if (matrix != nullptr) std::memcpy(record.matrix, matrix, sizeof(record.matrix));
    record.font = this;
    return &record;
}

void UseDrawColour(TFreetypeFont& font, int32_t colour, float alpha) {
    if (colour != -1) {
        font.previousColour = font.colour;
        font.colour = uint32_t(colour);
    }
    // The draws below put back only the colour when they finish. The opacity stays on the font
    // until it is set again.
    font.opacity = alpha;
}

void TCFont::PrepareAtlas() {
    // Having a texture is the sign that the work is done, so the packing happens once. When the
    // pixels do not load, the next draw tries again.
    if (!m_picture || m_picture->HasTexture() || !m_picture->LoadPixels()) return;
    const uint8_t* pixels = m_picture->GetPixels();
    const int32_t width = m_picture->GetWidth();
    const int32_t height = m_picture->GetHeight();
    if (pixels == nullptr) return;
    TRectPacker packer;
    packer.Init(kBitmapAtlasWidth, kBitmapAtlasHeight, false);
    m_atlasHeight = 0;
    m_atlasCells.clear();
    const wxString alphabet = GetStringWx(xn::FontAlphabet);
    // Cell i belongs to character i of the alphabet, so the shorter list sets the limit: 3 cells
    // and 5 characters make 3 glyphs.
    const size_t cells = std::min(m_sourceCells.size(), alphabet.Len());
    for (size_t i = 0; i < cells; ++i) {
        TRect& source = m_sourceCells[i];
        const TRect trimmed = TrimToOpaqueBounds(pixels, width, height, source);
        // What was trimmed away is kept as an offset, which DrawBitmapLine adds to the pen. A cell
        // at x 32 whose first opaque column is 35 gets offset 3 and lands where the whole cell
        // would have put it. The offset must be taken before the source cell is overwritten.
        const int32_t offsetX = trimmed.x - source.x, offsetY = trimmed.y - source.y;
        source = trimmed;
        // A transparent cell takes no room (and would fit anywhere).
        const TRect place = trimmed.width > 0 && trimmed.height > 0
                                ? packer.Insert(trimmed.width, trimmed.height, kPackBottomLeft)
                                : TRect();
        m_atlasHeight = std::max(m_atlasHeight, place.y + place.height);
        // An empty cell is stored too, because the copy below pairs source and atlas cells by
        // index.
        m_atlasCells.push_back(TRect(place.x, place.y, place.width, place.height));
        BitmapGlyph& glyph = m_glyphs[int32_t(alphabet.wc_str()[i])];
        glyph.code = int32_t(alphabet.wc_str()[i]);
        glyph.cell = m_atlasCells.back();
        glyph.trimX = int8_t(offsetX);
        glyph.trimY = int8_t(offsetY);
    }
    // The atlas height is known only after every cell has a place, hence a second pass for the
    // pixels. The zero fill keeps the gaps between cells transparent.
    std::vector<uint8_t> atlas(size_t(kBitmapAtlasWidth) * size_t(m_atlasHeight) * 4, 0);
    for (size_t i = 0; i < m_atlasCells.size(); ++i) {
        const TRect& from = m_sourceCells[i];
        const TRect& to = m_atlasCells[i];
        if (to.width == 0) continue;
        // Rows are copied one by one because the two pictures have different row lengths: the
        // source picture's width and the atlas width.
        for (int32_t row = 0; row < from.height; ++row)
            std::memcpy(&atlas[(size_t(to.y + row) * kBitmapAtlasWidth + size_t(to.x)) * 4],
                        &pixels[(size_t(from.y + row) * size_t(width) + size_t(from.x)) * 4],
                        size_t(from.width) * 4);
    }
    // This comes last because the copy above still reads the picture's old pixels. Once the
    // texture exists, later calls stop at the first check, so cells already trimmed are not
    // trimmed again.
    m_picture->SetPixelsAndCreateTexture(std::move(atlas), kBitmapAtlasWidth, m_atlasHeight);
}

void TCFont::DrawBitmapLine(const wxString& line, int32_t x, int32_t y, int32_t colour, float alpha,
                            bool drawIt) {
    int32_t previous = 0;
    for (size_t i = 0; i < line.Len(); ++i) {
        const int32_t c = int32_t(line.wc_str()[i]);
        const BitmapGlyph& glyph = GlyphOf(c);
        // A previous of 0 marks the start of the line, so no gap goes before the first letter.
        if (previous != 0) x += Spacing(previous, c);
        // A space moves the pen without a quad. The test reads the glyph's code, not c, so a
        // character that GlyphOf answers with the space's glyph draws nothing either.
        if (glyph.code != 32 && drawIt && m_picture)
            m_picture->DrawInRect(glyph.cell, x + glyph.trimX, y + glyph.trimY, uint32_t(colour), alpha);
        x += glyph.advance;
        previous = c;
    }
}

void TCFont::DrawText(const float* matrix, const wxString& text, int32_t alignment, wxPoint position,
                      int32_t colour, float alpha, bool useMatrix) {
    if (IsAlias()) {
        // Counts the nested alias draws, so a chain that loops back to itself ends instead of
        // recursing for ever. Each alias passes on its own colour field, so in a longer chain the
        // alias nearest the real font decides the colour.
        static int32_t depth = 0;
        TCFont* base = m_owner != nullptr ? m_owner->FindFont(m_base) : nullptr;
        if (base == nullptr || depth > 64) return;
        ++depth;
        base->DrawText(matrix, text, alignment, position, GetInt(xn::FontColor), alpha, false);
        --depth;
        return;
    }
    // With useMatrix the position stays as given, because RenderString gets the matrix and would
    // otherwise apply it a second time.
    if (!useMatrix) position = Transformed(matrix, position);
    if (m_truetype) {
        TFreetypeFont& font = *m_truetype;
        QueuedText* record = QueueDraw(matrix, alignment, position, colour, alpha, useMatrix);
        if (record != nullptr) {
            record->text = text;
            record->advances = font.CharAdvances(text);
        }
        UseDrawColour(font, colour, alpha);
        const std::string utf8 = text.ToUtf8();
        const int32_t w = font.RunWidth(utf8.data(), utf8.data() + utf8.size());
        int32_t x = position.x;
        if (alignment == 2) x -= w / 2;
        if (alignment == 1) x -= w;
        if (record != nullptr)
            record->positions.emplace_back(float(x), float(position.y));
        else
            font.RenderString(float(x), float(position.y), utf8, 1.0f, nullptr, false,
                              useMatrix ? matrix : nullptr, nullptr, 0, nullptr);
        // Puts the font's colour back to the one in its object, so that this draw's colour does
        // not leak into the next draw that passes -1.
        font.previousColour = font.colour;
        font.colour = uint32_t(GetInt(xn::FontColor));
        return;
    }
    PrepareAtlas();
    // Read again at each draw, before the lines are measured and drawn, so a changed field takes
    // effect in both.
    m_letterSpacing = GetInt(xn::FontLetterSpacing);
    std::vector<wxString> lines;
    BitmapLines(text, lines);
    std::vector<int32_t> widths;
    int32_t widest = 0;
    // Alignment 0 starts each line at the position itself, so the measuring is skipped and the
    // widths stay empty.
    if (alignment != 0) {
        for (const wxString& line : lines) {
            wxSize size(0, 0);
            GetTextWidth(line, size);
            widths.push_back(size.width);
        }
        widest = MaxWidth(widths);
    }
    auto startOf = [&](size_t i) {
        if (alignment == 0) return position.x;
        return GetAlignedX(alignment, position.x, i < widths.size() ? widths[i] : 0, widest);
    };
    TTextDrawHost& host = GetTextDrawHost();
    host.BeginBatch();
    int32_t y = position.y;
    for (size_t i = 0; i < lines.size(); ++i) {
        DrawBitmapLine(lines[i], startOf(i), y, colour, alpha, true);
        y += m_lineHeight + VerticalSpacing();
    }
    host.EndBatch();
}

void TCFont::DrawLines(const float* matrix, const std::vector<wxString>& lines,
                       const std::vector<int32_t>& widths, int32_t alignment, wxPoint position, float alpha,
                       int32_t colour, bool clamp, bool useMatrix, const std::vector<FXTag*>* tags,
                       const std::vector<int32_t>* lineStarts, int32_t lineIndex) {
    if (IsAlias()) {
        static int32_t depth = 0;
        TCFont* base = m_owner != nullptr ? m_owner->FindFont(m_base) : nullptr;
        if (base == nullptr || depth > 64) return;
        ++depth;
        base->DrawLines(matrix, lines, widths, alignment, position, alpha, GetInt(xn::FontColor), clamp,
                        useMatrix, tags, lineStarts, lineIndex);
        --depth;
        return;
    }
    if (!useMatrix) position = Transformed(matrix, position);
    const auto& matrixSize = TextHooks().textMatrixSize;
    // The clamp moves the anchor of the whole block, one width after another, before any line is
    // placed. The hook is tested before it is called because it may be unset.
    if (clamp && TextSwitches().ScreenClampSwitch && matrixSize && matrixSize() == 9) {
        TTextDrawHost& host = GetTextDrawHost();
        const float targetWidth = float(host.TargetWidth());
        const float targetHeight = float(host.TargetHeight());
        float x = float(position.x);
        float y = float(position.y);
        for (int32_t w : widths) {
            if (alignment == 2) {
                const float h = float(w) / 2;
                if (x + h > targetWidth) x = targetWidth - h;
                if (x - h < 0) x = h;
            } else if (alignment == 0) {
                if (x + float(w) > targetWidth) x = targetWidth - float(w);
                x = std::max(x, 0.0f);
            } else if (alignment == 1) {
                if (x > targetWidth) x = targetWidth;
                if (x - float(w) < 0) x = float(w);
            }
            y = std::max(y, 0.0f);
            // An anchor below the target is lifted to one line height above the bottom edge: with
            // a height of 480 and a line of 20, y 700 becomes 460.
            if (y > targetHeight) y = targetHeight - float(GetLineHeight());
        }
        position = wxPoint(int32_t(x), int32_t(y));
    }
    const int32_t widest = MaxWidth(widths);
    if (!m_truetype) {
        PrepareAtlas();
        m_letterSpacing = GetInt(xn::FontLetterSpacing);
        TTextDrawHost& host = GetTextDrawHost();
        host.BeginBatch();
        int32_t y = position.y;
        for (size_t i = 0; i < widths.size() && i < lines.size(); ++i) {
            const int32_t x = GetAlignedX(alignment, position.x, widths[i], widest);
            DrawBitmapLine(lines[i], x, y, colour, alpha, lineIndex == -1 || lineIndex == int32_t(i));
            // When a single line is asked for, y does not move, so that line is drawn at the
            // position itself and not at its place in the block. The TrueType loop below does the
            // same.
            if (lineIndex == -1) y += m_lineHeight + VerticalSpacing();
        }
        host.EndBatch();
        return;
    }
    TFreetypeFont& font = *m_truetype;
    const std::vector<region> regions = TextRegionsFromTags(tags);
    QueuedText* record = QueueDraw(matrix, alignment, position, colour, alpha, useMatrix);
    if (record != nullptr) {
        // Lines, starts and tags are copied, the tags by Clone, because the record is drawn later
        // and cannot rely on the caller's lists.
        record->lines = lines;
        record->hasLines = true;
        if (lineStarts != nullptr) record->lineStarts = *lineStarts;
        if (tags != nullptr)
            for (FXTag* tag : *tags)
                record->tags.push_back(tag->Clone());
        record->lineIndex = lineIndex;
        record->advances = font.LineCharAdvances(lines, &regions, lineStarts);
    }
    UseDrawColour(font, colour, alpha);
    const int32_t x0 = int32_t(std::round(float(position.x)));
    float y = float(position.y);
    const int32_t vertical = VerticalSpacing();
    // Lines in the target's own coordinates stay inside it; a transformed
    // draw is placed by its owner.
    const int32_t targetWidth = clamp && !useMatrix ? GetTextDrawHost().TargetWidth() : 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The index of the line's first character in the text that the tag ranges count in. A line
        // without an entry counts from 0.
        const int32_t start = lineStarts != nullptr && i < lineStarts->size() ? (*lineStarts)[i] : 0;
        const int32_t x =
            InsideTarget(font, GetAlignedX(alignment, x0, i < widths.size() ? widths[i] : 0, widest), y,
                         lines[i], targetWidth);
        const bool drawn = lineIndex == -1 || lineIndex == int32_t(i);
        if (record != nullptr) {
            // A position is stored for every line, even those lineIndex leaves out, so position i
            // always belongs to line i of the record.
            record->positions.emplace_back(float(x), y);
        } else if (drawn && TextSwitches().PlayerRuntimeFlag) {
            font.RenderString(float(x), y, lines[i].ToUtf8(), 1.0f, nullptr, true,
                              useMatrix ? matrix : nullptr, &regions, start, nullptr);
        }
        if (drawn) y += float(font.GetLineHeight() + vertical);
    }
    font.previousColour = font.colour;
    font.colour = uint32_t(GetInt(xn::FontColor));
}
