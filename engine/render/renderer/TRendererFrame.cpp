// The life of a frame: BeginFrame opens it on the scene target or a post
// target (BeginFrameKeeping on the scene target with what it holds, for a
// host that draws one part of its window again), DrawFrame draws the pending full-screen transition and composes
// the scene onto the back buffer through the script passes, SetTransition
// draws one step of a scene change.
//
// Everything is premultiplied: targets clear to premultiplied colours, the
// built-in pass and the transitions blend with (one, one minus source
// alpha), so translucent pixels are not darkened a second time on the way
// to the screen. A composed transition is drawn into the slot's scene
// target, never into one of the post targets it reads.

#include "render/renderer/TRenderer.h"
#include "render/renderer/RenderStats.h"

#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/RendererInternals.h"
#include "tween/Easing.h"

#include <algorithm>

namespace {

// SetTransition takes these values as plain integers. The two black fades are drawn as a fill over
// the current drawing, while the rest are stored and drawn later by DrawTransition. Values without
// an entry, such as 3 and 7, end in SetTransition's default branch and draw nothing.
enum TransitionKind : int32_t {
    kFadeFromBlack = 1,
    kFadeToBlack = 2,
    kCrossFade = 4,
    kShiftLeft = 5,
    kShiftRight = 6,
    kScriptShader = 8,
    kShiftUp = 9,
    kShiftDown = 10,
    kTunnel = 11,
    kTunnelOther = 12,
};

// A screen quad (x0, y0)-(x1, y1) with u from 0 to u1 and v from vTop at the
// top edge to vBottom at the bottom one.
void ScreenQuad(float x0, float y0, float x1, float y1, float u1, float vTop, float vBottom, float out[16]) {
    // Four floats per corner, x, y, u, v, going from top left through top right and bottom right
    // to bottom left. DrawQuad's callers rely on this order matching the bound quad indices.
    const float vertices[16] = {x0, y0, 0, vTop, x1, y0, u1, vTop, x1, y1, u1, vBottom, x0, y1, 0, vBottom};
    std::copy(vertices, vertices + 16, out);
}

// Highest post target number a pass may name. ComposePasses treats a larger number as 0: such a
// source reads the scene target and such a target goes to the back buffer.
int32_t PostTargetLimit() {
    return std::clamp(RenderBufferCount(), 0, TRenderer::kPostTargetCount);
}

} // namespace

// Post targets belong to the renderer, not to a slot, so they follow the render size of whichever
// slot is current. A target that still fits keeps its picture; one of another size is replaced,
// and what it held is gone.
void TRenderer::EnsurePostTargets() {
    const Slot& slot = Current();
    for (int32_t n = 1; n <= PostTargetLimit(); ++n) {
        TFramebuffer*& target = m_postTargets[size_t(n - 1)];
        if (target != nullptr && target->IsValid() && target->GetWidth() == slot.renderWidth &&
            target->GetHeight() == slot.renderHeight)
            continue;
        delete target;
        target = Graphics().CreateFramebuffer();
        target->Create(m_nearestNeighbour, false, false, slot.renderWidth, slot.renderHeight, false);
    }
}

// Script shader numbers start at 1, so 0 means no shader. A null result makes ComposePasses fall
// back to the built-in shader and makes a script transition draw nothing.
TShader* TRenderer::RuntimeShader(int32_t index) const {
    const std::vector<TShader*>& shaders = RuntimeShaderList();
    if (index < 1 || size_t(index) > shaders.size()) return nullptr;
    TShader* shader = shaders[size_t(index - 1)];
    return shader != nullptr && shader->IsValid() ? shader : nullptr;
}

