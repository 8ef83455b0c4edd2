/*
 * Carries a model from its imported scene to a drawable state, hands out counted instances per
 * animation, and answers where the model lands on screen. SetUp works only on an opened model with
 * a scene, and builds targets, meshes, animator, textures and the first shader in that order,
 * stopping at the first failure that matters. The model owns its instances while each instance
 * holds a reference on the model, so that circle is undone through ReleaseInstance. The screen
 * queries all project points with the same column-major matrices and divide by w themselves.
 */
#include "animation/model/T3DModel.h"

#include "animation/model/AssimpFunctions.h"
#include "animation/model/T3DModelInstance.h"
#include "animation/model/TModelAnimator.h"
#include "platform/Geometry.h"
#include "platform/Log.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"

#include <assimp/scene.h>

#include <algorithm>
#include <cmath>

namespace {

// x, y, z, w, u, v for the four corners of the full-target quad.
constexpr std::array<float, 24> kScreenQuad = {-1, -1, 0, 1, 0, 0, 1, -1, 0, 1, 1, 0,
                                               1,  1,  0, 1, 1, 1, -1, 1, 0, 1, 0, 1};
// Two triangles sharing the diagonal from corner 0 to corner 2, both counter-clockwise.
constexpr uint32_t kQuadIndices[6] = {1, 2, 0, 2, 3, 0};

// Takes the point with w = 1 and returns clip coordinates undivided; callers divide by the fourth
// value to get the -1 to 1 range.
std::array<float, 4> ProjectPoint(const std::array<float, 16>& m, float x, float y, float z) {
    std::array<float, 4> out{};
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
    return out;
}

} // namespace

// Element (row r, column c) sits at 4 * c + r. The product applies b to a point first and a
// second, so the order of the arguments matters.
std::array<float, 16> ColumnMatrixMultiply(const std::array<float, 16>& a, const std::array<float, 16>& b) {
    std::array<float, 16> out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + r] * b[4 * c + k];
            out[4 * c + r] = sum;
        }
    return out;
}

// The top byte is ignored. 0x0000FF80 gives red 128 / 255 = 0.502, green 1 and blue 0.
std::array<float, 4> ModelColour(int32_t colour) {
    const auto c = uint32_t(colour);
    return {float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f, 1.0f};
}

// Defined here and not in the header, where TBuffer, TPictureIO and TTexture are only declared:
// unique_ptr needs the complete types to delete them.
T3DMesh::T3DMesh() = default;
T3DMesh::~T3DMesh() = default;
T3DTexture::T3DTexture() = default;
T3DTexture::~T3DTexture() = default;

// Without a graphics subsystem the three buffers stay null and only the CPU copy of the shadow
// quad is set. The sizes are bytes: 4 corners of 6 floats make 96, 6 indices make 24.
T3DModel::T3DModel() {
    m_shadowQuad = kScreenQuad;
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return;
    // Where the graphics subsystem is upside down, only the screen quad's v is mirrored: 0, 0, 1,
    // 1 becomes 1, 1, 0, 0. The shadow quad keeps its own.
    std::array<float, 24> screen = kScreenQuad;
    if (graphics->UpsideDown())
        for (int v = 0; v < 4; ++v)
            screen[6 * v + 5] = 1.0f - screen[6 * v + 5];
    m_shadowQuadBuffer.reset(graphics->CreateBuffer(false, true, 96));
    m_screenQuadBuffer.reset(graphics->CreateBuffer(false, false, 96));
    m_screenQuadBuffer->Upload(96, screen.data());
    m_quadIndexBuffer.reset(graphics->CreateBuffer(true, false, 24));
    m_quadIndexBuffer->UploadIndices(24, kQuadIndices);
}

T3DModel::~T3DModel() {
    Release();
}

