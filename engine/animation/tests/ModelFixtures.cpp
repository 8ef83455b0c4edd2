/*
 * Builds the models that the tests load, as text or bytes in memory, together with an outfit whose
 * effects are switched off. The glTF variants come from one private builder: it adds each array to
 * a buffer, keeps the index it gets back and writes that index into the JSON, so the two must be
 * changed together. The buffer is either placed inside the JSON or returned beside it, and in the
 * second case the pair can be packed into a single binary file. Nothing here touches the disk; the
 * callers write the results where they need them.
 */
#include "ModelFixtures.h"

#include "GltfText.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"

#include <cstdint>
#include <cstring>
#include <regex>
#include <sstream>
#include <vector>

namespace modeltest {

namespace {

using gltftext::kFloat;
using gltftext::kUnsignedByte;
using gltftext::kUnsignedShort;
using gltftext::TGltfBuffer;

} // namespace

// Each side has four vertices of its own, 24 in all, because its corners share one flat normal
// that differs from those of the neighbouring sides. The four texture coordinates are shared by
// all sides.
std::string CubeObj() {
    std::ostringstream obj;
    obj << "# a cube\n";
    struct Side {
        int axis;
        float sign;
    };
    const Side sides[6] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
    obj << "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    for (const Side& side : sides) {
        // Taking the next two axes in cyclic order makes u × v point along the positive side axis.
        // For axis 2 that gives u = 0 and v = 1.
        const int u = (side.axis + 1) % 3;
        const int v = (side.axis + 2) % 3;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int c = 0; c < 4; ++c) {
            float p[3];
            p[side.axis] = side.sign;
            // Counter-clockwise seen from outside on every side.
            p[u] = corners[c][0];
            // On a negative side the mirrored v reverses the winding, so the face still turns
            // counter-clockwise seen from outside.
            p[v] = corners[c][1] * side.sign;
            obj << "v " << p[0] << " " << p[1] << " " << p[2] << "\n";
        }
        float n[3] = {0, 0, 0};
        n[side.axis] = side.sign;
        obj << "vn " << n[0] << " " << n[1] << " " << n[2] << "\n";
    }
    for (int s = 0; s < 6; ++s) {
        // OBJ indices start at 1 and run through the whole file. Side 2 begins at vertex 9 and
        // uses normal 3.
        const int b = s * 4 + 1;
        const int n = s + 1;
        obj << "f " << b << "/1/" << n << " " << b + 1 << "/2/" << n << " " << b + 2 << "/3/" << n << "\n";
        obj << "f " << b << "/1/" << n << " " << b + 2 << "/3/" << n << " " << b + 3 << "/4/" << n << "\n";
    }
    return obj.str();
}

