#pragma once

// The one place skeleton back ends are made: by a scene object's model file
// (shared by every object naming that path) or by a character outfit's list
// of model files (shared by the outfit's animations while the list stays
// the same). A back end lives while it has users: each non-null result is
// given back once with Release, and the last release destroys it.

#include "platform/wxString.h"

#include <cstdint>
#include <map>
#include <vector>

class BonesSystem;

class SpineCache {
public:
    static SpineCache& Instance();
    ~SpineCache();

    // Null, with nothing registered, when the file cannot be read or is no
    // skeleton.
    BonesSystem* Load(const wxString& path);
    void Release(BonesSystem* bones);

    // For tests: the back end registered under a path or an outfit.
    BonesSystem* FindPath(const wxString& path) const;
    BonesSystem* FindOutfit(int32_t outfitId) const;

private:
    friend BonesSystem* CreateBonesSystem(SpineCache& cache, int32_t outfitId, const std::vector<wxString>& files);

    struct ByWideChars {
        bool operator()(const wxString& a, const wxString& b) const { return a.Cmp(b) < 0; }
    };

    std::map<int32_t, BonesSystem*> outfits;
    std::map<wxString, BonesSystem*, ByWideChars> paths;
    // Outfit back ends whose list changed while animations still held them:
    // destroyed with their last release.
    std::vector<BonesSystem*> retired;
};

// A new, still empty back end for the runtime version the skeleton text was
// written for; null when it is not recognised.
BonesSystem* DetectSpineVersion(const char* text, int32_t length);

BonesSystem* CreateBonesSystem(SpineCache& cache, int32_t outfitId, const std::vector<wxString>& files);
