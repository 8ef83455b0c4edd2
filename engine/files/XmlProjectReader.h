#pragma once

// Turns the parsed element tree of an XML project, savegame or clipboard
// document into objects and field values of a data root. The walk is depth
// first, one sibling list per call, with its position kept in a state record;
// every problem is logged and sets the error flag, which the entry points turn
// into the load's result.

#include "files/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class TTessarline;
class TTable;
class TTypeGroup;
class TTessarlineObject;
class TProgressReceiver;
class TSprite;

// The ids of a document's element and attribute names. A few dozen names
// repeat on every line, so the registry is asked once for each; the slot of a
// name holds its bytes as words, so that telling a name by them is a few
// comparisons and no byte loop.
class TXmlNameIds {
public:
    [[gnu::always_inline]] int Find(const char* name, size_t length) {
        if (length - 1 < kExactLength) { // 1 to kExactLength bytes
            uint64_t words[4];
            NameWords(name, length, words);
            const Slot& slot = m_slots[SlotOf(words, length)];
            if (slot.length == length && slot.words[0] == words[0] && slot.words[1] == words[1] &&
                slot.words[2] == words[2] && slot.words[3] == words[3])
                return slot.id;
        }
        return FindAndKeep(name, length);
    }

private:
    static constexpr int kSlotBits = 10;
    static constexpr size_t kSlots = size_t(1) << kSlotBits;
    static constexpr size_t kExactLength = 32; // longer names are not kept
    struct Slot {
        uint64_t words[4] = {};
        uint32_t length = 0; // 0: empty
        int32_t id = -1;
    };

    // The name's bytes as four words: the first three eight-byte words and
    // the last one, so that every byte of a name up to kExactLength long is
    // in them (shorter names: the first and last four bytes, or three single
    // bytes). Only bytes of the name are read.
    static void NameWords(const char* name, size_t length, uint64_t (&words)[4]) {
        words[0] = words[1] = words[2] = words[3] = 0;
        if (length >= 8) {
            std::memcpy(&words[0], name, 8);
            if (length >= 16) std::memcpy(&words[1], name + 8, 8);
            if (length >= 24) std::memcpy(&words[2], name + 16, 8);
            std::memcpy(&words[3], name + length - 8, 8);
        } else if (length >= 4) {
            uint32_t first, last;
            std::memcpy(&first, name, 4);
            std::memcpy(&last, name + length - 4, 4);
            words[0] = first | uint64_t(last) << 32;
        } else {
            words[0] = uint8_t(name[0]) | uint32_t(uint8_t(name[length / 2])) << 8 |
                       uint32_t(uint8_t(name[length - 1])) << 16;
        }
    }
    // The top bits of a product depend on every bit below them: those pick the slot.
    static size_t SlotOf(const uint64_t (&words)[4], size_t length) {
        uint64_t h = (words[0] ^ words[3] * 0x9E3779B97F4A7C15ull ^ length) * 0xC2B2AE3D27D4EB4Full;
        return h >> (64 - kSlotBits);
    }
    // The registry's answer, kept when the name is one a slot can tell.
    int FindAndKeep(const char* name, size_t length);

    std::vector<Slot> m_slots = std::vector<Slot>(kSlots);
};

struct TXmlReadState {
    enum State { kRoot = 0, kGame = 1, kTables = 2, kObjects = 3, kFields = 4, kSprite = 5 };
    int state = kRoot;
    TTessarline* root = nullptr;
    bool savegame = false;
    int expectedRootId = 100;
    // 0: game element and "Loadings" only; 1: all but "Loadings", game fields
    // skipped; 2: everything.
    int tableFilter = 2;
    bool loadingsDone = false;
    int* versionOut = nullptr;
    TTessarlineObject* object = nullptr;
    TTable* table = nullptr;
    const TTypeGroup* typeGroup = nullptr;
    bool skip = false;
    int tableCount = -1;
    int tableElementId = -1;
    int objectElementId = -1;
    int fieldId = -1;
    int fieldType = -1;
    int fieldLinkTable = -2; // the open field's target table, -2 for any
    void* fieldStorage = nullptr;
    int spriteElementId = -1;
    bool error = false;
    const char* textStart = nullptr;
    const char* textEnd = nullptr;
    TSprite* sprite = nullptr;
    TProgressReceiver* progress = nullptr;
    // Where the open field's list entries go (the list itself is the field's slot).
    void* listTarget = nullptr;
    int depth = 0;
    TXmlNameIds names;
    // The field attributes of the object element being read, with their ids.
    std::vector<std::pair<const TXmlAttribute*, int>> fieldAttributes;
};

void ReadXmlNodes(TXmlNode* node, TXmlReadState& state);
