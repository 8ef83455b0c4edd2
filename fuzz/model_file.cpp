// Untrusted 3D model files under each name extension that is imported (the
// extension picks the importer's reader): the import, then everything the
// set-up and the animation do on the CPU with the imported scene, must
// neither crash nor read out of bounds. The input's first byte picks the
// extension, the rest is the file: each input is imported once, by one
// reader.

#include "FuzzInputSupport.h"
#include "animation/model/T3DMeshVertices.h"
#include "animation/model/T3DModel.h"
#include "animation/model/TModelAnimator.h"
#include "data/store/TTesObjRef.h"

#include <assimp/scene.h>

#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr const char* kExtensions[] = {".obj", ".gltf", ".glb", ".fbx"};

void Walk(TModelAnimator& animator, const aiNode* node, int depth) {
    if (node == nullptr || depth > 64) return;
    for (uint32_t slot = 0; slot <= node->mNumMeshes; ++slot)
        animator.ComputeBoneMatrices(node, slot);
    animator.FindGlobalTransform(node);
    for (uint32_t c = 0; c < node->mNumChildren; ++c)
        Walk(animator, node->mChildren[c], depth + 1);
}

void ImportAndAnimate(const std::string& path) {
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A refused file is the expected outcome; its log line would cost more
    // than many an import.
    SetLogLevel(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1 << 16) return 0;
    const char* extension = kExtensions[data[0] % std::size(kExtensions)];
    const std::string path = FuzzInputPath("model_file", extension);
    if (FuzzWriteInput(path, data + 1, size - 1)) ImportAndAnimate(path);
    // The next input under another extension must not find this one as a
    // side file of its own.
    std::remove(path.c_str());
    return 0;
}
