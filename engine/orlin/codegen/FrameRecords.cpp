// The thread's chain of frame records and its unwinding after a failure.

#include "orlin/codegen/FrameRecords.h"

#include "orlin/analysis/ScriptBlockPool.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptStrings.h"
#include "orlin/codegen/StructCode.h"

#include <cstring>
#include <map>
#include <memory>
#include <tuple>

// Compares all three fields, as the order serves both to find duplicates in a list and to key the
// interned lists.
bool TFrameHold::operator<(const TFrameHold& other) const {
    return std::tie(offset, kind, layout) < std::tie(other.offset, other.kind, other.layout);
}

TFrameRecord** ScriptFrameChain() { return &ThreadScriptGuards().frames; }

// Each list sits in its own allocation, so its address stays the same while the map grows.
// Generated code carries that address as a constant, so an entry must not be removed or changed.
const TFrameHoldSet* InternFrameHoldSet(const std::vector<TFrameHold>& holds) {
    if (holds.empty()) return nullptr;
    static std::map<std::vector<TFrameHold>, std::unique_ptr<TFrameHoldSet>> sets;
    std::unique_ptr<TFrameHoldSet>& set = sets[holds];
    if (!set) set = std::make_unique<TFrameHoldSet>(TFrameHoldSet{holds});
    return set.get();
}

namespace {

// Until the first constructor of its chain writes the header words the
// memory is zero: no table to find a destructor by, nothing held yet.
void ReleaseNewObject(void* object) {
    const auto* header = static_cast<const ScriptObjectHeader*>(object);
    if (header->count.load(std::memory_order_acquire) == 0) {
        ScriptBlockGive(object);
        return;
    }
    ScriptObjectRelease(object);
}

void* HeldWord(TFrameRecord* record, const TFrameHold& hold) {
    void* value = nullptr;
    std::memcpy(&value, reinterpret_cast<uint8_t*>(record) + hold.offset, sizeof value);
    return value;
}

// Runs over the whole list before anything is released: releasing the array first could drop the
// last reference to an element that is still to be released on its own.
void HoldBorrowed(TFrameRecord* record, const TFrameHoldSet& held) {
    for (const TFrameHold& hold : held.holds)
        if (hold.kind == TFrameHoldKind::BorrowedObject)
            if (void* value = HeldWord(record, hold)) ScriptObjectAddRef(value);
}

void Release(TFrameRecord* record, const TFrameHold& hold) {
    uint8_t* at = reinterpret_cast<uint8_t*>(record) + hold.offset;
    // A struct's bytes lie in the frame itself, so it is cleaned in place and no pointer is
    // loaded.
    if (hold.kind == TFrameHoldKind::Struct) {
        StructCleanUpAt(hold.layout, at);
        return;
    }
    void* value = HeldWord(record, hold);
    // A null word means that nothing was held there.
    if (!value) return;
    std::memset(at, 0, sizeof value);
    switch (hold.kind) {
    case TFrameHoldKind::Object:
    case TFrameHoldKind::BorrowedObject:
        ScriptObjectRelease(value);
        break;
    case TFrameHoldKind::WeakObject: ScriptObjectReleaseWeak(value); break;
    case TFrameHoldKind::NewObject: ReleaseNewObject(value); break;
    case TFrameHoldKind::Text: ScriptStringCleanUp(static_cast<std::string*>(value)); break;
    case TFrameHoldKind::WideText: ScriptWideCleanUp(static_cast<std::u32string*>(value)); break;
    // Structs have returned above; the case only completes the switch.
    case TFrameHoldKind::Struct: break;
    }
}

} // namespace

// Leaves stop itself linked; with a null stop the whole chain is emptied.
void UnwindScriptFrames(TFrameRecord* stop) {
    TFrameRecord** chain = ScriptFrameChain();
    while (*chain && *chain != stop) {
        TFrameRecord* record = *chain;
        if (const TFrameHoldSet* held = record->held) {
            HoldBorrowed(record, *held);
            for (const TFrameHold& hold : held->holds) Release(record, hold);
        }
        *chain = record->prev;
    }
}