void TRenderer::OpenFrame(int32_t target) {
    TGraphicsSubSystem& graphics = Graphics();
    // The device frame begins once, however many times a target is opened before m_frameOpen is
    // cleared. A scene change can thus draw the old scene into post target 1 and the new one into
    // post target 2 within one frame.
    if (!m_frameOpen) {
        graphics.BeginFrame();
        // Slot 3 of each history record: from one frame start to the next.
        RenderStats::StopTimer(3);
        RenderStats::StartTimer(3);
    }
    // Pending uploads bind targets and blend modes of their own: they run
    // before this frame's target and state are set.
    UploadPendingSprites();
    target = std::clamp(target, 0, kPostTargetCount);
    m_projectionReady = false;
    // The count must be raised before EnsurePostTargets, which creates targets only up to it. With
    // a count of 0 and target 2, the count becomes 2, both targets are made and m_postTargets[1]
    // is bound. The count is not lowered here.
    SetRenderBufferCount(std::max(RenderBufferCount(), target));
    RenderDepth() = 0.0f;
    EnsurePostTargets();
    m_frameOpen = true;
    if (target > 0) {
        // Tells DrawFrame that a transition is pending. Opening the scene target later in the same
        // frame does not take the mark back; FinishFrame does.
        m_sceneOffscreen = true;
        m_postTargets[size_t(target - 1)]->Bind();
    } else {
        Current().target->Bind();
    }
}

// Runs after the clears, once the target is bound. The alpha channel blends like the colours, so
// the target gathers coverage that a later pass can blend with.
void TRenderer::StartDrawing() {
    Graphics().SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOneMinusSrcAlpha);
    SetupProjection(0.0f, 0.0f);
}

// The target is cleared either way: clear chooses the opaque clear colour, and without it the
// target starts fully transparent. To keep the old picture, use BeginFrameKeeping.
void TRenderer::BeginFrame(bool clear, int32_t target) {
    OpenFrame(target);
    TGraphicsSubSystem& graphics = Graphics();
    graphics.SetFewDraws(false);
    if (clear)
        graphics.SetClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], 1.0f);
    else
        graphics.SetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    graphics.Clear(false);
    StartDrawing();
}

void TRenderer::BeginFrameKeeping(const std::vector<TRect>& areas) {
    OpenFrame(0);
    TGraphicsSubSystem& graphics = Graphics();
    graphics.SetFewDraws(true);
    graphics.SetClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], 1.0f);
    // Only these areas lose their old content; with an empty list nothing is cleared. The y axis
    // is turned over: in a target 600 high, an area at y 100 with height 50 gets a scissor
    // starting at 600 - 100 - 50 = 450.
    for (const TRect& area : areas) {
        // The scissor in the bottom-left coordinates the toolkit's clips use.
        graphics.SetScissor(area.x, Current().targetHeight - area.y - area.height, area.width, area.height);
        graphics.Clear(false);
    }
    // Without this, later draws would stay clipped to the last area.
    graphics.DisableScissor();
    StartDrawing();
}

// With composite, a pending transition goes into the scene target and the script passes carry it
// to the back buffer. Without it, a transition goes straight to the back buffer and the passes are
// skipped; if none is pending, one default pass copies the scene.
void TRenderer::DrawFrame(bool present, bool composite) {
    TGraphicsSubSystem& graphics = Graphics();
    m_projectionReady = false;
    m_texturedShader->Use();
    m_texturedShader->SetFloat("depth", 0.0f);
    graphics.BindIndexBuffer(m_quadIndexBuffer6);
    const Slot& slot = Current();
    const float tw = float(slot.targetWidth), th = float(slot.targetHeight);
    const float rw = float(slot.renderWidth), rh = float(slot.renderHeight);
    const float sw = float(slot.surface.width), sh = float(slot.surface.height);

    if (m_sceneOffscreen) {
        float projection[16];
        float vertices[16];
        if (composite) {
            slot.target->Bind();
            OrthoMatrix(projection, 0, tw, th, 0);
            ScreenQuad(0, 0, tw, th, tw / rw, th / rh, 0, vertices);
        } else {
            graphics.BindBackBuffer();
            OrthoMatrix(projection, 0, sw, sh, 0);
            const TRect& v = slot.viewport;
            ScreenQuad(float(v.x), float(v.y), float(v.x + v.width), float(v.y + v.height), tw / rw, th / rh,
                       0, vertices);
        }
        DrawTransition(vertices, projection);
        if (!composite) {
            FinishFrame(present);
            return;
        }
    }
    // Remembered so that a later SetTransition in this frame draws directly to the back buffer and
    // does not run the script passes again.
    if (composite) m_frameComposited = true;
    ComposePasses(composite);
    FinishFrame(present);
}

