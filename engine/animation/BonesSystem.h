#pragma once

// A skeleton as animations reach it: tracks that play named animations of
// its files, posed for a time and drawn, and the cache that shares one
// skeleton per model file. The skeleton runtime is not part of the engine
// yet: the base class is a skeleton without animations (every track is -1,
// which every operation ignores), and the cache makes skeletons only through
// a loader that a runtime (or a test) registers. Track -1 is ignored
// everywhere.

#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class BonesSystem {
public:
    virtual ~BonesSystem() = default;

    // Seconds: the animation's duration less 0.002, at least 0.001; 0.001 for
    // track -1.
    virtual float GetDuration(int32_t) { return 0.001f; }
    // The track playing a named animation of one of its files, -1 when the
    // file or the name is unknown.
    virtual int32_t AddAnimation(const std::string&, const std::string&, bool) { return -1; }
    virtual int32_t SetAnimation(const std::string&, bool) { return -1; }
    virtual void SetTime(int32_t, bool, float) {}
    // Mixes a track of a skeleton into this pose; refused for another
    // skeleton's track.
    virtual void MixIn(const BonesSystem*, int32_t, float) {}
    // colour is 0x00BBGGRR; red, green and blue are its parts divided by 255.
    virtual void Draw(int32_t, const float*, int32_t, float, float, float, float, float) {}
    virtual void SetPosition(int32_t, float, float) {}
    virtual void SetScale(int32_t, float, float) {}
    virtual float GetTrackTime(int32_t) { return 0.0f; }
    virtual void FreeTrack(int32_t) {}
    // The posed skeleton's bounding rectangle.
    virtual TRect GetBounds(int32_t) { return TRect(); }
};

// The skeletons of model files, one per path, counted by their users.
class SpineCache {
public:
    using TLoader = std::function<BonesSystem*(const wxString& path)>;
    using TOutfitLoader = std::function<BonesSystem*(int32_t outfitId, const std::vector<wxString>& files)>;

    static SpineCache& Instance();

    // The skeleton of a scene object's model file; null when none can be made.
    BonesSystem* Load(const wxString& path);
    // A skeleton of its own for an outfit's model files.
    BonesSystem* CreateBonesSystem(int32_t outfitId, const std::vector<wxString>& files);
    // Drops one use; the skeleton goes with its last.
    void Release(BonesSystem* skeleton);

    // Null loaders (the default) make no skeleton.
    void SetLoaders(TLoader loader, TOutfitLoader outfitLoader);

private:
    struct Entry {
        wxString path; // empty for an outfit's own skeleton
        BonesSystem* skeleton = nullptr;
        int32_t uses = 0;
    };
    std::vector<Entry> m_entries;
    TLoader m_loader;
    TOutfitLoader m_outfitLoader;
};
