/*
 * Manages the lifetime of script objects, native closures and boxed values, and casts by walking
 * their type records. Counting calls on script objects first turn a table pointer into the
 * object's start through its locator, then change one atomic word. The release that ends the last
 * strong reference runs table[0], and the block goes back to ScriptBlockPool once the word allows
 * it. Boxes join the same scheme through boxTable, whose DestroyBox hands the value to the routine
 * in its BoxRecord. ForType serves those records from a locked cache, so IsBoxOf can compare
 * addresses.
 */
#include "orlin/analysis/ScriptObjectRuntime.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ScriptBlockPool.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

ScriptObjectHeader& HeaderOf(void* start) {
    return *static_cast<ScriptObjectHeader*>(start);
}

// Reads the word before the table, so pointer must be non-null and point at a table pointer. A
// null table and an empty locator word both give null, which ScriptObjectStart takes as offset 0.
const RTObjectLocator* LocatorOf(const void* pointer) {
    void** table = *static_cast<void** const*>(pointer);
    return table != nullptr ? static_cast<const RTObjectLocator*>(table[-1]) : nullptr;
}

ScriptDestructor DestructorOf(void* start) {
    void** table = HeaderOf(start).table;
    return table != nullptr ? reinterpret_cast<ScriptDestructor>(table[0]) : nullptr;
}

bool SameType(const RTTypeDescriptor* a, const RTTypeDescriptor* b) {
    if (a == b) return true;
    return a != nullptr && b != nullptr && a->name != nullptr && b->name != nullptr && std::strcmp(a->name, b->name) == 0;
}

void DestroyBox(void* object) {
    auto* box = static_cast<BoxClass*>(object);
    if (box->record == nullptr || box->record->release == nullptr) return;
    // A byPointer value is itself the object to release, as with closures. Otherwise the routine
    // gets the address of the value word, which ScriptStringBoxRelease needs in order to clear it.
    if (box->record->byPointer != 0) box->record->release(reinterpret_cast<void*>(box->value));
    else box->record->release(&box->value);
}

// Word 0 the locator (none: a box is nothing but its value), then the two
// destructor entries.
void* boxTable[3] = {nullptr, reinterpret_cast<void*>(&DestroyBox), reinterpret_cast<void*>(&DestroyBox)};

bool IsFourByte(const bpType& type) {
    switch (type.kind) {
    case kTypeBool:
    case kTypeInt:
    case kTypeChar:
    case kTypeFloat:
    case kTypeEnum:
        return true;
    default:
        return false;
    }
}

bool SameBoxType(const bpType& cached, const bpType& asked) {
    if (!cached.Equals(asked)) return false;
    if (cached.kind != kTypeClass && cached.kind != kTypeStruct && cached.kind != kTypeIntPtr) return true;
    return cached.name == asked.name || (cached.name == kSymObject && asked.name == kSymNull);
}

std::string* StringAt(const void* value) {
    std::string* text;
    std::memcpy(&text, value, sizeof text);
    return text;
}

BoxRecord MakeRecord(const bpType& type) {
    BoxRecord record;
    switch (type.kind) {
    case kTypeString:
        record.release = &ScriptStringBoxRelease;
        record.assign = &ScriptStringAssign;
        record.clone = &ScriptStringBoxClone;
        record.size = 8;
        break;
    case kTypeStruct:
    case kTypeRange:
        if (const ClassDef* owner = type.classDef) {
            record.release = owner->valueRelease;
            record.assign = owner->valueAssign;
            record.clone = owner->valueClone;
        }
        record.size = type.classDef != nullptr && type.classDef->valueSize > 0 ? type.classDef->valueSize : 16;
        break;
    case kTypeFunc:
        record.release = &ScriptNativeRelease;
        record.byPointer = 1;
        record.size = 8;
        break;
    default:
        record.size = IsFourByte(type) ? 4 : 8;
        break;
    }
    return record;
}

