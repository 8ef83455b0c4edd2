#pragma once

// The tag tree at the head of a binary project and the process-wide buffer the
// binary project reader and writer share. The tree names, for the root, the
// game object and every table, which values follow in the value stream; the
// values themselves carry no tags, so a reader can only follow the tree.

#include "files/TMemoryBuffer.h"

#include <cstdint>
#include <cstring>
#include <vector>

struct TKbinNode {
    uint16_t tag = 0;
    std::vector<TKbinNode> children;

    TKbinNode() = default;
    explicit TKbinNode(uint16_t t) : tag(t) {}
    TKbinNode& Add(uint16_t childTag) {
        children.emplace_back(childTag);
        return children.back();
    }
};

// Highest XML name id a tag may carry and the child-count bound of one node.
constexpr int kKbinMaxTag = 960;
constexpr int kKbinMaxChildren = 999;
// The written tree is four levels deep (root, table, template, field); a
// deeper one is damaged data and would only exhaust the stack.
constexpr int kKbinMaxDepth = 8;

// Masks of the masked variant and the constant that turns the object count
// into the key; writer and reader must agree, nothing else depends on them.
constexpr uint16_t kKbinTagMask = 0x5A3C;
constexpr uint16_t kKbinCountMask = 0x6B17;
constexpr uint32_t kKbinKeyConstant = 0x7E3D91C5u;
constexpr uint32_t kKbinSectionMarker = 101010102u; // 0x06054AB6

// One buffer serves every save and load; only one may run at a time.
extern TMemoryBuffer KbinBufferObject;
inline TMemoryBuffer& KbinBuffer() {
    return KbinBufferObject;
}
extern uint64_t KbinPosition;

// Appends the node and its descendants to KbinBuffer. Masked: tags and counts
// are stored XOR their masks (the node's own tags are changed as they go).
void WriteKbinNode(TKbinNode& node, bool masked);
// Reads a node from KbinBuffer at KbinPosition into a fresh node. False, after
// a log line, on an out-of-range tag or count, too deep a tree or too few bytes.
bool ReadKbinNode(TKbinNode& node, bool masked);

class TBackgroundInflate;
// The inflate still filling KbinBuffer during a load, or null. While it runs
// the buffer's size is what has arrived so far, and a read beyond it waits.
extern TBackgroundInflate* KbinArriving;
// Waits until KbinBuffer holds its first `end` bytes; false when it never will.
bool KbinWaitFor(uint64_t end);

// Bounded little-endian reads from KbinBuffer at KbinPosition; false (and the
// position unchanged) when the bytes are not there.
inline bool KbinHas(uint64_t count) {
    uint64_t size = KbinBufferObject.GetSize();
    if (KbinPosition <= size && count <= size - KbinPosition) return true;
    return KbinWaitFor(KbinPosition + count);
}
inline bool KbinReadBytes(void* out, uint64_t count) {
    if (!KbinHas(count)) return false;
    if (count) std::memcpy(out, KbinBufferObject.GetData() + KbinPosition, count);
    KbinPosition += count;
    return true;
}
// The stream is little-endian, like the machines it is read on.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the binary project reader assumes little-endian");
inline bool KbinReadU16(uint16_t& value) {
    return KbinReadBytes(&value, 2);
}
inline bool KbinReadU32(uint32_t& value) {
    return KbinReadBytes(&value, 4);
}
inline bool KbinReadI32(int32_t& value) {
    return KbinReadBytes(&value, 4);
}

// Little-endian appends to KbinBuffer.
void KbinAppendBytes(const void* data, uint64_t count);
void KbinAppendU16(uint16_t value);
void KbinAppendU32(uint32_t value);
void KbinAppendI32(int32_t value);
void KbinAppendByte(uint8_t value);
