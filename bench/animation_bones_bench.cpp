// Skeletal animation each frame: 20 instances of a 40-bone skeleton with a
// 200-vertex mesh weighted over two bones a vertex, posed by their animation
// and drawn, against a plain loop over flat arrays doing the same bone
// transforms and weighted sums and drawing the same vertices the same way.
// Steady frames allocate nothing (counted).

#include "AllocationCount.h"
#include "BenchRenderer.h"
#include "PairedBench.h"

#include "animation/bones/BonesSystemSpine.h"
#include "platform/Log.h"
#include "platform/tests/ScratchDir.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/math/Matrix3.h"
#include "render/math/Matrix4.h"
#include "render/pictures/TPictureIO.h"
#include "render/backend/TTexture.h"
#include "render/tests/PictureFiles.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBones = 40;
// 200 vertices over 40 bones: every bone is the first bone of five vertices and the second bone of
// five others.
constexpr int32_t kVertices = 200;
constexpr int32_t kInstances = 20;
// At 1/60 s a frame, one run of either side covers half a second of the animation.
constexpr int32_t kFrames = 30;
constexpr float kBoneLength = 4;
constexpr float kTurn = 10; // degrees each bone turns over the 1 s animation
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Vertex i hangs half on bone i % 40 and half on the next, 2 units off it.
int32_t FirstBone(int32_t vertex) { return vertex % kBones; }
// Wraps round at the end of the chain: vertex 39 hangs on bones 39 and 0.
int32_t SecondBone(int32_t vertex) { return (vertex + 1) % kBones; }

// Writes the skeleton as JSON: a chain in which each bone is the child of the one before. Its
// numbers must stay in step with TPlainSkeleton, PlainPose and the arrays the benchmark fills, or
// the two sides no longer do the same work.
std::string SkeletonText() {
    std::string bones = R"({"name":"b0"})", rotations, vertices, uvs, triangles;
    for (int32_t i = 1; i < kBones; ++i)
        bones += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"b)" + std::to_string(i - 1) +
                 R"(","x":)" + std::to_string(kBoneLength) + "}";
    for (int32_t i = 0; i < kBones; ++i)
        rotations += std::string(i ? "," : "") + "\"b" + std::to_string(i) +
                     R"(":{"rotate":[{"time":0,"value":0},{"time":1,"value":)" + std::to_string(kTurn) + "}]}";
    for (int32_t v = 0; v < kVertices; ++v) {
        // Nine numbers a vertex: the bone count, then bone, x, y and weight for each of the two.
        // Vertex 0 reads 2, 0,0,2,0.5, 1,0,2,0.5.
        vertices += std::string(v ? "," : "") + "2," + std::to_string(FirstBone(v)) + ",0,2,0.5," +
                    std::to_string(SecondBone(v)) + ",0,2,0.5";
        uvs += std::string(v ? "," : "") + std::to_string(float(v) / kVertices) + ",0.5";
    }
    // Each vertex but the last two starts a triangle with the next two, which makes 198 triangles
    // and 594 indices.
    for (int32_t t = 0; t + 2 < kVertices; ++t)
        triangles += std::string(t ? "," : "") + std::to_string(t) + "," + std::to_string(t + 1) + "," +
                     std::to_string(t + 2);
    // The slot, skin and attachment have to agree on the names body and mesh, and the benchmark
    // starts its instances by the animation name wave.
    return R"({"skeleton":{"spine":"4.1"},"bones":[)" + bones +
           R"(],"slots":[{"name":"body","bone":"b0","attachment":"mesh"}],"skins":[{"name":"default",)"
           R"("attachments":{"body":{"mesh":{"type":"mesh","uvs":[)" + uvs + R"(],"vertices":[)" + vertices +
           R"(],"triangles":[)" + triangles + R"(]}}}}],"animations":{"wave":{"bones":{)" + rotations + "}}}}";
}

// The same skeleton as flat arrays: local placement and the world
// transforms (a, b, c, d, x, y) of every bone of one instance.
struct TPlainSkeleton {
    // The entry of bone 0 is never read, since the root is placed by the x and y given to
    // PlainPose.
    std::vector<float> localX = std::vector<float>(kBones, kBoneLength);
    std::vector<float> world = std::vector<float>(size_t(kBones) * 6);
    std::vector<float> uvs = std::vector<float>(size_t(kVertices) * 2);
    // x, y, u, v for each vertex, the layout PlainDraw uploads as it stands.
    std::vector<float> vertices = std::vector<float>(size_t(kVertices) * 4);
    std::vector<uint32_t> indices;
    std::unique_ptr<TBuffer> vertexBuffer, indexBuffer;
};

