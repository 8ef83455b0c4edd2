/*
 * Draws the posed model into an offscreen picture. Draw advances the animation, sets render state
 * and per-pass matrices, clears the targets and walks the node tree, where each mesh goes to the
 * scene target and, if an effect needs it, to a shadow or depth target as well. Shadow, ambient
 * occlusion and outline then lay their results over the scene, which is finally copied to the
 * picture. The passes share work targets A and B, so their order in Draw matters.
 */
#include "animation/model/T3DModel.h"

#include "animation/model/TModelAnimator.h"
#include "platform/Log.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/renderer/TRenderer.h"

#include <assimp/scene.h>


namespace {

constexpr int32_t kVertexStride = int32_t(sizeof(T3DVertex));
// Four floats of position and two of texture coordinates: 16 + 8 bytes.
constexpr int32_t kQuadStride = 24;
constexpr float kTexel = 1.0f / 1024.0f;

// Points the attribute at the bound vertex buffer when the shader has it.
bool Attach(TShader& shader, const char* name, int32_t components, int32_t stride, int32_t offset,
            int32_t componentBytes = 4) {
    const int32_t location = shader.GetAttribLocation(name);
    if (location < 0) return false;
    GetGraphicsSubSystem()->SetVertexAttribute(location, components, stride, offset, componentBytes);
    return true;
}

// Puts the caller's clear colour and blending back when the draw ends.
class RenderStateGuard {
public:
    explicit RenderStateGuard(TGraphicsSubSystem& graphics)
        : m_graphics(graphics), m_clear(graphics.GetClearColor()), m_blend(graphics.GetBlendMode()) {}
    ~RenderStateGuard() {
        m_graphics.SetClearColor(m_clear[0], m_clear[1], m_clear[2], m_clear[3]);
        m_graphics.SetBlendMode(m_blend[0], m_blend[1], m_blend[2], m_blend[3]);
    }
    RenderStateGuard(const RenderStateGuard&) = delete;
    RenderStateGuard& operator=(const RenderStateGuard&) = delete;

private:
    TGraphicsSubSystem& m_graphics;
    std::array<float, 4> m_clear;
    std::array<int32_t, 4> m_blend;
};

void BlendNormal(TGraphicsSubSystem& graphics) {
    graphics.SetBlendMode(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, 0, 0);
}

// Weighs by the alpha already in the target: where that is 0 the new colour is taken in full,
// where it is 1 the old one stays. On a target just cleared to alpha 0 this acts as a plain write.
void BlendUnderneath(TGraphicsSubSystem& graphics) {
    graphics.SetBlendMode(kBlendOneMinusDstAlpha, kBlendDstAlpha, 0, 0);
}

void BlendPremultiplied(TGraphicsSubSystem& graphics) {
    graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
}

} // namespace

// Animates before it looks for graphics, camera and light, so the frame number is reported even
// when nothing can be drawn. Without an animator frameOut is left as the caller set it.
void T3DModel::Draw(int64_t timeMs, int32_t* frameOut, double ticksPerSecond) {
    if (!m_opened) return;
    if (!m_setUp) {
        if (GetLogLevel() >= 2) Log(2, L"Draw error: The model \"%s\" has not yet been read.", m_path.wc_str());
        return;
    }
    if (m_animator != nullptr) {
        const uint32_t frame = m_animator->Animate(timeMs, ticksPerSecond);
        if (frameOut != nullptr) *frameOut = int32_t(frame);
    }
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr || m_camera == nullptr || m_light == nullptr) return;
    const RenderStateGuard guard(*graphics);
    graphics->SetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    BlendNormal(*graphics);
    graphics->SetCulling(true);
    graphics->SetDepthTest(true);
    const auto mvp = ModelViewProjection();
    SetPassMatrices(mvp);
    TFramebuffer* previous = graphics->GetRenderTarget();
    ClearTargets();
    DrawNode(m_scene->mRootNode);
    if (m_effects.shadowMode == 1 && ShaderReady(kBlobShadow)) DrawBlobShadow(mvp);
    // Must come before the two effects below, which clear work target A and with it the shadow
    // picture DrawNode left there.
    if (m_effects.shadowMode == 2 && ShaderReady(kProjectionShadow) && m_workTargetA != nullptr) DrawProjectedShadow();
    if (m_effects.ambientOcclusion) DrawAmbientOcclusion();
    if (m_effects.outline) DrawOutline();
    m_sceneTarget->BlitTo(m_pictureTarget.get());
    if (previous != nullptr)
        previous->Bind();
    else
        graphics->BindBackBuffer();
    // Only now does the picture hold the finished frame, so smaller levels built earlier would
    // show old contents.
    m_pictureTarget->GenerateMipmaps();
    // RenderStateGuard covers just clear colour and blending; culling and depth test are left off
    // whatever they were on entry.
    graphics->SetCulling(false);
    graphics->SetDepthTest(false);
    if (TRenderer* renderer = GetRenderer()) renderer->SetupProjection(0.0f, 0.0f);
}

