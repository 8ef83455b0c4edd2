/*
 * Loads sound files into memory once and hands out shared pointers to their bytes, counting the
 * users. Entries, uses and keys are parallel vectors, and index maps a key to the common position,
 * so the four must change together. Each successful Get needs one Release; an entry with no users
 * stays until Trim drops it. Get and Release call Trim while holding the voice mutex, which Trim
 * takes again, so the same thread must be able to lock it twice.
 */
#include "sound/bus/SoundCache.h"

#include "data/store/PlayerFlag.h"
#include "files/ComposedFileRegistry.h"
#include "files/TMemoryFile.h"
#include "platform/FileOperations.h"
#include "platform/TMutex.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "sound/bus/VoiceMutex.h"

namespace soundengine {

namespace {

// One byte below 5 MiB, so a trim begins when the idle total reaches 5 MiB.
constexpr int64_t kIdleBeforeTrim = 5242879;
constexpr int64_t kIdleAfterTrim = 10485760;

} // namespace

SoundCache& SoundCache::Instance() {
    static SoundCache cache;
    return cache;
}

// The editor reads a file again once it changed on disk.
std::string SoundCache::KeyOf(const std::string& path) {
    if (GetPlayerFlag()) return path;
    int64_t changed = 0;
    GetFileTimes(NormalizePathCopy(wxString::FromStdString(path)), nullptr, nullptr, &changed);
    return path + "_" + std::to_string(changed);
}

TMemoryFile* SoundCache::Get(const std::string& path) {
    TMutexLocker lock(&VoiceMutex());
    const std::string key = KeyOf(path);
    if (auto found = index.find(key); found != index.end()) {
        ++uses[found->second];
        return entries[found->second].get();
    }
    auto file = std::make_unique<TMemoryFile>();
    // Unreadable and empty files are not recorded, so a later Get tries the disk again.
    if (!ReadFileToMemory(*file, wxString::FromStdString(path)) || file->GetSize() == 0) return nullptr;
    index[key] = entries.size();
    entries.push_back(std::move(file));
    uses.push_back(1);
    keys.push_back(key);
    TMemoryFile* entry = entries.back().get();
    // The new entry already counts one use, so this trim cannot free it.
    Trim();
    return entry;
}

void SoundCache::Release(TMemoryFile* entry) {
    TMutexLocker lock(&VoiceMutex());
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].get() == entry && uses[i] > 0) --uses[i];
    Trim();
}

void SoundCache::Remove(size_t at) {
    index.erase(keys[at]);
    // Entries behind the removed one move down: removing 1 of 0 to 3 turns positions 2 and 3 into
    // 1 and 2.
    for (auto& [key, position] : index)
        if (position > at) --position;
    keys.erase(keys.begin() + static_cast<ptrdiff_t>(at));
    entries.erase(entries.begin() + static_cast<ptrdiff_t>(at));
    uses.erase(uses.begin() + static_cast<ptrdiff_t>(at));
}

void SoundCache::Trim() {
    TMutexLocker lock(&VoiceMutex());
    int64_t idle = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (uses[i] == 0) idle += entries[i]->GetSize();
    if (idle <= kIdleBeforeTrim) return;
    // At least the oldest idle entry goes; more while above the upper mark.
    for (size_t i = 0; i < entries.size();) {
        if (uses[i] != 0) {
            ++i;
            continue;
        }
        idle -= entries[i]->GetSize();
        // The index stays put, as the next entry has just moved into this position.
        Remove(i);
        if (idle <= kIdleAfterTrim) return;
    }
}

bool SoundCache::Holds(const std::string& path) const {
    return index.count(KeyOf(path)) != 0;
}

} // namespace soundengine
