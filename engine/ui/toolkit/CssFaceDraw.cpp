// Drawing a face: fill or gradient, picture (plain, tiled or nine-part,
// optionally recoloured), then a rounded rectangle by shader or straight
// border lines. Everything goes through the 2D renderer.

#include "platform/wxString.h"
#include "render/backend/BuiltinShaders.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/FaceFillRun.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

namespace {

// Draws one styled box in layers and keeps the shaders that this needs. DrawFace loads the
// picture, settles the rectangle, then sends out fill, picture and outline in that order, so later
// layers cover earlier ones. Flat fills gather in FaceFills and must go out before whatever is
// drawn at once over them, or the background would cover it. CssSkinnedObject first updates its
// state, then copies colours to the font, then draws its face and the glyph face on top. The
// shaders sit in one shared store, are made when first asked for and can be dropped as a group and
// made again.
constexpr float kFaceIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr uint32_t kUntinted = 0xffffff;

// Kept in doubles so that offsets and scaled insets add up without loss; the drawing steps convert
// to int or float at the last moment.
struct RectD {
    double x, y, w, h;
};

// Red sits in the lowest byte, then green, blue and alpha at shifts 8, 16 and 24. For 0x80ff0000,
// shift 16 gives 1.0 and shift 24 gives 128 / 255, about 0.5.
float UnitChannel(uint32_t color, int shift) {
    return float((color >> shift) & 0xff) / 255.0f;
}

// The caller owns the result. Null means there is no back end or it made no shader; a text that
// was not found or did not load shows only later, through IsValid.
TShader* LoadedBuiltinShader(const char* name) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return nullptr;
    TShader* shader = graphics->CreateShader();
    if (shader == nullptr) return nullptr;
    AddGraphicsReleaseHook(ReleaseSkinShaders);
    std::string text;
    FindBuiltinShader(name, text);
    shader->LoadBinary(text, "");
    return shader;
}

// Made on first use and kept until the back end goes (or the host lets it go).
struct SkinShaders {
    std::unique_ptr<TShader> roundedRect;
    std::unique_ptr<TShader> recolor;
    // The widgets' own built-in shaders, by name.
    std::map<std::string, std::unique_ptr<TShader>> shared;
};

SkinShaders& Shaders() {
    static SkinShaders shaders;
    return shaders;
}

TShader* RoundedRectShader() {
    std::unique_ptr<TShader>& shader = Shaders().roundedRect;
    // Only a null result is tried again on the next call. A shader that was made but is not valid
    // stays in the store, so callers test IsValid as well.
    if (!shader) shader.reset(LoadedBuiltinShader("skinroundrect.bin"));
    return shader.get();
}

TShader* RecolorShader() {
    std::unique_ptr<TShader>& shader = Shaders().recolor;
    if (!shader) shader.reset(LoadedBuiltinShader("recolor.bin"));
    return shader.get();
}

// The colour's own top byte is not read; the alpha comes from the caller, already between 0 and 1.
void SetColorUniform(TShader& shader, const char* name, uint32_t color, float alpha) {
    shader.SetVec4(name, UnitChannel(color, 0), UnitChannel(color, 8), UnitChannel(color, 16), alpha);
}