// A uniform stays in its program until it is set again, so the matrices are written once here and
// DrawNode adds only the bones per mesh.
void T3DModel::SetPassMatrices(const std::array<float, 16>& mvp) {
    const auto projection = m_camera->GetProjectionMatrix();
    if (m_effects.shadowMode == 2 && ShaderReady(kGeometryOnly)) {
        const float h = m_camera->GetHeight();
        // The shadow is seen from straight below: a camera height of 3 puts the eye at y = -5,
        // looking at the origin. The up vector is the z axis, since y would be parallel to the
        // line of sight.
        const auto light = LookAtView({0.0f, -(h + 2.0f), 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        TShader& shader = *m_shaders[kGeometryOnly];
        shader.Use();
        shader.SetMat4("modelMatrix", m_modelMatrix.data());
        shader.SetMat4("modelViewProjectionMatrix",
                       ColumnMatrixMultiply(ColumnMatrixMultiply(projection, light), m_modelMatrix).data());
    }
    if ((m_effects.outline || m_effects.ambientOcclusion) && ShaderReady(kNormal)) {
        TShader& shader = *m_shaders[kNormal];
        shader.Use();
        shader.SetMat4("modelMatrix", m_modelMatrix.data());
        shader.SetMat4("modelViewProjectionMatrix", mvp.data());
    }
    // Toon falls back to diffuse while its shader is not ready. DrawNode and DrawMesh repeat this
    // choice, and the three must agree, or the matrices land in one program and the mesh is drawn
    // with another.
    TShader& main = *m_shaders[m_effects.toon && ShaderReady(kToon) ? kToon : kDiffuse];
    main.Use();
    main.SetMat4("modelMatrix", m_modelMatrix.data());
    main.SetMat4("modelViewProjectionMatrix", mvp.data());
    main.SetVec3v("lightPosition", m_light->GetPosition());
    main.SetVec4v("lightAmbientColor", m_light->GetAmbientColor());
    main.SetVec4v("lightDiffuseColor", m_light->GetDiffuseColor());
}

// Clears once per draw, because DrawNode adds mesh after mesh to the same targets.
void T3DModel::ClearTargets() {
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    m_pictureTarget->Bind();
    graphics.Clear(false);
    m_sceneTarget->Bind();
    graphics.Clear(true);
    if (m_effects.shadowMode == 2 && m_workTargetA != nullptr) {
        m_workTargetA->Bind();
        graphics.Clear(true);
    }
    if ((m_effects.outline || m_effects.ambientOcclusion) && m_depthTargetC != nullptr) {
        m_depthTargetC->Bind();
        graphics.Clear(true);
    }
}

void T3DModel::DrawNode(const aiNode* node) {
    if (!m_opened || node == nullptr) return;
    std::vector<float> bones(size_t(kMaxBones) * 16, 0.0f);
    for (uint32_t j = 0; j < node->mNumMeshes; ++j) {
        const uint32_t meshIndex = node->mMeshes[j];
        if (meshIndex >= m_scene->mNumMeshes) continue;
        const aiMesh* mesh = m_scene->mMeshes[meshIndex];
        // The buffer is reused for the node's meshes; without the reset a mesh with fewer bones
        // would carry over matrices from the one before.
        std::fill(bones.begin(), bones.end(), 0.0f);
        if (mesh->mNumBones > 0 && m_animator != nullptr) {
            // The animator is asked with the position in the node's own list, j, not the
            // scene-wide mesh index. If the count differs from the mesh's bones, the mesh is left
            // out of every pass. In the copy below, m[3] (row 0, column 3) lands in element 12.
            const auto& matrices = m_animator->ComputeBoneMatrices(node, j);
            if (matrices.size() != mesh->mNumBones) continue;
            // Row-major bone matrices go to the shaders column-major.
            for (size_t b = 0; b < matrices.size() && b < size_t(kMaxBones); ++b)
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        bones[b * 16 + 4 * c + r] = matrices[b].m[4 * r + c];
        } else {
            for (int d = 0; d < 4; ++d)
                bones[5 * d] = 1.0f;
        }
        // DrawMesh binds neither a target nor bones, so each pass sets both first. Its shader must
        // be in use when the bone array is written.
        if (m_effects.shadowMode == 2 && ShaderReady(kGeometryOnly) && m_workTargetA != nullptr) {
            m_shaders[kGeometryOnly]->Use();
            m_shaders[kGeometryOnly]->SetMat4Array("boneMatrices", kMaxBones, bones.data());
            m_workTargetA->Bind();
            DrawMesh(meshIndex, kPassGeometry);
        }
        if ((m_effects.outline || m_effects.ambientOcclusion) && ShaderReady(kNormal) && m_depthTargetC != nullptr) {
            m_shaders[kNormal]->Use();
            m_shaders[kNormal]->SetMat4Array("boneMatrices", kMaxBones, bones.data());
            m_depthTargetC->Bind();
            DrawMesh(meshIndex, kPassNormal);
        }
        TShader& main = *m_shaders[m_effects.toon && ShaderReady(kToon) ? kToon : kDiffuse];
        main.Use();
        main.SetMat4Array("boneMatrices", kMaxBones, bones.data());
        m_sceneTarget->Bind();
        DrawMesh(meshIndex, kPassMain);
    }
    for (uint32_t c = 0; c < node->mNumChildren; ++c)
        DrawNode(node->mChildren[c]);
}

void T3DModel::DrawMesh(uint32_t meshIndex, int32_t pass) {
    // Null entries are meshes the import skipped, and buffers are missing when the mesh was built
    // without graphics.
    if (!m_opened || meshIndex >= m_meshes.size() || m_meshes[meshIndex] == nullptr) return;
    const T3DMesh& mesh = *m_meshes[meshIndex];
    if (mesh.vertexBuffer == nullptr || mesh.indexBuffer == nullptr) return;
    const bool toon = m_effects.toon && ShaderReady(kToon);
    const ShaderSlot slot = pass == kPassMain ? (toon ? kToon : kDiffuse) : pass == kPassNormal ? kNormal : kGeometryOnly;
    TShader& shader = *m_shaders[slot];
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    shader.Use();
    graphics.BindVertexBuffer(mesh.vertexBuffer.get());
    graphics.BindIndexBuffer(mesh.indexBuffer.get());
    if (pass == kPassMain && toon && m_toonRampTexture != nullptr) {
        m_toonRampTexture->Bind(1);
        shader.SetInt("toonTexture", 1);
    }
    // The offsets follow T3DVertex: position 0, normal 16, colour 28 (four bytes), texture
    // coordinates 32, bone indices 40, bone weights 56. Moving a field means changing them here.
    Attach(shader, "inPosition", 4, kVertexStride, 0);
    Attach(shader, "inNormal", 3, kVertexStride, 16);
    Attach(shader, "inBoneWeights", 4, kVertexStride, 56);
    Attach(shader, "inBoneIndices", 4, kVertexStride, 40);
    if (pass == kPassMain) {
        const size_t material = size_t(mesh.materialIndex);
        TTexture* texture =
            material < m_textures.size() && m_textures[material] != nullptr ? m_textures[material]->texture.get() : nullptr;
        if (texture != nullptr) {
            Attach(shader, "inTexCoord", 2, kVertexStride, 32);
            texture->Bind(0);
            shader.SetInt("_texture", 0);
            shader.SetInt("useTexture", 1);
        } else {
            Attach(shader, "inColor", 4, kVertexStride, 28, 1);
            shader.SetInt("useTexture", 0);
        }
    }
    graphics.DrawIndexedTriangles(0, mesh.faceCount * 3);
    ++m_drawCount;
}

// Fills the target bound by the caller, with the blending the caller chose. A null texture means
// the caller has already bound its input to unit 0. Culling and depth test are switched on
// afterwards, not restored to what they were.
void T3DModel::DrawQuad(TShader* shader, TTexture* texture) {
    if (!m_opened || shader == nullptr) return;
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    graphics.SetCulling(false);
    graphics.SetDepthTest(false);
    shader->Use();
    if (texture != nullptr) texture->Bind(0);
    shader->SetInt("_texture", 0);
    graphics.BindVertexBuffer(m_screenQuadBuffer.get());
    Attach(*shader, "inPosition", 4, kQuadStride, 0);
    Attach(*shader, "inTexCoord", 2, kQuadStride, 16);
    graphics.BindIndexBuffer(m_quadIndexBuffer.get());
    graphics.DrawIndexedTriangles(0, 6);
    graphics.SetCulling(true);
    graphics.SetDepthTest(true);
}

// Unlike DrawQuad this leaves the depth test on, so parts of the model in front hide the shadow.
// The caller has set the shader's uniforms and turned culling off.
void T3DModel::DrawShadowQuad(TShader* shader) {
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    graphics.BindVertexBuffer(m_shadowQuadBuffer.get());
    Attach(*shader, "inPosition", 4, kQuadStride, 0);
    Attach(*shader, "inTexCoord", 2, kQuadStride, 16);
    graphics.BindIndexBuffer(m_quadIndexBuffer.get());
    graphics.DrawIndexedTriangles(0, 6);
    graphics.SetCulling(true);
}

void T3DModel::DrawBlobShadow(const std::array<float, 16>& mvp) {
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    m_sceneTarget->Bind();
    graphics.SetCulling(false);
    TShader& shader = *m_shaders[kBlobShadow];
    shader.Use();
    shader.SetMat4("modelViewProjectionMatrix", mvp.data());
    shader.SetFloat("shadowVisibility", m_effects.shadowVisibility);
    DrawShadowQuad(&shader);
}

void T3DModel::DrawProjectedShadow() {
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    m_sceneTarget->Bind();
    graphics.SetCulling(false);
    TShader& shader = *m_shaders[kProjectionShadow];
    shader.Use();
    m_workTargetA->BindColorTexture(0);
    shader.SetInt("_texture", 0);
    // The quad is stretched in x and z by 2 / m_scale, so a scale of 0.5 gives 4; y is unchanged.
    // With column matrices the right-hand factor acts first: stretch, then facing, then model,
    // then view and projection.
    const std::array<float, 16> stretch{2.0f / m_scale, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2.0f / m_scale, 0, 0, 0, 0, 1};
    const auto q = ColumnMatrixMultiply(ColumnMatrixMultiply(m_modelMatrix, m_facingRotation), stretch);
    const auto pv = ColumnMatrixMultiply(m_camera->GetProjectionMatrix(), m_camera->GetViewMatrix());
    shader.SetMat4("modelViewProjectionMatrix", ColumnMatrixMultiply(pv, q).data());
    shader.SetFloat("shadowVisibility", m_effects.shadowVisibility);
    DrawShadowQuad(&shader);
}

void T3DModel::DrawAmbientOcclusion() {
    if (!ShaderReady(kAmbientOcclusion) || !ShaderReady(kHorizontalBlur) || !ShaderReady(kVerticalBlur) ||
        m_noiseTexture == nullptr || m_workTargetA == nullptr || m_workTargetB == nullptr || m_depthTargetC == nullptr)
        return;
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    // Occlusion is worked out from target C's depth into A, blurred sideways into B, then blurred
    // vertically while being laid over the scene. Each step reads the target the last one wrote
    // and writes another.
    m_workTargetA->Bind();
    graphics.SetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    graphics.Clear(false);
    TShader& occlusion = *m_shaders[kAmbientOcclusion];
    occlusion.Use();
    m_noiseTexture->Bind(1);
    occlusion.SetInt("randomNormalTexture", 1);
    occlusion.SetFloat("strength", m_effects.occlusionStrength);
    BlendUnderneath(graphics);
    m_depthTargetC->BindDepthTexture(0);
    DrawQuad(&occlusion, nullptr);
    m_workTargetB->Bind();
    graphics.Clear(false);
    m_workTargetA->BindColorTexture(0);
    DrawQuad(m_shaders[kHorizontalBlur].get(), nullptr);
    BlendPremultiplied(graphics);
    m_sceneTarget->Bind();
    m_workTargetB->BindColorTexture(0);
    DrawQuad(m_shaders[kVerticalBlur].get(), nullptr);
    BlendNormal(graphics);
}

void T3DModel::DrawOutline() {
    if (!ShaderReady(kEdgeDetection) || !ShaderReady(kBlur) || !ShaderReady(kDilation) || m_workTargetA == nullptr ||
        m_depthTargetC == nullptr)
        return;
    // Dilation starts above five passes: 7 gives 2 steps, 5 or fewer give none, and then work
    // target B is not needed.
    const int32_t steps = m_effects.outlinePasses - 5;
    if (steps > 0 && m_workTargetB == nullptr) return;
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    m_workTargetA->Bind();
    graphics.Clear(false);
    TFramebuffer* mask = m_workTargetA.get();
    // With dilation the edges start in B, so the first step writes A: two steps go B, A, B.
    if (steps > 0) {
        m_workTargetB->Bind();
        graphics.Clear(false);
        mask = m_workTargetB.get();
    }
    TShader& edge = *m_shaders[kEdgeDetection];
    edge.Use();
    edge.SetFloat("size", 1024.0f);
    edge.SetFloat("offset", kTexel);
    edge.SetFloat("threshold", m_effects.edgeThreshold);
    edge.SetVec4v("contourColor", m_effects.outlineColour.data());
    BlendUnderneath(graphics);
    m_depthTargetC->BindDepthTexture(0);
    DrawQuad(&edge, nullptr);
    BlendNormal(graphics);
    TShader& dilation = *m_shaders[kDilation];
    for (int32_t step = 0; step < steps; ++step) {
        // The mask widens by a texel per step, moving between A and B.
        TFramebuffer* target = mask == m_workTargetA.get() ? m_workTargetB.get() : m_workTargetA.get();
        target->Bind();
        graphics.Clear(false);
        dilation.Use();
        dilation.SetFloat("size", 1024.0f);
        dilation.SetFloat("offset", kTexel);
        BlendUnderneath(graphics);
        mask->BindColorTexture(0);
        DrawQuad(&dilation, nullptr);
        BlendNormal(graphics);
        mask = target;
    }
    m_sceneTarget->Bind();
    BlendPremultiplied(graphics);
    mask->BindColorTexture(0);
    DrawQuad(m_shaders[kBlur].get(), nullptr);
    BlendNormal(graphics);
}
