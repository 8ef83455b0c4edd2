/*
 * Plays one animation of an assimp scene on its own node tree and derives the bone matrices for a
 * mesh. SelectAnimation builds the tree, Animate turns a time into ticks, evaluates the channels
 * and passes the results down from the root, and ComputeBoneMatrices then reads the global
 * transforms from the tree. Animate and ComputeBoneMatrices both write m_transforms, so each
 * overwrites what the other left there. The scene is held by plain pointer and must stay alive
 * while the animator is used.
 */
#include "animation/model/TModelAnimator.h"

#include <assimp/anim.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The node of that name, searched as assimp's own aiNode::FindNode does (the
// node, then each child's subtree in order), without calling into assimp.
const aiNode* FindNode(const aiNode* node, const char* name) {
    if (std::strcmp(node->mName.data, name) == 0) return node;
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        if (const aiNode* found = FindNode(node->mChildren[i], name)) return found;
    return nullptr;
}

TModelMatrix FromAssimp(const aiMatrix4x4& source) {
    TModelMatrix out;
    // Relies on aiMatrix4x4 holding 16 floats in a row from a1, row by row, so the translation
    // lands in entries 3, 7 and 11.
    std::memcpy(out.m.data(), &source.a1, sizeof(float) * 16);
    return out;
}

// The last key not after t, moving forward from the cursor.
template <typename Key>
uint32_t FindKey(const Key* keys, uint32_t count, uint32_t start, double t) {
    // The start key must not lie after t, so callers pass 0 when time has moved back. With keys at
    // 0, 10 and 20, t = 10 gives index 1; a t before the first key gives 0.
    uint32_t index = start < count ? start : 0;
    while (index + 1 < count && !(keys[index + 1].mTime > t))
        ++index;
    return index;
}

// The blend factor from key k towards the next one (the first after the
// last, across the loop); negative when there is nothing to blend.
template <typename Key>
float BlendFactor(const Key* keys, uint32_t count, uint32_t k, double t, double duration, uint32_t& next) {
    next = (k + 1) % count;
    double d = keys[next].mTime - keys[k].mTime;
    // Past the last key the gap spans the loop point: keys at 0 and 20 with duration 30 give -20 +
    // 30 = 10, so t = 25 blends by 0.5. A single key is its own successor and leaves a gap of 0.
    if (d < 0) d += duration;
    if (!(d > 0)) return -1.0f;
    // Also negative when t lies before the first key; callers then hold that key's value.
    return float((t - keys[k].mTime) / d);
}

aiQuaternion Slerp(const aiQuaternion& a, aiQuaternion b, float f) {
    float c = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // A quaternion and its negative are the same rotation; flipping b takes the shorter arc.
    if (c < 0.0f) {
        b = aiQuaternion(-b.w, -b.x, -b.y, -b.z);
        c = -c;
    }
    float ka = 1.0f - f;
    float kb = f;
    // For nearly equal rotations sin(omega) approaches 0, so the linear weights stay in place
    // instead of being divided by it.
    if (1.0f - c > 0.0001f) {
        const float omega = std::acos(c);
        const float s = std::sin(omega);
        ka = std::sin((1.0f - f) * omega) / s;
        kb = std::sin(f * omega) / s;
    }
    return aiQuaternion(ka * a.w + kb * b.w, ka * a.x + kb * b.x, ka * a.y + kb * b.y, ka * a.z + kb * b.z);
}

// translation · rotation · scaling
TModelMatrix ComposeTransform(const aiVector3D& p, const aiQuaternion& q, const aiVector3D& s) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    TModelMatrix out;
    // Rows come first, with the position in the fourth column. Scaling multiplies the columns, so
    // it acts before the rotation.
    out.m = {(1 - 2 * (y * y + z * z)) * s.x, 2 * (x * y - w * z) * s.y, 2 * (x * z + w * y) * s.z, p.x,
             2 * (x * y + w * z) * s.x, (1 - 2 * (x * x + z * z)) * s.y, 2 * (y * z - w * x) * s.z, p.y,
             2 * (x * z - w * y) * s.x, 2 * (y * z + w * x) * s.y, (1 - 2 * (x * x + y * y)) * s.z, p.z,
             0, 0, 0, 1};
    return out;
}

} // namespace

// Row-major product a · b: on column vectors b acts first. The sum goes into a local, so the
// result may be assigned to either argument.
TModelMatrix ModelMatrixMultiply(const TModelMatrix& a, const TModelMatrix& b) {
    TModelMatrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[4 * r + k] * b.m[4 * k + c];
            out.m[4 * r + c] = sum;
        }
    return out;
}