// The records live for the process; scripts on the audio thread may ask
// while the main thread compiles.
struct BoxRecordCache {
    static constexpr size_t kBuckets = 128;
    std::mutex lock;
    std::vector<std::pair<bpType, std::unique_ptr<BoxRecord>>> buckets[kBuckets];

    // Only the kind and the argument count are hashed: kind 5 with two arguments gives 157 % 128 =
    // 29. Names stay out, so a kSymNull request searches the bucket where a kSymObject entry of
    // the same kind may already sit.
    static size_t Bucket(const bpType& type) { return (type.kind * 31u + type.args.size()) % kBuckets; }
};

BoxRecordCache& Cache() {
    static auto* cache = new BoxRecordCache();
    return *cache;
}

} // namespace

void ScriptStringBoxRelease(void* value) {
    ScriptTextRelease(StringAt(value));
    // Clearing the word turns a repeated release into one of null, which does nothing.
    std::memset(value, 0, sizeof(std::string*));
}

void ScriptStringAssign(void* destination, const void* source) {
    std::string* old = StringAt(destination);
    std::string* shared = ScriptTextShare(StringAt(source));
    std::memcpy(destination, &shared, sizeof shared);
    ScriptTextRelease(old);
}

void ScriptStringBoxClone(void* destination, const void* source) {
    std::string* shared = ScriptTextShare(StringAt(source));
    std::memcpy(destination, &shared, sizeof shared);
}

void ScriptEmptyDestructor(void*) {}
void NativeEmptyDestructor(void*) {}

void* ScriptObjectStart(void* pointer) {
    const RTObjectLocator* locator = LocatorOf(pointer);
    const uint32_t offset = locator != nullptr ? locator->offset : 0;
    // A locator with offset 16 moves the pointer back 16 bytes; an offset of 100 or more is
    // ignored and the pointer is returned as it is.
    return offset < kScriptObjectOffsetLimit ? static_cast<char*>(pointer) - offset : pointer;
}

void ScriptObjectAddRef(void* object) {
    if (object == nullptr) return;
    HeaderOf(ScriptObjectStart(object)).count.fetch_add(1, std::memory_order_relaxed);
}

int32_t ScriptObjectRefcount(void* object) {
    if (object == nullptr) return 0;
    const uint64_t count = HeaderOf(ScriptObjectStart(object)).count.load(std::memory_order_relaxed);
    return static_cast<int32_t>(static_cast<uint32_t>(count & kScriptStrongMask));
}

void ScriptObjectAddWeakRef(void* object) {
    if (object == nullptr) return;
    HeaderOf(ScriptObjectStart(object)).count.fetch_add(kScriptWeakStep, std::memory_order_relaxed);
}

void ScriptObjectRelease(void* object) {
    if (object == nullptr) return;
    void* start = ScriptObjectStart(object);
    // fetch_sub returns the old word, so a strong half of 1 means this call took the last one;
    // weak references in the high half do not change the answer.
    if ((HeaderOf(start).count.fetch_sub(1, std::memory_order_acq_rel) & kScriptStrongMask) != 1) return;
    ScriptObjectReleaseLast(start);
}

void ScriptObjectReleaseLast(void* start) {
    std::atomic<uint64_t>& count = HeaderOf(start).count;
    // The count holds the last strong reference again during the
    // destructor, so what the destructor adds and releases does not end the
    // object a second time.
    count.fetch_add(1, std::memory_order_relaxed);
    ScriptDestructor destructor = DestructorOf(start);
    if (destructor != nullptr && destructor != &ScriptEmptyDestructor) destructor(start);
    // Exactly 1 means neither half holds anything more. With one weak reference left the old word
    // is 0x100000001, and the block stays until ScriptObjectReleaseWeak finds the word equal to
    // kScriptWeakStep.
    if (count.fetch_sub(1, std::memory_order_acq_rel) == 1) ScriptBlockGive(start);
}

void ScriptObjectReleaseWeak(void* object) {
    if (object == nullptr) return;
    void* start = ScriptObjectStart(object);
    if (HeaderOf(start).count.fetch_sub(kScriptWeakStep, std::memory_order_acq_rel) == kScriptWeakStep)
        ScriptBlockGive(start);
}

