/*
 * Hands out shared skeleton back ends and deletes each when its last user releases it. Loading
 * looks for a registered back end first and otherwise reads the file, picks the runtime version
 * from its text and registers the result. An outfit whose file list changed moves to the retired
 * list, where lookups no longer find it but Release still does.
 */
#include "animation/SpineCache.h"

#include "animation/BonesSystem.h"
#include "animation/bones/BonesSystemSpine.h"
#include "animation/skeleton/SkeletonFormat.h"
#include "files/ComposedFileRegistry.h"
#include "animation/bones/MemoryText.h"
#include "platform/wxFileName.h"

#include <algorithm>
#include <string_view>

namespace {

// A release that takes the count below 0 destroys the back end.
bool DropUse(int32_t& useCount) {
    // The count holds the users beyond the first, so 0 means one holder. With two holders it is 1:
    // the first release gives 0 and keeps the back end, the second gives -1 and destroys it.
    return --useCount < 0;
}

// Cuts each entry at its first # and turns backslashes round, so "a\b.json#x" becomes "a/b.json".
// Order and duplicates are kept, so the same files in another order count as a changed list.
std::vector<wxString> NormalisedFiles(const std::vector<wxString>& files) {
    std::vector<wxString> normalised;
    for (const wxString& file : files) {
        const int hash = file.Find(L"#");
        wxString entry = hash >= 0 ? file.Left(hash) : file;
        entry.Replace(L"\\", L"/");
        normalised.push_back(entry);
    }
    return normalised;
}

} // namespace

SpineCache& SpineCache::Instance() {
    static SpineCache cache;
    return cache;
}

// At program exit the maps are only emptied: the back ends' pictures and
// buffers belong to a renderer that is gone by then.
SpineCache::~SpineCache() = default;

BonesSystem* DetectSpineVersion(const char* text, int32_t length) {
    // A negative length must stop here, as the cast to size_t would make it huge.
    if (text == nullptr || length <= 0) return nullptr;
    const std::optional<spine::JsonFormat> format =
        spine::DetectSkeletonFormat(std::string_view(text, size_t(length)));
    if (!format) return nullptr;
    if (*format == spine::JsonFormat::V38) return new BonesSystem_Spine3;
    return new BonesSystem_Spine;
}

BonesSystem* SpineCache::Load(const wxString& path) {
    const auto found = paths.find(path);
    if (found != paths.end()) {
        // A reuse does not read the file again, so later changes on disk go unseen while the back
        // end lives.
        ++found->second->useCount;
        return found->second;
    }
    TMemoryFile skeleton;
    if (!ReadFileToMemory(skeleton, path)) return nullptr;
    BonesSystem* bones = DetectSpineVersion(MemoryText(skeleton), int32_t(skeleton.GetSize()));
    // Registration comes only after recognition, so a failed load leaves the map as it was and the
    // next call tries again.
    if (bones == nullptr) return nullptr;
    wxString atlasPath = path;
    wxFileName::SetExt(atlasPath, L"atlas");
    TMemoryFile atlas;
    // A missing atlas is no failure: the back end is then given null and length 0.
    const bool withAtlas = ReadFileToMemory(atlas, atlasPath);
    bones->LoadFromMemory(path, GetPathDirectory(path), MemoryText(skeleton), int32_t(skeleton.GetSize()),
                          withAtlas ? MemoryText(atlas) : nullptr, withAtlas ? int32_t(atlas.GetSize()) : 0);
    paths[path] = bones;
    bones->useCount = 0;
    return bones;
}

BonesSystem* CreateBonesSystem(SpineCache& cache, int32_t outfitId, const std::vector<wxString>& files) {
    const auto found = cache.outfits.find(outfitId);
    if (found != cache.outfits.end()) {
        BonesSystem* registered = found->second;
        if (registered->GetFiles() == NormalisedFiles(files)) {
            ++registered->useCount;
            return registered;
        }
        // Animations made before the change may still hold it.
        cache.retired.push_back(registered);
        // The old entry goes before the new list is read, so if that fails the outfit stays
        // unregistered.
        cache.outfits.erase(found);
    }
    if (files.empty()) return nullptr;
    TMemoryFile first;
    if (!ReadFileToMemory(first, files.front())) return nullptr;
    // The first file alone decides the runtime version for the whole list.
    BonesSystem* bones = DetectSpineVersion(MemoryText(first), int32_t(first.GetSize()));
    if (bones == nullptr) return nullptr;
    bones->Load(files);
    cache.outfits[outfitId] = bones;
    bones->useCount = 0;
    return bones;
}

void SpineCache::Release(BonesSystem* bones) {
    if (bones == nullptr) return;
    // True means the map held the pointer, whether or not this release destroyed it.
    const auto release = [bones](auto& map) {
        const auto entry = std::find_if(map.begin(), map.end(), [bones](const auto& e) { return e.second == bones; });
        if (entry == map.end()) return false;
        if (DropUse(bones->useCount)) {
            delete bones;
            map.erase(entry);
        }
        return true;
    };
    // The search must stop at the first match, since the back end may already be deleted and its
    // count must drop only once.
    if (release(paths) || release(outfits)) return;
    const auto old = std::find(retired.begin(), retired.end(), bones);
    if (old == retired.end()) return;
    if (DropUse(bones->useCount)) {
        delete bones;
        retired.erase(old);
    }
}

// A lookup does not count as a use, so its result must not be released.
BonesSystem* SpineCache::FindPath(const wxString& path) const {
    const auto found = paths.find(path);
    return found != paths.end() ? found->second : nullptr;
}

BonesSystem* SpineCache::FindOutfit(int32_t outfitId) const {
    const auto found = outfits.find(outfitId);
    return found != outfits.end() ? found->second : nullptr;
}
