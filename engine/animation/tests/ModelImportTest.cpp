// Model files as the model library reads them: the format from the file
// name's extension, side files (a glTF's buffer, an OBJ's material library)
// next to the model in the game's files wherever the program runs from, and
// the refusals of files that are not what their name says.
#include <gtest/gtest.h>

#include "ModelFixtures.h"
#include "animation/model/T3DMeshVertices.h"
#include "animation/model/T3DModel.h"
#include "animation/model/TModelFileSystem.h"
#include "files/ComposedFileRegistry.h"
#include "files/GameFileHooks.h"
#include "files/TComposedFile.h"
#include "files/tests/ComposedTestWriter.h"
#include "platform/Process.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"

#include <assimp/scene.h>

#include <filesystem>
#include <regex>
#include <string>

using namespace modeltest;

namespace {

wxString ModelPathText(const std::string& text) {
    return wxString::FromUtf8(text.c_str(), text.size());
}

struct TCounts {
    unsigned meshes = 0, vertices = 0, bones = 0;
    bool operator==(const TCounts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TCounts& c) {
    return out << c.meshes << " meshes, " << c.vertices << " vertices, " << c.bones << " bones";
}

TCounts CountsOf(const aiScene& scene) {
    TCounts counts;
    counts.meshes = scene.mNumMeshes;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        counts.vertices += scene.mMeshes[m]->mNumVertices;
        counts.bones += scene.mMeshes[m]->mNumBones;
    }
    return counts;
}

// What the model library's own command-line tool reports of the file.
TCounts ToolCounts(const std::string& path) {
    std::string output;
    TCounts counts;
    if (RunProcessCaptureArgs({"assimp", "info", path}, output) != 0) return counts;
    const auto field = [&](const char* name) {
        std::smatch match;
        const std::regex pattern(std::string("\n") + name + ": *([0-9]+)");
        return std::regex_search(output, match, pattern) ? unsigned(std::stoul(match[1])) : 0u;
    };
    counts.meshes = field("Meshes");
    counts.vertices = field("Vertices");
    counts.bones = field("Bones");
    return counts;
}

// A texture the materials name; the import does not read it.
constexpr const char* kTexturedMaterial =
    "\"materials\":[{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":0}}}],"
    "\"textures\":[{\"source\":0}],\"images\":[{\"uri\":\"skin.png\"}],";

std::string WithTexture(std::string json) {
    json.insert(1, kTexturedMaterial);
    json.replace(json.find("\"indices\":"), 10, "\"material\":0,\"indices\":");
    return json;
}

std::string RedCubeObj() {
    return "mtllib cube.mtl\nusemtl red\n" + CubeObj();
}

const char* const kRedMaterial = "newmtl red\nKd 1 0 0\nmap_Kd red.png\n";

class ModelImportTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::filesystem::current_path().string(), dir.Path()); }

    // Loads the model at the path (inside dir); false when it did not load.
    bool Load(const std::string& path) {
        return model.Load(ModelPathText(path), TTesObjRef()) && model.GetScene() != nullptr;
    }

    ScratchDir dir;
    LogCapture log;
    T3DModel model;
};

