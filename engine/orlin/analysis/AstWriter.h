#pragma once

// The output of the binary syntax-tree format: records appended to one
// growing byte string, little-endian, never seeking back. Every count the
// format holds in one byte is tested here: a list that cannot be stored
// fails the whole unit instead of being cut to its low eight bits.

#include <cstdint>
#include <string>
#include <vector>

class bpParam;
class bpType;
class INode;
struct SourceSpan;

// The byte that stands for a missing child, and the most entries of a list
// whose count is one byte.
constexpr uint8_t NoNodeByte = 100;
constexpr size_t kMaxStoredListEntries = 255;
// The format version this writer writes.
constexpr int32_t kAstVersion = 7;

class AstWriter {
public:
    std::string bytes;
    // The first list that did not fit; the unit must not be used then.
    std::string error;

    bool Failed() const { return !error.empty(); }

    void WriteByte(uint8_t value);
    void WriteInt32(int32_t value);
    void WriteFloat(float value);
    void WriteRaw64(uint64_t value);
    void WriteString(const std::string& text);
    // The symbol's name; the empty string for symbol 0.
    void WriteSymbol(int16_t symbol);
    void WriteSymbolList(const std::vector<int16_t>& symbols, const char* what);
    // A null descriptor is written as the all-zero one.
    void WriteType(const bpType* type);
    // The tag and the two token indexes.
    void WriteHeader(int32_t tag, const SourceSpan& span);
    // The child's record, or NoNodeByte.
    void WriteNode(INode* node);
    template <class T> void WriteNodeList(const std::vector<T*>& nodes, const char* what) {
        if (!WriteCount(nodes.size(), what)) return;
        for (T* node : nodes)
            WriteNode(node);
    }
    void WriteParamList(const std::vector<bpParam*>& params);
    // A block's statements: more than 255 go into nested plain blocks,
    // which open no scope, so the code means the same when read back.
    void WriteStatementList(const std::vector<INode*>& statements);
    // The count byte; false (and the unit failed) above 255 entries.
    bool WriteCount(size_t count, const char* what);

private:
    void WriteStatementRange(INode* const* first, size_t count);
    void Append(const void* data, size_t length);
};

// Writes the record of any node kind (the default Serialize).
void SerializeNode(INode& node, AstWriter& writer);
