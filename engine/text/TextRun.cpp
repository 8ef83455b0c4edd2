/*
 * Gathers laid-out sub-pixel texts in one static run and sends them to the device when the
 * outermost scope closes. Scopes only count depth; while it is above zero, TextRunKeeps tells
 * which fonts' texts can wait, and KeepInTextRun files their quads under a stretch of equal style.
 * The closing scope walks the stretches in order, turning each into one upload to the shared
 * vertex ring and one draw. Colours and projection are captured when a text is kept, so a later
 * change to the font does not reach it.
 */
#include "text/TextRun.h"

#include "text/TFreetypeFont.h"
#include "text/TSpritePartTexture.h"
#include "text/TextColour.h"
#include "text/TextDrawHost.h"
#include "text/TextVertexRing.h"

#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kRunFloats = 4; // position, uv: as a plain text's own draw

// Everything a kept text is drawn with besides its quads.
struct TRunStyle {
    TTexture* atlas = nullptr;
    TRgba fill{};
    TRgba border{};
    TRgba background{};
    bool hasBorder = false;
    std::array<float, 16> mvp{};
    // Texts share a draw only if every field is equal, floats compared exactly; one differing
    // matrix element is enough to start another stretch.
    bool operator==(const TRunStyle&) const = default;
};

struct TRunStretch {
    TRunStyle style;
    std::vector<float> vertices; // kRunFloats a vertex, 4 vertices a quad
    int32_t quads = 0;
};

struct TTextRun {
    int32_t depth = 0;
    std::vector<TRunStretch> stretches;
    size_t used = 0; // stretches holding texts; the rest keep their storage
};

TTextRun& Run() {
    static TTextRun run;
    return run;
}

TRunStyle StyleOf(TFreetypeFont& font) {
    TRunStyle style;
    style.atlas = font.GetAtlas().GetTexture();
    style.fill = Premultiplied(font.colour, font.opacity);
    style.hasBorder = font.HasBorder();
    // Without a border the colour is set to a fixed value, so a leftover border colour cannot keep
    // two otherwise equal texts apart.
    style.border = style.hasBorder ? Premultiplied(font.GetBorderColour(), font.opacity) : TRgba{};
    const TRgba bg = Premultiplied(font.lcdBackground, 1.0f);
    // The background is premultiplied at full strength first and then faded, and its alpha is the
    // text's opacity alone.
    style.background = {bg.r * font.opacity, bg.g * font.opacity, bg.b * font.opacity, font.opacity};
    std::memcpy(style.mvp.data(), GetTextDrawHost().GetViewProjection(), sizeof(float) * 16);
    return style;
}

// The same steps, in the same order, as the draw of one plain sub-pixel text
// from the shared vertex ring.
void DrawStretch(const TRunStretch& stretch) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    TTextDrawHost& host = GetTextDrawHost();
    if (graphics == nullptr || stretch.quads <= 0) return;
    graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    host.EnsureQuadIndices(stretch.quads);
    TShader* shader = host.BuiltinShader("text.bin");
    if (shader == nullptr) return;
    const TRunStyle& style = stretch.style;
    shader->Use();
    shader->SetInt("texel", 0);
    SetColour(*shader, "color", style.fill);
    shader->BindTextures();
    if (style.atlas != nullptr) style.atlas->Bind(0);
    if (style.hasBorder) SetColour(*shader, "borderColor", style.border);
    SetColour(*shader, "bg", style.background);
    // The origins are already in the vertices, so a non-zero offset here would move every text of
    // the stretch twice.
    shader->SetVec2("offset", 0.0f, 0.0f);
    shader->SetMat4("mvp_mat", style.mvp.data());
    TBuffer* buffer = GetTextVertexRing().NextBuffer();
    if (buffer != nullptr)
        buffer->Upload(int32_t(stretch.vertices.size() * sizeof(float)), stretch.vertices.data());
    const int32_t stride = kRunFloats * int32_t(sizeof(float));
    graphics->SetVertexLayout2({shader->GetAttribLocation("uv"), 8, stride, 2, 4, true},
                               {shader->GetAttribLocation("position"), 0, stride, 2, 4, true});
    graphics->DrawIndexedTriangles(0, stretch.quads * 6);
    graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
}

void DrawKept() {
    TTextRun& run = Run();
    for (size_t i = 0; i < run.used; ++i) {
        DrawStretch(run.stretches[i]);
        // Runs even when DrawStretch returned early, so undrawn texts do not turn up in the next
        // run. The vertices and the quad count must be reset together, as KeepInTextRun appends to
        // both.
        run.stretches[i].vertices.clear();
        run.stretches[i].quads = 0;
    }
    run.used = 0;
}

} // namespace

// The depth is read before the body raises it, so only the first open scope sees 0 and later
// draws.
TextRunScope::TextRunScope() : m_outer(Run().depth == 0) {
    ++Run().depth;
}

TextRunScope::~TextRunScope() {
    --Run().depth;
    if (m_outer) DrawKept();
}

bool TextRunCollecting() {
    return Run().depth > 0;
}

bool TextRunKeeps(const TFreetypeFont& font) {
    return TextRunCollecting() && font.lcdMode && !font.HasShadow();
}

void KeepInTextRun(TFreetypeFont& font, float originX, float originY, const float* positions, const float* uvs,
                   int32_t quads) {
    TTextRun& run = Run();
    const TRunStyle style = StyleOf(font);
    const int32_t limit = TextVertexRing::StagingQuads(kRunFloats);
    // The kept texts overlap nothing kept, so a text joins the first stretch
    // of its style, wherever that came, if it has room.
    size_t at = 0;
    // A text is never split: with 16 bytes a vertex the limit is 900000 / 64 = 14062 quads, and a
    // text that does not fit goes whole into a new stretch.
    while (at < run.used && !(run.stretches[at].style == style && run.stretches[at].quads + quads <= limit))
        ++at;
    if (at == run.used) {
        // A spare stretch was emptied by DrawKept, so only its style needs setting.
        if (run.used == run.stretches.size()) run.stretches.emplace_back();
        run.stretches[run.used++].style = style;
    }
    TRunStretch& stretch = run.stretches[at];
    // The whole-pixel origin the shader would add, added here.
    const float ox = std::floor(originX), oy = std::floor(originY);
    for (int32_t q = 0; q < quads; ++q)
        for (int32_t v = 0; v < 4; ++v) {
            // Eight floats a quad, two a corner: corner 1 of quad 2 starts at 18.
            const size_t at = size_t(q) * 8 + size_t(v) * 2;
            stretch.vertices.insert(stretch.vertices.end(),
                                    {positions[at] + ox, positions[at + 1] + oy, uvs[at], uvs[at + 1]});
        }
    stretch.quads += quads;
}
