// Imported meshes turned into 72-byte vertices: colours, texture
// coordinates, bone influences and the meshes that are not loaded.
#include <gtest/gtest.h>

#include "ModelSceneSupport.h"
#include "animation/model/T3DMeshVertices.h"

#include <assimp/material.h>

using namespace modeltest;

namespace {

// Hands small assimp scenes built in memory to BuildMeshVertices and checks the result code,
// vertices and indices that come back. Each test starts from TriangleMesh, changes the mesh while
// it still holds the raw pointer, and then gives it to OneMesh, whose scene owns it from there on.
// Build keeps the result code beside both output lists, so a test can check success before it
// looks at a vertex.
struct Built {
    TMeshBuild result;
    std::vector<T3DVertex> vertices;
    std::vector<uint32_t> indices;
};

Built Build(aiScene& scene, uint32_t mesh = 0) {
    Built built;
    built.result = BuildMeshVertices(scene, mesh, built.vertices, built.indices);
    return built;
}

// Takes ownership: the aiScene destructor deletes the mesh, so it must come from new and belong to
// one scene only. The root node refers to no mesh, so the mesh is reached by its index, 0.
std::unique_ptr<aiScene> OneMesh(aiMesh* mesh) {
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = AddNode(nullptr, "Root");
    SetMeshes(*scene, {mesh});
    return scene;
}

// Call it once per scene: a second call would overwrite the array without freeing it. The scene's
// destructor deletes both the array and the material. A null diffuse still adds a material, but
// one without that property.
void AddMaterial(aiScene& scene, const aiColor4D* diffuse) {
    auto* material = new aiMaterial();
    if (diffuse != nullptr) material->AddProperty(diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial*[1]{material};
}

// Widened to int so that a failed comparison prints plain numbers.
std::array<int, 4> Colour(const T3DVertex& v) {
    return {v.colour[0], v.colour[1], v.colour[2], v.colour[3]};
}

TEST(ModelMeshTest, VertexColoursComeFromTheMeshOrItsMaterial) {
    const aiColor4D red(1, 0, 0, 1);
    struct Case {
        const char* what;
        bool materials;
        const aiColor4D* diffuse;
        std::array<int, 4> colour;
    };
    // A missing material and a material without the property must end in the same opaque grey, so
    // a lookup that finds nothing may not leave the colour unset.
    const Case cases[] = {
        {"no material at all", false, nullptr, {127, 127, 127, 255}},
        {"a material without a diffuse colour", true, nullptr, {127, 127, 127, 255}},
        {"the material's diffuse colour", true, &red, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        auto scene = OneMesh(TriangleMesh());
        if (c.materials) AddMaterial(*scene, c.diffuse);
        const Built built = Build(*scene);
        // Stops the test on failure, because the next line indexes vertices, which may be empty if
        // nothing was built.
        ASSERT_EQ(built.result, TMeshBuild::kBuilt) << c.what;
        EXPECT_EQ(Colour(built.vertices[1]), c.colour) << c.what;
    }
}

TEST(ModelMeshTest, VertexColoursBeyondOneAreClampedNotSpilled) {
    aiMesh* mesh = TriangleMesh();
    // One colour per vertex. In the first, 2.0 is held at 255, 0.5 gives 127.5, cut to 127, and
    // −1.0 is held at 0.
    mesh->mColors[0] = new aiColor4D[3]{{2.0f, 0.5f, -1.0f, 1.0f}, {0, 0, 0, 0}, {1, 1, 1, 1}};
    auto scene = OneMesh(mesh);
    const Built built = Build(*scene);
    EXPECT_EQ(Colour(built.vertices[0]), (std::array<int, 4>{255, 127, 0, 255}));
    EXPECT_EQ(Colour(built.vertices[2]), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST(ModelMeshTest, TextureCoordinatesFlipTheirDistanceFromZero) {
    aiMesh* mesh = TriangleMesh();
    // The expected v is 1 − |v|: −0.25 and 0.25 both give 0.75, and 1 gives 0. The u coordinate
    // passes through unchanged.
    mesh->mTextureCoords[0] = new aiVector3D[3]{{0.5f, -0.25f, 0}, {0.5f, 0.25f, 0}, {1, 1, 0}};
    mesh->mNumUVComponents[0] = 2;
    auto scene = OneMesh(mesh);
    const Built built = Build(*scene);
    EXPECT_FLOAT_EQ(built.vertices[0].uv[1], 0.75f);
    EXPECT_FLOAT_EQ(built.vertices[1].uv[1], 0.75f);
    EXPECT_FLOAT_EQ(built.vertices[2].uv[1], 0.0f);
    EXPECT_FLOAT_EQ(built.vertices[0].uv[0], 0.5f);
}

// The bone's destructor frees the weight array, so the weights are copied into one of its own. An
// empty list gives an array of length zero, which may be deleted like any other.
aiBone* Bone(const std::string& name, std::vector<aiVertexWeight> weights) {
    auto* bone = new aiBone();
    bone->mName = aiString(name);
    bone->mNumWeights = unsigned(weights.size());
    bone->mWeights = new aiVertexWeight[weights.size()];
    std::copy(weights.begin(), weights.end(), bone->mWeights);
    return bone;
}

// The mesh takes ownership of the bones and deletes them with itself, so each pointer may appear
// only once.
void SetBones(aiMesh& mesh, std::vector<aiBone*> bones) {
    mesh.mNumBones = unsigned(bones.size());
    mesh.mBones = new aiBone*[bones.size()];
    std::copy(bones.begin(), bones.end(), mesh.mBones);
}

// Influences fill a vertex's slots in bone order: bone 2 takes slot 0 and bone 63 slot 1. The
// latter's index is written as 0 while its weight of 0.75 stays. Vertex 1 has no influence, so its
// weight is 0.
TEST(ModelMeshTest, BoneSixtyThreeKeepsItsWeightWithIndexZero) {
    aiMesh* mesh = TriangleMesh();
    std::vector<aiBone*> bones;
    for (int b = 0; b < 64; ++b)
        bones.push_back(Bone("b" + std::to_string(b), {}));
    // No mesh owns the placeholder yet, so it has to be deleted by hand before its place is taken.
    delete bones[2];
    bones[2] = Bone("b2", {{0, 0.25f}});
    delete bones[63];
    bones[63] = Bone("b63", {{0, 0.75f}});
    SetBones(*mesh, bones);
    auto scene = OneMesh(mesh);
    const Built built = Build(*scene);
    ASSERT_EQ(built.result, TMeshBuild::kBuilt);
    const T3DVertex& v = built.vertices[0];
    EXPECT_EQ(v.boneIndices[0], 2.0f);
    EXPECT_EQ(v.boneWeights[0], 0.25f);
    EXPECT_EQ(v.boneIndices[1], 0.0f);
    EXPECT_EQ(v.boneWeights[1], 0.75f);
    EXPECT_EQ(built.vertices[1].boneWeights[0], 0.0f);
}

TEST(ModelMeshTest, MoreThanFourInfluencesFailTheModel) {
    aiMesh* mesh = TriangleMesh();
    std::vector<aiBone*> bones;
    // All five bones pull on vertex 1. Their weights add up to 1, so it is the count, one above
    // four, that fails the mesh.
    for (int b = 0; b < 5; ++b)
        bones.push_back(Bone("b" + std::to_string(b), {{1, 0.2f}}));
    SetBones(*mesh, bones);
    auto scene = OneMesh(mesh);
    EXPECT_EQ(Build(*scene).result, TMeshBuild::kTooManyInfluences);
}

TEST(ModelMeshTest, MeshesMissingPartsAreNotBuilt) {
    struct Case {
        const char* what;
        void (*spoil)(aiMesh&);
        TMeshBuild result;
    };
    // The arrays are deleted before the pointer is cleared, as the mesh can no longer free them
    // afterwards. The vertex count stays 3, so the missing array has to be noticed by its null
    // pointer.
    const Case cases[] = {
        {"no faces", [](aiMesh& m) { m.mNumFaces = 0; }, TMeshBuild::kEmpty},
        {"no normals", [](aiMesh& m) { delete[] m.mNormals; m.mNormals = nullptr; }, TMeshBuild::kNoNormals},
        {"no positions", [](aiMesh& m) { delete[] m.mVertices; m.mVertices = nullptr; }, TMeshBuild::kNoVertices},
    };
    for (const Case& c : cases) {
        // A new mesh for each case, since the scene destroys it at the end of the pass.
        aiMesh* mesh = TriangleMesh();
        c.spoil(*mesh);
        auto scene = OneMesh(mesh);
        EXPECT_EQ(Build(*scene).result, c.result) << c.what;
    }
}

TEST(ModelMeshTest, FacesBecomeThreeIndicesEach) {
    auto scene = OneMesh(TriangleMesh());
    const Built built = Build(*scene);
    EXPECT_EQ(built.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(built.vertices[1].position[0], 1.0f);
    // The position has a fourth component, which is 1.
    EXPECT_EQ(built.vertices[1].position[3], 1.0f);
    EXPECT_EQ(built.vertices[1].normal[2], 1.0f);
}

} // namespace