// Composes and shows just the given areas when the scene maps onto the window one to one;
// otherwise the whole frame is drawn and presented by DrawFrame. With an empty list on the short
// path, nothing is composed or presented, but the frame is still closed.
void TRenderer::DrawFrameIn(const std::vector<TRect>& areas) {
    TGraphicsSubSystem& graphics = Graphics();
    const Slot& slot = Current();
    const TRect& v = slot.viewport;
    // One pass onto a window the target fills pixel for pixel: the area
    // lies in the back buffer where it lies in the target.
    const std::vector<std::vector<TRenderPass>>& chains = PassChains();
    const auto plainPass = [](const TRenderPass& pass) {
        return pass.source == 0 && pass.target == 0 && pass.shader == 0;
    };
    // An empty chain counts as plain because ComposePasses fills it with one default pass.
    const bool plain = chains.empty() || chains[0].empty() || (chains[0].size() == 1 && plainPass(chains[0][0]));
    const bool same = v.x == 0 && v.y == 0 && v.width == slot.targetWidth && v.height == slot.targetHeight &&
                      slot.surface.width == slot.targetWidth && slot.surface.height == slot.targetHeight;
    // A pending transition, a script pass, a scaled or shifted viewport, or a backend that can't
    // present areas each rule out the partial path, since a change in one area could then show
    // elsewhere or could not be shown alone.
    if (m_sceneOffscreen || !plain || !same || !graphics.CanPresentArea()) {
        DrawFrame(true, true);
        return;
    }
    const auto bottom = [&slot](const TRect& area) { return slot.surface.height - area.y - area.height; };
    m_projectionReady = false;
    m_frameComposited = true;
    for (const TRect& area : areas) {
        m_texturedShader->Use();
        m_texturedShader->SetFloat("depth", 0.0f);
        graphics.BindIndexBuffer(m_quadIndexBuffer6);
        // Confines the composing to this area; the quad itself still covers the whole viewport, so
        // texture coordinates need no adjusting.
        graphics.SetScissor(area.x, bottom(area), area.width, area.height);
        ComposePasses(true);
    }
    graphics.DisableScissor();
    // FinishFrame must not present here, as the areas are shown one by one below. That is why
    // m_frameComposited and m_frameOpen are reset by hand in this method.
    FinishFrame(false);
    m_frameComposited = false;
    bool shown = true;
    // PresentArea stands before the && so that it runs for each area even after one has failed. A
    // single failure leads to a full Present.
    for (const TRect& area : areas)
        shown = graphics.PresentArea(area.x, bottom(area), area.width, area.height) && shown;
    if (!shown) graphics.Present();
    m_frameOpen = false;
}

// Without a present, m_frameOpen is left as it is, so further drawing can still join the same
// device frame.
void TRenderer::FinishFrame(bool present) {
    m_sceneOffscreen = false;
    Graphics().SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    if (present) PresentFrame();
}