// Poses one instance at the given time, then computes its vertices from the bones. The turn grows
// linearly and starts over each second: at 0.5 s each bone is turned 5 degrees against its parent,
// so bone 39 has turned 200 degrees in all.
void PlainPose(TPlainSkeleton& s, float time, float x, float y) {
    const float degrees = kTurn * std::fmod(time, 1.0f);
    // Parents come before children: each bone reads the finished world transform of bone i - 1.
    for (int32_t i = 0; i < kBones; ++i) {
        const float r = degrees * kDegToRad;
        const float la = std::cos(r), lb = -std::sin(r), lc = std::sin(r), ld = std::cos(r);
        float* w = &s.world[size_t(i) * 6];
        if (i == 0) {
            // y grows downwards: the root mirrors it.
            w[0] = la, w[1] = lb, w[2] = -lc, w[3] = -ld, w[4] = x, w[5] = y;
            // The root has no parent to read. Its mirroring reaches the other bones through the
            // products below, so they must not mirror again.
            continue;
        }
        const float* p = &s.world[size_t(i - 1) * 6];
        // The bone's local y is 0, so only the parent's first column counts. At time 0 with the
        // root at (20, 50), bone 1 lands at (24, 50) and bone 2 at (28, 50).
        w[4] = p[0] * s.localX[size_t(i)] + p[4];
        w[5] = p[2] * s.localX[size_t(i)] + p[5];
        // The parent's 2 × 2 matrix times the local rotation, in that order.
        w[0] = p[0] * la + p[1] * lc, w[1] = p[0] * lb + p[1] * ld;
        w[2] = p[2] * la + p[3] * lc, w[3] = p[2] * lb + p[3] * ld;
    }
    for (int32_t v = 0; v < kVertices; ++v) {
        const float* b1 = &s.world[size_t(FirstBone(v)) * 6];
        const float* b2 = &s.world[size_t(SecondBone(v)) * 6];
        float* out = &s.vertices[size_t(v) * 4];
        // The vertex lies at (0, 2) in both bones, so only the second column and the position
        // enter, each bone weighing half. At time 0 with the root at (20, 50), vertex 0 comes to x
        // = 0.5 * 20 + 0.5 * 24 = 22, y = 48.
        out[0] = (b1[1] * 2 + b1[4]) * 0.5f + (b2[1] * 2 + b2[4]) * 0.5f;
        out[1] = (b1[3] * 2 + b1[5]) * 0.5f + (b2[3] * 2 + b2[5]) * 0.5f;
        // The uvs never change but share the buffer with the positions, so they go up with every
        // draw.
        out[2] = s.uvs[size_t(v) * 2];
        out[3] = s.uvs[size_t(v) * 2 + 1];
    }
}

// Draws the vertices PlainPose left in the skeleton, so that must run first. It repeats the state
// changes and both uploads for each instance; lifting any of them out of the per-instance work
// would change what the ratio compares.
void PlainDraw(TPlainSkeleton& s, TRenderer& renderer, TGraphicsSubSystem& graphics, TTexture* texture) {
    TShader& shader = *renderer.BuiltinShader("textured.bin");
    graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOne);
    shader.Use();
    float widened[16], mvp[16];
    Matrix3ToMatrix4(widened, kIdentity);
    Matrix4Multiply(mvp, widened, renderer.MvpMatrix());
    shader.SetMat4B("mvp_mat", mvp);
    // Without a texture the draw still goes ahead, with whatever is bound.
    if (texture != nullptr) texture->Bind(0);
    shader.SetVec4("color", 1, 1, 1, 1);
    graphics.BindVertexBuffer(s.vertexBuffer.get());
    s.vertexBuffer->Upload(kVertices * 16, s.vertices.data());
    graphics.BindIndexBuffer(s.indexBuffer.get());
    s.indexBuffer->UploadIndices(int32_t(s.indices.size()) * 4, s.indices.data());
    graphics.SetVertexLayout2({shader.GetAttribLocation("uv"), 8, 16, 2, 4, true},
                              {shader.GetAttribLocation("position"), 0, 16, 2, 4, true});
    graphics.DrawIndexedTriangles(0, int32_t(s.indices.size()));
    // The matrix and blend mode are set back because the built-in shader belongs to the renderer
    // and is used by other draws as well.
    shader.SetMat4B("mvp_mat", renderer.MvpMatrix());
    graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
}

// Reading a pixel waits for the queued draws, so both sides pay for theirs.
void Sync(TGraphicsSubSystem& graphics) {
    uint8_t pixel[3];
    graphics.ReadPixels(0, 0, 1, 1, pixel);
}