TModelMatrix ModelMatrixInverse(const TModelMatrix& a) {
    aiMatrix4x4 m;
    std::memcpy(&m.a1, a.m.data(), sizeof(float) * 16);
    TModelMatrix out;
    if (m.Determinant() == 0.0f) {
        out.m.fill(std::numeric_limits<float>::quiet_NaN());
        return out;
    }
    m.Inverse();
    return FromAssimp(m);
}

TModelAnimator::TModelAnimator(const aiScene* scene, int32_t animationIndex) : m_scene(scene) {
    for (unsigned i = 0; scene != nullptr && i < scene->mNumMeshes; ++i) {
        const aiMesh* mesh = scene->mMeshes[i];
        for (unsigned b = 0; b < mesh->mNumBones; ++b) {
            const aiBone* bone = mesh->mBones[b];
            // A bone with no matching node is stored as null, which ComputeBoneMatrices treats as
            // an identity transform.
            const aiNode* node =
                scene->mRootNode != nullptr ? FindNode(scene->mRootNode, bone->mName.data) : nullptr;
            m_boneNodeIndex[bone->mName.data] = node;
        }
    }
    SelectAnimation(animationIndex);
}

TModelAnimator::~TModelAnimator() = default;

void TModelAnimator::SelectAnimation(int32_t index) {
    if (index == m_animationIndex) return;
    // m_nodeIndex points into the old tree, so both are cleared together. The new index must be
    // set before BuildNodeTree, which reads it to match channels to nodes.
    m_root.reset();
    m_lastKeys.clear();
    m_nodeIndex.clear();
    m_animation = nullptr;
    m_animationIndex = index;
    const uint32_t count = m_scene != nullptr ? m_scene->mNumAnimations : 0;
    const bool valid = index >= 0 && uint32_t(index) < count;
    if (valid) m_animation = m_scene->mAnimations[index];
    m_lastTime = 0.0;
    if (m_scene != nullptr && m_scene->mRootNode != nullptr) m_root = BuildNodeTree(m_scene->mRootNode, nullptr);
    // An index past the end still evaluates the keys of animation 0, but the tree above was built
    // without matching its channels to nodes.
    if (!valid && count > 0) m_animation = m_scene->mAnimations[0];
    if (m_animation != nullptr) m_lastKeys.assign(m_animation->mNumChannels, KeyCursor{});
}

std::unique_ptr<TModelNode> TModelAnimator::BuildNodeTree(const aiNode* source, TModelNode* parent) {
    auto node = std::make_unique<TModelNode>();
    node->name.assign(source->mName.data, source->mName.length);
    node->parent = parent;
    m_nodeIndex[source] = node.get();
    node->local = FromAssimp(source->mTransformation);
    ComposeGlobalTransform(*node);
    const uint32_t count = m_scene->mNumAnimations;
    if (m_animationIndex >= 0 && uint32_t(m_animationIndex) < count) {
        const aiAnimation* animation = m_scene->mAnimations[m_animationIndex];
        for (unsigned c = 0; c < animation->mNumChannels; ++c) {
            const aiString& name = animation->mChannels[c]->mNodeName;
            if (name.length == node->name.size() && std::memcmp(name.data, node->name.data(), name.length) == 0) {
                node->channel = int32_t(c);
                break;
            }
        }
    }
    for (unsigned c = 0; c < source->mNumChildren; ++c)
        node->children.push_back(BuildNodeTree(source->mChildren[c], node.get()));
    return node;
}

// Multiplies the locals of all ancestors instead of reusing the parent's global, so those locals
// must be up to date first; hence the order from root to leaf.
void TModelAnimator::ComposeGlobalTransform(TModelNode& node) {
    node.global = node.local;
    for (const TModelNode* up = node.parent; up != nullptr; up = up->parent)
        node.global = ModelMatrixMultiply(up->local, node.global);
}

