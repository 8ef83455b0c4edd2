// 3D models imported from files the tests write, set up and drawn on OpenGL
// (Mesa under the virtual display) into their own picture: textures, skipped
// meshes, the passes' settings and the render state they leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "ModelFixtures.h"
#include "ModelSceneSupport.h"
#include "ParticleTestSupport.h"
#include "animation/model/T3DMeshVertices.h"
#include "animation/model/T3DModel.h"
#include "animation/model/TModelAnimator.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "platform/tests/LogCapture.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TTexture.h"

using namespace modeltest;

namespace {

// Ready brings a model to the point where it can be drawn, and the helpers read its picture back
// as numbers. The model is dropped before the base class's TearDown because it owns textures and
// framebuffers of that renderer.
class ModelDrawTest : public GLRendererTest {
protected:
    void SetUp() override {
        Start(wxSize(64, 64), wxSize(64, 64));
        outfit = PlainOutfit(root);
        dir.Write("cube.obj", CubeObj());
        dir.Write("wave.gltf", TwoBoneGltf());
        texture = particletest::SolidPicture(dir, "red.png", 8, 8, 200, 40, 40);
    }
    void TearDown() override {
        model.reset();
        GLRendererTest::TearDown();
    }

    // The order matters: SetUp loads the textures from the paths, so these must be set between
    // Load and SetUp. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value; a failed load is reported and the test runs on.
    std::shared_ptr<T3DModel> Ready(const std::string& file, std::vector<std::string> textures = {}) {
        model = std::make_shared<T3DModel>();
        EXPECT_TRUE(model->Load(wxString::FromUtf8(file.c_str(), file.size()), outfit)) << file;
        std::vector<TPathString> paths;
        for (const std::string& t : textures)
            paths.emplace_back(wxString::FromUtf8(t.c_str(), t.size()));
        model->SetTexturePaths(paths);
        EXPECT_TRUE(model->SetUp());
        return model;
    }