// Draws fill, border and shadow with a single quad: the uniforms describe the box and the quad
// only has to be large enough to hold it. The border's width and colour are those of the top edge,
// and one radius serves the four corners.
void DrawSkinRoundedRect(const CssFace& face, const RectD& r) {
    TRenderer* renderer = GetRenderer();
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    TShader* shader = RoundedRectShader();
    if (renderer == nullptr || graphics == nullptr || shader == nullptr || !shader->IsValid()) return;
    // This draw bypasses the renderer's batch, so what waits there has to go out first to stay
    // underneath.
    if (renderer->IsBatching()) renderer->FlushBatch();
    const double k = UiScale();
    const double soft = face.shadowSoftness * k;
    // The quad is larger than the box to leave room for the shadow. With x 10, width 100, softness
    // 4 and offset 2 at scale 1, it runs from 6 to 10 + 100 + 8 + 2 + 1 = 121.
    const float x0 = float(r.x - soft), y0 = float(r.y - soft);
    const float x1 = float(r.x + r.w + 2 * soft + face.shadowOffsetX * k + 1);
    const float y1 = float(r.y + r.h + 2 * soft + face.shadowOffsetY * k + 1);
    const float corners[8] = {x0, y0, x1, y0, x1, y1, x0, y1};

    shader->Use();
    shader->SetMat4B("mvp_mat", renderer->MvpMatrix());
    shader->SetVec2("u_rectSize", float(r.w), float(r.h));
    shader->SetVec2("u_rectCenter", float(r.x + 0.5 * r.w), float(r.y + 0.5 * r.h));
    shader->SetFloat("u_edgeSoftness", 1.0f);
    const float radius = float(face.borderRadius * k);
    shader->SetVec4("u_cornerRadiuses", radius, radius, radius, radius);
    shader->SetFloat("u_borderThickness", float(face.borderTopWidth * k));
    shader->SetFloat("u_borderSoftness", 1.0f);
    shader->SetFloat("u_shadowSoftness", float(soft));
    shader->SetVec2("u_shadowOffset", float(face.shadowOffsetX * k), float(face.shadowOffsetY * k));
    shader->SetVec4("u_colorBg", 0, 0, 0, 0);
    if (face.backgroundColor == CssNoColor) {
        shader->SetVec4("u_colorRect", 0, 0, 0, 0);
    } else {
        // The fill is premultiplied, which is what the blend mode set below expects: the source is
        // added as it is and the target is scaled by one minus the source alpha.
        const float a = UnitChannel(face.backgroundColor, 24);
        shader->SetVec4("u_colorRect", UnitChannel(face.backgroundColor, 0) * a,
                        UnitChannel(face.backgroundColor, 8) * a, UnitChannel(face.backgroundColor, 16) * a,
                        a);
    }
    // The border is either fully opaque or absent; alpha bits in its colour have no effect.
    SetColorUniform(*shader, "u_colorBorder", face.borderTopColor,
                    face.borderTopColor == CssNoColor ? 0.0f : 1.0f);
    SetColorUniform(*shader, "u_colorShadow", face.shadowColor, UnitChannel(face.shadowColor, 24));

    TBuffer* buffer = renderer->NextVertexBuffer();
    graphics->BindVertexBuffer(buffer);
    buffer->Upload(int32_t(sizeof corners), corners);
    TVertexAttribute position;
    position.index = shader->GetAttribLocation("position");
    // Two floats a corner make 8 bytes, so the four corners upload as 32 bytes.
    position.stride = 8;
    position.components = 2;
    graphics->SetVertexLayout1(position);
    graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    renderer->EnsureQuadIndices(1);
    graphics->DrawIndexedTriangles(0, 6);
}

void DrawPiece(TRenderer& renderer, const TSpriteRef& sprite, const TRect& source, double x0, double y0,
               double x1, double y1, float alpha, uint32_t tint, TShader* shader) {
    // Empty pieces are normal here: an inset of 0 or a box too small for its insets gives a part
    // without width or height, and it is dropped.
    if (source.width <= 0 || source.height <= 0 || x1 <= x0 || y1 <= y0) return;
    renderer.DrawSprite(sprite, kFaceIdentity, source,
                        TRectF{float(x0), float(y0), float(x1 - x0), float(y1 - y0)}, false, alpha, tint,
                        shader, false);
}

// Cuts picture and box by the same insets, given as left, top, right, bottom. Corners keep their
// size while the middle row and column stretch. A picture 30 wide with insets of 10, drawn at x 5
// and 100 wide at scale 1, is cut at 0, 10, 20, 30 and lands at 5, 15, 95, 105.
void DrawNineParts(TRenderer& renderer, const CssFace& face, TPictureIO& picture, const RectD& r,
                   TShader* shader) {
    const double k = UiScale();
    const int32_t sw = int32_t(picture.GetWidth() * k), sh = int32_t(picture.GetHeight() * k);
    // Insets beyond the picture are held to it.
    const double L = std::clamp(face.nineRect[0] * k, 0.0, double(sw));
    const double T = std::clamp(face.nineRect[1] * k, 0.0, double(sh));
    const double R = std::clamp(face.nineRect[2] * k, 0.0, double(sw));
    const double B = std::clamp(face.nineRect[3] * k, 0.0, double(sh));
    const int32_t sx[4] = {0, CssNumberToInt(L), CssNumberToInt(L + (sw - R - L)), sw};
    const int32_t sy[4] = {0, CssNumberToInt(T), CssNumberToInt(T + (sh - B - T)), sh};
    // Shared edges are converted once and used by both neighbours, so no gap or overlap opens
    // between pieces. A box narrower than its two insets gets a middle of width 0 and a squeezed
    // right part: 15 wide in the example above gives 5, 15, 15, 20.
    const double dx[4] = {double(CssNumberToInt(r.x)), double(CssNumberToInt(r.x + L)),
                          double(CssNumberToInt(r.x + L + std::max(0.0, r.w - L - R))),
                          double(CssNumberToInt(r.x + r.w))};
    const double dy[4] = {double(CssNumberToInt(r.y)), double(CssNumberToInt(r.y + T)),
                          double(CssNumberToInt(r.y + T + std::max(0.0, r.h - T - B))),
                          double(CssNumberToInt(r.y + r.h))};
    const uint32_t tint = face.backgroundColor & 0xffffff;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            DrawPiece(renderer, picture.SpriteHandleRef(),
                      TRect(sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]),
                      dx[column], dy[row], dx[column + 1], dy[row + 1], face.opacity, tint, shader);
}

