// 3D model animation each frame: a 60-bone model (a tree of depth 6, ten
// position and ten rotation keys a bone) animated and its bone matrices
// computed, against a plain loop over flat arrays doing the same key
// searches, slerps and matrix products. Goal: at most twice the plain loop.
// And the draw calls of a model's frame: one indexed draw per mesh and pass,
// counted on the recording back end against a plain loop making exactly
// those draws (the time ratio shows what the targets, image passes and
// resolve around them cost on that back end).

#include "PairedBench.h"
#include "RecordingGraphics.h"

#include "animation/model/T3DModel.h"
#include "animation/model/TModelAnimator.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "render/backend/TShader.h"
#include "render/renderer/TRenderer.h"

#include <assimp/scene.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds its own test data, a skeleton assembled directly as an Assimp scene and a small OBJ model
// written to a temporary folder, and hands each to ComparePaired as two callables that return
// whether their result was right. Parent, KeyPosition and KeyRotation describe the skeleton once,
// so the scene and the flat arrays hold the same tree and keys. In the draw comparison both sides
// write to one recording log, which MeshDraws reads, so that log has to be empty when a run
// starts.
constexpr int kBones = 60;
constexpr int kKeys = 10;
constexpr int kFrames = 60;
// In ticks. Ten keys make a spacing of 90 / 10 = 9 ticks, so they stand at 0, 9 and so on to 81,
// and the stretch from 81 to 90 leads back to the first key.
constexpr double kDuration = 90;

// Numbers the bones like a binary heap, so a parent has a smaller number than its child. Bone 59
// climbs through 29, 14, 6, 2 and 0, which makes six levels; -1 ends the climb.
int Parent(int bone) {
    return bone == 0 ? -1 : (bone - 1) / 2;
}

aiQuaternion KeyRotation(int bone, int key) {
    return aiQuaternion(aiVector3D(0, 0, 1), 0.05f * float(key) + 0.01f * float(bone));
}

aiVector3D KeyPosition(int bone, int key) {
    return aiVector3D(0.1f * float(key), 1.0f + 0.01f * float(bone), 0);
}

// Assimp's destructors delete the nodes, meshes, animations and the arrays below them, so all of
// these come from plain new or new[] and each count must match its array. Nodes, mesh bones and
// channels share the names b0 to b59.
std::unique_ptr<aiScene> SixtyBoneScene() {
    auto scene = std::make_unique<aiScene>();
    std::vector<aiNode*> nodes(kBones);
    auto* root = new aiNode("Model");
    scene->mRootNode = root;
    for (int b = 0; b < kBones; ++b)
        nodes[b] = new aiNode("b" + std::to_string(b));
    auto attach = [](aiNode* parent, std::vector<aiNode*> children) {
        parent->mNumChildren = unsigned(children.size());
        parent->mChildren = new aiNode*[children.size()];
        for (size_t i = 0; i < children.size(); ++i) {
            parent->mChildren[i] = children[i];
            children[i]->mParent = parent;
        }
    };
    attach(root, {nodes[0]});
    for (int b = 0; b < kBones; ++b) {
        std::vector<aiNode*> children;
        // The reverse of Parent: bone 28 gets the children 57 and 58, bone 29 only 59, and the
        // bones from 30 on are leaves that keep their empty child list.
        for (int c = 2 * b + 1; c <= 2 * b + 2 && c < kBones; ++c)
            children.push_back(nodes[c]);
        if (!children.empty()) attach(nodes[b], children);
    }
    auto* mesh = new aiMesh();
    mesh->mNumBones = kBones;
    mesh->mBones = new aiBone*[kBones];
    for (int b = 0; b < kBones; ++b) {
        mesh->mBones[b] = new aiBone();
        mesh->mBones[b]->mName = aiString("b" + std::to_string(b));
    }
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh*[1]{mesh};
    root->mNumMeshes = 1;
    root->mMeshes = new unsigned[1]{0};
    auto* animation = new aiAnimation();
    animation->mDuration = kDuration;
    // Must agree with the 30 in FlatAnimation::Frame, or the two sides would look for different
    // keys at the same millisecond.
    animation->mTicksPerSecond = 30;
    animation->mNumChannels = kBones;
    animation->mChannels = new aiNodeAnim*[kBones];
    for (int b = 0; b < kBones; ++b) {
        auto* channel = new aiNodeAnim();
        channel->mNodeName = aiString("b" + std::to_string(b));
        channel->mNumPositionKeys = kKeys;
        channel->mPositionKeys = new aiVectorKey[kKeys];
        channel->mNumRotationKeys = kKeys;
        channel->mRotationKeys = new aiQuatKey[kKeys];
        for (int k = 0; k < kKeys; ++k) {
            channel->mPositionKeys[k] = aiVectorKey(k * kDuration / kKeys, KeyPosition(b, k));
            channel->mRotationKeys[k] = aiQuatKey(k * kDuration / kKeys, KeyRotation(b, k));
        }
        animation->mChannels[b] = channel;
    }
    scene->mNumAnimations = 1;
    scene->mAnimations = new aiAnimation*[1]{animation};
    return scene;
}