// Runs the first pass chain in order, each pass drawing one quad from its source to its target.
// Callers bind the quad index buffer first. For source and target, 0 stands for the scene target
// and the back buffer.
void TRenderer::ComposePasses(bool composite) {
    TGraphicsSubSystem& graphics = Graphics();
    const Slot& slot = Current();
    const float tw = float(slot.targetWidth), th = float(slot.targetHeight);
    const float rw = float(slot.renderWidth), rh = float(slot.renderHeight);
    const float sw = float(slot.surface.width), sh = float(slot.surface.height);
    float surfaceProjection[16];
    OrthoMatrix(surfaceProjection, 0, sw, sh, 0);
    m_texturedShader->SetMat4B("mvp_mat", surfaceProjection);
    m_texturedShader->SetVec4("color", 1, 1, 1, 1);
    m_texturedShader->SetInt("texel", 0);
    EnsurePostTargets();

    std::vector<std::vector<TRenderPass>>& chains = PassChains();
    // The default pass is added to the shared list itself, so it stays there for later frames. The
    // local defaultChain is separate and serves the calls without composite.
    if (chains.empty()) chains.emplace_back();
    if (chains[0].empty()) chains[0].push_back(TRenderPass());
    const std::vector<TRenderPass> defaultChain(1);
    const std::vector<TRenderPass>& passes = composite ? chains[0] : defaultChain;
    const int32_t limit = PostTargetLimit();

    for (size_t i = 0; i < passes.size(); ++i) {
        const TRenderPass& pass = passes[i];
        const bool toPost = pass.target >= 1 && pass.target <= limit;
        float projection[16];
        if (toPost)
            OrthoMatrix(projection, 0, tw, th, 0);
        else
            std::copy(surfaceProjection, surfaceProjection + 16, projection);

        TShader* shader = RuntimeShader(pass.shader);
        if (shader != nullptr) {
            shader->Use();
            shader->SetInt("composite", 0);
            // The pass index lets one shader used by several passes tell them apart.
            shader->SetInt("renderpass", int32_t(i));
            shader->BindTextures();
        } else {
            shader = m_texturedShader;
        }
        shader->Use();
        shader->SetMat4B("mvp_mat", projection);

        if (toPost)
            m_postTargets[size_t(pass.target - 1)]->Bind();
        else
            graphics.BindBackBuffer();
        // Clearing is limited to composite runs; otherwise it would wipe what this frame already
        // put on the back buffer.
        if (pass.clear == 1 && composite) {
            if (toPost)
                graphics.SetClearColor(0, 0, 0, 0);
            else
                graphics.SetClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], 0);
            graphics.Clear(false);
        }
        // Bound after the shader's own textures, so that unit 0 ends up holding the picture this
        // pass reads.
        if (pass.source >= 1 && pass.source <= limit)
            m_postTargets[size_t(pass.source - 1)]->BindColorTexture(0);
        else
            slot.target->BindColorTexture(0);
        graphics.SetBlendMode(pass.comp_src, pass.comp_dst, 0, 0);

        float vertices[16];
        if (toPost) {
            // Only the used part of the texture is sampled. For an 800 by 600 target in a 1024 by
            // 1024 texture, u runs to 0.78125 and v from 1 down to 0.4140625.
            ScreenQuad(0, 0, tw, th, tw / rw, 1.0f, 1.0f - th / rh, vertices);
        } else {
            const TRect& v = slot.viewport;
            ScreenQuad(float(v.x), float(v.y), float(v.x + v.width), float(v.y + v.height), tw / rw, 1.0f,
                       1.0f - th / rh, vertices);
        }
        DrawQuad(vertices, *shader);
    }
}

// Reads the old scene from post target 1 and the new one from post target 2, so both must exist;
// opening a frame on post target 2 creates both. The caller binds the destination, and an unlisted
// kind leaves it untouched.
void TRenderer::DrawTransition(const float vertices[16], const float projection[16]) {
    TGraphicsSubSystem& graphics = Graphics();
    TFramebuffer* oldScene = m_postTargets[0];
    TFramebuffer* newScene = m_postTargets[1];
    const float p = m_transitionProgress;
    graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    switch (m_transitionKind) {
    case kCrossFade: {
        TShader& shader = *m_texturedShader;
        shader.Use();
        shader.SetMat4B("mvp_mat", projection);
        shader.SetInt("texel", 0);
        shader.SetVec4("color", 1, 1, 1, 1);
        // The old scene is drawn at full strength and the new one over it. With opaque scenes and
        // p at 0.25, the result is a quarter new and three quarters old.
        oldScene->BindColorTexture(0);
        DrawQuad(vertices, shader);
        // The new scene at coverage p, premultiplied like every other draw.
        shader.SetVec4("color", p, p, p, p);
        newScene->BindColorTexture(0);
        DrawQuad(vertices, shader);
        return;
    }
    case kShiftLeft:
    case kShiftRight:
    case kShiftUp:
    case kShiftDown: {
        // The shader is created on first use and kept. While it is not valid, loading is tried
        // again at each shift step.
        if (m_shiftShader == nullptr) m_shiftShader = graphics.CreateShader();
        if (!m_shiftShader->IsValid()) m_shiftShader->LoadByName("commitShift.bin");
        TShader& shader = *m_shiftShader;
        const bool horizontal = m_transitionKind == kShiftLeft || m_transitionKind == kShiftRight;
        // Right and up are left and down played backwards with the scenes exchanged. A right shift
        // at p 0.25 runs at progress 0.75 with the new scene on unit 0 and the old one on unit 1.
        const bool swapped = m_transitionKind == kShiftRight || m_transitionKind == kShiftUp;
        shader.Use();
        shader.SetMat4B("mvp_mat", projection);
        shader.SetInt("texel", 0);
        shader.SetInt("texel2", 1);
        shader.SetVec2("direction", horizontal ? 1.0f : 0.0f, horizontal ? 0.0f : 1.0f);
        shader.SetVec4("color", 1, 1, 1, 1);
        shader.SetFloat("progress", swapped ? 1.0f - p : p);
        (swapped ? newScene : oldScene)->BindColorTexture(0);
        (swapped ? oldScene : newScene)->BindColorTexture(1);
        DrawQuad(vertices, shader);
        return;
    }
    case kScriptShader: {
        TShader* shader = RuntimeShader(TransitionShaderIndex());
        if (shader == nullptr) return;
        shader->Use();
        shader->SetInt("composite", 0);
        shader->SetInt("tex2", 1);
        shader->SetFloat("progress", p);
        shader->SetMat4B("mvp_mat", projection);
        shader->BindTextures();
        // The scenes are bound after BindTextures so that units 0 and 1 hold them when the quad is
        // drawn.
        oldScene->BindColorTexture(0);
        newScene->BindColorTexture(1);
        DrawQuad(vertices, *shader);
        return;
    }
    case kTunnel:
    case kTunnelOther:
        DrawTunnel(vertices, projection);
        return;
    default:
        return;
    }
}

