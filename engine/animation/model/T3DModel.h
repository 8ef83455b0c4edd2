#pragma once

// One imported 3D model, shared by every outfit and animation that names its
// file: the imported scene, the GPU meshes and textures built from it, the
// shaders and render targets of its passes, a camera and a light. It renders
// itself into a 1024 × 1024 picture of its own, which the running animation
// draws like a frame picture. Main thread only: everything touches the GL
// context.
//
// Models live in std::shared_ptr: the cache holds one reference and every
// instance handed out holds another, so an instance a caller still holds
// keeps its model (and the picture it draws) alive after the cache let go.
//
// T3DModel.cpp: life, set-up, instances and queries; T3DModelImport.cpp: the
// import, meshes and textures; T3DModelUpdate.cpp: the per-frame settings;
// T3DModelDraw.cpp: the passes; T3DModelTextures.cpp: the generated textures.

#include "animation/model/T3DCamera.h"
#include "data/store/TTesObjRef.h"
#include "platform/TUtf8String.h"
#include "platform/wxString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class T3DModelInstance;
class TBuffer;
class TFramebuffer;
class TGraphicsSubSystem;
class TModelAnimator;
class TPictureIO;
class TRect;
class TShader;
class TTexture;
class wxPoint;
struct aiNode;
struct aiPropertyStore;
struct aiScene;

// A path value of the outfit's texture lists.
using TPathString = TUtf8String;

// One drawable mesh: 72-byte skinned vertices and 32-bit indices on the GPU,
// the positions kept for the screen bounds.
struct T3DMesh {
    std::vector<float> positions;
    int32_t materialIndex = 0;
    int32_t faceCount = 0;
    int32_t vertexCount = 0;
    int32_t boneCount = 0;
    std::unique_ptr<TBuffer> indexBuffer;
    std::unique_ptr<TBuffer> vertexBuffer;
    T3DMesh();
    ~T3DMesh();
};

// One texture path's picture and texture; the texture is null when the file
// did not load.
struct T3DTexture {
    std::unique_ptr<TPictureIO> picture;
    std::unique_ptr<TTexture> texture;
    T3DTexture();
    ~T3DTexture();
};

// The vertex the meshes upload, 72 bytes.
struct T3DVertex {
    float position[4];
    float normal[3];
    uint8_t colour[4];
    float uv[2];
    float boneIndices[4];
    float boneWeights[4];
};
static_assert(sizeof(T3DVertex) == 72, "the shaders read 72-byte vertices");

class T3DModel : public std::enable_shared_from_this<T3DModel> {
public:
    static constexpr int32_t kPictureSize = 1024;
    static constexpr int32_t kMaxBones = 60;

    T3DModel();
    ~T3DModel();
    T3DModel(const T3DModel&) = delete;
    T3DModel& operator=(const T3DModel&) = delete;

    // Import (T3DModelImport.cpp). Marks the model opened whatever the outcome.
    bool Load(const wxString& path, const TTesObjRef& outfit);
    void SetTexturePaths(const std::vector<TPathString>& paths);
    bool SetUp();
    void LoadTextures();
    std::vector<TPathString> FindModelTextures();

    // Per frame (T3DModelUpdate.cpp, T3DModelDraw.cpp).
    void Update(int32_t facingAngle);
    void Draw(int64_t timeMs, int32_t* frameOut, double ticksPerSecond);

    // Instances: one per animation index, shared and counted.
    T3DModelInstance* GetInstance(int32_t animationIndex);
    int32_t ReleaseInstance(T3DModelInstance* instance);
    int32_t AddUse() { return ++m_useCount; }
    int32_t DropUse() { return --m_useCount; }
    int32_t GetUseCount() const { return m_useCount; }

    bool IsOpened() const { return m_opened; }
    bool IsSetUp() const { return m_setUp; }
    bool IsAnimation(int32_t index) const { return index == m_currentAnimation; }
    void SetAnimation(int32_t index);
    int32_t GetCurrentAnimation() const { return m_currentAnimation; }

    // Where the model's origin lands in the picture, (0, 0) bottom left.
    void ProjectOrigin(int32_t& x, int32_t& y);
    TRect GetDrawRect(const TRect& rect);
    bool HitTest(const wxPoint& point, const TRect& rect) const;
    std::vector<wxString> GetAnimationNames() const;

    TPictureIO* GetPicture() const { return m_picture.get(); }
    TFramebuffer* GetPictureTarget() const { return m_pictureTarget.get(); }
    const wxString& GetPath() const { return m_path; }
    const aiScene* GetScene() const { return m_scene; }
    const std::vector<std::unique_ptr<T3DMesh>>& GetMeshes() const { return m_meshes; }
    const std::vector<std::unique_ptr<T3DTexture>>& GetTextures() const { return m_textures; }
    const std::vector<TPathString>& GetSecondaryTexturePaths() const { return m_secondaryTexturePaths; }
    TModelAnimator* GetAnimator() const { return m_animator.get(); }
    const T3DCamera* GetCamera() const { return m_camera.get(); }
    const T3DLight* GetLight() const { return m_light.get(); }
    const std::array<float, 4>& GetScreenBounds() const { return m_screenBounds; }