void DrawPicture(TRenderer& renderer, const CssFace& face, TPictureIO& picture, const RectD& r) {
    if (!picture.SpriteHandleRef()) return;
    // -1 marks a colour that is not set. Recolouring needs both; a first colour alone serves only
    // as the tint of a tiled picture below.
    const bool recolour = face.imageColor != -1 && face.imageColor2 != -1;
    TShader* shader = nullptr;
    if (recolour && (shader = RecolorShader()) != nullptr && shader->IsValid()) {
        shader->Use();
        SetColorUniform(*shader, "color1", uint32_t(face.imageColor), 1.0f);
        SetColorUniform(*shader, "color2", uint32_t(face.imageColor2), 1.0f);
    } else {
        // Also clears a shader that exists but is not valid, so the picture is then drawn in its
        // own colours.
        shader = nullptr;
    }
    const double k = UiScale();
    if (face.backgroundRepeat) {
        const uint32_t tint =
            face.imageColor != -1 && face.imageColor2 == -1 ? uint32_t(face.imageColor) : kUntinted;
        renderer.SetRepeatMode(true);
        // The source rectangle may reach past the picture, and repeat mode fills it with tiles. It
        // is twice the box in each direction: a box 100 wide takes 200 source pixels, so tiles
        // show at half size.
        DrawPiece(renderer, picture.SpriteHandleRef(),
                  TRect(0, 0, CssNumberToInt(2 * r.w), CssNumberToInt(2 * r.h)), r.x, r.y, r.x + r.w,
                  r.y + r.h, face.opacity, tint, shader);
        // Repeat mode belongs to the renderer, not to the draw, so it must be off again before the
        // next picture.
        renderer.SetRepeatMode(false);
    } else if (face.nineRect[0] > 0) {
        // The left inset alone selects this way of drawing; a face with only other insets is
        // stretched whole.
        DrawNineParts(renderer, face, picture, r, shader);
    } else {
        DrawPiece(renderer, picture.SpriteHandleRef(),
                  TRect(0, 0, int32_t(picture.GetWidth() * k), int32_t(picture.GetHeight() * k)), r.x, r.y,
                  r.x + r.w, r.y + r.h, face.opacity, kUntinted, shader);
    }
}

// A face's fills (its background, its filled edges) go out as one draw
// where nothing drawn between them comes first: a gradient, a picture, a
// rounded box or a line drawn at once draws the fills before it. Lines
// waiting in the open batch come after the fills either way, as they always
// have. While a FaceFillRun is open the fills wait in it, with those of the
// faces before.
class FaceFills {
public:
    explicit FaceFills(TRenderer& renderer) : m_renderer(renderer) {}
    FaceFills(const FaceFills&) = delete;
    FaceFills& operator=(const FaceFills&) = delete;
    // Whatever is still gathered goes out when the face is done, so DrawFace needs no last Draw.
    // The renderer must outlive this object.
    ~FaceFills() {
        if (!FaceFillRunOpen()) Draw();
    }