// The scene and the property store are plain library objects that need an explicit release; the
// rest goes with its smart pointer. Clearing both pointers keeps a repeated call from releasing
// them twice.
void T3DModel::Release() {
    // Both were only made with the library open.
    if (m_scene != nullptr) AssimpLibrary()->aiReleaseImport(m_scene);
    if (m_importProperties != nullptr) AssimpLibrary()->aiReleasePropertyStore(m_importProperties);
    m_scene = nullptr;
    m_importProperties = nullptr;
    m_animator.reset();
    // Every instance holds a reference on the model, so none is left in use
    // here; what remains is dropped.
    m_useCount -= int32_t(m_instances.size());
    m_instances.clear();
    m_shadowQuadBuffer.reset();
    m_screenQuadBuffer.reset();
    m_quadIndexBuffer.reset();
    m_light.reset();
    m_camera.reset();
    for (auto& shader : m_shaders)
        shader.reset();
    m_picture.reset();
    m_sceneTarget.reset();
    m_meshes.clear();
    m_textures.clear();
    m_secondaryTextures.clear();
    m_pictureTarget.reset();
    m_workTargetA.reset();
    m_workTargetB.reset();
    m_depthTargetC.reset();
    m_noiseTexture.reset();
    m_toonRampTexture.reset();
    m_outfit = TTesObjRef();
}

void T3DModel::SetTexturePaths(const std::vector<TPathString>& paths) {
    m_texturePaths = paths;
}

// True once the model is set up, at once on later calls. A failed step leaves m_setUp false, so
// the next call starts over and replaces what the failed one had made.
bool T3DModel::SetUp() {
    if (m_setUp || !m_opened) return m_setUp;
    if (m_scene == nullptr) {
        if (GetLogLevel() >= 2) Log(2, L"Error reading model \"%s\".", m_path.wc_str());
        return false;
    }
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    TRenderer* renderer = GetRenderer();
    const bool nearest = renderer != nullptr && renderer->NearestNeighbour();
    if (graphics != nullptr) m_pictureTarget.reset(graphics->CreateFramebuffer());
    if (m_pictureTarget == nullptr || !m_pictureTarget->Create(nearest, false, false, kPictureSize, kPictureSize, false)) {
        if (GetLogLevel() >= 1)
            Log(1, L"Error setting up the main rendering buffer for model \"%s\".", m_path.wc_str());
        return false;
    }
    // m_picture must exist by now, as nothing in this method creates it; here it is only tied to
    // the new target.
    m_picture->SetFromFramebuffer(m_pictureTarget.get());
    // Starting inside out lets the first vertex set both ends, and clears what an earlier failed
    // attempt gathered.
    m_boxMin = {1e10f, 1e10f, 1e10f};
    m_boxMax = {-1e10f, -1e10f, -1e10f};
    ComputeBounds(m_scene->mRootNode);
    if (!BuildMeshes()) return false;
    // A scene without animations keeps a null animator, which SetAnimation checks for.
    if (m_scene->mNumAnimations > 0) m_animator = std::make_unique<TModelAnimator>(m_scene, 0);
    if (!CreateSceneTarget(*graphics)) return false;
    // Returns no result, so textures that fail to load do not stop the set-up, unlike a missing
    // diffuse shader.
    LoadTextures();
    if (!EnsureShader(kDiffuse)) return false;
    m_setUp = true;
    if (GetLogLevel() >= 2) Log(2, L"Model \"%s\" loaded successfully.", m_path.wc_str());
    Update(0);
    return true;
}

// The passes draw into it with 4 samples and depth before it is resolved
// into the picture.
bool T3DModel::CreateSceneTarget(TGraphicsSubSystem& graphics) {
    m_sceneTarget.reset(graphics.CreateFramebuffer());
    if (m_sceneTarget != nullptr && m_sceneTarget->CreateMultisampled(false, true, kPictureSize, kPictureSize))
        return true;
    if (GetLogLevel() >= 1) Log(1, L"Error setting up rendering targets for model \"%s\".", m_path.wc_str());
    return false;
}

// Walks the node tree recursively. Node transforms are not applied, so the box is in the meshes'
// own coordinates; a mesh no node names does not count, and one named twice changes nothing. With
// no vertices at all the box stays inside out.
void T3DModel::ComputeBounds(const aiNode* node) {
    if (node == nullptr) return;
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        if (node->mMeshes[i] >= m_scene->mNumMeshes) continue;
        const aiMesh* mesh = m_scene->mMeshes[node->mMeshes[i]];
        for (unsigned v = 0; mesh->mVertices != nullptr && v < mesh->mNumVertices; ++v) {
            const aiVector3D& p = mesh->mVertices[v];
            const float values[3] = {p.x, p.y, p.z};
            for (int c = 0; c < 3; ++c) {
                // The stored bound has to come first: with a NaN coordinate the comparison fails
                // and std::min and std::max return their first argument, so the box stays intact.
                m_boxMin[c] = std::min(m_boxMin[c], values[c]);
                m_boxMax[c] = std::max(m_boxMax[c], values[c]);
            }
        }
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c)
        ComputeBounds(node->mChildren[c]);
}