// Stores the channel's matrix in m_transforms[index], which the caller must have sized. Positions
// blend linearly and rotations through Slerp, while scaling holds the current key's value. The
// returned key index comes from the last kind that has keys, scaling over rotation over position,
// or is UINT32_MAX when there are none.
uint32_t TModelAnimator::EvaluateChannel(uint32_t index, double t) {
    const aiNodeAnim* channel = m_animation->mChannels[index];
    KeyCursor& cursor = m_lastKeys[index];
    const bool forward = t >= m_lastTime;
    const double duration = m_animation->mDuration;
    uint32_t frame = 0;
    bool anyKeys = false;
    aiVector3D position(0, 0, 0);
    if (channel->mNumPositionKeys > 0) {
        const aiVectorKey* keys = channel->mPositionKeys;
        const uint32_t k = FindKey(keys, channel->mNumPositionKeys, forward ? cursor.position : 0, t);
        cursor.position = frame = k;
        anyKeys = true;
        uint32_t n = 0;
        const float f = BlendFactor(keys, channel->mNumPositionKeys, k, t, duration, n);
        position = keys[k].mValue;
        if (f >= 0.0f) position = keys[k].mValue + (keys[n].mValue - keys[k].mValue) * f;
    }
    aiQuaternion rotation;
    if (channel->mNumRotationKeys > 0) {
        const aiQuatKey* keys = channel->mRotationKeys;
        const uint32_t k = FindKey(keys, channel->mNumRotationKeys, forward ? cursor.rotation : 0, t);
        cursor.rotation = frame = k;
        anyKeys = true;
        uint32_t n = 0;
        const float f = BlendFactor(keys, channel->mNumRotationKeys, k, t, duration, n);
        rotation = f >= 0.0f ? Slerp(keys[k].mValue, keys[n].mValue, f) : keys[k].mValue;
    }
    aiVector3D scaling(1, 1, 1);
    if (channel->mNumScalingKeys > 0) {
        const uint32_t k =
            FindKey(channel->mScalingKeys, channel->mNumScalingKeys, forward ? cursor.scaling : 0, t);
        cursor.scaling = frame = k;
        anyKeys = true;
        scaling = channel->mScalingKeys[k].mValue;
    }
    m_transforms[index] = ComposeTransform(position, rotation, scaling);
    return anyKeys ? frame : UINT32_MAX;
}

uint32_t TModelAnimator::Animate(int64_t timeMs, double ticksPerSecond) {
    if (m_animation == nullptr || !(m_animation->mDuration > 0) || m_animationIndex < 0) return 0;
    const double speed = ticksPerSecond == 0.0 ? 15.0 : ticksPerSecond;
    // Wraps the time into the loop: 2500 ms at 15 ticks per second is 37.5, and a duration of 30
    // leaves 7.5.
    const double t = std::fmod(double(timeMs) / 1000.0 * speed, m_animation->mDuration);
    m_transforms.resize(m_animation->mNumChannels);
    uint32_t frame = 0;
    for (uint32_t i = 0; i < m_animation->mNumChannels; ++i) {
        const uint32_t reached = EvaluateChannel(i, t);
        if (reached != UINT32_MAX) frame = reached;
    }
    // Set after the loop, since each channel compares t with the time of the previous call.
    m_lastTime = t;
    if (m_root == nullptr) return frame;
    if (m_root->channel != -1) {
        if (uint32_t(m_root->channel) >= m_transforms.size()) return frame;
        m_root->local = m_transforms[m_root->channel];
    }
    ApplyChannelTransforms(*m_root, m_transforms);
    return frame;
}

void TModelAnimator::ApplyChannelTransforms(TModelNode& node, const std::vector<TModelMatrix>& transforms) {
    if (node.channel != -1) {
        if (uint32_t(node.channel) >= transforms.size()) return;
        node.local = transforms[node.channel];
    }
    ComposeGlobalTransform(node);
    for (auto& child : node.children)
        ApplyChannelTransforms(*child, transforms);
}

// A node outside the tree gives the identity. A reference into the tree ends when SelectAnimation
// rebuilds it.
const TModelMatrix& TModelAnimator::FindGlobalTransform(const aiNode* node) const {
    const auto found = m_nodeIndex.find(node);
    return found != m_nodeIndex.end() ? found->second->global : m_identity;
}

// Each result is inverse(node global) · bone node global · offset, which takes a vertex from mesh
// space through the bone and back into the node's space. Overwriting m_transforms does not disturb
// the pose, because the nodes hold their own copies. The returned reference is to that shared
// vector, so its contents must be used before the next call or Animate.
const std::vector<TModelMatrix>& TModelAnimator::ComputeBoneMatrices(const aiNode* node, uint32_t meshSlot) {
    if (node == nullptr || meshSlot >= node->mNumMeshes || m_scene == nullptr) return m_transforms;
    const uint32_t meshIndex = node->mMeshes[meshSlot];
    if (meshIndex >= m_scene->mNumMeshes) return m_transforms;
    const aiMesh* mesh = m_scene->mMeshes[meshIndex];
    for (TModelMatrix& matrix : m_transforms)
        matrix = m_identity;
    m_transforms.resize(mesh->mNumBones);
    const TModelMatrix inverse = ModelMatrixInverse(FindGlobalTransform(node));
    for (uint32_t b = 0; b < mesh->mNumBones; ++b) {
        const aiBone* bone = mesh->mBones[b];
        auto found = m_boneNodeIndex.find(bone->mName.data);
        if (found == m_boneNodeIndex.end()) found = m_boneNodeIndex.emplace(bone->mName.data, nullptr).first;
        const aiNode* boneNode = found->second;
        const TModelMatrix& global = boneNode != nullptr ? FindGlobalTransform(boneNode) : m_identity;
        m_transforms[b] = ModelMatrixMultiply(ModelMatrixMultiply(inverse, global), FromAssimp(bone->mOffsetMatrix));
    }
    return m_transforms;
}