    // The bytes are widened to int so that a failed comparison prints numbers and not characters.
    std::array<int, 4> PictureAt(int32_t x, int32_t y) {
        uint8_t rgba[4] = {};
        model->GetPictureTarget()->ReadPixelsRect(rgba, x, y, 1, 1);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // Every pixel of the picture, to compare two draws.
    std::vector<uint8_t> Picture() {
        // The cast comes first so that the whole product is computed as size_t.
        std::vector<uint8_t> pixels(size_t(T3DModel::kPictureSize) * T3DModel::kPictureSize * 4);
        model->GetPictureTarget()->ReadPixels(pixels.data());
        return pixels;
    }

    // A pixel counts as covered when its alpha, the fourth byte of each group, is not zero. This
    // works because the picture is cleared to transparent.
    static int64_t CoveredPixels(const std::vector<uint8_t>& rgba) {
        int64_t covered = 0;
        for (size_t i = 3; i < rgba.size(); i += 4)
            covered += rgba[i] != 0;
        return covered;
    }

    TTessarlineGame root;
    TTesObjRef outfit;
    ScratchDir dir;
    std::string texture;
    std::shared_ptr<T3DModel> model;
};

TEST_F(ModelDrawTest, TheTexturedCubeShowsItsTextureInThePictureOverAClearBackground) {
    Ready(dir / "cube.obj", {texture});
    // Using at() makes an empty list fail the test with an exception instead of reading past its
    // end.
    ASSERT_NE(model->GetTextures().at(0)->texture, nullptr);
    model->Draw(0, nullptr, 0);
    // The plain outfit has a black light and a white ambient light, so the texture's colour
    // arrives without shading.
    ExpectNear(PictureAt(512, 512), {200, 40, 40, 255}, "the cube's middle");
    EXPECT_EQ(PictureAt(5, 5)[3], 0) << "the background stays transparent";
    EXPECT_EQ(model->GetDrawCount(), 1) << "one indexed draw for the one mesh in the main pass";
}

TEST_F(ModelDrawTest, WithoutTexturesTheMaterialColourShows) {
    Ready(dir / "cube.obj");
    model->Draw(0, nullptr, 0);
    const auto centre = PictureAt(512, 512);
    EXPECT_EQ(centre[3], 255);
    EXPECT_NEAR(centre[0], centre[1], 2) << "the default material is grey";
}

// Too many paths discard the whole list, not only the surplus ones, so even the first material
// stays without a texture.
TEST_F(ModelDrawTest, MoreTexturePathsThanMaterialsLeaveTheModelUntextured) {
    // The capture must exist before Ready, since the message is written while the model is being
    // prepared.
    LogCapture log;
    Ready(dir / "cube.obj", {texture, texture, texture});
    EXPECT_TRUE(model->GetTextures().empty());
    EXPECT_NE(log.Text().find("The number of textures in the KED file and the model file"), std::string::npos);
    model->Draw(0, nullptr, 0);
    EXPECT_NE(PictureAt(512, 512)[0], 200) << "vertex colours, not the texture";
}

// Paths and materials are paired by index. The missing file keeps an entry with a null texture, so
// the third path still belongs to the third material.
TEST_F(ModelDrawTest, AMissingTextureIsNamedAndTheOthersKeepTheirs) {
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = AddNode(nullptr, "Root");
    SetMeshes(*scene, {TriangleMesh()});
    scene->mNumMaterials = 3;
    // The scene's destructor frees its arrays with delete[] and the materials with delete, so they
    // must all come from new.
    scene->mMaterials = new aiMaterial*[3]{new aiMaterial(), new aiMaterial(), new aiMaterial()};
    model = std::make_shared<T3DModel>();
    // The scene's ownership passes to the model here, and the unique_ptr is left empty.
    T3DModelTestAccess::SetScene(*model, scene.release(), L"memory.obj");
    const std::string missing = dir / "missing.png";
    model->SetTexturePaths({TPathString(wxString::FromUtf8(texture.c_str(), texture.size())),
                            TPathString(wxString::FromUtf8(missing.c_str(), missing.size())),
                            TPathString(wxString::FromUtf8(texture.c_str(), texture.size()))});
    LogCapture log;
    // The textures are loaded directly, without SetUp, so the test depends on nothing else in the
    // scene.
    model->LoadTextures();
    ASSERT_EQ(model->GetTextures().size(), 3u);
    EXPECT_NE(model->GetTextures()[0]->texture, nullptr);
    EXPECT_EQ(model->GetTextures()[1]->texture, nullptr);
    EXPECT_NE(model->GetTextures()[2]->texture, nullptr);
    EXPECT_NE(log.Text().find("missing.png\" of model \"memory.obj\" was not found"), std::string::npos) << log.Text();
}

// The skipped mesh leaves a null entry at its index. Nodes refer to meshes by index, so closing
// the gap would make the root's index 2 point past the end and its index 1 at the wrong mesh.
TEST_F(ModelDrawTest, AMeshWithoutNormalsIsSkippedAndTheRestAreBuilt) {
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = AddNode(nullptr, "Root");
    aiMesh* broken = TriangleMesh();
    delete[] broken->mNormals;
    // The pointer is cleared as well as freed; otherwise the mesh's destructor would free the
    // array again.
    broken->mNormals = nullptr;
    SetMeshes(*scene, {TriangleMesh(), broken, TriangleMesh()});
    scene->mRootNode->mNumMeshes = 3;
    scene->mRootNode->mMeshes = new unsigned[3]{0, 1, 2};
    model = std::make_shared<T3DModel>();
    T3DModelTestAccess::SetScene(*model, scene.release(), L"holes.obj");
    LogCapture log;
    ASSERT_TRUE(model->SetUp());
    EXPECT_NE(log.Text().find("Mesh 1 of model \"holes.obj\" has no normals and is not loaded."), std::string::npos);
    ASSERT_EQ(model->GetMeshes().size(), 3u);
    EXPECT_NE(model->GetMeshes()[0], nullptr);
    EXPECT_EQ(model->GetMeshes()[1], nullptr);
    EXPECT_NE(model->GetMeshes()[2], nullptr);
    model->Draw(0, nullptr, 0);
    EXPECT_EQ(model->GetDrawCount(), 2) << "one draw for each built mesh";
}

TEST_F(ModelDrawTest, AFileTheImporterRejectsIsLoggedAndNotLoaded) {
    // The text stops before the closing bracket of "meshes" and the last brace, so it is not valid
    // JSON.
    dir.Write("broken.gltf", "{\"asset\":{\"version\":\"2.0\"},\"meshes\":[{\"primitives\":[{\"attributes\":{}}]}");
    model = std::make_shared<T3DModel>();
    LogCapture log;
    EXPECT_FALSE(model->Load(wxString::FromUtf8((dir / "broken.gltf").c_str(), (dir / "broken.gltf").size()), outfit));
    EXPECT_NE(log.Text().find("Error loading model \""), std::string::npos) << log.Text();
    // A failed load still counts as opened, so IsOpened does not tell whether there is a scene.
    // SetUp does: it returns false and logs a message of its own.
    EXPECT_TRUE(model->IsOpened());
    EXPECT_FALSE(model->SetUp());
    EXPECT_NE(log.Text().find("Error reading model"), std::string::npos);
}

// Files the importer's glTF reader would crash on, though the format allows
// them: each is refused with its reason.
TEST_F(ModelDrawTest, GltfFilesTheImporterCannotReadAreRefusedBeforeItReadsThem) {
    const struct {
        const char* name;
        std::string gltf;
        const char* logged;
    } cases[] = {
        {"a skin without inverse bind matrices", WithoutBindMatrices(TwoBoneGltf()),
         "a skin has no inverse bind matrices, which the importer cannot read"},
        {"an animation channel without a target node",
         std::regex_replace(TwoBoneGltf(), std::regex("\"target\":\\{\"node\":[0-9]+,"), "\"target\":{"),
         "an animation channel names no target node, which the importer cannot read"},
    };
    for (const auto& c : cases) {
        // If the generated text changed and the pattern no longer matched, the case would contain
        // the intact model. This stops the test with a clear reason.
        ASSERT_NE(c.gltf, TwoBoneGltf()) << c.name;
        // Each case overwrites the same file, and a new model reads it.
        dir.Write("unreadable.gltf", c.gltf);
        const std::string path = dir / "unreadable.gltf";
        model = std::make_shared<T3DModel>();
        LogCapture log;
        EXPECT_FALSE(model->Load(wxString::FromUtf8(path.c_str(), path.size()), outfit)) << c.name;
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
        EXPECT_FALSE(model->SetUp()) << c.name;
    }
}

// The draw uses its own clear colour and blending and must put the caller's back. The caller's
// clear alpha is 1, so a transparent corner shows that the picture was not cleared with the
// caller's colour.
TEST_F(ModelDrawTest, TheDrawRestoresTheCallersClearColourAndBlending) {
    Ready(dir / "cube.obj", {texture});
    TGraphicsSubSystem& graphics = context->GetGraphics();
    graphics.SetClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    graphics.SetBlendMode(kBlendOne, kBlendOne, 0, 0);
    model->Draw(0, nullptr, 0);
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(graphics.GetClearColor(), (std::array<float, 4>{0.2f, 0.3f, 0.4f, 1.0f}));
    EXPECT_EQ(graphics.GetBlendMode(), (std::array<int32_t, 4>{kBlendOne, kBlendOne, 0, 0}));
    EXPECT_EQ(PictureAt(5, 5)[3], 0) << "the picture is cleared transparent all the same";
}

TEST_F(ModelDrawTest, TheTwoBoneModelMovesItsPictureAsTheArmTurns) {
    Ready(dir / "wave.gltf");
    ASSERT_NE(model->GetAnimator(), nullptr);
    // Facing the camera; the file counts its keys in milliseconds.
    model->Update(-90);
    // Starts at a value that is no frame, so the 0 below must have been written by Draw.
    int32_t frame = -1;
    model->Draw(0, &frame, 1000);
    EXPECT_EQ(frame, 0);
    const auto still = Picture();
    EXPECT_GT(CoveredPixels(still), 10000) << "the strip is seen";
    // Tick 600 lies a fifth of the way from the quarter turn at 500 back to rest at 1000, so the
    // arm is still turned by about 72 degrees.
    model->Draw(600, &frame, 1000);
    const auto turned = Picture();
    EXPECT_GT(CoveredPixels(turned), 10000);
    EXPECT_NE(turned, still);
    const auto names = model->GetAnimationNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], wxString(L"wave"));
}

