#pragma once

// A skeleton back end as the animation objects reach it: one or more loaded
// skeletons (one per skeleton file) and the instances that play their
// animations. All instances of a skeleton share its pose, so each is posed
// and drawn before the next one of the same skeleton is posed. Instance -1
// means none and makes every operation do nothing. Back ends are made,
// shared and destroyed by the cache (SpineCache.h), never by their users.

#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SpineCache;

class BonesSystem {
public:
    BonesSystem();
    virtual ~BonesSystem();
    BonesSystem(const BonesSystem&) = delete;
    BonesSystem& operator=(const BonesSystem&) = delete;

    // --- Loading: exactly one of the two, right after construction ---
    // Reads every file of the list as one skeleton; unreadable files are
    // logged and skipped but keep their place in GetFiles.
    virtual void Load(const std::vector<wxString>& fileNames) = 0;
    // One skeleton from texts already read; atlas may be null.
    virtual void LoadFromMemory(const wxString& path, const wxString& directory, const char* skeleton,
                                int32_t skeletonLength, const char* atlas, int32_t atlasLength) = 0;
    // Empty for an index outside the loaded skeletons.
    virtual std::vector<std::string> GetAnimationNames(int32_t skeletonIndex) = 0;

    // --- Playback and queries ---
    // Ids are skeleton index × 1000 + animation index.
    virtual std::vector<std::pair<int32_t, std::string>> GetAnimations() = 0;
    virtual TRect GetBounds(int32_t instance) = 0;
    virtual float GetAnimationDuration(int32_t animationIndex) = 0;
    // The animation's duration less 0.002, at least 0.001.
    virtual float GetInstanceDuration(int32_t instance) = 0;
    // The instance playing the named animation of one file ("name#…" matches
    // "name"), or -1.
    virtual int32_t AddInstanceOf(const std::string& file, const std::string& animation, bool loop) = 0;
    // The same on the first skeleton.
    virtual int32_t AddInstance(const std::string& animation, bool loop) = 0;
    virtual void Update(int32_t instance, bool resetPose, float time) = 0;
    // Lays the instance's animation over the pose of the last update.
    virtual void MixIn(int32_t instance, float time) = 0;
    virtual void SetTime(int32_t instance, float time) = 0;
    // transform maps skeleton coordinates to the renderer's; r, g, b, a
    // multiply every attachment's colour.
    virtual void Draw(int32_t instance, const float transform[9], float r, float g, float b, float a) = 0;
    virtual void SetSkin(const std::string& skin);
    virtual void SetAttachment(const std::string& slot, const std::string& attachment);
    virtual void SetPosition(int32_t instance, float x, float y) = 0;
    // A negative x scale mirrors the skeleton.
    virtual void SetScale(int32_t instance, float scaleX, float scaleY) = 0;
    // Appends one skeleton read from its texts; nothing when they cannot be read.
    virtual void AddSkeleton(const char* skeleton, int32_t skeletonLength, const char* atlas,
                             int32_t atlasLength) = 0;

    // The skeleton files in load order, each cut at its first '#'.
    const std::vector<wxString>& GetFiles() const { return files; }
    // 0 for an instance that does not exist.
    float GetInstanceTime(int32_t instance) const;
    // The instance's state is kept for the next instance made.
    void ReleaseInstance(int32_t instance);
    int32_t InstanceCount() const { return int32_t(instanceTimes.size()); }

protected:
    bool IsInstance(int32_t instance) const { return instance >= 0 && instance < InstanceCount(); }

    std::vector<wxString> files;
    int32_t useCount = 0;
    std::vector<bool> freeInstances;
    std::vector<float> instanceTimes;
    float timeScale = 1.0f;
    int32_t posedInstance = 0;
    std::vector<int32_t> instanceSkeletons;

private:
    friend class SpineCache;
    friend BonesSystem* CreateBonesSystem(SpineCache& cache, int32_t outfitId, const std::vector<wxString>& files);
};