namespace {

// uri null: the buffer inline as a data URI; else named so (or unnamed when
// empty) and its bytes into buffer.
// With bow, a second animation "bow" turns "Arm" a quarter the other way,
// over two seconds.
std::string TwoBone(bool scaleKeys, bool bow, const std::string* uri, std::string* bufferBytes) {
    // The mesh is a flat strip of five rows with two vertices each, one unit wide and two high,
    // facing +z.
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<uint8_t> joints;
    std::vector<float> weights;
    for (int row = 0; row <= 4; ++row)
        for (int x = 0; x <= 1; ++x) {
            positions.insert(positions.end(), {float(x) - 0.5f, float(row) * 0.5f, 0.0f});
            normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
            // Rows 3 and 4, at y = 1.5 and 2, follow the second joint and the rest the first. The
            // quads between y = 1 and 1.5 therefore stretch when the arm turns.
            const bool upper = row > 2;
            // These numbers index the skin's joint list and not the nodes: 1 means the second
            // joint, which is node 2, "Arm".
            joints.insert(joints.end(), {uint8_t(upper ? 1 : 0), 0, 0, 0});
            weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
        }
    std::vector<uint16_t> indices;
    for (uint16_t row = 0; row < 4; ++row) {
        // The row's left vertex. Row 3 starts at 6 and gives the triangles 6, 7, 9 and 6, 9, 8.
        const uint16_t a = row * 2;
        indices.insert(indices.end(), {a, uint16_t(a + 1), uint16_t(a + 3), a, uint16_t(a + 3), uint16_t(a + 2)});
    }
    // Root at the origin, Arm at y = 1: their inverse bind matrices.
    const std::vector<float> inverseBind = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                            1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    const std::vector<float> times = {0.0f, 0.5f, 1.0f};
    // Sine and cosine of 45 degrees. As x, y, z, w the quaternion 0, 0, h, h is a quarter turn
    // about z.
    const float h = 0.70710678f;
    // The last key equals the first, so the loop closes without a jump.
    const std::vector<float> rotations = {0, 0, 0, 1, 0, 0, h, h, 0, 0, 0, 1};
    TGltfBuffer buffer;
    // glTF requires the minimum and maximum for positions, so they must be adjusted here if the
    // strip's size changes.
    const int position = buffer.Add(positions, kFloat, "VEC3", 10, ",\"min\":[-0.5,0,0],\"max\":[0.5,2,0]");
    const int normal = buffer.Add(normals, kFloat, "VEC3", 10);
    const int joint = buffer.Add(joints, kUnsignedByte, "VEC4", 10);
    const int weight = buffer.Add(weights, kFloat, "VEC4", 10);
    const int index = buffer.Add(indices, kUnsignedShort, "SCALAR", int(indices.size()));
    const int bind = buffer.Add(inverseBind, kFloat, "MAT4", 2);
    const int input = buffer.Add(times, kFloat, "SCALAR", 3, ",\"min\":[0],\"max\":[1]");
    const int output = buffer.Add(rotations, kFloat, "VEC4", 3);
    // The scale hardly leaves 1: the file has scaling keys, but the shape stays almost the same.
    const std::vector<float> scaling = {1, 1, 1, 1.01f, 1.01f, 1.01f, 1, 1, 1};
    // The -1 never reaches the JSON, because the parts that would print it depend on the same
    // flag.
    const int scales = scaleKeys ? buffer.Add(scaling, kFloat, "VEC3", 3) : -1;
    const std::vector<float> bowTimes = {0.0f, 1.0f, 2.0f};
    const std::vector<float> bowRotations = {0, 0, 0, 1, 0, 0, -h, h, 0, 0, 0, 1};
    const int bowInput = bow ? buffer.Add(bowTimes, kFloat, "SCALAR", 3, ",\"min\":[0],\"max\":[2]") : -1;
    const int bowOutput = bow ? buffer.Add(bowRotations, kFloat, "VEC4", 3) : -1;
    std::ostringstream json;
    // Sampler numbers count within their own animation, so "bow" also starts at 0. The rotation
    // and scale of "wave" share one accessor of key times.
    json << "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0,1]}],"
         << "\"nodes\":[{\"name\":\"Body\",\"mesh\":0,\"skin\":0},{\"name\":\"Root\",\"children\":[2]},"
         << "{\"name\":\"Arm\",\"translation\":[0,1,0]}],"
         << "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" << position
         << ",\"NORMAL\":" << normal << ",\"JOINTS_0\":" << joint << ",\"WEIGHTS_0\":" << weight
         << "},\"indices\":" << index << "}]}],"
         << "\"skins\":[{\"joints\":[1,2],\"inverseBindMatrices\":" << bind << "}],"
         << "\"animations\":[{\"name\":\"wave\",\"channels\":[{\"sampler\":0,\"target\":{\"node\":2,\"path\":"
         << "\"rotation\"}}"
         << (scaleKeys ? ",{\"sampler\":1,\"target\":{\"node\":2,\"path\":\"scale\"}}" : "")
         << "],\"samplers\":[{\"input\":" << input << ",\"output\":" << output << "}"
         << (scaleKeys
                 ? ",{\"input\":" + std::to_string(input) + ",\"output\":" + std::to_string(scales) + "}"
                 : "")
         << "]}"
         << (bow ? ",{\"name\":\"bow\",\"channels\":[{\"sampler\":0,\"target\":{\"node\":2,\"path\":"
                   "\"rotation\"}}],\"samplers\":[{\"input\":" +
                       std::to_string(bowInput) + ",\"output\":" + std::to_string(bowOutput) + "}]}"
                 : "")
         << "]," << (uri == nullptr ? buffer.Members() : buffer.MembersNamed(*uri)) << "}";
    if (bufferBytes != nullptr) bufferBytes->assign(buffer.bytes.begin(), buffer.bytes.end());
    return json.str();
}

// Writes the lowest byte first, as binary glTF requires, whatever the machine's byte order: 12
// becomes 0C 00 00 00.
void PutWord(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char(value >> (8 * i) & 0xFF));
}

