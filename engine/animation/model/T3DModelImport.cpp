/*
 * Reads a model file through assimp and turns its scene into vertex and index arrays, GPU buffers
 * and textures. Load checks the file and leaves the imported scene in m_scene; BuildMeshes,
 * FindModelTextures and LoadTextures work from it afterwards. Mesh and material numbers of the
 * scene are kept as positions in m_meshes and in the list of diffuse textures, so an item that
 * cannot be used leaves a placeholder instead of closing the gap. Only a vertex with too many bone
 * influences makes BuildMeshes fail.
 */
#include "animation/model/AssimpFunctions.h"
#include "animation/model/GltfFormatCheck.h"
#include "animation/model/GltfImportTraps.h"
#include "animation/model/T3DMeshVertices.h"
#include "animation/model/T3DModelCache.h"
#include "animation/model/TModelFileSystem.h"
#include "files/TFile.h"
#include "files/TMemoryBuffer.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TTexture.h"
#include "render/pictures/TPictureIO.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Joins identical vertices, triangulates, generates smooth normals, splits
// large meshes, limits bone weights, validates, improves cache locality,
// removes redundant materials, sorts by primitive type, finds degenerates
// and invalid data, generates and transforms UV coordinates, finds
// instances and optimises meshes.
constexpr unsigned kImportFlags = 4169418;
static_assert(kImportFlags == (aiProcess_JoinIdenticalVertices | aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                               aiProcess_SplitLargeMeshes | aiProcess_LimitBoneWeights |
                               aiProcess_ValidateDataStructure | aiProcess_ImproveCacheLocality |
                               aiProcess_RemoveRedundantMaterials | aiProcess_SortByPType |
                               aiProcess_FindDegenerates | aiProcess_FindInvalidData | aiProcess_GenUVCoords |
                               aiProcess_TransformUVCoords | aiProcess_FindInstances | aiProcess_OptimizeMeshes),
              "the import's post-processing");

// Clamped: a component beyond 0..1 would otherwise spill into the next byte.
uint8_t ColourComponentByte(float value) {
    // Written as a negation so that NaN gives 0 too; converting NaN to an integer is undefined.
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    // Truncates: 0.5 gives 127, the same grey MaterialColour uses when there is no material.
    return uint8_t(value * 255.0f);
}

void MaterialColour(const aiScene& scene, const aiMesh& mesh, uint8_t out[4]) {
    if (mesh.mMaterialIndex >= scene.mNumMaterials || scene.mMaterials[mesh.mMaterialIndex] == nullptr) {
        out[0] = out[1] = out[2] = 127;
        out[3] = 255;
        return;
    }
    // The result is not looked at, since this grey stays when the material has no diffuse colour.
    // Alpha is set to 255 whatever the material says.
    aiColor4D diffuse(0.5f, 0.5f, 0.5f, 1.0f);
    AssimpLibrary()->aiGetMaterialColor(scene.mMaterials[mesh.mMaterialIndex], AI_MATKEY_COLOR_DIFFUSE,
                                        &diffuse);
    out[0] = ColourComponentByte(diffuse.r);
    out[1] = ColourComponentByte(diffuse.g);
    out[2] = ColourComponentByte(diffuse.b);
    out[3] = 255;
}

// Turns assimp's lists of vertices per bone into bones per vertex. Bones are visited in order, so
// a vertex with weight 0.75 on bone 2 and 0.25 on bone 5 gets weights 0.75, 0.25 and indices 2, 5.
// Returns false at the first vertex with more than four, as T3DVertex holds four; vertices before
// it are already filled.
bool FillInfluences(const aiMesh& mesh, std::vector<T3DVertex>& vertices) {
    std::vector<std::vector<std::pair<uint32_t, float>>> influences(mesh.mNumVertices);
    for (uint32_t b = 0; b < mesh.mNumBones; ++b) {
        const aiBone* bone = mesh.mBones[b];
        for (uint32_t w = 0; w < bone->mNumWeights; ++w) {
            const aiVertexWeight& weight = bone->mWeights[w];
            if (weight.mVertexId < mesh.mNumVertices) influences[weight.mVertexId].emplace_back(b, weight.mWeight);
        }
    }
    for (uint32_t v = 0; v < mesh.mNumVertices; ++v) {
        if (influences[v].size() > 4) return false;
        for (size_t k = 0; k < influences[v].size(); ++k) {
            vertices[v].boneWeights[k] = influences[v][k].second;
            if (influences[v][k].first < uint32_t(T3DModel::kMaxBones))
                vertices[v].boneIndices[k] = float(influences[v][k].first);
        }
    }
    return true;
}

