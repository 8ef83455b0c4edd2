#pragma once

// The bytes of every sound file in play, shared by all busses that play it.
// Entries are counted by use; idle ones stay until their total reaches 5 MiB,
// and a trim then frees the oldest until at most 10 MiB are left idle. Every
// operation takes the voice mutex, since streaming steps clone and delete
// busses while the main thread starts sounds.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TMemoryFile;

namespace soundengine {

class SoundCache {
public:
    static SoundCache& Instance();

    // The file's bytes with one more use counted; null when it cannot be read.
    TMemoryFile* Get(const std::string& path);
    // One use less, then a trim.
    void Release(TMemoryFile* entry);
    void Trim();

    size_t EntryCount() const { return entries.size(); }
    bool Holds(const std::string& path) const;

private:
    static std::string KeyOf(const std::string& path);
    void Remove(size_t index);

    std::unordered_map<std::string, size_t> index;
    std::vector<std::unique_ptr<TMemoryFile>> entries; // oldest first
    std::vector<int32_t> uses;
    std::vector<std::string> keys;
};

} // namespace soundengine
