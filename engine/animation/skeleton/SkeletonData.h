#pragma once

// A skeleton as read from its file: setup values of bones and slots, skins
// holding the attachments, and the animations. Shared by every skeleton
// instance made from it.

#include "animation/skeleton/Attachment.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace spine {

class Animation;

class BoneData {
public:
    std::string name;
    int parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

class SlotData {
public:
    std::string name;
    int bone = 0;
    float color[4] = {1, 1, 1, 1};
    std::string attachmentName;
    int blendMode = 0; // 0 normal, 1 additive, 2 multiply, 3 screen
};

class Skin {
public:
    explicit Skin(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    void SetAttachment(int slot, const std::string& key, std::unique_ptr<Attachment> attachment);
    Attachment* GetAttachment(int slot, const std::string& key) const;

private:
    std::string name;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> attachments;
};

class SkeletonData {
public:
    SkeletonData();
    ~SkeletonData();

    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    Skin* FindSkin(const std::string& name) const;
    Animation* FindAnimation(const std::string& name) const;

    std::string version;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<Animation>> animations;
};

} // namespace spine
