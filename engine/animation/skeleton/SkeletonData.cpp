/*
 * Owns the attachments by slot and key, and looks up the parts of a skeleton by name. The finders
 * search linearly, so the first of several equal names wins; a miss gives -1 or null.
 */
#include "animation/skeleton/SkeletonData.h"

#include "animation/skeleton/Animation.h"

namespace spine {

void Skin::SetAttachment(int slot, const std::string& key, std::unique_ptr<Attachment> attachment) {
    // An attachment already under this slot and key is destroyed, so pointers to it go stale.
    attachments[{slot, key}] = std::move(attachment);
}

Attachment* Skin::GetAttachment(int slot, const std::string& key) const {
    const auto found = attachments.find({slot, key});
    return found == attachments.end() ? nullptr : found->second.get();
}

// Destroying the animations needs the complete Animation type, which the header only
// forward-declares.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

int SkeletonData::FindBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

Skin* SkeletonData::FindSkin(const std::string& name) const {
    for (const auto& skin : skins)
        if (skin->Name() == name) return skin.get();
    return nullptr;
}

Animation* SkeletonData::FindAnimation(const std::string& name) const {
    for (const auto& animation : animations)
        if (animation->Name() == name) return animation.get();
    return nullptr;
}

} // namespace spine