void TRenderer::DrawTunnel(const float vertices[16], const float projection[16]) {
    const Slot& slot = Current();
    const float p = m_transitionProgress;
    TShader& shader = *m_tunnelShader;
    shader.Use();
    shader.SetInt("composite", 0);
    shader.SetInt("tex2", 1);
    shader.SetFloat("progress", p);
    shader.SetMat4B("mvp_mat", projection);
    shader.SetFloat("width", float(slot.targetWidth));
    // A negative radius selects one hundredth of the target width, so 8 for a width of 800.
    shader.SetFloat("blurWidth", m_fadeRadius < 0 ? float(slot.targetWidth) * 0.01f : float(m_fadeRadius));
    wxPoint center(slot.targetWidth / 2, slot.targetHeight / 2);
    // An x of -1 marks a centre as unset. From the halfway point the fade-in centre wins if set;
    // otherwise m_fadeCenter is used, and failing that the middle of the target, 400, 300 for 800
    // by 600.
    if (m_fadeInCenter.x != -1 && p >= 0.5f)
        center = m_fadeInCenter;
    else if (m_fadeCenter.x != -1)
        center = m_fadeCenter;
    shader.SetVec2("center", float(center.x), float(center.y));
    m_postTargets[0]->BindColorTexture(0);
    m_postTargets[1]->BindColorTexture(1);
    DrawQuad(vertices, shader);
}

// Draws one step without presenting it, so the caller still has to present the frame. A stored
// kind shows only if a post target was opened since the last finished frame; otherwise DrawFrame
// just composes the scene. An unknown kind returns before any drawing.
void TRenderer::SetTransition(int32_t kind, float progress) {
    switch (kind) {
    case kFadeFromBlack:
        // The cover thins as progress grows: 0.25 gives alpha 0.75, and from 1 on it stays at 0.
        FillWholeTarget(std::max(0.0f, 1.0f - progress));
        break;
    case kFadeToBlack:
        FillWholeTarget(std::min(1.0f, progress));
        break;
    case kCrossFade:
    case kScriptShader:
    case kTunnel:
    case kTunnelOther:
        m_transitionKind = kind;
        m_transitionProgress = std::max(0.0f, progress);
        break;
    case kShiftLeft:
    case kShiftRight:
    case kShiftUp:
    case kShiftDown:
        m_transitionKind = kind;
        m_transitionProgress = float(EaseQuadInOut(double(progress)));
        break;
    default:
        return;
    }
    // The first step of a frame goes through the script passes; once the frame has been composed,
    // later steps draw straight to the back buffer.
    DrawFrame(false, !m_frameComposited);
}

void TRenderer::FillWholeTarget(float alpha) {
    FillRect(TRect(0, 0, TargetWidth(), TargetHeight()), 0, alpha);
}
