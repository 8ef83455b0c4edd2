#pragma once

// Keeps GPU sprites alive by name after the pictures that made them are
// gone, so a picture shown again gets its sprite back without decoding and
// uploading. A cached sprite with a use count of 1 is held by the cache
// alone and counts as unused: it gets one record with its release time,
// and Update evicts it 30 seconds later; every 20th Update also trims the
// unused sprites to the byte budget, oldest first. Names are UTF-8.
//
// The cache is the renderer's base part. It releases sprites through the
// release hook the renderer installs (giving back their page areas), and
// reads the time through an injectable clock.

#include "render/renderer/TSpriteHandle.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

class wxArrayString;

class TSpriteCache {
public:
    // Milliseconds, low 32 bits as a signed value.
    using Clock = std::function<int32_t()>;
    // Releases a sprite and empties the reference.
    using ReleaseHook = std::function<void(TSpriteRef&)>;
    using ResetHook = std::function<void()>;

    static constexpr int32_t kBucketCount = 128;
    static constexpr int32_t kUnusedLifetimeMs = 30000;
    static constexpr int32_t kLimitCheckPeriod = 20;

    TSpriteCache();
    ~TSpriteCache();
    TSpriteCache(const TSpriteCache&) = delete;
    TSpriteCache& operator=(const TSpriteCache&) = delete;

    // Empty when the name is not cached; adds no use.
    TSpriteRef Find(const std::string& name) const;
    // A name already cached is left as it is and the sprite is not touched.
    void Add(const std::string& name, const TSpriteRef& sprite);
    bool Remove(const std::string& name);
    // True when the periodic check found the unused sprites over the limit
    // and trimmed them.
    bool Update();
    void SetSize(int32_t megabytes);
    void Dump(wxArrayString& lines) const;
    int64_t Count() const { return m_entryCount; }
    // The shut-down step: releases every cached sprite.
    void Clear();
    int32_t UsedBytes() const;
    int32_t UnusedBytes() const;
    void MarkUsed(TSpriteHandle* sprite);
    void MarkUnused(TSpriteHandle* sprite);

    int64_t TotalBytes() const { return m_totalBytes; }
    int64_t LimitBytes() const { return m_limitBytes; }
    int64_t TrimTarget() const { return m_trimTarget; }

    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetReleaseHooks(ReleaseHook release, ResetHook resetPackers);

private:
    struct CacheEntry {
        std::string name;
        TSpriteRef sprite;
    };
    struct UnusedRecord {
        int32_t releaseTime;
        std::string name;
        TSpriteRef sprite;
    };

    std::vector<std::vector<CacheEntry>> m_buckets;
    int64_t m_entryCount = 0;
    std::list<UnusedRecord> m_unused;
    int64_t m_totalBytes = 0;
    int64_t m_limitBytes = 41943040;
    int64_t m_trimTarget = 31457280;
    int32_t m_updateCalls = 0;
    Clock m_clock;
    ReleaseHook m_release;
    ResetHook m_resetPackers;

    std::vector<CacheEntry>& BucketOf(const std::string& name);
    const CacheEntry* FindEntry(const std::string& name) const;
    void Evict(std::list<UnusedRecord>::iterator record);
    void Unlink(const std::string& name);
    int32_t BytesWhere(bool used) const;
    template <typename Visit> void ForEachSprite(Visit visit) const;
};

// The one cache (the renderer's base part), null when there is none.
TSpriteCache* GetSpriteCache();

// The one-at-a-time hash of a name's bytes, each taken as a signed byte.
uint64_t SpriteCacheHash(const std::string& name);