void BM_SkeletonFramesAgainstPlainArrays(benchmark::State& state) {
    SetLogLevel(0);
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    if (!OpenBenchRendererOrSkip(state, context, renderer)) return;
    ScratchDir dir;
    PngSpec spec;
    spec.width = spec.height = 8;
    spec.rows.assign(8 * 8 * 4, 200);
    // Written before the skeleton loads, which is handed this folder, and read again below for the
    // plain side's texture.
    dir.Write("mesh.png", EncodePng(spec));
    const std::string text = SkeletonText();
    auto bones = std::make_unique<BonesSystem_Spine>();
    bones->LoadFromMemory(L"body.json", wxString::FromStdString(dir.Path()), text.data(), int32_t(text.size()),
                          nullptr, 0);
    std::vector<int32_t> instances;
    for (int32_t i = 0; i < kInstances; ++i)
        instances.push_back(bones->AddInstance("wave", true));
    // Instances are numbered from 0, so the last of 20 must be 19. Without this check a failed
    // load would leave the subject with little to draw and a flattering ratio.
    if (bones->SkeletonCount() != 1 || instances.back() != kInstances - 1) {
        state.SkipWithError("the skeleton did not load");
        return;
    }
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    std::vector<TPlainSkeleton> plain(kInstances);
    for (TPlainSkeleton& s : plain) {
        // The same uvs and triangles as in SkeletonText.
        for (int32_t v = 0; v < kVertices; ++v)
            s.uvs[size_t(v) * 2] = float(v) / kVertices, s.uvs[size_t(v) * 2 + 1] = 0.5f;
        for (uint32_t t = 0; t + 2 < uint32_t(kVertices); ++t)
            s.indices.insert(s.indices.end(), {t, t + 1, t + 2});
        s.vertexBuffer.reset(graphics.CreateBuffer(false, true, kVertices * 16));
        s.indexBuffer.reset(graphics.CreateBuffer(true, true, int32_t(s.indices.size()) * 4));
    }
    // Must live until the last plain draw, as texture is a bare pointer obtained through this
    // picture's sprite.
    TPictureIO texturePicture(TSprite(wxString::FromStdString(dir / "mesh.png")), false);
    texturePicture.EnsureLoaded(false);
    TTexture* texture = renderer->SpriteTexture(texturePicture.SpriteHandleRef());

    // One clock for both sides: it runs on from each run to the next and never goes back,
    // whichever side goes first.
    float time = 0;
    const auto subjectFrames = [&] {
        for (int32_t f = 0; f < kFrames; ++f, time += 1.0f / 60) {
            for (int32_t i = 0; i < kInstances; ++i) {
                bones->Update(instances[size_t(i)], true, time);
                // Two rows of ten, 30 apart across and 100 down: instance 13 stands at (110, 150).
                // The plain side uses the same places.
                bones->SetPosition(instances[size_t(i)], float(30 * (i % 10) + 20), float(100 * (i / 10) + 50));
                bones->SetScale(instances[size_t(i)], 1, 1);
                bones->Draw(instances[size_t(i)], kIdentity, 1, 1, 1, 1);
            }
        }
    };
    // Each subject run overwrites this, so the figure kept is the last run's, after the warm-up
    // has made the first-time allocations. The -1 would fail the check below if nothing had run.
    int64_t steadyAllocations = -1;
    for (auto _ : state) {
        ComparePaired(state, "skeleton frames / plain arrays",
                      {"skeleton",
                       [&] {
                           // Only the frames are counted; Sync stays outside the count but inside
                           // the timed run.
                           steadyAllocations = CountAllocations(subjectFrames);
                           Sync(graphics);
                           return true;
                       }},
                      {"plain", [&] {
                           for (int32_t f = 0; f < kFrames; ++f, time += 1.0f / 60)
                               for (int32_t i = 0; i < kInstances; ++i) {
                                   PlainPose(plain[size_t(i)], time, float(30 * (i % 10) + 20),
                                             float(100 * (i / 10) + 50));
                                   PlainDraw(plain[size_t(i)], *renderer, graphics, texture);
                               }
                           Sync(graphics);
                           return true;
                       }});
    }
    state.counters["steady_allocations"] = double(steadyAllocations);
    std::printf("skeleton frames: %lld allocations in %d steady frames of %d instances\n",
                static_cast<long long>(steadyAllocations), kFrames, kInstances);
    if (steadyAllocations != 0) state.SkipWithError("a steady frame allocated");
    // Both go while the renderer and the context still stand. The early returns above get the same
    // order from the declarations, as locals are destroyed last to first.
    bones.reset();
    plain.clear();
}
// One iteration is enough, as the pair repeats itself: a full run is a warm-up and seven rounds,
// 240 frames a side.
BENCHMARK(BM_SkeletonFramesAgainstPlainArrays)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
