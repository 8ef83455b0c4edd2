/*
 * Gives attachments their texture coordinates and world positions. SetRegion maps the atlas
 * rectangle onto a rectangle's corners or a mesh's vertices, and ComputeWorldVertices carries the
 * local points through bone transforms into the caller's array. A rectangle needs UpdateOffsets
 * first, as its world corners come from the offsets cached there; a mesh reads its vertices and
 * the slot's deform directly.
 */
#include "animation/skeleton/Attachment.h"

#include "animation/skeleton/Atlas.h"
#include "animation/skeleton/Skeleton.h"

#include <cmath>

namespace spine {

void RegionAttachment::SetRegion(const AtlasRegion& region) {
    // Corners in the order bottom left, top left, top right, bottom right;
    // a region packed turned by 90 degrees walks its rectangle one corner on.
    if (region.degrees == 90) {
        // Bottom left samples (u2, v2) here, the point an upright region gives to its bottom
        // right.
        const float turned[8] = {region.u2, region.v2, region.u, region.v2, region.u, region.v, region.u2, region.v};
        std::copy(turned, turned + 8, uvs);
        return;
    }
    const float straight[8] = {region.u, region.v2, region.u, region.v, region.u2, region.v, region.u2, region.v2};
    std::copy(straight, straight + 8, uvs);
}

void RegionAttachment::UpdateOffsets() {
    const float halfWidth = width * scaleX / 2, halfHeight = height * scaleY / 2;
    const float radians = rotation * 3.14159265358979323846f / 180.0f;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const float corners[8] = {-halfWidth, -halfHeight, -halfWidth, halfHeight,
                              halfWidth,  halfHeight,  halfWidth,  -halfHeight};
    for (int i = 0; i < 8; i += 2) {
        // Scaled first, then turned about the rectangle's centre, then moved by x and y. At 32 x
        // 32 and 90 degrees, the corner (-16, -16) goes to (16, -16) before the move.
        offsets[i] = corners[i] * cosine - corners[i + 1] * sine + x;
        offsets[i + 1] = corners[i] * sine + corners[i + 1] * cosine + y;
    }
}

void RegionAttachment::ComputeWorldVertices(const Bone& bone, float* out) const {
    for (int i = 0; i < 8; i += 2) bone.LocalToWorld(offsets[i], offsets[i + 1], out[i], out[i + 1]);
}

void MeshAttachment::SetRegion(const AtlasRegion* region) {
    // Copying first sizes uvs to match and leaves the given coordinates in place when there is no
    // region.
    uvs = regionUVs;
    if (!region) return;
    const float width = region->u2 - region->u, height = region->v2 - region->v;
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        if (region->degrees == 90) {
            // On a turned region the mesh's v runs along the page's u, and its u runs backwards
            // along the page's v. Bottom left (0, 1) lands on (u2, v2), as in RegionAttachment.
            uvs[i] = region->u + regionUVs[i + 1] * width;
            uvs[i + 1] = region->v + (1 - regionUVs[i]) * height;
        } else {
            uvs[i] = region->u + regionUVs[i] * width;
            uvs[i + 1] = region->v + regionUVs[i + 1] * height;
        }
    }
}

void MeshAttachment::ComputeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const {
    // Weighted vertices hold three floats per bone entry but the deform only two: 12 floats need 8
    // offsets. A deform of any other size is ignored and the mesh keeps its own shape.
    const bool deformed = slot.deform.size() == (Weighted() ? vertices.size() / 3 * 2 : vertices.size());
    if (!Weighted()) {
        for (int i = 0; i < worldVerticesLength; i += 2) {
            const float dx = deformed ? slot.deform[i] : 0, dy = deformed ? slot.deform[i + 1] : 0;
            slot.bone.LocalToWorld(vertices[i] + dx, vertices[i + 1] + dy, out[i], out[i + 1]);
        }
        return;
    }
    // The reader checked that the counts and bone indexes fit.
    const std::vector<Bone>& skeletonBones = skeleton.Bones();
    // b walks bones, v the x, y, weight triples and f the deform pairs. With bones {2, 0, 3, 1,
    // 0}, the first vertex mixes bones 0 and 3 and leaves b at 3, v at 6 and f at 4; the second
    // follows bone 0 alone.
    size_t b = 0, v = 0, f = 0;
    for (int i = 0; i < worldVerticesLength; i += 2) {
        const int count = bones[b++];
        float wx = 0, wy = 0;
        for (int k = 0; k < count; ++k, ++b, v += 3, f += 2) {
            const float dx = deformed ? slot.deform[f] : 0, dy = deformed ? slot.deform[f + 1] : 0;
            float px = 0, py = 0;
            skeletonBones[bones[b]].LocalToWorld(vertices[v] + dx, vertices[v + 1] + dy, px, py);
            // Each bone places the vertex in world space and the weights mix the results. The
            // weights are used as given, without being normalised.
            wx += px * vertices[v + 2];
            wy += py * vertices[v + 2];
        }
        out[i] = wx;
        out[i + 1] = wy;
    }
}

} // namespace spine
