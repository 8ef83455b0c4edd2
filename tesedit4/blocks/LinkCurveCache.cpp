// The per-slot curve meshes of the blocks canvas.

#include "blocks/LinkCurveCache.h"

#include "blocks/BlockDrawing.h"

#include "render/shapes/ShapeMesh.h"

// Defined here rather than in the header, where ShapeMesh is incomplete and its unique_ptr could
// not be destroyed.
LinkCurveCache::LinkCurveCache() = default;
LinkCurveCache::~LinkCurveCache() = default;

const CurveKey& LinkCurveCache::Build(const CurveKey& key, bool draw) {
    const size_t i = count;
    while (i >= meshes.size()) {
        meshes.push_back(std::make_unique<ShapeMesh>());
        slots.push_back({key, false});
    }
    ShapeMesh& mesh = *meshes[i];
    if (!(slots[i].key == key)) mesh.Clear();
    // A new slot already carries the key, so the empty mesh is what triggers its first build.
    if (mesh.Count() == 0) {
        BuildConnectionCurve(float(key.x1), float(key.y1), float(key.x2), float(key.y2), mesh, key.r, key.g, key.b,
                             key.scale);
        ++builds;
    }
    if (draw) mesh.Draw();
    // A curve that gave no geometry stays unbuilt and is tried again next frame.
    slots[i] = {key, mesh.Count() > 0};
    count = i + 1;
    return slots[i].key;
}

void LinkCurveCache::DrawMesh(size_t slot) const {
    meshes[slot]->Draw();
}
