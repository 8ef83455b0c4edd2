#pragma once

// What a failing call leaves behind. A failure jumps from the failing point
// straight back to the innermost guard (ScriptGuard.h), over the frames of
// every script function in between; those frames still hold references,
// texts and structs that their returns would have released. So a function
// whose frame holds such values links a record into its thread's chain on
// entry and unlinks it at every return. Before each call it may fail in, it
// copies the registers holding its values into the frame and points the
// record at the list of what it holds there; the failure releases those
// values, innermost frame first, before it jumps.

#include <cstdint>
#include <vector>

class ClassDef;

// NewObject: the object an allocating entry made, its constructor still
// running: freed as it is while its header is unwritten, else released.
// A BorrowedObject is an element of an array local the frame holds: it gains
// its reference before the frame's values are released, as the local would
// have held it.
enum class TFrameHoldKind : uint8_t { Object, WeakObject, Text, WideText, Struct, NewObject, BorrowedObject };

// One held value: its word (or a struct's bytes) at offset from the record.
struct TFrameHold {
    int32_t offset = 0;
    TFrameHoldKind kind = TFrameHoldKind::Object;
    const ClassDef* layout = nullptr; // Struct only

    bool operator<(const TFrameHold& other) const;
};

struct TFrameHoldSet {
    std::vector<TFrameHold> holds;
};

// Laid out as the generated code writes it.
struct TFrameRecord {
    TFrameRecord* prev;
    const TFrameHoldSet* held; // null: nothing at the current call
    TFrameRecord** chain;      // where prev goes back at the return
};
constexpr int32_t kFrameRecordPrev = 0;
constexpr int32_t kFrameRecordHeld = 8;
constexpr int32_t kFrameRecordChain = 16;
constexpr int32_t kFrameRecordSize = 24;

// The calling thread's chain top (generated code's import "ScriptFrameChain").
TFrameRecord** ScriptFrameChain();

// The one copy of the list, kept for the process; null for an empty one.
const TFrameHoldSet* InternFrameHoldSet(const std::vector<TFrameHold>& holds);

// Releases what the records above stop hold and unlinks them. A release
// may run a destructor that fails in turn: each value is cleared before it
// is released, so the failure's own unwinding goes on with the rest.
void UnwindScriptFrames(TFrameRecord* stop);