// The cases run in order on one model, and each changes a single field while the others keep their
// values. This is how objects are seen to disappear: the occlusion of 150 makes its shaders and
// noise texture, and the 0 after it must remove them.
TEST_F(ModelDrawTest, TheSettingsMakeAndDropThePassObjects) {
    Ready(dir / "cube.obj");
    struct Case {
        const char* what;
        int32_t field;
        int32_t value;
        // A plain function pointer is enough because none of the lambdas captures anything.
        bool (*check)(const T3DModel&);
    };
    const Case cases[] = {
        {"outline 10: five passes, threshold 0.07", xn::OutfitModelOutlineWidth, 10,
         [](const T3DModel& m) {
             bool a, b, c;
             m.HasWorkTargets(a, b, c);
             return m.GetEffects().outlinePasses == 5 && std::fabs(m.GetEffects().edgeThreshold - 0.07f) < 1e-6f &&
                    a && !b && c &&
                    m.HasShader("3d_edge.bin") && m.HasShader("3d_normal.bin");
         }},
        {"outline 12: six passes and target B", xn::OutfitModelOutlineWidth, 12,
         [](const T3DModel& m) {
             bool a, b, c;
             m.HasWorkTargets(a, b, c);
             return m.GetEffects().outlinePasses == 6 && b;
         }},
        {"occlusion 150: strength 500", xn::OutfitModelAmbientOcclusion, 150,
         [](const T3DModel& m) {
             return m.GetEffects().occlusionStrength == 500.0f && m.HasShader("3d_ao.bin") && m.HasNoiseTexture();
         }},
        {"occlusion 0 removes its shaders", xn::OutfitModelAmbientOcclusion, 0,
         [](const T3DModel& m) { return !m.HasShader("3d_ao.bin") && !m.HasNoiseTexture(); }},
        {"shadow 2 projects", xn::OutfitModelShadow, 2,
         [](const T3DModel& m) { return m.HasShader("3d_shadowproj.bin") && m.HasShader("3d_geomonly.bin"); }},
        {"shadow 3 is none", xn::OutfitModelShadow, 3,
         [](const T3DModel& m) {
             return m.GetEffects().shadowMode == 0 && !m.HasShader("3d_shadowproj.bin") &&
                    !m.HasShader("3d_blobshadow.bin");
         }},
    };
    // The switch for the outline is off in the plain outfit; without it the width cases would have
    // no outline to set up.
    outfit.SetBool(xn::OutfitModelShowOutline, true, kSetQuiet);
    for (const Case& c : cases) {
        outfit.SetInt(c.field, c.value, kSetQuiet);
        // Update is what reads the outfit's fields, so a changed field has no effect on the passes
        // until it runs.
        model->Update(0);
        EXPECT_TRUE(c.check(*model)) << c.what;
        // Drawing after every change also runs the passes with each combination of objects present
        // and absent.
        model->Draw(0, nullptr, 0);
    }
}

