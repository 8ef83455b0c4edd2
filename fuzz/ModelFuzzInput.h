// What the model file harnesses share: the input imported as a model file
// under one name extension (the extension picks the importer's reader), then
// everything the set-up and the animation do on the CPU with the imported
// scene. None of it may crash or read out of bounds.

#pragma once

#include "FuzzInputSupport.h"
#include "animation/model/T3DMeshVertices.h"
#include "animation/model/T3DModel.h"
#include "animation/model/TModelAnimator.h"
#include "data/store/TTesObjRef.h"

#include <assimp/scene.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzzmodel {

inline void Walk(TModelAnimator& animator, const aiNode* node, int depth) {
    if (node == nullptr || depth > 64) return;
    for (uint32_t slot = 0; slot <= node->mNumMeshes; ++slot)
        animator.ComputeBoneMatrices(node, slot);
    animator.FindGlobalTransform(node);
    for (uint32_t c = 0; c < node->mNumChildren; ++c)
        Walk(animator, node->mChildren[c], depth + 1);
}

inline void ImportAndAnimate(const std::string& path) {
    T3DModel model;
    if (!model.Load(wxString::FromUtf8(path.c_str(), path.size()), TTesObjRef())) return;
    const aiScene* scene = model.GetScene();
    for (uint32_t i = 0; i < scene->mNumMeshes; ++i) {
        std::vector<T3DVertex> vertices;
        std::vector<uint32_t> indices;
        BuildMeshVertices(*scene, i, vertices, indices);
    }
    model.GetAnimationNames();
    model.FindModelTextures();
    for (int32_t index : {0, 1, -1}) {
        TModelAnimator animator(scene, index);
        for (int64_t ms : {0, 40, 1000, 999999})
            animator.Animate(ms, 0);
        Walk(animator, scene->mRootNode, 0);
    }
}

} // namespace fuzzmodel

inline void FuzzModelFile(const char* harness, const char* extension, const uint8_t* data, size_t size) {
    if (size > 1 << 16) return;
    const std::string path = FuzzInputPath(harness, extension);
    if (FuzzWriteInput(path, data, size)) fuzzmodel::ImportAndAnimate(path);
    // The next input under another extension must not find this one as a
    // side file of its own.
    std::remove(path.c_str());
}