void ScriptNativeRelease(void* object) {
    if (object == nullptr) return;
    auto& header = HeaderOf(object);
    // The whole word is the count here, with no weak half and no search for the start, so object
    // must be the address of its header.
    if (header.count.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    ScriptDestructor destructor = DestructorOf(object);
    if (destructor != nullptr && destructor != &NativeEmptyDestructor) destructor(object);
    ScriptBlockGive(object);
}

namespace ScriptRef {

void Assign(void** slot, void* object) {
    // The slot already shows the new object when the old one's destructor runs, so code reached
    // from that destructor does not find a dying object in it.
    void* old = *slot;
    *slot = object;
    ScriptObjectAddRef(object);
    ScriptObjectRelease(old);
}

void AssignWeak(void** slot, void* object) {
    void* old = *slot;
    *slot = object;
    ScriptObjectAddWeakRef(object);
    ScriptObjectReleaseWeak(old);
}

} // namespace ScriptRef

void ScriptPointerAssign(void** slot, void* value) {
    *slot = value;
}

// The records the class layout builds carry no attributes and no virtual
// bases: the target is one of the listed ancestors and interfaces, at its
// member displacement from the object's start.
void* ScriptDynamicCast(void* pointer, intptr_t, const RTTypeDescriptor*, const RTTypeDescriptor* target) {
    if (pointer == nullptr) return nullptr;
    const RTObjectLocator* locator = LocatorOf(pointer);
    if (locator == nullptr || locator->hierarchy == nullptr || locator->hierarchy->baseCount == 0 ||
        locator->hierarchy->baseArrayCell == nullptr || *locator->hierarchy->baseArrayCell == nullptr)
        return nullptr;
    // Displacements count from the start, not from pointer: an interface table at offset 16 is
    // first moved back 16, then a record displacement of 24 gives start + 24.
    char* start = static_cast<char*>(pointer) - locator->offset;
    RTBaseClassRecord** records = *locator->hierarchy->baseArrayCell;
    for (uint32_t i = 0; i < locator->hierarchy->baseCount; ++i) {
        const RTBaseClassRecord* record = records[i];
        if (record != nullptr && SameType(record->type, target)) return start + record->displacement;
    }
    return nullptr;
}

const BoxRecord* BoxRecord::ForType(const bpType& type) {
    BoxRecordCache& cache = Cache();
    // Held over both the search and the insertion, so two threads asking for the same new type
    // cannot create two records.
    std::lock_guard<std::mutex> hold(cache.lock);
    auto& bucket = cache.buckets[BoxRecordCache::Bucket(type)];
    for (auto& [cached, record] : bucket)
        if (SameBoxType(cached, type)) return record.get();
    // Each record has its own allocation, so a growing bucket moves only the owning pointers and
    // addresses given out earlier stay good.
    bucket.emplace_back(type, std::make_unique<BoxRecord>(MakeRecord(type)));
    return bucket.back().second.get();
}

void** BoxClassTable() {
    // Pointing past the first word puts the null locator at table[-1] and DestroyBox at table[0],
    // where LocatorOf and DestructorOf look.
    return &boxTable[1];
}

bool IsBoxOf(const void* object, const BoxRecord* record) {
    if (object == nullptr) return false;
    const auto* box = static_cast<const BoxClass*>(object);
    // The table is compared first because other objects may end before the record field.
    return box->table == BoxClassTable() && box->record == record;
}

bool IsBoxableKind(uint8_t kind) {
    switch (kind) {
    case kTypeBool:
    case kTypeInt:
    case kTypeChar:
    case kTypeFloat:
    case kTypeDouble:
    case kTypeLong:
    case kTypeEnum:
    case kTypeString:
    case kTypeStruct:
    case kTypeFuncPtr:
    case kTypeMemFuncPtr:
    case kTypeFunc:
    case kTypeRange:
    case kTypeByte:
        return true;
    default:
        return false;
    }
}
