#pragma once

// The reader of the binary syntax-tree format. Stored units come from
// outside (savegames, projects from anywhere), so every read is bounded by
// the end of the unit: the first read past it, a negative length, a record
// nested deeper than kMaxStoredDepth or an unknown tag where a record must
// stand marks the reader failed, and from then on every read gives zeros
// and no nodes, so the caller abandons the unit. A read tree is unchecked:
// its symbols are interned again, its types unresolved.

#include <cstdint>
#include <string>
#include <vector>

class bpType;
class INode;
class TokenStreamNode;

constexpr int32_t kMaxStoredDepth = 512;

// The format version of the unit being read (0 before any unit) and the
// token table of the game unit being read, or null; process-wide, so one
// unit is read at a time.
extern int32_t CurrentAstVersion;
extern const TokenStreamNode* CurrentTokenStream;

class AstReader {
public:
    AstReader(const uint8_t* data, int32_t size) : data(data), size(size) {}

    bool Failed() const { return failed; }
    // The position of the first violation, or -1.
    int32_t FailedAt() const { return failedAt; }
    bool AtEnd() const { return position >= size; }
    int32_t Position() const { return position; }
    int32_t Remaining() const { return size - position; }

    bool ReadByte(uint8_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadFloat(float& value);
    bool ReadRaw64(uint64_t& value);
    bool ReadString(std::string& text);
    bool ReadSymbol(int16_t& symbol);
    bool ReadSymbolList(std::vector<int16_t>& symbols);
    bool ReadType(bpType& type);
    // A descriptor held by pointer: a new one is made for it.
    bool ReadOwnedType(bpType*& type);
    // One child reference (single-child rule): an unknown tag is no node.
    // After a failure the node read so far is still handed out, for its
    // receiver to own and delete.
    bool ReadNode(INode*& node);
    // The record of a kind the caller names; a record of another kind is
    // damage. A missing child stays null.
    template <class T> bool ReadNodeAs(T*& node) {
        INode* read = nullptr;
        if (!ReadNode(read)) {
            delete read;
            return false;
        }
        node = dynamic_cast<T*>(read);
        if (read != nullptr && node == nullptr) {
            delete read;
            return Fail();
        }
        return true;
    }
    // A counted node list (list rule): unknown tags give null entries.
    template <class T> bool ReadNodeList(std::vector<T*>& nodes) {
        uint8_t count = 0;
        if (!ReadByte(count)) return false;
        for (uint8_t i = 0; i < count; ++i) {
            INode* read = nullptr;
            if (!ReadListElement(read)) {
                delete read;
                return false;
            }
            T* element = dynamic_cast<T*>(read);
            if (read != nullptr && element == nullptr) {
                delete read;
                return Fail();
            }
            nodes.push_back(element);
        }
        return true;
    }
    // One element under the list rule (a record of a list, with its span
    // values also for a token table), without a count byte.
    bool ReadListElement(INode*& node);
    // A top-level record: a tag above 46 is damage there, never skipped.
    bool ReadTopLevel(INode*& node);
    bool Fail();

private:
    bool Take(void* out, int32_t length);
    bool ReadRecord(uint8_t tag, bool withSpan, INode*& node);

    const uint8_t* data;
    int32_t size;
    int32_t position = 0;
    int32_t depth = 0;
    int32_t failedAt = -1;
    bool failed = false;
};

// The empty node of a tag, or null for a tag that names no class.
INode* CreateNodeByTag(uint8_t tag);
// Reads a record body into a node made for its tag (the default Deserialize).
void DeserializeNode(INode& node, AstReader& reader);
// A token table's body (count, then line, column, length - 1 per token).
bool ReadTokenStream(TokenStreamNode& node, AstReader& reader);
