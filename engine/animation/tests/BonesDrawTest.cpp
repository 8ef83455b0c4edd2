// Drawing skeletons on the recording back end: one textured draw per
// attachment, mesh buffer pairs chosen per record, texture coordinates
// placed on picture-mode sprites, and the renderer's state given back.
#include "BonesTestSupport.h"
#include "ParticleTestSupport.h"

#include "animation/bones/BonesSystemSpine.h"
#include "animation/bones/SpineRenderObject.h"
#include "animation/skeleton/Atlas.h"
#include "animation/skeleton/Attachment.h"
#include "animation/skeleton/Skeleton.h"
#include "render/backend/TShader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace bonestest;

// Two slots showing meshes on the page of kAtlas (a region in atlas mode,
// a picture of its own in picture mode).
std::string TwoMeshes(int meshes) {
    std::string slots, attachments;
    for (int i = 0; i < meshes; ++i) {
        const std::string n = std::to_string(i);
        // The comma goes before each entry but the first, which keeps both lists valid JSON. The
        // slots have separate skin entries under one attachment name, so the meshes are separate
        // objects that can still share an atlas page.
        slots += std::string(i ? "," : "") + R"({"name":"s)" + n + R"(","bone":"root","attachment":"arm/upper"})";
        attachments += std::string(i ? "," : "") + R"("s)" + n +
                       R"(":{"arm/upper":{"type":"mesh","uvs":[0,0,1,0,1,1],"vertices":[0,0,10,0,10,10],)"
                       R"("triangles":[0,1,2]}})";
    }
    return R"({"bones":[{"name":"root"}],"slots":[)" + slots + R"(],"skins":[{"name":"default","attachments":{)" +
           attachments + "}}]}";
}

class BonesDrawTest : public RecordingRendererTest {
protected:
    // The base set-up comes first because renderer and graphics are used below. The log is cleared
    // last, so calls made by BeginFrame are not counted.
    void SetUp() override {
        RecordingRendererTest::SetUp();
        particletest::SolidPicture(dir, "hero.png", 64, 64, 255, 0, 0);
        std::filesystem::create_directories(dir / "arm");
        particletest::SolidPicture(dir, "arm/upper.png", 20, 10, 0, 255, 0);
        renderer->BeginFrame(true, 0);
        graphics->ClearLog();
    }
    void TearDown() override {
        bones.reset(); // its buffers belong to the recording back end
        RecordingRendererTest::TearDown();
    }

    // A null atlas selects picture mode. A failing assertion leaves just this helper, and the
    // calling test would run on.
    void Load(const std::string& skeleton, const char* atlas) {
        bones = std::make_unique<BonesSystem_Spine>();
        bones->LoadFromMemory(L"hero.json", wxString::FromStdString(dir.Path()), skeleton.data(),
                              int32_t(skeleton.size()), atlas, atlas ? int32_t(std::strlen(atlas)) : 0);
        ASSERT_EQ(bones->SkeletonCount(), 1);
    }

    // The default of -2 stands for instance 0, which lets a test pass -1 through to Draw. Clearing
    // first leaves this call's draws alone in the log, and the returned copy outlives the next
    // clear.
    std::vector<RecordedDraw> DrawOnce(int32_t instance = -2) {
        graphics->ClearLog();
        bones->Draw(instance == -2 ? 0 : instance, particletest::kIdentity, 1, 1, 1, 1);
        return graphics->GetDraws();
    }

    // The slot counts in draw order and must show an attachment. With an atlas the attachment
    // points to its page and the page to the record; without one it points to the record itself.
    // The pointers are void*, so HasAtlas has to pick the matching cast.
    const SpineRenderObject& RecordOf(int slot) const {
        const spine::Attachment* attachment = bones->SkeletonAt(0)->DrawOrder()[size_t(slot)]->attachment;
        void* object = attachment->rendererObject.Get();
        if (bones->HasAtlas()) object = static_cast<spine::AtlasPage*>(object)->rendererObject.Get();
        return *static_cast<const SpineRenderObject*>(object);
    }

    static uint32_t IdOf(const std::unique_ptr<TBuffer>& buffer) {
        return static_cast<RecordingBuffer*>(buffer.get())->GetId();
    }

    ScratchDir dir;
    std::unique_ptr<BonesSystem_Spine> bones;
};

