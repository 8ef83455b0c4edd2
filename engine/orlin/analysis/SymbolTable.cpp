/*
 * Gives each distinct name a small integer id and turns ids back into texts. Intern looks a name
 * up under a shared lock and, if it is absent, looks again under the exclusive lock before Enter
 * adds it or Refuse turns it away. Enter copies the text into the process's string arena, records
 * it by id and links it into a hash bucket. Name takes no lock: it relies on Enter raising the
 * count only after the text is in place.
 */
#include "orlin/analysis/SymbolTable.h"

#include "orlin/analysis/StringArena.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <mutex>
#include <string>

namespace {

// A name's position is its id, so the order must match BuiltinSymbol: "Map" stands at 12, the
// value of kSymMap.
constexpr const char* BuiltinSymbolNames[kBuiltinSymbolCount] = {
    "",           "object",    "pobject",       "null",         "Regex",     "string",          "wstring",
    "__ActionPartsOR", "sprite", "point",       "text",         "rect",      "Map",             "CoroutineVoid",
    "Coroutine",  "mat3",      "mat4",          "vec2",         "vec3",      "vec4",            "path",
    "Color",      "DateTime",  "Ease",          "Enumerable",   "Enumerator", "this",           "default",
    "GetEnumerator", "Index",  "newValue",      "ToString",     "Assign",    "Clone",           "Newindex",
    "MoveNext",   "Current",   "Refindex",      "Len",          "Eq",        "Resume",          "Reset",
    "current",    "IntPtr",    "__state",       "AudioSource",
};

} // namespace

namespace {

// One-at-a-time hashing carried out in 64 bits over the bytes taken as
// signed.
uint64_t SymbolHash(std::string_view name) {
    uint64_t h = 0;
    for (char c : name) {
        // Bytes from 0x80 up are added as negative numbers: 0xE9 counts as -23.
        h += static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

} // namespace

SymbolTable::SymbolTable() : buckets(kFirstBuckets) {
    // No lock or lookup is needed: the names are distinct and no other thread can reach the table
    // yet.
    for (const char* name : BuiltinSymbolNames) Enter(name);
}

SymbolTable::~SymbolTable() {
    // Frees the entries only; their texts belong to the arena.
    for (Entry* head : buckets) {
        while (head != nullptr) {
            Entry* next = head->next;
            delete head;
            head = next;
        }
    }
}

int16_t SymbolTable::Enter(std::string_view name) {
    // The engine API alone names thousands: the buckets grow with the
    // names, so that a lookup compares with about one.
    const size_t entered = count.load(std::memory_order_relaxed);
    // The caller holds the exclusive lock, has found the name absent and has checked that there is
    // room. Growing comes before a bucket is chosen, as it replaces the bucket array; the 129th
    // name takes it from 128 to 256.
    if (entered >= buckets.size()) Grow();
    const char* stored = ProcessStringArena().Store(name);
    // Id 2500 lies in chunk 2 at slot 452.
    std::unique_ptr<const char*[]>& chunk = names[entered / kChunk];
    if (chunk == nullptr) chunk = std::make_unique<const char*[]>(kChunk);
    chunk[entered % kChunk] = stored;
    // The release store publishes the slot written above; raised earlier, the count would let Name
    // read a slot not yet filled.
    count.store(entered + 1, std::memory_order_release);
    const auto id = static_cast<uint16_t>(entered);
    const uint64_t hash = SymbolHash(name);
    Entry*& head = buckets[hash & (buckets.size() - 1)];
    head = new Entry{std::string_view(stored, name.size()), hash, id, head};
    return static_cast<int16_t>(id);
}

void SymbolTable::Grow() {
    std::vector<Entry*> grown(buckets.size() * 2);
    for (Entry* head : buckets) {
        while (head != nullptr) {
            Entry* next = head->next;
            // The stored hash saves reading the text again. The mask works because the bucket
            // count stays a power of two.
            Entry*& into = grown[head->hash & (grown.size() - 1)];
            head->next = into;
            into = head;
            head = next;
        }
    }
    buckets.swap(grown);
}

int16_t SymbolTable::Find(std::string_view name) const {
    // The caller must hold the lock, shared or exclusive, since Grow relinks the chains.
    const uint64_t hash = SymbolHash(name);
    for (const Entry* entry = buckets[hash & (buckets.size() - 1)]; entry != nullptr; entry = entry->next)
        if (entry->hash == hash && entry->text == name) return static_cast<int16_t>(entry->id);
    return -1;
}

int16_t SymbolTable::Refuse(std::string_view name) {
    // Once full the table stays full and refuses every new name: the first
    // refusal is the run's one line, where a check on every edit would add
    // one each time.
    if (refusals++ > 0) return -1;
    firstRefused.assign(name);
    if (GetLogLevel() >= 0) {
        // Uses RefusalText, not RefusalMessage: Intern already holds the lock exclusively, and
        // taking it again on the same thread is not allowed.
        const std::string message = RefusalText();
        const wxString text = wxString::FromUtf8(message.data(), message.size());
        Log(0, L"%s", text.wc_str());
    }
    return -1;
}

std::string SymbolTable::RefusalText() const {
    return "Too many distinct names in scripts (at most " + std::to_string(kMaxSymbols) +
           "): " + firstRefused;
}

int16_t SymbolTable::Intern(std::string_view name) {
    if (name.empty()) return kSymEmpty;
    {
        std::shared_lock<std::shared_mutex> reading(guard);
        const int16_t known = Find(name);
        if (known >= 0) return known;
    }
    std::unique_lock<std::shared_mutex> writing(guard);
    // Another thread may have entered it between the two locks.
    const int16_t known = Find(name);
    if (known >= 0) return known;
    // Checked after the lookup, so a full table still finds the names it holds.
    if (count.load(std::memory_order_relaxed) >= kMaxSymbols) return Refuse(name);
    return Enter(name);
}

const char* SymbolTable::Name(int16_t id) const {
    // The acquire load pairs with the release in Enter: an id below the count has its chunk and
    // text in place.
    if (id < 0 || static_cast<size_t>(id) >= count.load(std::memory_order_acquire)) return "";
    return names[static_cast<size_t>(id) / kChunk][static_cast<size_t>(id) % kChunk];
}

size_t SymbolTable::Count() const {
    return count.load(std::memory_order_acquire);
}

uint64_t SymbolTable::Refusals() const {
    std::shared_lock<std::shared_mutex> reading(guard);
    return refusals;
}

std::string SymbolTable::RefusalMessage() const {
    std::shared_lock<std::shared_mutex> reading(guard);
    return RefusalText();
}

SymbolTable& ProcessSymbolTable() {
    static SymbolTable* table = new SymbolTable; // names outlive every tree
    return *table;
}

int16_t InternSymbol(size_t length, const char* name) {
    // Returns without reading name or creating the table.
    if (length == 0) return kSymEmpty;
    return ProcessSymbolTable().Intern(std::string_view(name, length));
}

const char* SymbolName(int16_t id) {
    return ProcessSymbolTable().Name(id);
}
