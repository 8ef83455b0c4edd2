// Fonts: the glyph atlas and the text drawing.
//
// Atlas: rasterising the 95 printable ASCII glyphs of DejaVu Sans at 24 px
// into a fresh atlas (spans, picture, packing; no graphics device, so no
// upload) against bare FreeType loading and rendering the same glyphs; with
// a 2 px border against a bare loop of load, stroke and render. Goal: at
// most 1.3 × without the border, 1.5 × with it.
// Cache: the 95 lookups once the glyphs are known against the same lookups
// on a fresh font, which rasterises them. Goal: at least 100 × faster.
// Paragraph: laying out and drawing a 2,000-character paragraph on the
// OpenGL back end against uploading and drawing its ready vertices; the
// allocations of a steady draw are counted (goal: none). Needs a display:
// run the benchmark program under xvfb-run.

#include "AllocationCount.h"
#include "GLTestContext.h"
#include "PairedBench.h"

#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/backend/TShader.h"
#include "text/TFreetypeFont.h"
#include "text/TextDrawHost.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cstddef>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The baseline side of the atlas comparison: one face, opened once and reused by both loops, so
// opening the font stays out of their timings. It holds raw FreeType handles and releases them in
// its destructor, so an object must not be copied.
class TBareFace {
public:
    TBareFace() {
        FT_Init_FreeType(&m_library);
        // FreeType takes the size in 64ths of a point. A width of 0 means the same as the height
        // and a resolution of 0 means 72 dpi, so 24 points come out as 24 pixels. If the face
        // cannot be opened, m_face stays null and the destructor skips it.
        if (FT_New_Face(m_library, kFont, 0, &m_face) == 0) FT_Set_Char_Size(m_face, 0, 24 * 64, 0, 0);
    }
    ~TBareFace() {
        // The face goes first: FT_Done_FreeType also discards the faces its library still holds,
        // so in the other order this handle would already be gone.
        if (m_face) FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    bool Render() {
        // Codes 32 to 126 are the 95 printable ASCII characters, the same range LookUpAll walks.
        // FT_LOAD_NO_BITMAP asks for outlines, so that rendering has real work to do.
        for (uint32_t c = 32; c < 127; ++c)
            if (FT_Load_Char(m_face, c, FT_LOAD_NO_BITMAP) != 0 ||
                FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) != 0)
                return false;
        return true;
    }
    bool RenderWithBorder() {
        FT_Stroker stroker = nullptr;
        FT_Stroker_New(m_library, &stroker);
        // The radius is in 64ths of a pixel too: 2 * 64 is a border of 2 px.
        FT_Stroker_Set(stroker, 2 * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        bool ok = true;
        for (uint32_t c = 32; c < 127 && ok; ++c) {
            ok = FT_Load_Char(m_face, c, FT_LOAD_NO_BITMAP) == 0;
            FT_Glyph glyph = nullptr;
            // FT_Get_Glyph copies the glyph out of the face's slot. Stroking changes only this
            // copy, and the slot keeps the plain outline for the fill that is rendered below.
            if (ok && FT_Get_Glyph(m_face->glyph, &glyph) == 0) {
                // The 0 picks the outer border, and the 1 lets FreeType destroy the glyph it
                // replaces. The conversion to a bitmap does likewise, so a single FT_Done_Glyph is
                // enough at the end.
                FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
                FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
                FT_Done_Glyph(glyph);
            }
            ok = ok && FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) == 0;
        }
        FT_Stroker_Done(stroker);
        return ok;
    }
    bool Ready() const { return m_face != nullptr; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// Only the border differs between the loads of this file. The 24 matches the size TBareFace sets,
// so both sides rasterise the same glyphs.
bool LoadAtlasFont(TFreetypeFont& font, bool border) {
    return font.Load(wxString::FromCStr(kFont), 0xffffffffu, border, 0xff000000u, false, 24, 2, wxPoint(), 0);
}

// On a fresh font these lookups rasterise the glyphs; on a warmed one they only find them. The sum
// of the advances keeps the compiler from dropping the calls, and a sum of 0 reports that the font
// gave nothing.
bool LookUpAll(TFreetypeFont& font) {
    int32_t sum = 0;
    for (uint32_t c = 32; c < 127; ++c)
        sum += font.GetGlyph(c).advance;
    benchmark::DoNotOptimize(sum);
    return sum > 0;
}

void AtlasAgainstBare(benchmark::State& state, bool border) {
    if (!std::filesystem::exists(kFont)) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    // The graphics subsystem is global. It is set to null so that glyph pictures are not uploaded,
    // and must be put back at the end for the benchmarks that follow. The early return above comes
    // before the swap and has nothing to restore.
    TGraphicsSubSystem* saved = GetGraphicsSubSystem();
    SetGraphicsSubSystem(nullptr);
    TBareFace bare;
    TFreetypeFont font;
    for (auto _ : state)
        ComparePaired(state, border ? "atlas with border / bare stroker" : "atlas / bare FreeType",
                      {"atlas", [&] { return LookUpAll(font) && font.GlyphCount() >= 94; },
                       [&] { LoadAtlasFont(font, border); }},
                      {"bare", [&] { return border ? bare.RenderWithBorder() : bare.Render(); }});
    SetGraphicsSubSystem(saved);
}

void BM_AtlasBuildAgainstBareFreetype(benchmark::State& state) {
    AtlasAgainstBare(state, false);
}
BENCHMARK(BM_AtlasBuildAgainstBareFreetype)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AtlasBuildWithBorderAgainstBareStroker(benchmark::State& state) {
    AtlasAgainstBare(state, true);
}
BENCHMARK(BM_AtlasBuildWithBorderAgainstBareStroker)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CachedGlyphsAgainstFirstLookups(benchmark::State& state) {
    if (!std::filesystem::exists(kFont)) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    TGraphicsSubSystem* saved = GetGraphicsSubSystem();
    SetGraphicsSubSystem(nullptr);
    // One font is looked up once before the timing, so its glyphs are known. The other is loaded
    // again in the set-up lambda, apart from the measured lookups, so that they start with no
    // glyphs.
    TFreetypeFont cached, fresh;
    LoadAtlasFont(cached, false);
    LookUpAll(cached);
    for (auto _ : state)
        ComparePaired(state, "cached / first", {"cached", [&] { return LookUpAll(cached); }},
                      {"first", [&] { return LookUpAll(fresh); }, [&] { LoadAtlasFont(fresh, false); }});
    SetGraphicsSubSystem(saved);
}
BENCHMARK(BM_CachedGlyphsAgainstFirstLookups)->Iterations(1)->Unit(benchmark::kMicrosecond);

std::string Paragraph() {
    const std::string words[] = {"the ",  "quick ", "brown ", "fox ", "jumps ",
                                 "over ", "a ",     "lazy ",  "dog, "};
    std::string text;
    // The nine words hold 43 characters. After 46 rounds (1,978) come "the ", "quick ", "brown ",
    // "fox " and "jumps ", which gives 2,004, and the resize cuts the last word to "ju".
    for (size_t i = 0; text.size() < 2000; ++i)
        text += words[i % 9];
    text.resize(2000);
    return text;
}

void BM_ParagraphLayoutAndDrawAgainstReadyVertices(benchmark::State& state) {
    GLTestContext context(640, 480);
    if (!context.IsReady() || !std::filesystem::exists(kFont)) {
        state.SkipWithError("needs a display and DejaVu Sans");
        return;
    }
    TGraphicsSubSystem& graphics = context.GetGraphics();
    {
        // This block ends before ReleaseTextDeviceObjects, so the font and the buffer are gone by
        // then, while the context, declared outside, still lives for the release.
        TFreetypeFont font;
        LoadAtlasFont(font, false);
        const std::string text = Paragraph();
        font.RenderString(0, 0, text, 1.0f, nullptr, false, nullptr, nullptr, 0,
                          nullptr); // warm: glyphs, buffers
        // A character is a quad of 4 vertices with 4 floats each: 16 floats, or 128,000 bytes for
        // the paragraph. With every value 1 the corners coincide and the quads cover no pixels, so
        // this side measures the upload and the draw call, not the filling.
        std::vector<float> vertices(text.size() * 16, 1.0f);
        std::unique_ptr<TBuffer> buffer(graphics.CreateBuffer(false, true, 0));
        TShader* shader = GetTextDrawHost().BuiltinShader("outline.bin");
        // The -1 means that no draw was counted. It fails the check for zero below just as a real
        // allocation would.
        int64_t steadyAllocations = -1;
        for (auto _ : state) {
            ComparePaired(
                state, "layout and draw / ready vertices",
                {"layout",
                 [&] {
                     // Each run overwrites the count, so the last draw is the one reported.
                     steadyAllocations = CountAllocations([&] {
                         font.RenderString(0, 0, text, 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
                     });
                     return true;
                 }},
                {"ready", [&] {
                     shader->Use();
                     buffer->Upload(int32_t(vertices.size() * sizeof(float)), vertices.data());
                     GetTextDrawHost().EnsureQuadIndices(int32_t(text.size()));
                     // A vertex takes 16 bytes: the position at offset 0 and the uv at offset 8.
                     // This must agree with the 16 floats per character above.
                     graphics.SetVertexLayout2({shader->GetAttribLocation("uv"), 8, 16, 2, 4, true},
                                               {shader->GetAttribLocation("position"), 0, 16, 2, 4, true});
                     // Two triangles per quad need 6 indices, 12,000 for the paragraph;
                     // EnsureQuadIndices is called first to provide them.
                     graphics.DrawIndexedTriangles(0, int32_t(text.size()) * 6);
                     return true;
                 }});
        }
        state.counters["steady_allocations"] = double(steadyAllocations);
        std::printf("paragraph: %lld allocations in a steady draw\n",
                    static_cast<long long>(steadyAllocations));
        if (steadyAllocations != 0) state.SkipWithError("a steady draw allocated");
    }
    ReleaseTextDeviceObjects();
}
BENCHMARK(BM_ParagraphLayoutAndDrawAgainstReadyVertices)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