    // Drawn alone, as FillRect and FillRectF draw them; together, in one
    // FillRects under the renderer's projection (which a FillRect just
    // before gives FillRectF as well).
    void Add(const TRect& rect, uint32_t color, float alpha) {
        Keep({float(rect.x), float(rect.y), float(rect.width), float(rect.height), color, alpha}, true);
    }
    void AddF(float x, float y, float width, float height, uint32_t color, float alpha) {
        Keep({x, y, width, height, color, alpha}, false);
    }
    // A picture of one page that waits in an open batch holding nothing yet
    // draws after the fills whenever they go out before the batch does, so
    // they need not go out first. Any other picture, or one in a run (whose
    // waiting lines it would draw before the run's fills), draws them first.
    void BeforePicture(const TPictureIO& picture) {
        // Reads the sprite without a test, so the picture must have one; DrawFace passes only such
        // pictures.
        if (FaceFillRunOpen() || !m_renderer.BatchOpenAndEmpty() ||
            picture.SpriteHandleRef()->parts.size() > 1) {
            Draw();
            return;
        }
        // Stays set for the rest of the face, so every later line sends the gathered fills out
        // before it is drawn.
        m_pictureWaits = true;
    }
    // A line that waits in the batch would draw a waiting picture first.
    void BeforeLine() {
        if (m_pictureWaits || !m_renderer.DefersLines()) Draw();
    }
    void Draw() {
        // The run holds fills of earlier faces, which lie beneath this one, so it goes first.
        DrawFaceFillRun();
        if (m_count == 1) {
            const TRenderer::FilledRect& r = m_rects[0];
            // m_firstIsRect matters only for a lone fill; two or more go out together whichever
            // way they were added.
            if (m_firstIsRect)
                m_renderer.FillRect(TRect(int32_t(r.x), int32_t(r.y), int32_t(r.width), int32_t(r.height)), r.color,
                                    r.alpha);
            else
                m_renderer.FillRectF(r.color, r.x, r.y, r.width, r.height, r.alpha);
        } else if (m_count > 1) {
            m_renderer.FillRects(m_rects.data(), m_count);
        }
        m_count = 0;
    }

private:
    void Keep(const TRenderer::FilledRect& rect, bool isRect) {
        if (FaceFillRunOpen()) {
            KeepInFaceFillRun(rect);
            return;
        }
        // A full array is drawn and emptied before the next fill is stored, so a fifth fill starts
        // a new group and order is kept.
        if (m_count == int32_t(m_rects.size())) Draw();
        if (m_count == 0) m_firstIsRect = isRect;
        m_rects[size_t(m_count++)] = rect;
    }

    TRenderer& m_renderer;
    // A background and three filled edges.
    std::array<TRenderer::FilledRect, 4> m_rects{};
    int32_t m_count = 0;
    bool m_firstIsRect = false;
    bool m_pictureWaits = false;
};

void DrawLine(TRenderer& renderer, FaceFills& fills, double x0, double y0, double x1, double y1, uint32_t color,
              float alpha) {
    fills.BeforeLine();
    renderer.DrawLine(wxPoint(CssNumberToInt(x0), CssNumberToInt(y0)),
                      wxPoint(CssNumberToInt(x1), CssNumberToInt(y1)), color & 0xffffff, alpha);
}

void DrawEdges(TRenderer& renderer, FaceFills& fills, const CssFace& face, const RectD& r) {
    if (face.borderTopColor != CssNoColor)
        DrawLine(renderer, fills, r.x, r.y, r.x + r.w, r.y, face.borderTopColor, face.opacity);
    if (face.borderBottomColor != CssNoColor) {
        if (face.borderBottomWidth == 1.0f)
            DrawLine(renderer, fills, r.x, r.y + r.h, r.x + r.w, r.y + r.h, face.borderBottomColor, face.opacity);
        else
            fills.AddF(float(r.x), float(r.y + r.h - (1 + face.borderBottomWidth)), float(r.w),
                       face.borderBottomWidth, face.borderBottomColor & 0xffffff, face.opacity);
    }
    // A line down a whole-pixel x lands in the column left of it: a box
    // flush with a pane's clip lost its left edge there. The side edges are
    // filled into the columns of x and x + w instead, as the top and bottom
    // edges lie in the rows of y and y + h.
    const float left = float(CssNumberToInt(r.x)), top = float(CssNumberToInt(r.y));
    const float right = float(CssNumberToInt(r.x + r.w)), bottom = float(CssNumberToInt(r.y + r.h));
    if (face.borderLeftColor != CssNoColor)
        fills.AddF(left, top, 1.0f, bottom - top, face.borderLeftColor & 0xffffff, face.opacity);
    // One pixel longer than the left edge, to take in the corner in the row of y + h: with y 10
    // and height 50 the left edge fills rows 10 to 59 and the right one 10 to 60.
    if (face.borderRightColor != CssNoColor)
        fills.AddF(right, top, 1.0f, bottom - top + 1, face.borderRightColor & 0xffffff, face.opacity);
}

