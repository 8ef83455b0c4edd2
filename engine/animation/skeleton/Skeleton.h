#pragma once

// One posable copy of a skeleton: bones with local values and world
// transforms, slots with colour, attachment and mesh deform, and the order
// in which slots are drawn.

#include <string>
#include <vector>

namespace spine {

class Attachment;
class BoneData;
class Skeleton;
class SkeletonData;
class Skin;
class SlotData;

class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : data(data), parent(parent) {}

    // Process-wide: world y grows downwards, as on the screen.
    static void SetYDown(bool yDown);
    static bool IsYDown();

    void SetToSetupPose();
    void UpdateWorldTransform(const Skeleton& skeleton);
    // A point in the bone's space to world space.
    void LocalToWorld(float localX, float localY, float& worldX, float& worldY) const;

    const BoneData& data;
    Bone* parent;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : data(data), bone(bone) {}

    const SlotData& data;
    Bone& bone;
    float color[4] = {1, 1, 1, 1};
    Attachment* attachment = nullptr;
    // Mesh vertex offsets keyed by a deform timeline; empty for none.
    std::vector<float> deform;
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);

    const SkeletonData& Data() const { return data; }
    std::vector<Bone>& Bones() { return bones; }
    const std::vector<Bone>& Bones() const { return bones; }
    std::vector<Slot>& Slots() { return slots; }
    std::vector<Slot*>& DrawOrder() { return drawOrder; }
    const std::vector<Slot*>& DrawOrder() const { return drawOrder; }
    Skin* GetSkin() const { return skin; }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    // Attaches the new skin's attachments where the old skin's were shown
    // (or, without an old skin, where the setup pose names one).
    void SetSkin(Skin* newSkin);
    // The named attachment of the skin, falling back on the default skin.
    Attachment* GetAttachment(int slot, const std::string& name) const;
    // False when the slot or the attachment is unknown; an empty name
    // clears the slot.
    bool SetAttachment(const std::string& slotName, const std::string& attachmentName);

    float x = 0, y = 0, scaleX = 1, scaleY = 1;

private:
    const SkeletonData& data;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Slot*> drawOrder;
    Skin* skin = nullptr;
};

} // namespace spine