    // The settings the last update derived (for the passes and their tests).
    struct Effects {
        int32_t shadowMode = 0;
        float shadowVisibility = 0.0f;
        bool toon = false;
        int32_t toonNuances = INT32_MIN; // no ramp built yet
        bool outline = false;
        std::array<float, 4> outlineColour{0, 0, 0, 1};
        int32_t outlinePasses = 5;
        float edgeThreshold = 0.07f;
        bool ambientOcclusion = false;
        float occlusionStrength = 0.0f;
    };
    const Effects& GetEffects() const { return m_effects; }
    const std::vector<float>& GetToonRamp() const { return m_toonRamp; }
    // Which pass objects exist, for the update's tests.
    bool HasShader(const char* file) const;
    bool HasWorkTargets(bool& a, bool& b, bool& c) const;
    bool HasNoiseTexture() const { return m_noiseTexture != nullptr; }
    // Indexed draws since construction, one per mesh and pass.
    int64_t GetDrawCount() const { return m_drawCount; }

private:
    friend class T3DModelTestAccess;

    enum ShaderSlot {
        kDiffuse,
        kToon,
        kBlobShadow,
        kProjectionShadow,
        kGeometryOnly,
        kNormal,
        kEdgeDetection,
        kBlur,
        kHorizontalBlur,
        kVerticalBlur,
        kDilation,
        kAmbientOcclusion,
        kShaderSlots
    };
    enum Pass { kPassNormal = 1, kPassGeometry = 2, kPassMain = 3 };

    void Release();
    void ComputeBounds(const aiNode* node);
    bool CreateSceneTarget(TGraphicsSubSystem& graphics);
    bool BuildMeshes();
    bool BuildMesh(uint32_t index, bool& fatal);
    void UpdateScreenBounds();
    std::array<float, 16> ModelViewProjection() const;

    // Update steps.
    void UpdateModelMatrix(float facingRadians);
    bool UpdateShadow();
    void UpdateCamera();
    void UpdateLight();
    bool UpdateToon();
    bool UpdateOutline();
    bool UpdateAmbientOcclusion();
    void UpdateTargets();
    bool EnsureShader(ShaderSlot slot);
    void DropShader(ShaderSlot slot);
    bool ShaderReady(ShaderSlot slot) const;
    void BuildToonRamp(int32_t nuances);
    void BuildNoiseTexture();

    // Draw steps.
    void SetPassMatrices(const std::array<float, 16>& mvp);
    void ClearTargets();
    void DrawNode(const aiNode* node);
    void DrawMesh(uint32_t meshIndex, int32_t pass);
    void DrawQuad(TShader* shader, TTexture* texture);
    void DrawShadowQuad(TShader* shader);
    void DrawBlobShadow(const std::array<float, 16>& mvp);
    void DrawProjectedShadow();
    void DrawAmbientOcclusion();
    void DrawOutline();

    bool m_opened = false;
    bool m_setUp = false;
    int32_t m_useCount = 0;
    std::unique_ptr<TFramebuffer> m_pictureTarget;
    std::unique_ptr<TFramebuffer> m_sceneTarget;
    std::unique_ptr<TFramebuffer> m_workTargetA;
    std::unique_ptr<TFramebuffer> m_workTargetB;
    std::unique_ptr<TFramebuffer> m_depthTargetC;
    std::unique_ptr<TPictureIO> m_picture;
    std::unique_ptr<TTexture> m_noiseTexture;
    std::unique_ptr<TTexture> m_toonRampTexture;
    std::vector<float> m_toonRamp;
    std::vector<TPathString> m_texturePaths;
    std::vector<std::unique_ptr<T3DTexture>> m_textures;
    std::vector<TPathString> m_secondaryTexturePaths;
    std::vector<std::unique_ptr<T3DTexture>> m_secondaryTextures;
    std::array<std::unique_ptr<TShader>, kShaderSlots> m_shaders;
    std::unique_ptr<TBuffer> m_shadowQuadBuffer;
    std::unique_ptr<TBuffer> m_screenQuadBuffer;
    std::unique_ptr<TBuffer> m_quadIndexBuffer;
    std::array<float, 24> m_shadowQuad{};
    std::unique_ptr<T3DLight> m_light;
    std::unique_ptr<T3DCamera> m_camera;
    int32_t m_currentAnimation = 0;
    std::unique_ptr<TModelAnimator> m_animator;
    std::vector<std::unique_ptr<T3DModelInstance>> m_instances;
    const aiScene* m_scene = nullptr;
    aiPropertyStore* m_importProperties = nullptr;
    std::array<float, 3> m_boxMin{1e10f, 1e10f, 1e10f};
    std::array<float, 3> m_boxMax{-1e10f, -1e10f, -1e10f};
    TTesObjRef m_outfit;
    wxString m_path;
    float m_scale = 1.0f;
    float m_facingAngle = 0.0f;
    std::array<float, 16> m_modelMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 16> m_facingRotation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t m_meshCount = 0;
    std::vector<std::unique_ptr<T3DMesh>> m_meshes;
    float m_shadowQuadHalfSize = 0.0f;
    std::array<float, 4> m_screenBounds{1, 0, 0, 1};
    Effects m_effects;
    int64_t m_drawCount = 0;
};

// Column-major 4 × 4 product a · b (the camera's and the shaders' layout).
std::array<float, 16> ColumnMatrixMultiply(const std::array<float, 16>& a, const std::array<float, 16>& b);
// A colour field (red in the low byte) as four floats with alpha 1.
std::array<float, 4> ModelColour(int32_t colour);
// Outline width to passes and edge threshold.
void OutlineSettings(int32_t width, int32_t& passes, float& threshold);
// The ambient-occlusion field (percent) to its strength; 0 means off.
float OcclusionStrength(int32_t percent);
// 128 entries of the toon ramp for that many bands.
std::vector<float> ToonRamp(int32_t nuances);