// A state's fill that eases away stays on the face at alpha 0: drawn, its
// premultiplied nothing would leave every pixel as it was.
void FillUnlessClear(FaceFills& fills, const TRect& rect, uint32_t color, float opacity) {
    // The colour's alpha and the face's opacity multiply: 0x80 at opacity 0.5 gives about 0.25.
    // The fill itself then gets the colour without its top byte.
    const float alpha = float(color >> 24) / 255.0f * opacity;
    if (alpha == 0) return;
    fills.Add(rect, color & 0xffffff, alpha);
}

// Loads once for a face. The picture object is kept even if nothing could be read, so a missing
// file is not tried again on every draw; a new image path takes effect only after
// backgroundPicture is reset.
void LoadFacePicture(CssFace& face) {
    if (face.backgroundImage.empty() || face.backgroundPicture) return;
    face.backgroundPicture = std::make_shared<TPictureIO>();
    face.backgroundPicture->SetScale(UiScale());
    face.backgroundPicture->LoadFile(wxString::FromStdString(face.backgroundImage), 0);
    face.backgroundPicture->EnsureLoaded(false);
}

// The rectangle is a copy and is moved and resized freely, but the face itself can change: its
// picture is loaded here and a missing size may be filled in.
void DrawFace(CssFace& face, RectD r) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    const double k = UiScale();
    LoadFacePicture(face);
    TPictureIO* picture = face.backgroundPicture && face.backgroundPicture->SpriteHandleRef()
                              ? face.backgroundPicture.get()
                              : nullptr;
    if (face.left != CssNoPosition || face.right != CssNoPosition || face.top != CssNoPosition ||
        face.bottom != CssNoPosition) {
        if (face.width == -1 && face.height == -1 && picture != nullptr) {
            // Written into the face, so later draws find a size and no longer ask the picture.
            // This happens before the right and bottom offsets, which need it.
            face.width = int32_t(picture->GetWidth() * k);
            face.height = int32_t(picture->GetHeight() * k);
        }
        // With x 0, box width 200, right 10 and face width 30 the face starts at 160.
        if (face.right != CssNoPosition) r.x = r.x + r.w - face.right - face.width;
    }
    if (face.top != CssNoPosition) r.y += face.top;
    if (face.bottom != CssNoPosition) r.y = r.y + r.h - face.bottom - face.height;
    if (face.left != CssNoPosition) r.x += face.left;
    // The face's own size replaces the box's only now, since the right and bottom offsets above
    // measure from the edges of the full box.
    if (face.width != -1) r.w = face.width;
    if (face.height != -1) r.h = face.height;

    const TRect whole(CssNumberToInt(r.x), CssNumberToInt(r.y), CssNumberToInt(r.w), CssNumberToInt(r.h));
    FaceFills fills(*renderer);
    // A rounded face gets its fill from the shader at the end, so nothing is filled for it here.
    if (face.borderRadius == 0) {
        if (face.gradientStops.size() >= 2) {
            // This face has gathered nothing yet; the call sends out the fills of earlier faces
            // from an open run, which the gradient would otherwise slip beneath. Only the first
            // two stops are used.
            fills.Draw();
            renderer->FillRectVertexColor(whole, face.gradientStops[0].color & 0xffffff,
                                          face.gradientStops[1].color & 0xffffff, face.opacity, face.opacity);
        } else if (face.gradientStops.size() == 1) {
            fills.Add(whole, face.gradientStops[0].color & 0xffffff, face.opacity);
        } else if (face.backgroundColor != CssNoColor) {
            FillUnlessClear(fills, whole, face.backgroundColor, face.opacity);
        }
    }
    if (picture != nullptr) {
        fills.BeforePicture(*picture);
        DrawPicture(*renderer, face, *picture, r);
    }
    if (face.borderRadius > 0) {
        fills.Draw();
        DrawSkinRoundedRect(face, r);
    } else {
        DrawEdges(*renderer, fills, face, r);
    }
}

} // namespace

// Pointers handed out earlier are dead after this, so users should ask for a shader at each draw
// and not keep it. The next request makes it anew.
void ReleaseSkinShaders() {
    Shaders().roundedRect.reset();
    Shaders().recolor.reset();
    Shaders().shared.clear();
}