// The same work over flat arrays: keys per bone, a forward cursor, lerp and
// slerp, the local matrix, the global one recomposed from the chain of
// locals, and the mesh inverse times global times offset.
struct FlatAnimation {
    std::vector<double> times;          // kKeys
    std::vector<float> positions;       // kBones × kKeys × 3
    std::vector<float> rotations;       // kBones × kKeys × 4 (w, x, y, z)
    std::vector<int> cursors;           // kBones
    std::vector<TModelMatrix> locals;   // kBones
    std::vector<TModelMatrix> bones;    // kBones
    double lastTime = 0;

    FlatAnimation() : times(kKeys), positions(kBones * kKeys * 3), rotations(kBones * kKeys * 4),
                      cursors(kBones, 0), locals(kBones), bones(kBones) {
        for (int k = 0; k < kKeys; ++k)
            times[k] = k * kDuration / kKeys;
        for (int b = 0; b < kBones; ++b)
            for (int k = 0; k < kKeys; ++k) {
                const aiVector3D p = KeyPosition(b, k);
                const aiQuaternion q = KeyRotation(b, k);
                float* pp = &positions[(b * kKeys + k) * 3];
                pp[0] = p.x, pp[1] = p.y, pp[2] = p.z;
                float* qq = &rotations[(b * kKeys + k) * 4];
                qq[0] = q.w, qq[1] = q.x, qq[2] = q.y, qq[3] = q.z;
            }
    }

    // Fills the local matrices for the time ms, then composes the bone matrices from them. A run
    // of 60 frames, 33 ms or 0.99 ticks apart, ends at tick 58.41, so it stays short of the wrap
    // at 90.
    bool Frame(int64_t ms) {
        const double t = std::fmod(double(ms) / 1000.0 * 30.0, kDuration);
        for (int b = 0; b < kBones; ++b) {
            // A cursor is only good while time moves forward, since the search below can only
            // advance. When t falls below lastTime, as at the start of a repeated run, it begins
            // again at key 0.
            int k = t >= lastTime ? cursors[b] : 0;
            // Stops at the last key that is not later than t: for t = 20 the keys at 9 and 18 are
            // passed and k is 2. From tick 81 on, the bound leaves k at 9.
            while (k + 1 < kKeys && !(times[k + 1] > t))
                ++k;
            cursors[b] = k;
            // The last key is followed by key 0, which makes the difference negative: 0 - 81 + 90
            // = 9 ticks, so f still runs from 0 to 1.
            const int n = (k + 1) % kKeys;
            double d = times[n] - times[k];
            if (d < 0) d += kDuration;
            const float f = float((t - times[k]) / d);
            const float* p0 = &positions[(b * kKeys + k) * 3];
            const float* p1 = &positions[(b * kKeys + n) * 3];
            const float px = p0[0] + (p1[0] - p0[0]) * f, py = p0[1] + (p1[1] - p0[1]) * f,
                        pz = p0[2] + (p1[2] - p0[2]) * f;
            const float* a = &rotations[(b * kKeys + k) * 4];
            float c1[4] = {rotations[(b * kKeys + n) * 4], rotations[(b * kKeys + n) * 4 + 1],
                           rotations[(b * kKeys + n) * 4 + 2], rotations[(b * kKeys + n) * 4 + 3]};
            float c = a[0] * c1[0] + a[1] * c1[1] + a[2] * c1[2] + a[3] * c1[3];
            // A quaternion and its negative are the same rotation; flipping the second key here
            // makes the blend take the shorter arc.
            if (c < 0) {
                for (float& v : c1)
                    v = -v;
                c = -c;
            }
            float ka = 1 - f, kb = f;
            // Nearly equal rotations keep the linear weights, because the sine used as divisor
            // goes to zero with the angle. Neighbouring keys here are 0.05 radians apart, so c is
            // cos(0.025), 1 - c is about 0.0003 and the sine branch is taken.
            if (1 - c > 0.0001f) {
                const float omega = std::acos(c), s = std::sin(omega);
                ka = std::sin((1 - f) * omega) / s;
                kb = std::sin(f * omega) / s;
            }
            const float w = ka * a[0] + kb * c1[0], x = ka * a[1] + kb * c1[1], y = ka * a[2] + kb * c1[2],
                        z = ka * a[3] + kb * c1[3];
            locals[b].m = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y), px,
                           2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x), py,
                           2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y), pz,
                           0, 0, 0, 1};
        }
        // Set only after the loop, because every bone has to compare t with the previous frame's
        // time. Inside it, the bones after the first would miss a jump back.
        lastTime = t;
        const TModelMatrix inverse = ModelMatrixInverse(TModelMatrix());
        const TModelMatrix offset;
        // Each bone climbs to the root anew instead of reusing its parent's global matrix. Over
        // this tree the climbs cost 243 products, and with three more per bone a frame makes 423.
        for (int b = 0; b < kBones; ++b) {
            TModelMatrix global = locals[b];
            for (int up = Parent(b); up >= 0; up = Parent(up))
                global = ModelMatrixMultiply(locals[up], global);
            // The model's root node above the bones.
            global = ModelMatrixMultiply(TModelMatrix(), global);
            bones[b] = ModelMatrixMultiply(ModelMatrixMultiply(inverse, global), offset);
        }
        return std::isfinite(bones[kBones - 1].m[3]);
    }
};

