#pragma once

// The CPU side of mesh building: an imported mesh turned into 72-byte
// vertices and triangle indices, apart from the GPU so that it can be
// checked on its own.

#include "animation/model/T3DModel.h"

#include <cstdint>
#include <vector>

enum class TMeshBuild {
    kBuilt,
    kEmpty,               // no faces or no vertices: skipped without a word
    kNoVertices,          // no positions
    kNoNormals,
    kNoFaces,             // no face data
    kTooManyInfluences,   // a vertex weighed by more than four bones
};

TMeshBuild BuildMeshVertices(const aiScene& scene, uint32_t meshIndex, std::vector<T3DVertex>& vertices,
                             std::vector<uint32_t>& indices);

// Reaches a model's imported scene, for the tests that hand a model a scene
// made in memory.
class T3DModelTestAccess {
public:
    static void SetScene(T3DModel& model, const aiScene* scene, const wxString& path);
};