TShader* SharedToolkitShader(const char* name) {
    // Indexing adds an empty entry for a new name, which is filled below and retried later if it
    // stays null.
    std::unique_ptr<TShader>& shader = Shaders().shared[name];
    if (!shader) shader.reset(LoadedBuiltinShader(name));
    return shader && shader->IsValid() ? shader.get() : nullptr;
}

// Null means the image needs no recolouring or the shader cannot be used. Otherwise the shader
// comes back already in use with its colours set; the store keeps ownership.
TShader* CssSkinnedObject::GetImageShader() const {
    if (face.imageColor == -1) return nullptr;
    const bool two = face.imageColor2 != -1;
    TShader* shader = SharedToolkitShader(two ? "recolor.bin" : "recoloralpha.bin");
    if (shader == nullptr) return nullptr;
    shader->Use();
    SetColorUniform(*shader, "color1", uint32_t(face.imageColor), 1.0f);
    if (two) SetColorUniform(*shader, "color2", uint32_t(face.imageColor2), 1.0f);
    return shader;
}

void CssFace::Draw(const UiRect& rect) {
    DrawFace(*this, RectD{rect.x, rect.y, rect.width, rect.height});
}

void CssFace::DrawDouble(double x, double y, double w, double h) {
    DrawFace(*this, RectD{x, y, w, h});
}

// Must run after the state update, as it reads the face that update leaves, and before text is
// drawn with the font. Two gradient stops count as their average colour.
void CssSkinnedObject::PrepareTextColours() {
    textColor = int32_t(face.color);
    opacity = face.opacity;
    const uint32_t background = face.gradientStops.size() >= 2
                                    ? AverageColor(face.gradientStops[0].color, face.gradientStops[1].color)
                                    : face.backgroundColor;
    effectiveBackgroundColor = background;
    // The object's own fields are set by now; without a font there is nothing more to do.
    if (font == nullptr) return;
    // Blends onto the colour underneath when that is known and strips the alpha byte, as the font
    // takes its opacity separately.
    auto over = [&](uint32_t color) {
        return (underColor != CssNoColor ? BlendColorOver(underColor, color) : color) & 0xffffff;
    };
    if (face.textBackgroundColor != CssNoColor) {
        effectiveBackgroundColor = face.textBackgroundColor;
        font->lcdBackground = over(face.textBackgroundColor);
    } else if (background == CssNoColor) {
        // With no background of its own the face shows what lies under it. If that is unknown too,
        // the font keeps the value it had.
        if (underColor != CssNoColor) font->lcdBackground = underColor & 0xffffff;
    } else {
        font->lcdBackground = over(background);
    }
    // Saved before the colour changes, so the earlier one can still be read from the font.
    font->previousColour = font->colour;
    if (face.color != CssNoColor) font->colour = face.color & 0xffffff;
    font->opacity = opacity;
}

// Returns false when nothing is declared or item is -1; for an item the result is that of
// ReapplyItemTransitions, called after drawing.
bool CssSkinnedObject::DrawBackground(bool enabled, bool hovered, bool down, bool active, int32_t item,
                                      const UiRect& rect) {
    if (!declarations) return false;
    UpdateState(enabled, hovered, down, active, item);
    PrepareTextColours();
    face.Draw(rect);
    if (glyphFaces) glyphFaces->glyph.Draw(rect);
    return item != -1 ? ReapplyItemTransitions(item) : false;
}

void CssSkinnedObject::DrawBackgroundDouble(bool enabled, bool hovered, bool down, bool active, double x,
                                            double y, double w, double h) {
    if (!declarations) return;
    // No item is involved here, so only the object's own state is updated and no result is
    // reported.
    UpdateOwnState(enabled, hovered, down, active);
    PrepareTextColours();
    face.DrawDouble(x, y, w, h);
    if (glyphFaces) glyphFaces->glyph.DrawDouble(x, y, w, h);
}

void CssSkinnedObject::DrawBackgroundAt(bool second, const UiRect& rect) {
    // The declarations for glyphChecked decide for both glyphs, the second included. No state is
    // updated here, so the glyph is drawn as it stands.
    if (!declarations || declarations->glyphChecked.empty()) return;
    CssGlyphFaces& glyphs = EditGlyphFaces();
    (second ? glyphs.glyph2 : glyphs.glyphChecked).Draw(rect);
}
