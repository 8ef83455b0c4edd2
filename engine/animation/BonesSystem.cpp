#include "animation/BonesSystem.h"

#include <algorithm>

SpineCache& SpineCache::Instance() {
    static SpineCache cache;
    return cache;
}

void SpineCache::SetLoaders(TLoader loader, TOutfitLoader outfitLoader) {
    m_loader = std::move(loader);
    m_outfitLoader = std::move(outfitLoader);
}

BonesSystem* SpineCache::Load(const wxString& path) {
    for (Entry& entry : m_entries)
        if (entry.path.HasText() && entry.path == path) {
            ++entry.uses;
            return entry.skeleton;
        }
    BonesSystem* skeleton = m_loader ? m_loader(path) : nullptr;
    if (skeleton != nullptr) m_entries.push_back(Entry{path, skeleton, 1});
    return skeleton;
}

BonesSystem* SpineCache::CreateBonesSystem(int32_t outfitId, const std::vector<wxString>& files) {
    BonesSystem* skeleton = m_outfitLoader ? m_outfitLoader(outfitId, files) : nullptr;
    if (skeleton != nullptr) m_entries.push_back(Entry{wxString(), skeleton, 1});
    return skeleton;
}

void SpineCache::Release(BonesSystem* skeleton) {
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [skeleton](const Entry& entry) { return entry.skeleton == skeleton; });
    if (found == m_entries.end() || --found->uses > 0) return;
    delete found->skeleton;
    m_entries.erase(found);
}