// The scene is declared before the animator and so outlives it. The flat side keeps its cursors
// between runs, and every run starts again at time 0.
void BM_ModelAnimateAgainstFlatArrays(benchmark::State& state) {
    auto scene = SixtyBoneScene();
    TModelAnimator animator(scene.get(), 0);
    FlatAnimation flat;
    for (auto _ : state)
        ComparePaired(state, "Animate+ComputeBoneMatrices / flat arrays (60 bones, 60 frames)",
                      {"animator",
                       [&] {
                           bool right = true;
                           for (int f = 0; f < kFrames; ++f) {
                               animator.Animate(f * 33, 30);
                               // The &= evaluates its right side even when right is already false,
                               // so each frame does its full work, which && could skip. The number
                               // of matrices is checked, not their values.
                               right &= animator.ComputeBoneMatrices(scene->mRootNode, 0).size() == kBones;
                           }
                           return right;
                       }},
                      {"flat", [&] {
                           bool right = true;
                           for (int f = 0; f < kFrames; ++f)
                               right &= flat.Frame(f * 33);
                           return right;
                       }});
}
BENCHMARK(BM_ModelAnimateAgainstFlatArrays)->Iterations(1)->Unit(benchmark::kMillisecond);

// Six separate quads, one material each (so the import keeps six meshes),
// with normals: a model of six meshes.
void WriteSixMeshModel(const std::filesystem::path& folder) {
    std::ostringstream obj, mtl;
    obj << "mtllib six.mtl\n";
    for (int m = 0; m < 6; ++m) {
        const float x = float(m) - 3.0f;
        obj << "o quad" << m << "\nusemtl colour" << m << "\n";
        obj << "v " << x << " 0 0\nv " << x + 0.9f << " 0 0\nv " << x + 0.9f << " 1 0\nv " << x << " 1 0\n";
        obj << "vn 0 0 1\n";
        // OBJ indices start at 1 and count through the whole file, not per object. For m = 2 the
        // vertices are 9 to 12 and the normal is 3, giving the face 9//3 10//3 11//3 12//3; the
        // empty middle field means no texture coordinate.
        const int b = 4 * m + 1, n = m + 1;
        obj << "f " << b << "//" << n << " " << b + 1 << "//" << n << " " << b + 2 << "//" << n << " "
            << b + 3 << "//" << n << "\n";
        mtl << "newmtl colour" << m << "\nKd " << 0.1f * float(m + 1) << " 0.5 0.5\n";
    }
    // Each temporary stream closes at the end of its statement, so the files are closed before the
    // caller loads them.
    std::ofstream(folder / "six.obj") << obj.str();
    std::ofstream(folder / "six.mtl") << mtl.str();
}

// The model's outfit: the outline and the projected shadow on, so that every
// mesh is drawn in the normal, the geometry-only and the main pass.
TTesObjRef ThreePassOutfit(TTessarlineGame& root) {
    TTesObjRef outfit = root.CreateObject(eOutfits, TTesObjRef(), -1, true);
    outfit.SetInt(xn::OutfitModelScaleFactor, 100, kSetQuiet);
    // kPasses in the benchmark below rests on these settings: a change to the outline, the shadow
    // or the ambient occlusion means checking that number again.
    outfit.SetBool(xn::OutfitModelShowOutline, true, kSetQuiet);
    outfit.SetInt(xn::OutfitModelOutlineWidth, 5, kSetQuiet);
    outfit.SetInt(xn::OutfitModelShadow, 2, kSetQuiet);
    outfit.SetInt(xn::OutfitModelAmbientOcclusion, 0, kSetQuiet);
    return outfit;
}

