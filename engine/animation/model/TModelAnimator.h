#pragma once

// The moving skeleton of an imported 3D model: a mirror of the scene's node
// tree whose local transforms follow the keyframe channels of one animation,
// and per mesh the bone matrices the skinning shaders take. Matrices here are
// row-major (4 × row + column, translation in column 3), the layout of the
// imported scene. The scene belongs to the model; the animator only reads it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct aiAnimation;
struct aiNode;
struct aiScene;

struct TModelMatrix {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct TModelNode {
    std::string name;
    TModelNode* parent = nullptr;
    std::vector<std::unique_ptr<TModelNode>> children;
    TModelMatrix local;
    TModelMatrix global;
    int32_t channel = -1;
};

class TModelAnimator {
public:
    TModelAnimator(const aiScene* scene, int32_t animationIndex);
    ~TModelAnimator();
    TModelAnimator(const TModelAnimator&) = delete;
    TModelAnimator& operator=(const TModelAnimator&) = delete;

    // Rebuilds the tree with the channels of that animation; nothing when it
    // is the selected one.
    void SelectAnimation(int32_t index);
    // Ticks per second 0 runs at 15. Returns the key index reached (the frame).
    uint32_t Animate(int64_t timeMs, double ticksPerSecond);
    // The bone matrices of the mesh at that slot of the node's mesh list.
    const std::vector<TModelMatrix>& ComputeBoneMatrices(const aiNode* node, uint32_t meshSlot);
    const TModelMatrix& FindGlobalTransform(const aiNode* node) const;

    int32_t GetAnimationIndex() const { return m_animationIndex; }
    const TModelNode* GetRoot() const { return m_root.get(); }

private:
    struct KeyCursor {
        uint32_t position = 0;
        uint32_t rotation = 0;
        uint32_t scaling = 0;
    };

    std::unique_ptr<TModelNode> BuildNodeTree(const aiNode* node, TModelNode* parent);
    void ApplyChannelTransforms(TModelNode& node, const std::vector<TModelMatrix>& transforms);
    static void ComposeGlobalTransform(TModelNode& node);
    uint32_t EvaluateChannel(uint32_t index, double t);

    std::map<const aiNode*, TModelNode*> m_nodeIndex;
    // Keyed by the address of a bone's name characters, as two meshes' bones
    // of one name are different bones.
    std::map<const char*, const aiNode*> m_boneNodeIndex;
    double m_lastTime = 0.0;
    std::vector<KeyCursor> m_lastKeys;
    std::vector<TModelMatrix> m_transforms;
    TModelMatrix m_identity;
    const aiScene* m_scene = nullptr;
    std::unique_ptr<TModelNode> m_root;
    int32_t m_animationIndex = -1;
    const aiAnimation* m_animation = nullptr;
};

// Row-major helpers shared with the model's drawing.
TModelMatrix ModelMatrixMultiply(const TModelMatrix& a, const TModelMatrix& b);
// All sixteen elements NaN when the determinant is exactly 0.
TModelMatrix ModelMatrixInverse(const TModelMatrix& a);