TEST_F(BonesDrawTest, AtlasMeshesOfOnePageUseOnePairEachAndKeepThem) {
    Load(TwoMeshes(2), kAtlas);
    const std::vector<RecordedDraw> first = DrawOnce();
    ASSERT_EQ(first.size(), 2u);
    const SpineRenderObject& page = RecordOf(0);
    ASSERT_EQ(&page, &RecordOf(1));
    ASSERT_EQ(page.vertexBuffers.size(), 2u);
    // Both meshes share the page's record, so draw k has to use pair k. The count of 3 is one
    // triangle's indices.
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(first[k].vertexBuffer, IdOf(page.vertexBuffers[k]));
        EXPECT_EQ(first[k].indexBuffer, IdOf(page.indexBuffers[k]));
        EXPECT_EQ(first[k].count, 3);
        EXPECT_EQ(first[k].shaderName, "textured.bin");
    }
    const std::vector<RecordedDraw> second = DrawOnce();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].vertexBuffer, first[1].vertexBuffer);
    EXPECT_EQ(page.vertexBuffers.size(), 2u);
    // DrawOnce cleared the log, so this counts the second draw alone.
    EXPECT_EQ(graphics->CountCalls("CreateBuffer"), 0);
}

TEST_F(BonesDrawTest, APictureModeMeshKeepsOnePairOfItsOwn) {
    Load(TwoMeshes(4), nullptr);
    ASSERT_EQ(DrawOnce().size(), 4u);
    EXPECT_EQ(RecordOf(3).vertexBuffers.size(), 1u);
    EXPECT_NE(&RecordOf(3), &RecordOf(0));
}

TEST_F(BonesDrawTest, PictureModePlacesTextureCoordinatesOnTheSprite) {
    Load(Skeleton(Turn("rest", 1, 0)), nullptr);
    const std::vector<RecordedDraw> draws = DrawOnce();
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<float> floats = draws[0].VertexFloats();
    // Four corners of x, y, u, v make 16 floats; the highest index read below is 15.
    ASSERT_GE(floats.size(), 16u);
    // Bottom left, top left, top right, bottom right of the whole picture.
    const float uvs[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(floats[size_t(i) * 4 + 2], uvs[i * 2]) << i;
        EXPECT_FLOAT_EQ(floats[size_t(i) * 4 + 3], uvs[i * 2 + 1]) << i;
    }
    // The region: 20 × 10 centred at x 10 on the arm bone, y downwards.
    EXPECT_NEAR(floats[0], 0, 1e-4);
    // x runs from 10 - 10 = 0 to 10 + 10 = 20, y from -5 to 5. Vertex 0 is the bottom left (0, 5);
    // vertex 2 starts at float 8 and is the top right (20, -5).
    EXPECT_NEAR(floats[1], 5, 1e-4);
    EXPECT_NEAR(floats[8], 20, 1e-4);
    EXPECT_NEAR(floats[9], -5, 1e-4);
    EXPECT_NE(draws[0].textures[0], 0u);
}

TEST_F(BonesDrawTest, TheRenderersMatrixAndBlendAreGivenBack) {
    Load(Skeleton(Turn("rest", 1, 0)), kAtlas);
    const std::array<int32_t, 4> before = graphics->GetBlend();
    // The shift by 30, 40 makes the drawing matrix differ from the renderer's, so one left behind
    // would show below.
    const float shift[9] = {1, 0, 0, 0, 1, 0, 30, 40, 1};
    bones->Draw(0, shift, 0.5f, 1, 1, 0.25f);
    ASSERT_EQ(graphics->GetDraws().size(), 1u);
    const RecordedDraw& draw = graphics->GetDraws()[0];
    EXPECT_EQ(draw.blend, (std::array<int32_t, 4>{kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOne}));
    EXPECT_EQ(Uniform(draw, "color"), (std::vector<float>{0.5f, 1, 1, 0.25f}));
    // The recorded draw holds the state during drawing; GetBlend and the shader's uniform give
    // what remains afterwards.
    EXPECT_EQ(graphics->GetBlend(), before);
    TShader* shader = renderer->BuiltinShader("textured.bin");
    const RecordedUniform* mvp = static_cast<RecordingShader*>(shader)->FindUniform("mvp_mat");
    ASSERT_NE(mvp, nullptr);
    EXPECT_EQ(mvp->floats, std::vector<float>(renderer->MvpMatrix(), renderer->MvpMatrix() + 16));
}

TEST_F(BonesDrawTest, NoInstanceDrawsNothingAndAnUnknownOneTheCurrentSkeleton) {
    Load(Skeleton(Turn("rest", 1, 0)), kAtlas);
    // No test here adds an instance, so DrawOnce's usual 0 is as unknown as 7 and also draws the
    // current skeleton.
    EXPECT_TRUE(DrawOnce(-1).empty());
    EXPECT_EQ(DrawOnce(7).size(), 1u);
}

} // namespace
