/*
 * Poses one skeleton instance from shared SkeletonData. The constructor builds bones, slots and
 * draw order and applies the setup pose; callers may then change local values, attachments or
 * skin. UpdateWorldTransform must run after such bone changes, since world values are stored and
 * not derived on demand. Slots refer to bones, and the draw order to slots, by address, so neither
 * vector may be reallocated.
 */
#include "animation/skeleton/Skeleton.h"

#include "animation/skeleton/SkeletonData.h"

#include <cmath>

namespace spine {

namespace {

// Shared by all skeletons and read when a root bone is updated, so a change shows at the next
// UpdateWorldTransform.
bool yDownFlag = false;

constexpr float DegToRad = 3.14159265358979323846f / 180.0f;

} // namespace

void Bone::SetYDown(bool yDown) { yDownFlag = yDown; }
bool Bone::IsYDown() { return yDownFlag; }

void Bone::SetToSetupPose() {
    x = data.x;
    y = data.y;
    rotation = data.rotation;
    scaleX = data.scaleX;
    scaleY = data.scaleY;
    shearX = data.shearX;
    shearY = data.shearY;
}

// Builds the local 2x2 matrix with la, lc as the x axis and lb, ld as the y axis, then multiplies
// it by the parent's. The parent's world values must already be current.
void Bone::UpdateWorldTransform(const Skeleton& skeleton) {
    const float rx = (rotation + shearX) * DegToRad;
    const float ry = (rotation + 90.0f + shearY) * DegToRad;
    const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;
    if (!parent) {
        // The skeleton's placement and scale act on the root, and mirror y
        // when the world grows downwards.
        const float sx = skeleton.scaleX;
        // With y down, scaleY 1 and skeleton.y 100, a root at y 10 lands at 90. Children inherit
        // the mirroring through the root's matrix.
        const float sy = yDownFlag ? -skeleton.scaleY : skeleton.scaleY;
        a = la * sx;
        b = lb * sx;
        c = lc * sy;
        d = ld * sy;
        worldX = x * sx + skeleton.x;
        worldY = y * sy + skeleton.y;
        return;
    }
    const Bone& p = *parent;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
}

void Bone::LocalToWorld(float localX, float localY, float& outX, float& outY) const {
    outX = a * localX + b * localY + worldX;
    outY = c * localX + d * localY + worldY;
}

Skeleton::Skeleton(const SkeletonData& data) : data(data) {
    // Bones point at their parents inside the vector: it must never grow
    // after this.
    bones.reserve(data.bones.size());
    for (const BoneData& boneData : data.bones)
        bones.emplace_back(boneData, boneData.parent >= 0 ? &bones[boneData.parent] : nullptr);
    slots.reserve(data.slots.size());
    for (const SlotData& slotData : data.slots) slots.emplace_back(slotData, bones[slotData.bone]);
    for (Slot& slot : slots) drawOrder.push_back(&slot);
    SetToSetupPose();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones) bone.SetToSetupPose();
}

// Resets draw order, colour, attachment and deform, but keeps the current skin, through which the
// setup names are looked up.
void Skeleton::SetSlotsToSetupPose() {
    drawOrder.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        drawOrder.push_back(&slot);
        for (int k = 0; k < 4; ++k) slot.color[k] = slot.data.color[k];
        slot.attachment = slot.data.attachmentName.empty()
                              ? nullptr
                              : GetAttachment(static_cast<int>(i), slot.data.attachmentName);
        slot.deform.clear();
    }
}

void Skeleton::UpdateWorldTransform() {
    // Parents come before their children in the data.
    for (Bone& bone : bones) bone.UpdateWorldTransform(*this);
}

// A slot whose name the new skin lacks keeps what it shows. A null skin changes no slot and only
// affects later lookups.
void Skeleton::SetSkin(Skin* newSkin) {
    if (newSkin == skin) return;
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        // The conditional yields a temporary string, which the const reference keeps alive for
        // this iteration.
        const std::string& name = skin ? (slot.attachment ? slot.attachment->Name() : std::string())
                                       : slot.data.attachmentName;
        if (name.empty() || !newSkin) continue;
        if (Attachment* attachment = newSkin->GetAttachment(static_cast<int>(i), name)) slot.attachment = attachment;
    }
    skin = newSkin;
}

Attachment* Skeleton::GetAttachment(int slot, const std::string& name) const {
    if (skin)
        if (Attachment* attachment = skin->GetAttachment(slot, name)) return attachment;
    return data.defaultSkin ? data.defaultSkin->GetAttachment(slot, name) : nullptr;
}

// An unknown attachment leaves the slot as it was.
bool Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
    const int index = data.FindSlot(slotName);
    if (index < 0) return false;
    if (attachmentName.empty()) {
        slots[index].attachment = nullptr;
        return true;
    }
    Attachment* attachment = GetAttachment(index, attachmentName);
    if (!attachment) return false;
    slots[index].attachment = attachment;
    return true;
}

} // namespace spine