// All the effects are on together, so the picture goes through every stage before it is read. The
// middle must still be covered at the end, for both shadow modes.
TEST_F(ModelDrawTest, EveryEffectDrawsWithoutLosingTheModel) {
    Ready(dir / "cube.obj", {texture});
    outfit.SetBool(xn::OutfitModelShowOutline, true, kSetQuiet);
    outfit.SetInt(xn::OutfitModelOutlineWidth, 14, kSetQuiet);
    outfit.SetInt(xn::OutfitModelOutlineColor, 0x00FF00, kSetQuiet);
    outfit.SetInt(xn::OutfitModelAmbientOcclusion, 50, kSetQuiet);
    outfit.SetBool(xn::OutfitModelUseToonShading, true, kSetQuiet);
    for (int32_t shadow : {1, 2}) {
        outfit.SetInt(xn::OutfitModelShadow, shadow, kSetQuiet);
        model->Update(30);
        model->Draw(0, nullptr, 0);
        EXPECT_GT(PictureAt(512, 512)[3], 0) << "shadow mode " << shadow;
    }
}

TEST(ModelPassSettingsTest, OutlineWidthGivesPassesAndThreshold) {
    struct Case {
        int32_t width;
        int32_t passes;
        float threshold;
    };
    // Widths up to 1 share five passes and the high threshold. From 10 on the threshold stays at
    // 0.07 and the passes are half the width, so 12 gives 6 and 100 gives 50, which is also the
    // most: 500 gives 50 too.
    const Case cases[] = {{1, 5, 1.807f}, {0, 5, 1.807f}, {10, 5, 0.07f}, {12, 6, 0.07f}, {100, 50, 0.07f}, {500, 50, 0.07f}};
    for (const Case& c : cases) {
        int32_t passes = 0;
        float threshold = 0;
        OutlineSettings(c.width, passes, threshold);
        EXPECT_EQ(passes, c.passes) << c.width;
        EXPECT_NEAR(threshold, c.threshold, 1e-5f) << c.width;
    }
}

