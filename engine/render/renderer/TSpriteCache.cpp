/*
 * Maps names to shared sprites in hashed buckets and holds one use of each. When the other uses
 * are gone, the sprite's ReleaseUse calls MarkUnused, which appends a timed record; a new use
 * calls MarkUsed, which drops it. Update has to be called regularly, as it evicts from the front
 * of that list. The list is in release order, so the front is the oldest.
 */
#include "render/renderer/TSpriteCache.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxString.h"

#include <algorithm>

namespace {

TSpriteCache* Cache = nullptr;

// Recursive: Remove releases a use while holding it, which may mark the
// sprite unused, which locks again.
TMutex& CacheLock() {
    static TMutex lock;
    return lock;
}

int32_t TicksNow() {
    return int32_t(uint32_t(GetTicksMs()));
}

// Rounds down: 1535 bytes count as 1 KB.
uint32_t Kilobytes(int32_t bytes) {
    return uint32_t(bytes) >> 10;
}

} // namespace

TSpriteCache* GetSpriteCache() {
    return Cache;
}

// The sums wrap in 64 bits. The single letter "a" starts at 97, leaves the loop as 98928 and falls
// in bucket 66 of 128.
uint64_t SpriteCacheHash(const std::string& name) {
    uint64_t hash = 0;
    for (char c : name) {
        hash += uint64_t(int64_t(static_cast<signed char>(c)));
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    if (name.empty()) return 0;
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash;
}

TSpriteCache::TSpriteCache() : m_buckets(kBucketCount), m_clock(TicksNow) {
    // Until hooks are installed, releasing just drops the reference.
    m_release = [](TSpriteRef& sprite) { sprite.reset(); };
    Cache = this;
}

TSpriteCache::~TSpriteCache() {
    Clear();
    // Clear leaves the records alone, and each holds a reference that keeps its sprite alive.
    m_unused.clear();
    if (Cache == this) Cache = nullptr;
}

// The release hook must be callable, since evicting calls it unchecked; the packer hook may be
// empty.
void TSpriteCache::SetReleaseHooks(ReleaseHook release, ResetHook resetPackers) {
    m_release = std::move(release);
    m_resetPackers = std::move(resetPackers);
}

std::vector<TSpriteCache::CacheEntry>& TSpriteCache::BucketOf(const std::string& name) {
    return m_buckets[size_t(SpriteCacheHash(name) % uint64_t(kBucketCount))];
}

const TSpriteCache::CacheEntry* TSpriteCache::FindEntry(const std::string& name) const {
    const std::vector<CacheEntry>& chain = m_buckets[size_t(SpriteCacheHash(name) % uint64_t(kBucketCount))];
    for (const CacheEntry& entry : chain)
        if (entry.name == name) return &entry;
    return nullptr;
}

TSpriteRef TSpriteCache::Find(const std::string& name) const {
    const CacheEntry* entry = FindEntry(name);
    return entry != nullptr ? entry->sprite : TSpriteRef();
}

void TSpriteCache::Add(const std::string& name, const TSpriteRef& sprite) {
    if (!sprite) return;
    TMutexLocker lock(&CacheLock());
    if (FindEntry(name) != nullptr) return;
    // Counted before the cached flag is set, so AddUse does not call back into the cache. A new
    // handle goes from 1 to 2, and its maker's ReleaseUse later brings it to 1, which marks it
    // unused.
    sprite->AddUse();
    sprite->cached = true;
    BucketOf(name).push_back({name, sprite});
    ++m_entryCount;
    sprite->cacheName = name;
    m_totalBytes += sprite->byteSize;
}

void TSpriteCache::Unlink(const std::string& name) {
    std::vector<CacheEntry>& chain = BucketOf(name);
    const auto at =
        std::find_if(chain.begin(), chain.end(), [&](const CacheEntry& e) { return e.name == name; });
    if (at == chain.end()) return;
    chain.erase(at);
    --m_entryCount;
}

void TSpriteCache::Evict(std::list<UnusedRecord>::iterator record) {
    m_totalBytes -= record->sprite->byteSize;
    // The hook empties the reference it is given, so it gets a copy. The bucket entry and the
    // record still hold theirs.
    TSpriteRef sprite = record->sprite;
    m_release(sprite);
    // The name lives in the record, so the record has to be erased last.
    Unlink(record->name);
    m_unused.erase(record);
}

bool TSpriteCache::Update() {
    TMutexLocker lock(&CacheLock());
    // At a clock of 100000 the threshold is 70000: a record of 69999 goes and one of 70000 stays.
    // The loop can stop at the first young record because later ones are no older.
    const int32_t threshold = m_clock() - kUnusedLifetimeMs;
    while (!m_unused.empty() && m_unused.front().releaseTime < threshold)
        Evict(m_unused.begin());

    // The counter returns to zero on every 20th call, and only then is the budget checked.
    m_updateCalls = (m_updateCalls + 1) % kLimitCheckPeriod;
    if (m_updateCalls != 0) return false;
    int64_t sum = 0;
    for (const UnusedRecord& record : m_unused)
        sum += record.sprite->byteSize;
    if (m_unused.empty() || sum <= m_limitBytes) return false;
    // Trims below the limit, down to the lower target, so that the next few sprites do not force
    // another trim. With the default 40 MB and 30 MB, 45 MB of 1 MB sprites lose the oldest 15.
    while (!m_unused.empty() && sum > m_trimTarget) {
        sum -= m_unused.front().sprite->byteSize;
        Evict(m_unused.begin());
    }
    return true;
}

bool TSpriteCache::Remove(const std::string& name) {
    TMutexLocker lock(&CacheLock());
    const CacheEntry* entry = FindEntry(name);
    if (entry == nullptr) return false;
    // Keeps the handle alive past Unlink for the last MarkUsed.
    TSpriteRef sprite = entry->sprite;
    MarkUsed(sprite.get());
    m_totalBytes -= sprite->byteSize;
    // If a picture still shows the sprite, the count drops from 2 to 1 and ReleaseUse files an
    // unused record, as the entry is still linked. The second MarkUsed below removes that record.
    // A sprite held by the cache alone drops to 0 and is released here.
    sprite->ReleaseUse();
    if (sprite->GetUseCount() == 0) {
        TSpriteRef released = sprite;
        m_release(released);
    }
    Unlink(name);
    MarkUsed(sprite.get());
    return true;
}

// Sets the budget for unused sprites, held between 20 and 500 MB. Nothing is evicted here; the
// next periodic check in Update applies it.
void TSpriteCache::SetSize(int32_t megabytes) {
    if (megabytes < 20) {
        if (GetLogLevel() > 0) Log(1, L"Invalid cache size. Cache size set to minimum size of 20 MB.");
        m_limitBytes = 20971520;
        m_trimTarget = 18874368;
        return;
    }
    if (megabytes > 500) {
        if (GetLogLevel() > 0) Log(1, L"Invalid cache size. Cache size set to maximum size of 500 MB.");
        m_limitBytes = 524288000;
        m_trimTarget = 471859200;
        return;
    }
    m_limitBytes = int64_t(megabytes) * 1048576;
    // Nine tenths, cut to whole megabytes: 25 gives 22.5 and so 22 MB.
    m_trimTarget = int64_t(double(megabytes) * 0.9) * 1048576;
}

template <typename Visit> void TSpriteCache::ForEachSprite(Visit visit) const {
    for (const std::vector<CacheEntry>& chain : m_buckets)
        for (const CacheEntry& entry : chain)
            if (entry.sprite) visit(entry);
}

int32_t TSpriteCache::BytesWhere(bool used) const {
    int64_t sum = 0;
    ForEachSprite([&](const CacheEntry& e) {
        const int32_t uses = e.sprite->GetUseCount();
        // The cache's own use is one of the count, so 1 means unused and 2 or more means shown
        // somewhere.
        if (used ? uses > 1 : uses == 1) sum += e.sprite->byteSize;
    });
    // The answer is 32-bit: more than 2 GiB of sprites saturates it.
    return int32_t(std::min<int64_t>(sum, INT32_MAX));
}

int32_t TSpriteCache::UsedBytes() const {
    return BytesWhere(true);
}

int32_t TSpriteCache::UnusedBytes() const {
    return BytesWhere(false);
}

void TSpriteCache::Dump(wxArrayString& lines) const {
    const int32_t unused = UnusedBytes();
    uint32_t usedKb = 0;
    ForEachSprite([&](const CacheEntry& e) {
        // Each sprite is rounded down by itself: two of 1536 bytes add up to 2 KB here, not 3.
        if (e.sprite->GetUseCount() > 1) usedKb += Kilobytes(e.sprite->byteSize);
    });
    lines.Add(wxString::Format(L"Total number of sprites in cache: %d", int32_t(m_entryCount)));
    lines.Add(wxString());
    lines.Add(wxString(L"Sprites which are not used anymore but still in cache:"));
    // The free figure is the budget minus the unused bytes, and goes negative while they exceed
    // it.
    lines.Add(wxString::Format(L"Unused: %d KB, Free: %i KB, Used: %d KB", int32_t(Kilobytes(unused)),
                               int32_t((m_limitBytes - unused) >> 10), int32_t(usedKb)));
    for (const UnusedRecord& record : m_unused) {
        if (record.sprite->GetUseCount() != 1) continue;
        lines.Add(wxString::FromStdString(record.name) +
                  wxString::Format(L" (%d KB)", int32_t(Kilobytes(record.sprite->byteSize))));
    }
    lines.Add(wxString());
    lines.Add(wxString(L"Sprites which are currently used:"));
    ForEachSprite([&](const CacheEntry& e) {
        if (e.sprite->GetUseCount() <= 1) return;
        lines.Add(wxString::FromStdString(e.name) +
                  wxString::Format(L" (%d KB)", int32_t(Kilobytes(e.sprite->byteSize))));
    });
}

void TSpriteCache::Clear() {
    // The packers are reset before the sprites are released, and only if the cache holds entries.
    if (m_entryCount > 0 && m_resetPackers) m_resetPackers();
    for (std::vector<CacheEntry>& chain : m_buckets) {
        for (CacheEntry& entry : chain)
            if (entry.sprite) m_release(entry.sprite);
        chain.clear();
    }
    m_entryCount = 0;
}

void TSpriteCache::MarkUsed(TSpriteHandle* sprite) {
    TMutexLocker lock(&CacheLock());
    // Matched by handle, not by name; a sprite without a record is no error.
    const auto at = std::find_if(m_unused.begin(), m_unused.end(),
                                 [&](const UnusedRecord& r) { return r.sprite.get() == sprite; });
    if (at != m_unused.end()) m_unused.erase(at);
}

void TSpriteCache::MarkUnused(TSpriteHandle* sprite) {
    TMutexLocker lock(&CacheLock());
    // Only a sprite the cache still holds gets a record: one removed while a
    // picture showed it keeps its cached flag, and a record of it would later
    // evict whatever sprite holds that name by then.
    const CacheEntry* entry = FindEntry(sprite->cacheName);
    if (entry == nullptr || entry->sprite.get() != sprite) return;
    // Appending with the current time keeps the list in release order, which Update relies on.
    m_unused.push_back({m_clock(), sprite->cacheName, entry->sprite});
}
