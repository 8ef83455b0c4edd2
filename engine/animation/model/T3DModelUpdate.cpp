/*
 * Brings the model's matrices, camera, light, shaders and render targets in line with the outfit's
 * settings. Update runs the steps in a fixed order: the scale and model matrix come early because
 * the camera height uses the scale, and UpdateTargets comes last because it reads the effect flags
 * set before it. The effect steps load the shaders they need and drop those of an effect that is
 * off; a step that returns false ends the update there. Shaders live in one slot array, indexed
 * like kShaderNames.
 */
#include "animation/model/T3DModel.h"

#include "data/schema/GameXmlIds.h"
#include "platform/Log.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"

#include <cmath>
#include <cstring>

namespace {

// The file goes to LoadByName and to HasShader's comparison; the field is only text for the error
// log.
struct ShaderName {
    const char* file;
    const wchar_t* field;
};

// In slot order.
constexpr ShaderName kShaderNames[] = {
    {"3d_diffuse.bin", L"m_pDiffuseShader"},
    {"3d_toon.bin", L"m_pToonShader"},
    {"3d_blobshadow.bin", L"m_pBlobShadowShader"},
    {"3d_shadowproj.bin", L"m_pProjectionShadowShader"},
    {"3d_geomonly.bin", L"m_pGeometryOnlyShader"},
    {"3d_normal.bin", L"m_pNormalShader"},
    {"3d_edge.bin", L"m_pEdgeDetectionShader"},
    {"3d_blur.bin", L"m_pBlurShader"},
    {"3d_blurhori.bin", L"m_pHorizontalBlurShader"},
    {"3d_blurvert.bin", L"m_pVerticalBlurShader"},
    {"3d_dilation.bin", L"m_pDilationShader"},
    {"3d_ao.bin", L"m_pAmbientOcclusionShader"},
};

void LogShaderError(const wchar_t* field, const wxString& path) {
    if (GetLogLevel() >= 1) Log(1, L"Error creating shader %s for model \"%s\".", field, path.wc_str());
}

// Returns null without a graphics subsystem, so a target can stay empty even when an effect wants
// it.
std::unique_ptr<TFramebuffer> MakeTarget(bool nearest, bool depth) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return nullptr;
    std::unique_ptr<TFramebuffer> target(graphics->CreateFramebuffer());
    target->Create(nearest, depth, false, T3DModel::kPictureSize, T3DModel::kPictureSize, false);
    return target;
}

} // namespace

// Thin lines vary the threshold, thick ones the pass count. Width 5 gives 5 passes and 2 - 0.965 =
// 1.035; width 10 reaches 0.07, which wider lines keep. Width 20 gives (10 >> 1) + 5 = 10 passes,
// and 100 already reaches the cap of 50.
void OutlineSettings(int32_t width, int32_t& passes, float& threshold) {
    // Zero and negative widths count as 1, for a threshold of 1.807.
    const int32_t w = width > 0 ? width : 1;
    if (width > 100) {
        passes = 50;
        threshold = 0.07f;
    } else if (width >= 11) {
        passes = ((w - 10) >> 1) + 5;
        threshold = 0.07f;
    } else {
        passes = 5;
        threshold = 2.0f + float(w) * -1.93f / 10.0f;
    }
}

// Maps percent to a range of 0 to 500 and clamps both ends: 50 gives 250, -10 gives 0 and 150
// gives 500. A result of 0 is what turns the effect off in UpdateAmbientOcclusion.
float OcclusionStrength(int32_t percent) {
    const float v = float(percent) / 100.0f;
    if (v <= 0.0f) return 0.0f;
    return v <= 1.0f ? v * 500.0f : 500.0f;
}

// Tells whether the slot is filled, not whether its shader is valid; an unknown file name gives
// false.
bool T3DModel::HasShader(const char* file) const {
    for (int slot = 0; slot < kShaderSlots; ++slot)
        if (std::strcmp(kShaderNames[slot].file, file) == 0) return m_shaders[slot] != nullptr;
    return false;
}

bool T3DModel::HasWorkTargets(bool& a, bool& b, bool& c) const {
    a = m_workTargetA != nullptr;
    b = m_workTargetB != nullptr;
    c = m_depthTargetC != nullptr;
    return a || b || c;
}

// An occupied slot is kept as it is, so a load happens only on first use or after a drop. With no
// graphics subsystem the slot stays empty, and the call logs the error and returns false.
bool T3DModel::EnsureShader(ShaderSlot slot) {
    if (m_shaders[slot] != nullptr) return true;
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics != nullptr) {
        m_shaders[slot].reset(graphics->CreateShader());
        m_shaders[slot]->LoadByName(kShaderNames[slot].file);
    }
    if (ShaderReady(slot)) return true;
    LogShaderError(kShaderNames[slot].field, m_path);
    return false;
}

void T3DModel::DropShader(ShaderSlot slot) {
    m_shaders[slot].reset();
}