// Each percent adds 5 and the percentage is held between 0 and 100: 50 gives 250, 150 gives the
// 500 of 100 percent, and -20 gives 0.
TEST(ModelPassSettingsTest, OcclusionStrengthFollowsThePercentage) {
    EXPECT_EQ(OcclusionStrength(150), 500.0f);
    EXPECT_EQ(OcclusionStrength(50), 250.0f);
    EXPECT_EQ(OcclusionStrength(0), 0.0f);
    EXPECT_EQ(OcclusionStrength(-20), 0.0f);
}

// The bands divide the lower 64 entries and the upper 64 are all 1. Four nuances give bands of 16
// entries with the values 0, 1/3, 2/3 and 1, so entry 31 is still 1/3 and entry 32 is 2/3.
TEST(ModelPassSettingsTest, TheToonRampHasItsBands) {
    const auto four = ToonRamp(4);
    ASSERT_EQ(four.size(), 128u);
    const std::pair<int, float> expected[] = {{0, 0.0f}, {15, 0.0f}, {16, 1.0f / 3}, {31, 1.0f / 3},
                                              {32, 2.0f / 3}, {47, 2.0f / 3}, {48, 1.0f}, {127, 1.0f}};
    for (const auto& [entry, value] : expected)
        EXPECT_FLOAT_EQ(four[entry], value) << entry;
    // These counts give no usable bands: 1 has no step between darkest and brightest, and 65 is
    // more than the 64 entries to divide. The ramp is then 1 throughout, which means no darkening.
    for (int32_t n : {0, 65, 1})
        for (float v : ToonRamp(n))
            EXPECT_EQ(v, 1.0f) << n << " nuances";
    EXPECT_EQ(ToonRamp(5)[59], 1.0f);
    EXPECT_EQ(ToonRamp(5)[0], 0.0f);
}

// Red is in the lowest byte and blue in the third: 0x3300FF has red 255, green 0 and blue 0x33 =
// 51, and 51 / 255 is 0.2.
TEST(ModelPassSettingsTest, ColourFieldsTurnIntoFloatsWithAlphaOne) {
    const auto c = ModelColour(0x3300FF);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 0.0f);
    EXPECT_FLOAT_EQ(c[2], 0.2f);
    EXPECT_FLOAT_EQ(c[3], 1.0f);
}

} // namespace