// Always puts a new entry in place, also on failure, when its texture stays null and DrawMesh uses
// vertex colours. keepPicture decides whether the decoded picture is kept in memory beside the GPU
// copy.
bool LoadTextureEntry(const TPathString& path, const wxString& modelPath, bool keepPicture,
                      std::unique_ptr<T3DTexture>& entry) {
    entry = std::make_unique<T3DTexture>();
    auto picture = std::make_unique<TPictureIO>();
    const wxString file = PathValueToWx(path);
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr || path.GetSize() == 0 || !picture->LoadFile(file, 2) || picture->GetPixelData() == nullptr) {
        if (GetLogLevel() >= 1)
            Log(1, L"The texture file \"%s\" of model \"%s\" was not found.", file.wc_str(), modelPath.wc_str());
        if (keepPicture) entry->picture = std::move(picture);
        return false;
    }
    entry->texture.reset(graphics->CreateTexture());
    entry->texture->Create(false, false, true, false, picture->GetBytesPerPixel() == 4 ? 4 : 3,
                           picture->GetPixelWidth(), picture->GetPixelHeight());
    entry->texture->Upload(picture->GetPixelData());
    entry->texture->SetMipmapFilter(false);
    entry->texture->GenerateMipmaps();
    entry->picture = keepPicture ? std::move(picture) : std::make_unique<TPictureIO>();
    return true;
}

// The material's first texture of the kind; called only on a scene assimp
// made, so the library is open.
bool MaterialTexture(const aiMaterial* material, aiTextureType type, aiString& path) {
    return AssimpLibrary()->aiGetMaterialTexture(material, type, 0, &path, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr) == aiReturn_SUCCESS;
}

// The extension of the model's file name, in lower case.
std::string FormatHint(const std::string& name) {
    // "Hero.FBX" gives fbx, and a name without a dot gives an empty string, which
    // RefusalBeforeImport turns down.
    const size_t dot = name.find_last_of('.');
    std::string hint = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // The unsigned char matters: std::tolower is undefined for negative values, which plain char
    // can hold for non-ASCII bytes.
    std::transform(hint.begin(), hint.end(), hint.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return hint;
}

// Why the importer is not asked to read the file, or null when it may be.
// Only these formats are read; the importer is handed the extension, and
// for glTF the file must be one its glTF 2 reader takes (GltfFormatCheck.h).
const wchar_t* RefusalBeforeImport(const std::string& hint, const uint8_t* data, size_t size) {
    // The first reason found is returned, as a string literal that needs no freeing. The two
    // checks at the end run for .obj and .fbx data as well as glTF.
    if (hint != "obj" && hint != "fbx" && hint != "gltf" && hint != "glb")
        return L"the file name's extension names no model format that is read (.obj, .fbx, .gltf, .glb)";
    if ((hint == "gltf" || hint == "glb") && !GltfVersionTwoFile(data, size, hint == "glb"))
        return L"not a glTF 2 file";
    if (GltfSkinLacksBindMatrices(data, size))
        return L"a skin has no inverse bind matrices, which the importer cannot read";
    if (GltfChannelLacksTargetNode(data, size))
        return L"an animation channel names no target node, which the importer cannot read";
    return nullptr;
}

} // namespace

// Fills both arrays from one mesh without touching the GPU. The counts are tested before the
// arrays, so a mesh with nothing in it is kEmpty, not an error about missing data. On those early
// returns the output arrays are not changed; after kTooManyInfluences they are incomplete.
TMeshBuild BuildMeshVertices(const aiScene& scene, uint32_t meshIndex, std::vector<T3DVertex>& vertices,
                             std::vector<uint32_t>& indices) {
    const aiMesh& mesh = *scene.mMeshes[meshIndex];
    if (mesh.mNumFaces == 0 || mesh.mNumVertices == 0) return TMeshBuild::kEmpty;
    if (mesh.mVertices == nullptr) return TMeshBuild::kNoVertices;
    if (mesh.mNormals == nullptr) return TMeshBuild::kNoNormals;
    if (mesh.mFaces == nullptr) return TMeshBuild::kNoFaces;
    vertices.assign(mesh.mNumVertices, T3DVertex{});
    uint8_t materialColour[4] = {};
    if (mesh.mColors[0] == nullptr) MaterialColour(scene, mesh, materialColour);
    for (uint32_t v = 0; v < mesh.mNumVertices; ++v) {
        T3DVertex& out = vertices[v];
        out.position[0] = mesh.mVertices[v].x;
        out.position[1] = mesh.mVertices[v].y;
        out.position[2] = mesh.mVertices[v].z;
        out.position[3] = 1.0f;
        out.normal[0] = mesh.mNormals[v].x;
        out.normal[1] = mesh.mNormals[v].y;
        out.normal[2] = mesh.mNormals[v].z;
        if (mesh.mColors[0] != nullptr) {
            const aiColor4D& c = mesh.mColors[0][v];
            out.colour[0] = ColourComponentByte(c.r);
            out.colour[1] = ColourComponentByte(c.g);
            out.colour[2] = ColourComponentByte(c.b);
            out.colour[3] = ColourComponentByte(c.a);
        } else {
            std::copy(materialColour, materialColour + 4, out.colour);
        }
        if (mesh.mTextureCoords[0] != nullptr) {
            out.uv[0] = mesh.mTextureCoords[0][v].x;
            // Turns the vertical coordinate upside down: 0.25 becomes 0.75, and so does -0.25
            // because the sign is dropped.
            out.uv[1] = 1.0f - std::fabs(mesh.mTextureCoords[0][v].y);
        }
    }
    if (mesh.mNumBones > 0 && !FillInfluences(mesh, vertices)) return TMeshBuild::kTooManyInfluences;
    // Three indices per face without exception, as DrawMesh draws faceCount * 3. A missing corner
    // stays 0 and one out of range becomes 0, so a face 4, 5 is stored as 4, 5, 0. Vertex 0
    // exists, because empty meshes have been turned away.
    indices.assign(size_t(mesh.mNumFaces) * 3, 0);
    for (uint32_t f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        for (uint32_t k = 0; k < 3 && k < face.mNumIndices; ++k) {
            const uint32_t index = face.mIndices[k];
            indices[size_t(f) * 3 + k] = index < mesh.mNumVertices ? index : 0;
        }
    }
    return TMeshBuild::kBuilt;
}