// Tells the mesh draws from the others by index buffer: an indexed draw counts when its buffer id
// belongs to one of the model's meshes. It goes through the whole log, so draws of an earlier run
// would be counted again unless ClearLog came between. The cast holds only for buffers made by the
// recording back end.
int64_t MeshDraws(const TGraphicsSubSystemRecording& graphics, const T3DModel& model) {
    int64_t draws = 0;
    for (const RecordedDraw& draw : graphics.GetDraws())
        for (const auto& mesh : model.GetMeshes())
            draws +=
                mesh != nullptr && draw.primitive == "IndexedTriangles" &&
                draw.indexBuffer == static_cast<const RecordingBuffer*>(mesh->indexBuffer.get())->GetId();
    return draws;
}

void BM_ModelFrameDrawsAgainstOneDrawPerMeshAndPass(benchmark::State& state) {
    constexpr int kDrawFrames = 2, kPasses = 3;
    auto* graphics = new TGraphicsSubSystemRecording;
    // Installed before the renderer, the model and the shader are made, so that their buffers and
    // draws belong to the recording back end MeshDraws relies on.
    SetGraphicsSubSystem(graphics);
    auto renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(640, 360));
    TRect viewport;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tes_model_bench";
    std::filesystem::create_directories(folder);
    WriteSixMeshModel(folder);
    TTessarlineGame root;
    auto model = std::make_shared<T3DModel>();
    // The || keeps the order of surface, import and set-up, and a failure stops the steps after
    // it. The return then leaves before anything is timed.
    if (!renderer->InitSurface(wxSize(64, 64), wxSize(64, 64), viewport) ||
        !model->Load(wxString::FromStdString((folder / "six.obj").string()), ThreePassOutfit(root)) ||
        !model->SetUp()) {
        state.SkipWithError("the six-mesh model did not set up");
        return;
    }
    // Includes null entries, which MeshDraws and the plain loop pass over. A null mesh thus fails
    // both checks instead of quietly lowering the expected number.
    const int64_t meshes = int64_t(model->GetMeshes().size());
    std::unique_ptr<TShader> plain(graphics->CreateShader());
    plain->LoadByName("3d_diffuse.bin");
    int64_t modelDraws = 0, plainDraws = 0;
    for (auto _ : state)
        ComparePaired(state,
                      "model frame (targets, passes, resolve) / its mesh draws alone (6 meshes, 3 passes)",
                      {"model",
                       [&] {
                           for (int f = 0; f < kDrawFrames; ++f) {
                               model->Update(0);
                               model->Draw(f * 33, nullptr, 0);
                           }
                           modelDraws = MeshDraws(*graphics, *model);
                           // With six meshes this expects 6 * 3 * 2 = 36 draws, or 18 a frame. A
                           // missing pass fails the check just as a doubled one does.
                           return modelDraws == meshes * kPasses * kDrawFrames;
                       },
                       [&] { graphics->ClearLog(); }},
                      {"plain",
                       [&] {
                           for (int f = 0; f < kDrawFrames; ++f)
                               for (int pass = 0; pass < kPasses; ++pass)
                                   for (const auto& mesh : model->GetMeshes()) {
                                       if (mesh == nullptr) continue;
                                       plain->Use();
                                       graphics->BindVertexBuffer(mesh->vertexBuffer.get());
                                       graphics->BindIndexBuffer(mesh->indexBuffer.get());
                                       // Faces are taken as triangles with three indices each, so
                                       // a quad split in two draws 6.
                                       graphics->DrawIndexedTriangles(0, mesh->faceCount * 3);
                                   }
                           plainDraws = MeshDraws(*graphics, *model);
                           return plainDraws == meshes * kPasses * kDrawFrames;
                       },
                       [&] { graphics->ClearLog(); }});
    state.counters["meshes"] = double(meshes);
    state.counters["mesh_draws_per_frame"] = double(modelDraws) / kDrawFrames;
    state.counters["plain_draws_per_frame"] = double(plainDraws) / kDrawFrames;
    // The shader and the model are let go while the renderer still exists, in the reverse of the
    // order they were made in.
    plain.reset();
    model.reset();
    renderer.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ModelFrameDrawsAgainstOneDrawPerMeshAndPass)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
