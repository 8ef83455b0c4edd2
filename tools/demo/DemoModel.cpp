/*
 * Builds the complete glTF text of a spinning, skinned cube. Cube() fills parallel vertex arrays
 * and an index list, and SpinningCubeGltf() adds the rotation keys of one bone. It hands each
 * array to a TGltfBuffer, whose Add returns the number by which the JSON then refers to that
 * array. The buffer's own members close the JSON, so every Add must come before buffer.Members().
 */
#include "DemoModel.h"

#include "animation/tests/GltfText.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

namespace {

using gltftext::kFloat;
using gltftext::kUnsignedByte;
using gltftext::kUnsignedShort;
using gltftext::TGltfBuffer;

// Parallel arrays: vertex i owns three floats in positions and normals, two in uvs and four
// entries in weights and joints. Cube() makes 24 vertices and 36 indices.
struct TCubeMesh {
    std::vector<float> positions, normals, uvs, weights;
    std::vector<uint8_t> joints;
    std::vector<uint16_t> indices;
};

// Four corners a side, counter-clockwise seen from outside.
TCubeMesh Cube() {
    TCubeMesh mesh;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {1.0f, -1.0f}) {
            // u and v follow axis cyclically, so that u × v points along +axis; axis 1 gives u = 2
            // and v = 0.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto first = uint16_t(mesh.positions.size() / 3);
            for (int c = 0; c < 4; ++c) {
                float p[3];
                p[axis] = sign;
                p[u] = corners[c][0];
                // Mirroring v on the negative side reverses the winding, which keeps that side
                // counter-clockwise from outside.
                p[v] = corners[c][1] * sign;
                mesh.positions.insert(mesh.positions.end(), {p[0], p[1] + 1.0f, p[2]});
                float n[3] = {0, 0, 0};
                n[axis] = sign;
                mesh.normals.insert(mesh.normals.end(), {n[0], n[1], n[2]});
                mesh.uvs.insert(mesh.uvs.end(), {(corners[c][0] + 1) / 2, (corners[c][1] + 1) / 2});
                mesh.joints.insert(mesh.joints.end(), {0, 0, 0, 0});
                mesh.weights.insert(mesh.weights.end(), {1, 0, 0, 0});
            }
            // Two triangles share the diagonal: 0,1,2 and 0,2,3, counted from the side's first
            // vertex.
            mesh.indices.insert(mesh.indices.end(), {first, uint16_t(first + 1), uint16_t(first + 2), first,
                                                     uint16_t(first + 2), uint16_t(first + 3)});
        }
    return mesh;
}

} // namespace

std::string SpinningCubeGltf() {
    const TCubeMesh cube = Cube();
    const std::vector<float> inverseBind = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<float> times, rotations;
    for (int key = 0; key <= 4; ++key) {
        // Key 4 gives (0,0,0,-1), the same pose as key 0. Neighbouring keys stay an eighth of a
        // turn apart as quaternions, so interpolation keeps its direction.
        const double half = key * M_PI / 4; // a quaternion holds half its angle
        times.push_back(0.5f * float(key));
        rotations.insert(rotations.end(), {0.0f, float(std::sin(half)), 0.0f, float(std::cos(half))});
    }
    TGltfBuffer buffer;
    const int vertices = int(cube.positions.size() / 3);
    // glTF requires bounds for positions; they must follow any change to the corners in Cube().
    const int position =
        buffer.Add(cube.positions, kFloat, "VEC3", vertices, ",\"min\":[-1,0,-1],\"max\":[1,2,1]");
    const int normal = buffer.Add(cube.normals, kFloat, "VEC3", vertices);
    const int uv = buffer.Add(cube.uvs, kFloat, "VEC2", vertices);
    const int joint = buffer.Add(cube.joints, kUnsignedByte, "VEC4", vertices);
    const int weight = buffer.Add(cube.weights, kFloat, "VEC4", vertices);
    const int index = buffer.Add(cube.indices, kUnsignedShort, "SCALAR", int(cube.indices.size()));
    const int bind = buffer.Add(inverseBind, kFloat, "MAT4", 1);
    const int input = buffer.Add(times, kFloat, "SCALAR", int(times.size()), ",\"min\":[0],\"max\":[2]");
    const int output = buffer.Add(rotations, kFloat, "VEC4", int(times.size()));
    std::ostringstream json;
    // The skin's joint and the animation's target both name node 1, so the order of the nodes
    // matters.
    json << "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0,1]}],"
         << "\"nodes\":[{\"name\":\"Cube\",\"mesh\":0,\"skin\":0},{\"name\":\"Spin\"}],"
         << "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" << position
         << ",\"NORMAL\":" << normal << ",\"TEXCOORD_0\":" << uv << ",\"JOINTS_0\":" << joint
         << ",\"WEIGHTS_0\":" << weight << "},\"indices\":" << index << "}]}],"
         << "\"skins\":[{\"joints\":[1],\"inverseBindMatrices\":" << bind << "}],"
         << "\"animations\":[{\"name\":\"spin\",\"channels\":[{\"sampler\":0,\"target\":{\"node\":1,\"path\":"
         << "\"rotation\"}}],\"samplers\":[{\"input\":" << input << ",\"output\":" << output << "}]}],"
         << buffer.Members() << "}\n";
    return json.str();
}