// Puts a ready scene in the model as if Load had read it, without needing the assimp library; the
// outfit is left alone.
void T3DModelTestAccess::SetScene(T3DModel& model, const aiScene* scene, const wxString& path) {
    model.m_opened = true;
    model.m_path = path;
    if (model.m_picture == nullptr) model.m_picture = std::make_unique<TPictureIO>();
    model.m_scene = scene;
}

// m_opened is set before anything can fail, so it tells that a load was tried, not that it worked;
// the return value does. A missing library, file or content fails without a log entry here.
bool T3DModel::Load(const wxString& path, const TTesObjRef& outfit) {
    m_opened = true;
    m_path = path;
    m_outfit = outfit;
    m_picture = std::make_unique<TPictureIO>();
    const TAssimpFunctions* assimp = AssimpLibrary();
    if (assimp == nullptr) return false;
    if (m_importProperties == nullptr) {
        m_importProperties = assimp->aiCreatePropertyStore();
        assimp->aiSetImportPropertyInteger(m_importProperties, "IMPORT_TER_MAKE_UVS", 1);
        // In degrees: normals of faces meeting at a larger angle are not averaged, which keeps
        // hard edges.
        assimp->aiSetImportPropertyFloat(m_importProperties, "PP_GSN_MAX_SMOOTHING_ANGLE", 80.0f);
        // Sorting by primitive type drops points and lines, so that triangles are left and three
        // indices per face are enough.
        assimp->aiSetImportPropertyInteger(m_importProperties, "PP_SBP_REMOVE",
                                           aiPrimitiveType_POINT | aiPrimitiveType_LINE);
        assimp->aiSetImportPropertyInteger(m_importProperties, "GLOB_MEASURE_TIME", 1);
    }
    const wxString normalized = NormalizePathCopy(path);
    TFile file;
    if (!file.Open(normalized)) return false;
    TMemoryBuffer image;
    // An empty file counts as a failure too. image is declared before files, which gets a pointer
    // to its bytes, and so outlives it.
    if (file.ReadAll(image, 0) <= 0) return false;
    TModelFileSystem files(normalized.ToUtf8(), image.GetData(), size_t(image.GetSize()));
    if (const wchar_t* refusal =
            RefusalBeforeImport(FormatHint(files.ImportName()), image.GetData(), size_t(image.GetSize()))) {
        if (GetLogLevel() >= 1) Log(1, L"Error loading model \"%s\" \"%s\".", path.wc_str(), refusal);
        return false;
    }
    // Imported by name through the file system: the name's extension tells
    // the importer the format, and side files are looked up next to the
    // model in the game's files.
    m_scene = assimp->aiImportFileExWithProperties(files.ImportName().c_str(), kImportFlags, files.Io(),
                                                   m_importProperties);
    if (m_scene == nullptr) {
        if (GetLogLevel() >= 1) {
            const char* error = assimp->aiGetErrorString();
            Log(1, L"Error loading model \"%s\" \"%s\".", path.wc_str(),
                wxString::FromUtf8(error, std::strlen(error)).wc_str());
        }
        return false;
    }
    return true;
}

// m_meshes gets one slot per scene mesh and a skipped mesh leaves its slot null, so the mesh
// numbers in the nodes still fit. A skipped mesh does not stop the loop; a fatal one does.
bool T3DModel::BuildMeshes() {
    m_meshCount = int32_t(m_scene->mNumMeshes);
    m_meshes.clear();
    m_meshes.resize(m_scene->mNumMeshes);
    for (uint32_t i = 0; i < m_scene->mNumMeshes; ++i) {
        bool fatal = false;
        if (!BuildMesh(i, fatal) && fatal) return false;
    }
    return true;
}