bool T3DModel::ShaderReady(ShaderSlot slot) const {
    return m_shaders[slot] != nullptr && m_shaders[slot]->IsValid();
}

void T3DModel::Update(int32_t facingAngle) {
    if (!m_opened) return;
    if (!m_setUp) {
        if (GetLogLevel() >= 2) Log(2, L"Update error: The model \"%s\" has not yet been read.", m_path.wc_str());
        return;
    }
    // The angle is turned by 90 degrees before the conversion to radians: 0 becomes about 1.571
    // and 90 about 3.142.
    m_facingAngle = float(facingAngle + 90) / 180.0f * 3.1415927f;
    const float scale = float(m_outfit.GetInt(xn::OutfitModelScaleFactor)) / 100.0f;
    // A negative factor falls back to full size; a setting of 150 gives 1.5.
    m_scale = scale < 0.0f ? 1.0f : scale;
    UpdateModelMatrix(m_facingAngle);
    if (!UpdateShadow()) return;
    UpdateCamera();
    UpdateLight();
    if (!UpdateToon() || !UpdateOutline() || !UpdateAmbientOcclusion()) return;
    UpdateTargets();
}

void T3DModel::UpdateModelMatrix(float facing) {
    // Each axis is measured as the root of its two squared bounds, so -3 and 4 give 5. k then
    // divides by the diagonal of the three, which brings models of different sizes to a common
    // size before m_scale applies.
    const float a = std::sqrt(m_boxMin[0] * m_boxMin[0] + m_boxMax[0] * m_boxMax[0]);
    const float b = std::sqrt(m_boxMin[1] * m_boxMin[1] + m_boxMax[1] * m_boxMax[1]);
    const float c = std::sqrt(m_boxMin[2] * m_boxMin[2] + m_boxMax[2] * m_boxMax[2]);
    const float k = 1.0f / std::sqrt(a * a + b * b + c * c);
    const float s = k * m_scale;
    const std::array<float, 16> d{s, 0, 0, 0, 0, -s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1};
    const float cs = std::cos(facing);
    const float sn = std::sin(facing);
    m_facingRotation = {cs, 0, -sn, 0, 0, 1, 0, 0, sn, 0, cs, 0, 0, 0, 0, 1};
    const std::array<float, 16> t{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -b * m_scale / 2.0f, 0, 1};
    m_modelMatrix = ColumnMatrixMultiply(ColumnMatrixMultiply(d, m_facingRotation), t);
    const float r = std::min(a, c) / (2.0f * m_scale);
    m_shadowQuadHalfSize = r;
    const float corners[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
    // A vertex takes six floats, so four vertices make the 96 bytes uploaded below. The loop
    // writes the first four of each; the last two keep what they held.
    for (int v = 0; v < 4; ++v) {
        m_shadowQuad[6 * v] = corners[v][0];
        m_shadowQuad[6 * v + 1] = 0.0f;
        m_shadowQuad[6 * v + 2] = corners[v][1];
        m_shadowQuad[6 * v + 3] = 1.0f;
    }
    if (m_shadowQuadBuffer != nullptr) m_shadowQuadBuffer->Upload(96, m_shadowQuad.data());
}

bool T3DModel::UpdateShadow() {
    const int32_t mode = m_outfit.GetInt(xn::OutfitModelShadow);
    // Any value but 1 or 2 counts as 0, which drops the shaders of both shadow kinds.
    m_effects.shadowMode = mode == 1 || mode == 2 ? mode : 0;
    m_effects.shadowVisibility = std::fabs(float(m_outfit.GetInt(xn::OutfitModelShadowVisibility)) / 100.0f);
    if (m_effects.shadowMode != 1) DropShader(kBlobShadow);
    if (m_effects.shadowMode != 2) {
        DropShader(kProjectionShadow);
        DropShader(kGeometryOnly);
    }
    if (m_effects.shadowMode == 1) return EnsureShader(kBlobShadow);
    if (m_effects.shadowMode == 2) return EnsureShader(kProjectionShadow) && EnsureShader(kGeometryOnly);
    return true;
}

void T3DModel::UpdateCamera() {
    const int32_t angle = m_outfit.GetInt(xn::OutfitCameraAngle);
    const int32_t height = m_outfit.GetInt(xn::OutfitCameraHeight);
    // Values out of range are only reported; they still go into the camera unchanged.
    if ((angle + 90 < 0 || angle + 90 > 180) && GetLogLevel() >= 1)
        Log(1, L"The value for VOutfitCameraAngle is out of the valid range [-90, 90]. The model might not be visible.");
    if ((height + 100 < 0 || height + 100 > 200) && GetLogLevel() >= 1)
        Log(1, L"The value for VOutfitCameraHeight is out of the valid range [-100, 100]. The model might not be "
               L"visible.");
    if (m_camera == nullptr) {
        m_camera = std::make_unique<T3DCamera>();
        m_camera->Init(0.0f, float(angle));
        // A new camera gets its view at once, so the first draw is seen.
        m_camera->RebuildView();
    } else {
        m_camera->SetAngle(float(angle));
        m_camera->RebuildView();
    }
    const float b = std::sqrt(m_boxMin[1] * m_boxMin[1] + m_boxMax[1] * m_boxMax[1]);
    m_camera->SetHeight((-float(height) / 100.0f) * b * m_scale * 0.5f);
    // The screen bounds depend on the camera, so they are recomputed only when it reports a
    // change.
    if (m_camera->TakeChanged()) UpdateScreenBounds();
}

void T3DModel::UpdateLight() {
    const float position[3] = {m_outfit.GetFloat(xn::OutfitLightPosX), m_outfit.GetFloat(xn::OutfitLightPosY),
                               m_outfit.GetFloat(xn::OutfitLightPosZ)};
    const auto diffuse = ModelColour(m_outfit.GetInt(xn::OutfitLightColor));
    const auto ambient = ModelColour(m_outfit.GetInt(xn::OutfitAmbientLightColor));
    if (m_light == nullptr) {
        m_light = std::make_unique<T3DLight>(position, ambient.data(), diffuse.data());
        return;
    }
    m_light->SetPosition(position[0], position[1], position[2]);
    m_light->SetDiffuseColor(diffuse.data());
    m_light->SetAmbientColor(ambient.data());
}

bool T3DModel::UpdateToon() {
    m_effects.toon = m_outfit.GetBool(xn::OutfitModelUseToonShading);
    const int32_t nuances = m_outfit.GetInt(xn::OutfitModelToonNuances);
    // Runs even with toon shading off, so the ramp already fits the setting when the effect is
    // switched on; an unchanged count skips the rebuild.
    if (nuances != m_effects.toonNuances) BuildToonRamp(nuances);
    if (!m_effects.toon) {
        DropShader(kToon);
        return true;
    }
    return EnsureShader(kToon);
}

bool T3DModel::UpdateOutline() {
    m_effects.outline = m_outfit.GetBool(xn::OutfitModelShowOutline);
    m_effects.outlineColour = ModelColour(m_outfit.GetInt(xn::OutfitModelOutlineColor));
    OutlineSettings(m_outfit.GetInt(xn::OutfitModelOutlineWidth), m_effects.outlinePasses, m_effects.edgeThreshold);
    if (!m_effects.outline) {
        DropShader(kEdgeDetection);
        DropShader(kBlur);
        DropShader(kDilation);
        return true;
    }
    if (m_shaders[kEdgeDetection] != nullptr) return true;
    return EnsureShader(kEdgeDetection) && EnsureShader(kBlur) && EnsureShader(kDilation);
}

bool T3DModel::UpdateAmbientOcclusion() {
    m_effects.occlusionStrength = OcclusionStrength(m_outfit.GetInt(xn::OutfitModelAmbientOcclusion));
    m_effects.ambientOcclusion = m_effects.occlusionStrength > 0.0f;
    if (!m_effects.ambientOcclusion) {
        DropShader(kAmbientOcclusion);
        DropShader(kHorizontalBlur);
        DropShader(kVerticalBlur);
        m_noiseTexture.reset();
        return true;
    }
    // A filled slot ends the step here, so the noise texture is not rebuilt on every update.
    if (m_shaders[kAmbientOcclusion] != nullptr) return true;
    if (!EnsureShader(kAmbientOcclusion) || !EnsureShader(kHorizontalBlur) || !EnsureShader(kVerticalBlur))
        return false;
    BuildNoiseTexture();
    return true;
}

void T3DModel::UpdateTargets() {
    const bool normals = m_effects.outline || m_effects.ambientOcclusion;
    const bool needA = normals || m_effects.shadowMode == 2;
    // More than 5 passes means an outline width of 12 or more, as 11 still gives (1 >> 1) + 5 = 5.
    const bool needB = m_effects.ambientOcclusion || (m_effects.outline && m_effects.outlinePasses > 5);
    // Existing targets are reused across updates; those no longer needed are freed below, so
    // switching an effect off releases them.
    if (needA && m_workTargetA == nullptr) m_workTargetA = MakeTarget(false, true);
    if (needB && m_workTargetB == nullptr) m_workTargetB = MakeTarget(true, false);
    if (normals && m_depthTargetC == nullptr) m_depthTargetC = MakeTarget(true, true);
    if (!needB) m_workTargetB.reset();
    if (!normals) {
        m_depthTargetC.reset();
        DropShader(kNormal);
    }
    if (!needA) m_workTargetA.reset();
    if (!normals) return;
    // EnsureShader logs its own failure; the check further down repeats the message on later
    // updates while the loaded shader is not valid.
    if (m_shaders[kNormal] == nullptr) {
        EnsureShader(kNormal);
        return;
    }
    if (!ShaderReady(kNormal)) LogShaderError(kShaderNames[kNormal].field, m_path);
}