// A chunk of a binary glTF, padded to four bytes with the pad byte.
std::string GlbChunk(std::string body, const char* type, char pad) {
    while (body.size() % 4 != 0)
        body.push_back(pad);
    std::string chunk;
    // The length is taken after the padding, so a body of 10 bytes is recorded as 12.
    PutWord(chunk, uint32_t(body.size()));
    // The type is copied with an explicit length because "BIN\0" ends in a zero byte that belongs
    // to it.
    return chunk + std::string(type, 4) + body;
}

} // namespace

std::string TwoBoneGltf(bool scaleKeys) {
    return TwoBone(scaleKeys, false, nullptr, nullptr);
}

std::string TwoAnimationGltf() {
    return TwoBone(false, true, nullptr, nullptr);
}

// The JSON and the bytes come from the same call, so the offsets in one always fit the other.
TGltfFiles TwoBoneGltfFiles(const std::string& uri) {
    TGltfFiles files;
    files.json = TwoBone(false, false, &uri, &files.buffer);
    return files;
}

// Expects files made with an empty uri, since the buffer in the binary chunk must not name a file.
// The JSON chunk has to come first.
std::string Glb(const TGltfFiles& files) {
    const std::string chunks =
        GlbChunk(files.json, "JSON", ' ') + GlbChunk(files.buffer, std::string("BIN\0", 4).c_str(), '\0');
    std::string glb = "glTF";
    PutWord(glb, 2);
    // The total length includes this header of 12 bytes: the magic, the version and the length
    // itself.
    PutWord(glb, uint32_t(12 + chunks.size()));
    return glb + chunks;
}

// The pattern takes the comma before the member too, so the JSON stays valid. Text without that
// member comes back unchanged.
std::string WithoutBindMatrices(const std::string& gltf) {
    return std::regex_replace(gltf, std::regex(",\"inverseBindMatrices\":[0-9]+"), "");
}

// Switches the effects off so that a test turns on only what it checks, and sets widths and
// strengths as well, so that a switch alone gives a known result. White ambient light with a black
// light shows colours unshaded. The object belongs to the root, which must outlive the returned
// reference.
TTesObjRef PlainOutfit(TTessarlineGame& root) {
    TTesObjRef outfit = root.CreateObject(eOutfits, TTesObjRef(), -1, true);
    outfit.SetInt(xn::OutfitModelScaleFactor, 100, kSetQuiet);
    outfit.SetInt(xn::OutfitCameraAngle, 0, kSetQuiet);
    outfit.SetInt(xn::OutfitCameraHeight, 0, kSetQuiet);
    outfit.SetFloat(xn::OutfitLightPosX, 0, kSetQuiet);
    outfit.SetFloat(xn::OutfitLightPosY, 0, kSetQuiet);
    outfit.SetFloat(xn::OutfitLightPosZ, 1, kSetQuiet);
    outfit.SetInt(xn::OutfitLightColor, 0, kSetQuiet);
    outfit.SetInt(xn::OutfitAmbientLightColor, 0xFFFFFF, kSetQuiet);
    outfit.SetBool(xn::OutfitModelUseToonShading, false, kSetQuiet);
    outfit.SetInt(xn::OutfitModelToonNuances, 3, kSetQuiet);
    outfit.SetBool(xn::OutfitModelShowOutline, false, kSetQuiet);
    outfit.SetInt(xn::OutfitModelOutlineWidth, 5, kSetQuiet);
    outfit.SetInt(xn::OutfitModelShadow, 0, kSetQuiet);
    outfit.SetInt(xn::OutfitModelShadowVisibility, 50, kSetQuiet);
    outfit.SetInt(xn::OutfitModelAmbientOcclusion, 0, kSetQuiet);
    return outfit;
}

} // namespace modeltest
