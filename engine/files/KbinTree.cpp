/*
 * Stores the tag tree in pre-order, four bytes a node (tag, then child count), so the reader needs
 * no end marks. Appends move KbinPosition along with the buffer's growth; reads advance the same
 * position through the header's bounded helpers, which turn to KbinWaitFor when bytes are not
 * there yet.
 */
#include "files/KbinTree.h"

#include "files/FormatLog.h"
#include "files/TBackgroundInflate.h"
#include "files/TMemoryBuffer.h"

#include <cstring>

TMemoryBuffer KbinBufferObject;
uint64_t KbinPosition = 0;
TBackgroundInflate* KbinArriving = nullptr;

// With no inflate running, the buffer already holds all it will get, so a read past its size fails
// at once.
bool KbinWaitFor(uint64_t end) {
    return KbinArriving != nullptr && KbinArriving->WaitFor(end);
}

void KbinAppendBytes(const void* data, uint64_t count) {
    KbinBuffer().Append(data, count);
    KbinPosition += count;
}

void KbinAppendByte(uint8_t value) {
    KbinAppendBytes(&value, 1);
}

void KbinAppendU16(uint16_t value) {
    uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
    KbinAppendBytes(b, 2);
}

void KbinAppendU32(uint32_t value) {
    uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    KbinAppendBytes(b, 4);
}

void KbinAppendI32(int32_t value) {
    KbinAppendU32(static_cast<uint32_t>(value));
}

void WriteKbinNode(TKbinNode& node, bool masked) {
    // The tag is masked inside the node, so a tree serves one masked write: a second would XOR the
    // tags back and store them plain.
    if (masked) node.tag ^= kKbinTagMask;
    uint16_t count = static_cast<uint16_t>(node.children.size());
    KbinAppendU16(node.tag);
    KbinAppendU16(masked ? uint16_t(count ^ kKbinCountMask) : count);
    for (TKbinNode& child : node.children)
        WriteKbinNode(child, masked);
}

static bool ReadNodeAt(TKbinNode& node, bool masked, int depth) {
    uint16_t tag = 0;
    if (!KbinReadU16(tag)) {
        FormatLogError(L"tag tree ends early (position %d)", int(KbinPosition));
        return false;
    }
    if (masked) tag ^= kKbinTagMask;
    node.tag = tag;
    if (tag > kKbinMaxTag) {
        FormatLogError(L"tag id %d is out of range", int(int16_t(tag)));
        return false;
    }
    uint16_t count = 0;
    if (!KbinReadU16(count)) {
        FormatLogError(L"tag tree ends early (position %d)", int(KbinPosition));
        return false;
    }
    if (masked) count ^= kKbinCountMask;
    if (count > kKbinMaxChildren) {
        FormatLogError(L"subtags count %d is out of range", int(int16_t(count)));
        return false;
    }
    if (count == 0) return true;
    // Every child takes at least four bytes, and real trees are shallow.
    if (depth + 1 >= kKbinMaxDepth || !KbinHas(uint64_t(count) * 4)) {
        FormatLogError(L"tag tree is damaged (tag %d with %d children)", int(tag), int(count));
        return false;
    }
    // The byte check comes before this allocation: 999 children, for example, need 3996 bytes
    // still to read.
    node.children.resize(count);
    for (TKbinNode& child : node.children) {
        if (!ReadNodeAt(child, masked, depth + 1)) {
            node.children.clear();
            return false;
        }
    }
    return true;
}

// The root has depth 0, so a node at depth 7 may exist but may not have children.
bool ReadKbinNode(TKbinNode& node, bool masked) {
    return ReadNodeAt(node, masked, 0);
}
