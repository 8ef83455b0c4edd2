#pragma once

// The meshes of the connection curves the canvas drew in the last frame:
// the i-th curve of a frame reuses the i-th mesh, which is tessellated again
// only when the curve's end points, colour or width changed (a retyped wire
// takes its new colour at once).

#include <cstdint>
#include <memory>
#include <vector>

class ShapeMesh;

struct CurveKey {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float scale = 0.0f;
    bool operator==(const CurveKey&) const = default;
};

class LinkCurveCache {
public:
    LinkCurveCache();
    ~LinkCurveCache();
    LinkCurveCache(const LinkCurveCache&) = delete;
    LinkCurveCache& operator=(const LinkCurveCache&) = delete;

    // At the start of every frame.
    void BeginFrame() { count = 0; }
    // The slot's key after drawing; draw false only fills the slot (tests,
    // measuring). A warm slot is settled here, without reaching its mesh
    // unless it is drawn.
    const CurveKey& DrawCachedCurve(const CurveKey& key, bool draw = true) {
        if (count >= slots.size() || !slots[count].built || !(slots[count].key == key))
            return Build(key, draw);
        if (draw) DrawMesh(count);
        return slots[count++].key;
    }

    size_t Slots() const { return meshes.size(); }
    // Meshes tessellated since the cache was made.
    int64_t Builds() const { return builds; }
    const ShapeMesh& Mesh(size_t slot) const { return *meshes[slot]; }

private:
    struct Slot {
        CurveKey key;
        // Its mesh holds the key's curve.
        bool built = false;
    };
    const CurveKey& Build(const CurveKey& key, bool draw);
    void DrawMesh(size_t slot) const;

    std::vector<std::unique_ptr<ShapeMesh>> meshes;
    std::vector<Slot> slots;
    size_t count = 0;
    int64_t builds = 0;
};
