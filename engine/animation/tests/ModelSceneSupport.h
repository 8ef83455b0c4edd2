// Imported scenes built in memory for the 3D model tests: nodes, meshes with
// bones, and keyframe channels, owned as assimp owns them.
#pragma once

#include <assimp/scene.h>

#include <memory>
#include <string>
#include <vector>

namespace modeltest {

inline aiNode* AddNode(aiNode* parent, const std::string& name) {
    auto* node = new aiNode(name);
    node->mParent = parent;
    if (parent == nullptr) return node;
    auto** children = new aiNode*[parent->mNumChildren + 1];
    for (unsigned i = 0; i < parent->mNumChildren; ++i)
        children[i] = parent->mChildren[i];
    children[parent->mNumChildren] = node;
    delete[] parent->mChildren;
    parent->mChildren = children;
    ++parent->mNumChildren;
    return node;
}

struct PositionKey {
    double time;
    float x;
};

// One channel for the node of that name: position keys moving along x and
// scaling keys (uniform), either list may be empty.
inline aiNodeAnim* Channel(const std::string& node, const std::vector<PositionKey>& positions,
                           const std::vector<PositionKey>& scalings = {}) {
    auto* channel = new aiNodeAnim();
    channel->mNodeName = aiString(node);
    channel->mNumPositionKeys = unsigned(positions.size());
    channel->mPositionKeys = positions.empty() ? nullptr : new aiVectorKey[positions.size()];
    for (size_t i = 0; i < positions.size(); ++i)
        channel->mPositionKeys[i] = aiVectorKey(positions[i].time, aiVector3D(positions[i].x, 0, 0));
    channel->mNumScalingKeys = unsigned(scalings.size());
    channel->mScalingKeys = scalings.empty() ? nullptr : new aiVectorKey[scalings.size()];
    for (size_t i = 0; i < scalings.size(); ++i)
        channel->mScalingKeys[i] =
            aiVectorKey(scalings[i].time, aiVector3D(scalings[i].x, scalings[i].x, scalings[i].x));
    return channel;
}

inline aiAnimation* Animation(const std::string& name, double duration, double ticksPerSecond,
                              std::vector<aiNodeAnim*> channels) {
    auto* animation = new aiAnimation();
    animation->mName = aiString(name);
    animation->mDuration = duration;
    animation->mTicksPerSecond = ticksPerSecond;
    animation->mNumChannels = unsigned(channels.size());
    animation->mChannels = new aiNodeAnim*[channels.size()];
    for (size_t i = 0; i < channels.size(); ++i)
        animation->mChannels[i] = channels[i];
    return animation;
}

// A scene whose root "Root" has the child "Arm", with the given animations.
inline std::unique_ptr<aiScene> ArmScene(std::vector<aiAnimation*> animations) {
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = AddNode(nullptr, "Root");
    AddNode(scene->mRootNode, "Arm");
    scene->mNumAnimations = unsigned(animations.size());
    scene->mAnimations = new aiAnimation*[animations.size() + 1];
    for (size_t i = 0; i < animations.size(); ++i)
        scene->mAnimations[i] = animations[i];
    return scene;
}

// A triangle mesh of three vertices with normals, in material 0.
inline aiMesh* TriangleMesh() {
    auto* mesh = new aiMesh();
    mesh->mNumVertices = 3;
    mesh->mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->mNormals = new aiVector3D[3]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh->mNumFaces = 1;
    mesh->mFaces = new aiFace[1];
    mesh->mFaces[0].mNumIndices = 3;
    mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    return mesh;
}

inline void SetMeshes(aiScene& scene, std::vector<aiMesh*> meshes) {
    scene.mNumMeshes = unsigned(meshes.size());
    scene.mMeshes = new aiMesh*[meshes.size()];
    for (size_t i = 0; i < meshes.size(); ++i)
        scene.mMeshes[i] = meshes[i];
}

} // namespace modeltest