// Each call that hands out an instance adds one reference to it and one to the use count, to be
// given back by one ReleaseInstance.
T3DModelInstance* T3DModel::GetInstance(int32_t animationIndex) {
    for (auto& instance : m_instances) {
        if (instance->GetAnimationIndex() != animationIndex) continue;
        instance->AddRef();
        ++m_useCount;
        return instance.get();
    }
    auto instance = std::make_unique<T3DModelInstance>();
    // shared_from_this needs the model to be held by a shared_ptr already; on a model that is not,
    // it throws.
    instance->Init(shared_from_this());
    // The sign is tested before the cast, as -1 would turn into a huge unsigned index.
    const bool valid = m_scene != nullptr && animationIndex >= 0 && uint32_t(animationIndex) < m_scene->mNumAnimations;
    if (valid) {
        const aiAnimation* animation = m_scene->mAnimations[animationIndex];
        instance->SetAnimationIndex(animationIndex);
        instance->SetAnimationName(wxString::FromUtf8(animation->mName.data, animation->mName.length));
        instance->SetDuration(animation->mDuration);
        instance->SetTicksPerSecond(animation->mTicksPerSecond);
        instance->SetFramebuffer(m_pictureTarget.get());
    } else {
        instance->SetAnimationIndex(-1);
    }
    // Set for an invalid index too, so such an instance still has the model's picture, though no
    // framebuffer, name or timing.
    instance->SetPicture(m_picture.get());
    instance->SetModelName(m_path);
    instance->AddRef();
    ++m_useCount;
    m_instances.push_back(std::move(instance));
    // The pointer stays good when the list grows, since the vector moves the unique_ptrs and not
    // the instances.
    return m_instances.back().get();
}

// Returns the use count after the call. The instance is looked up by address, so a null or foreign
// pointer changes nothing. When the last reference goes, the model itself may be destroyed on
// return, so a caller without its own reference must not touch it afterwards.
int32_t T3DModel::ReleaseInstance(T3DModelInstance* instance) {
    const auto found = std::find_if(m_instances.begin(), m_instances.end(),
                                     [instance](const auto& held) { return held.get() == instance; });
    if (found == m_instances.end()) return m_useCount;
    const int32_t count = --m_useCount;
    if (instance->Release() > 0) return count;
    // The instance's reference may be the model's last: keep the model alive
    // until this call is done.
    const std::shared_ptr<T3DModel> keep = shared_from_this();
    m_instances.erase(found);
    return count;
}

// The current index starts at 0, matching the animation the animator is built with. An index past
// the scene's last animation is remembered but not passed on, so the animator keeps its earlier
// choice.
void T3DModel::SetAnimation(int32_t index) {
    if (index == m_currentAnimation) return;
    m_currentAnimation = index;
    if (m_scene != nullptr && m_animator != nullptr && index < int32_t(m_scene->mNumAnimations))
        m_animator->SelectAnimation(index);
}

// Read from right to left: model, then view, then projection. Without a camera the model matrix
// stands alone.
std::array<float, 16> T3DModel::ModelViewProjection() const {
    if (m_camera == nullptr) return m_modelMatrix;
    return ColumnMatrixMultiply(ColumnMatrixMultiply(m_camera->GetProjectionMatrix(), m_camera->GetViewMatrix()),
                                m_modelMatrix);
}