// fatal is only ever set to true here, so the caller must pass it in as false. An empty mesh is
// skipped without a message.
bool T3DModel::BuildMesh(uint32_t index, bool& fatal) {
    std::vector<T3DVertex> vertices;
    std::vector<uint32_t> indices;
    const wchar_t* skipped = nullptr;
    switch (BuildMeshVertices(*m_scene, index, vertices, indices)) {
    case TMeshBuild::kBuilt: break;
    case TMeshBuild::kEmpty: return false;
    case TMeshBuild::kNoVertices: skipped = L"Mesh %i of model \"%s\" has no vertices and is not loaded."; break;
    case TMeshBuild::kNoNormals: skipped = L"Mesh %i of model \"%s\" has no normals and is not loaded."; break;
    case TMeshBuild::kNoFaces: skipped = L"Mesh %i of model \"%s\" has no polygon faces and is not loaded."; break;
    case TMeshBuild::kTooManyInfluences:
        if (GetLogLevel() >= 1) Log(1, L"Model \"%s\" has invalid bone weights and is not loaded.", m_path.wc_str());
        fatal = true;
        return false;
    }
    if (skipped != nullptr) {
        if (GetLogLevel() >= 1) Log(1, skipped, int(index), m_path.wc_str());
        return false;
    }
    const aiMesh& source = *m_scene->mMeshes[index];
    auto mesh = std::make_unique<T3DMesh>();
    mesh->materialIndex = int32_t(source.mMaterialIndex);
    mesh->faceCount = int32_t(source.mNumFaces);
    mesh->vertexCount = int32_t(source.mNumVertices);
    mesh->boneCount = int32_t(source.mNumBones);
    mesh->positions.reserve(vertices.size() * 4);
    for (const T3DVertex& v : vertices)
        mesh->positions.insert(mesh->positions.end(), v.position, v.position + 4);
    // Without graphics the mesh still keeps its counts and positions; its buffers stay null and
    // DrawMesh passes over it. An index takes four bytes, hence the factor.
    if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem()) {
        mesh->indexBuffer.reset(graphics->CreateBuffer(true, true, int32_t(indices.size() * 4)));
        mesh->indexBuffer->UploadIndices(int32_t(indices.size() * 4), indices.data());
        mesh->vertexBuffer.reset(graphics->CreateBuffer(false, true, int32_t(vertices.size() * sizeof(T3DVertex))));
        mesh->vertexBuffer->UploadData(int32_t(vertices.size() * sizeof(T3DVertex)), vertices.data());
    }
    m_meshes[index] = std::move(mesh);
    return true;
}

void T3DModel::LoadTextures() {
    if (!m_opened || m_scene == nullptr) return;
    m_textures.clear();
    m_secondaryTextures.clear();
    // More paths than materials leaves both texture lists empty; fewer is accepted, and materials
    // beyond the list use vertex colours.
    if (m_texturePaths.size() > m_scene->mNumMaterials) {
        if (GetLogLevel() >= 1)
            Log(1, L"The number of textures in the KED file and the model file \"%s\" differ.", m_path.wc_str());
        return;
    }
    for (const TPathString& path : m_texturePaths) {
        m_textures.emplace_back();
        LoadTextureEntry(path, m_path, true, m_textures.back());
    }
    for (const TPathString& path : m_secondaryTexturePaths) {
        m_secondaryTextures.emplace_back();
        LoadTextureEntry(path, m_path, false, m_secondaryTextures.back());
    }
}

std::vector<TPathString> T3DModel::FindModelTextures() {
    m_texturePaths.clear();
    m_secondaryTexturePaths.clear();
    for (uint32_t i = 0; m_scene != nullptr && i < m_scene->mNumMaterials; ++i) {
        const aiMaterial* material = m_scene->mMaterials[i];
        aiString path;
        // A material without a diffuse texture adds an empty path: if materials 0 and 2 have one,
        // the list is path, empty, path. LoadTextures then gives each path the slot of its
        // material, which is what DrawMesh looks up by materialIndex.
        if (MaterialTexture(material, aiTextureType_DIFFUSE, path))
            m_texturePaths.push_back(TUtf8String(NormalizePathCopy(ResolveTexturePath(m_path, path.C_Str()))));
        else
            m_texturePaths.emplace_back();
        if (MaterialTexture(material, aiTextureType_NORMALS, path))
            m_secondaryTexturePaths.push_back(
                TUtf8String(NormalizePathCopy(ResolveTexturePath(m_path, path.C_Str()))));
    }
    return m_texturePaths;
}