TEST_F(ModelImportTest, ModelsAndTheirSideFilesLoadFromTheirOwnFolder) {
    std::filesystem::create_directory(dir / "models");
    dir.Write("models/hero.glb", Glb(TwoBoneGltfFiles("")));
    const TGltfFiles apart = TwoBoneGltfFiles("hero.bin");
    dir.Write("models/hero.gltf", WithTexture(apart.json));
    dir.Write("models/hero.bin", apart.buffer);
    dir.Write("models/cube.obj", RedCubeObj());
    dir.Write("models/cube.mtl", kRedMaterial);
    struct Case {
        const char* name;
        TCounts counts; // what the model has, as a check of the tool's own
        const char* texture;
    };
    const Case cases[] = {
        {"hero.glb", {1, 10, 2}, nullptr},
        {"hero.gltf", {1, 10, 2}, "skin.png"},
        {"cube.obj", {1, 24, 0}, "red.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (std::string("models/") + c.name);
        T3DModel one;
        ASSERT_TRUE(one.Load(ModelPathText(path), TTesObjRef()) && one.GetScene() != nullptr) << log.Text();
        EXPECT_EQ(CountsOf(*one.GetScene()), ToolCounts(path));
        EXPECT_EQ(CountsOf(*one.GetScene()), c.counts);
        const std::vector<TPathString> textures = one.FindModelTextures();
        if (c.texture == nullptr) continue;
        ASSERT_FALSE(textures.empty());
        EXPECT_EQ(std::string(textures[0].ToStdString().c_str()), dir / "models/" + c.texture);
    }
}

// The material library gives the cube its colour: without it the vertices
// would be grey.
TEST_F(ModelImportTest, ObjMaterialLibraryColoursTheVertices) {
    dir.Write("cube.obj", RedCubeObj());
    dir.Write("cube.mtl", kRedMaterial);
    ASSERT_TRUE(Load(dir / "cube.obj")) << log.Text();
    std::vector<T3DVertex> vertices;
    std::vector<uint32_t> indices;
    ASSERT_EQ(BuildMeshVertices(*model.GetScene(), 0, vertices, indices), TMeshBuild::kBuilt);
    EXPECT_EQ((std::array<int, 4>{vertices[0].colour[0], vertices[0].colour[1], vertices[0].colour[2],
                                  vertices[0].colour[3]}),
              (std::array<int, 4>{255, 0, 0, 255}));
}

TEST_F(ModelImportTest, AGltfAndItsBufferLoadFromTheGamesContainer) {
    const TGltfFiles apart = TwoBoneGltfFiles("hero.bin");
    const std::vector<TestEntry> entries = {{"models/hero.gltf", apart.json},
                                            {"models/hero.bin", apart.buffer}};
    dir.Write("Game.tes", WriteTes5(entries, L"pw"));
    ASSERT_TRUE(OpenMainComposedFile(ModelPathText(dir / "Game.tes"), L"pw"));
    InitRegistry(L"pw", {ModelPathText(dir / "Game.tes")});
    const bool loaded = Load("models/hero.gltf");
    const TCounts counts = loaded ? CountsOf(*model.GetScene()) : TCounts{};
    GetMainIndex().Clear();
    DestroyRegistry();
    ASSERT_TRUE(loaded) << log.Text();
    EXPECT_EQ(counts, (TCounts{1, 10, 2}));
}

// Only the formats that are read, and each only through its own reader: a
// file of another format's bytes is refused whatever its name says.
TEST_F(ModelImportTest, FilesAreReadOnlyInTheFormatTheirNameSays) {
    // The header of a format that is not read, which that format's reader
    // takes as sizes of terabytes.
    const std::string foreign("quick3dontTy,\"raxgle\"[", 22);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"a.q3d", foreign, "names no model format that is read"},
        {"a.gltf", foreign, "not a glTF 2 file"},
        {"a.glb", foreign, "not a glTF 2 file"},
        {"a.obj", foreign, "Error loading model"},
        {"a.fbx", foreign, "Error loading model"},
        {"b.glb", TwoBoneGltf(), "not a glTF 2 file"},
        {"bom.gltf", "\xEF\xBB\xBF" + TwoBoneGltf(), "not a glTF 2 file"},
        {"old.gltf", R"({"asset":{"version":"1.0"}})", "not a glTF 2 file"},
        {"trailing.gltf", TwoBoneGltf() + "x", "not a glTF 2 file"},
        {"short.glb", Glb(TwoBoneGltfFiles("")).substr(0, 60), "not a glTF 2 file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write(c.name, c.bytes);
        T3DModel one;
        LogCapture caught;
        EXPECT_FALSE(one.Load(ModelPathText(dir / c.name), TTesObjRef()) && one.GetScene() != nullptr);
        const std::string text = caught.Text();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

TEST_F(ModelImportTest, ExtensionCaseAndAContainerSuffixDoNotHideTheFormat) {
    dir.Write("HERO.GLB", Glb(TwoBoneGltfFiles("")));
    EXPECT_TRUE(Load(dir / "HERO.GLB")) << log.Text();
    EXPECT_EQ(ModelFileName("models/hero.glb#c#001#00004#"), "hero.glb");
    EXPECT_EQ(ModelFileName("models/set#2.obj"), "set#2.obj");
}

} // namespace