void T3DModel::ProjectOrigin(int32_t& x, int32_t& y) {
    std::array<float, 16> m = m_modelMatrix;
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics != nullptr && graphics->IsFlipY()) {
        const std::array<float, 16> flip{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Multiplied from the left, so y is mirrored after the model matrix and before the view.
        m = ColumnMatrixMultiply(flip, m);
    }
    if (m_camera != nullptr)
        m = ColumnMatrixMultiply(ColumnMatrixMultiply(m_camera->GetProjectionMatrix(), m_camera->GetViewMatrix()), m);
    const auto clip = ProjectPoint(m, 0, 0, 0);
    // Maps -1 to 1 onto the picture's pixels: a divided x of 0.25 gives (0.25 + 1) * 0.5 * 1024 =
    // 640. Fractions are cut off.
    x = int32_t((clip[0] / clip[3] + 1.0f) * 0.5f * kPictureSize);
    y = int32_t((clip[1] / clip[3] + 1.0f) * 0.5f * kPictureSize);
}

void T3DModel::UpdateScreenBounds() {
    // The order is smallest x, largest y, largest x, smallest y, as fractions of the picture with
    // y upwards. Starting inside out, the minima can only fall from 1 and the maxima only rise
    // from 0.
    m_screenBounds = {1, 0, 0, 1};
    const auto mvp = ModelViewProjection();
    for (const auto& mesh : m_meshes) {
        if (mesh == nullptr) continue;
        // Positions are four floats per vertex. Testing v + 3 skips an incomplete tail and copes
        // with an empty list, where size() - 3 would wrap around.
        for (size_t v = 0; v + 3 < mesh->positions.size(); v += 4) {
            const auto clip = ProjectPoint(mvp, mesh->positions[v], mesh->positions[v + 1], mesh->positions[v + 2]);
            const float nx = (clip[0] / clip[3] + 1.0f) * 0.5f;
            const float ny = (clip[1] / clip[3] + 1.0f) * 0.5f;
            m_screenBounds[0] = std::min(m_screenBounds[0], nx);
            m_screenBounds[2] = std::max(m_screenBounds[2], nx);
            m_screenBounds[3] = std::min(m_screenBounds[3], ny);
            m_screenBounds[1] = std::max(m_screenBounds[1], ny);
        }
    }
}

// Narrows the rectangle to the model's projected extent plus 25 pixels on each side. The axes are
// judged separately: one whose result would leave the rectangle or exceed 1024 keeps its full
// range.
TRect T3DModel::GetDrawRect(const TRect& rect) {
    UpdateScreenBounds();
    const auto clip = ProjectPoint(ModelViewProjection(), 0, 0, 0);
    const float ox = (clip[0] / clip[3] + 1.0f) * 0.5f;
    const float spanX = m_screenBounds[2] - m_screenBounds[0];
    const float maxY = m_screenBounds[1];
    const float minY = m_screenBounds[3];
    TRect result = rect;
    // With rect.x 0, width 1000, ox 0.5 and spanX 0.25 this gives 375 - 25 = 350; the width below
    // is 250 + 50 = 300, and as 650 is within 1000 both are taken.
    const int32_t x = rect.x - 25 + int32_t((ox - ox * spanX) * float(rect.width));
    // The bounds count y upwards and the rectangle downwards, so its top comes from the largest y.
    const int32_t y = rect.y - 25 + int32_t((1.0f - maxY) * float(rect.height));
    if (rect.x <= x) {
        const int32_t w = int32_t(spanX * float(rect.width) + 0.5f) + 50;
        if (w <= 1024 && x <= rect.x + rect.width && x + w <= rect.x + rect.width) {
            result.x = x;
            result.width = w;
        }
    }
    if (rect.y <= y) {
        const int32_t h = int32_t((maxY - minY) * float(rect.height) + 0.5f) + 50;
        if (h <= 1024 && y <= rect.y + rect.height && y + h <= rect.y + rect.height) {
            result.y = y;
            result.height = h;
        }
    }
    return result;
}

bool T3DModel::HitTest(const wxPoint& /*point*/, const TRect& /*rect*/) const {
    return !m_opened;
}

// A name's place in the list is its animation index, as GetInstance and SetAnimation take it, so
// empty names are kept. Without a scene the list is empty.
std::vector<wxString> T3DModel::GetAnimationNames() const {
    std::vector<wxString> names;
    for (unsigned i = 0; m_scene != nullptr && i < m_scene->mNumAnimations; ++i) {
        const aiString& name = m_scene->mAnimations[i]->mName;
        names.push_back(wxString::FromUtf8(name.data, name.length));
    }
    return names;
}
