#pragma once

// What a slot shows: a textured rectangle placed on one bone, or a
// triangle mesh whose vertices follow one bone or are weighted over several.

#include "animation/skeleton/HasRendererObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spine {

class AtlasRegion;
class Bone;
class Skeleton;
class Slot;

enum class AttachmentType { Region, Mesh };

class Attachment {
public:
    Attachment(AttachmentType type, std::string name) : type(type), name(std::move(name)) {}
    virtual ~Attachment() = default;

    AttachmentType Type() const { return type; }
    const std::string& Name() const { return name; }

    std::string path;
    float color[4] = {1, 1, 1, 1};
    HasRendererObject rendererObject;

private:
    AttachmentType type;
    std::string name;
};

class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(AttachmentType::Region, std::move(name)) {}

    // Texture coordinates from an atlas region; without one they span 0..1.
    void SetRegion(const AtlasRegion& region);
    // Corner offsets from placement and size; call after setting them.
    void UpdateOffsets();
    // Four corners (x, y pairs: bottom left, top left, top right, bottom
    // right) into out[0..7].
    void ComputeWorldVertices(const Bone& bone, float* out) const;

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 32, height = 32;
    float uvs[8] = {0, 1, 0, 0, 1, 0, 1, 1};

private:
    float offsets[8] = {};
};

class MeshAttachment : public Attachment {
public:
    explicit MeshAttachment(std::string name) : Attachment(AttachmentType::Mesh, std::move(name)) {}

    bool Weighted() const { return !bones.empty(); }
    int VertexCount() const { return worldVerticesLength / 2; }
    // Atlas texture coordinates from regionUVs; without a region they stay
    // as given.
    void SetRegion(const AtlasRegion* region);
    // Vertex positions (x, y pairs, worldVerticesLength floats) for the
    // slot's bone or the weighted bones, with the slot's deform applied.
    void ComputeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const;

    // Unweighted: x, y per vertex. Weighted: per vertex, the entries of
    // `bones` name the count and bone indexes, and `vertices` holds x, y,
    // weight per bone entry.
    std::vector<int> bones;
    std::vector<float> vertices;
    int worldVerticesLength = 0;
    std::vector<float> regionUVs;
    std::vector<float> uvs;
    std::vector<uint16_t> triangles;
    int hullLength = 0;
    float width = 0, height = 0;
};

} // namespace spine
