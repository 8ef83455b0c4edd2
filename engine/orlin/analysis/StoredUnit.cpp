/*
 * Turns a checked unit's trees into unit bytes and then into compressed Base64 text, and back.
 * Storing runs from SerializeUnit through WriteUnitBytes to EncodeStoredUnit; loading runs from
 * LoadSerializedUnit through DecodeStoredUnit to ReadUnitBytes, which passes the records to Keep.
 * Reading relies on two globals: CurrentAstVersion, set from the header before the first record,
 * and CurrentTokenStream, set by a token table and cleared when reading ends. A failed load
 * empties the StoredUnit, so no half-read unit reaches the caller.
 */
#include "orlin/analysis/StoredUnit.h"

#include "orlin/analysis/AstReader.h"
#include "orlin/analysis/AstWriter.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/SymbolTable.h"

#include "files/Base64.h"
#include "platform/Log.h"

#include <zlib.h>

#include <cstring>

namespace stored_unit {

constexpr uint8_t kHeaderMarker = 0xFF;
constexpr size_t kHeaderBytes = 5;

// Classes the checker makes (closures, state machines, instances, arrays)
// come back from the passes and are not stored.
bool IsGeneratedClass(const ClassDef& found) {
    // A mark counts anywhere in the name: "Box<int>" is left out for its "<", "Item[]" for its
    // "[]". A class whose name has no text is left out too.
    const char* name = SymbolName(found.name);
    if (name == nullptr) return true;
    const std::string_view text(name);
    for (std::string_view mark : {"ScopeNode", "FunctionNode", "orStateMachine", "<", "[]"})
        if (text.find(mark) != std::string_view::npos) return true;
    return false;
}

// A tag, a count, then three 32-bit numbers per token: two tokens take 1 + 4 + 24 = 29 bytes.
// ReadTopLevel reads this back, so the order and widths must stay in step with it.
void WriteTokenTable(const TokenStreamNode& tokens, AstWriter& writer) {
    writer.WriteByte(kTagTokenStreamNode);
    writer.WriteInt32(static_cast<int32_t>(tokens.tokens.size()));
    for (const TokenStreamNode::TokenPlace& place : tokens.tokens) {
        writer.WriteInt32(place.line);
        writer.WriteInt32(place.column);
        writer.WriteInt32(place.lengthMinusOne);
    }
}

// Keeps a top-level record in its place of the unit; false for a record
// that never stands there.
bool Keep(INode* node, StoredUnit& out) {
    // On true the node has been handed to out; on false it is still the caller's to delete.
    switch (node->tag) {
    case kTagClassDef:
        out.unit.classes.push_back(static_cast<ClassDef*>(node));
        return true;
    case kTagEnumDef:
        out.unit.enums.push_back(static_cast<EnumDef*>(node));
        return true;
    case kTagExtensionDef:
        out.unit.extensions.push_back(static_cast<ExtensionDef*>(node));
        return true;
    case kTagFunctionDef:
        out.functions.emplace_back(static_cast<FunctionDef*>(node));
        return true;
    case kTagTokenStreamNode:
        out.tokenTables.emplace_back(static_cast<TokenStreamNode*>(node));
        // Set before the next record is read, since the nodes that follow attach to this table.
        // The pointer is borrowed from out.
        CurrentTokenStream = out.tokenTables.back().get();
        return true;
    case kTagBlockNode:
        // A second block is refused before it could overwrite the pointer to the first.
        if (out.unit.block != nullptr) return false;
        out.unit.block = node;
        return true;
    default:
        return false;
    }
}

void Drop(StoredUnit& out) {
    out.unit.Clear();
    out.functions.clear();
    out.tokenTables.clear();
}

bool Damaged(int32_t at, StoredUnit& out) {
    if (GetLogLevel() >= 0) Log(0, L"stored unit damaged at byte %d", at);
    Drop(out);
    return false;
}

// A later writer's unit may hold fields this reader does not know of: read
// as an older one, its records would run into each other.
bool Newer(int32_t version, StoredUnit& out) {
    if (GetLogLevel() >= 0)
        Log(0, L"stored unit has format version %d, newer than the %d this program reads", version, kAstVersion);
    Drop(out);
    return false;
}

bool ReadRecords(std::string_view bytes, int32_t start, StoredUnit& out) {
    // ReadUnitBytes has already refused sizes above 67108864, so the size fits an int32_t. The
    // reader is given the header too and steps over it, which keeps logged positions relative to
    // the unit's first byte.
    AstReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    for (int32_t skip = 0; skip < start; ++skip) {
        uint8_t ignored = 0;
        reader.ReadByte(ignored);
    }
    while (!reader.AtEnd()) {
        const int32_t at = reader.Position();
        INode* node = nullptr;
        const bool read = reader.ReadTopLevel(node);
        // A read error is reported where the reader stopped; a missing node or a record Keep
        // refuses is reported at the record's first byte.
        if (read && node != nullptr && Keep(node, out)) continue;
        delete node;
        return Damaged(read ? at : reader.FailedAt(), out);
    }
    return true;
}

} // namespace stored_unit

int32_t StoredUnit::LineOf(int32_t token) const {
    if (tokenTables.empty()) return 0;
    // Tokens count from 0: in a table of five places, 4 is the last with a line and 5 gives 0.
    const std::vector<TokenStreamNode::TokenPlace>& places = tokenTables.back()->tokens;
    if (token < 0 || static_cast<size_t>(token) >= places.size()) return 0;
    return places[static_cast<size_t>(token)].line;
}

bool WriteUnitBytes(const CompileResult& unit, const TokenStreamNode* tokens, std::string& bytes,
                    std::string& error) {
    AstWriter writer;
    writer.WriteByte(stored_unit::kHeaderMarker);
    writer.WriteInt32(kAstVersion);
    // The table goes ahead of the records because the reader attaches nodes to the table it met
    // last.
    if (tokens != nullptr) stored_unit::WriteTokenTable(*tokens, writer);
    for (ExtensionDef* extension : unit.extensions)
        writer.WriteNode(extension);
    for (ClassDef* found : unit.classes)
        if (found != nullptr && !stored_unit::IsGeneratedClass(*found)) writer.WriteNode(found);
    for (EnumDef* found : unit.enums)
        writer.WriteNode(found);
    if (unit.block != nullptr) writer.WriteNode(unit.block);
    // Asked once, after all records; on failure bytes keeps its former content.
    if (writer.Failed()) {
        error = writer.error;
        return false;
    }
    bytes = std::move(writer.bytes);
    return true;
}

bool ReadUnitBytes(std::string_view bytes, StoredUnit& out) {
    out.unit.Clear();
    out.functions.clear();
    out.tokenTables.clear();
    if (bytes.size() > static_cast<size_t>(kMaxStoredUnitBytes)) return stored_unit::Damaged(0, out);
    int32_t start = 0;
    // A unit of one to four bytes has no room for a header and is read
    // under the version the previous unit left.
    if (bytes.size() >= stored_unit::kHeaderBytes) {
        // Any other first byte means a unit without a header: it is read as version 0, with
        // records from byte 0.
        if (static_cast<uint8_t>(bytes[0]) == stored_unit::kHeaderMarker) {
            // Little-endian: the header FF 03 00 00 00 gives version 3.
            const auto* in = reinterpret_cast<const uint8_t*>(bytes.data()) + 1;
            const int32_t version = static_cast<int32_t>(uint32_t(in[0]) | uint32_t(in[1]) << 8 |
                                                         uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24);
            // Both refusals come before the global is changed, so a refused header leaves
            // CurrentAstVersion as it was.
            if (version > kAstVersion) return stored_unit::Newer(version, out);
            if (version < 0) return stored_unit::Damaged(1, out);
            CurrentAstVersion = version;
            start = static_cast<int32_t>(stored_unit::kHeaderBytes);
        } else {
            CurrentAstVersion = 0;
        }
    }
    const bool read = stored_unit::ReadRecords(bytes, start, out);
    // Needed after success and failure alike: the tables belong to out, and a failed read has
    // already freed them.
    CurrentTokenStream = nullptr;
    return read;
}

bool EncodeStoredUnit(std::string_view bytes, bool gameScript, std::string& text) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(kMaxStoredUnitBytes)) return false;
    // The worst-case size, so that bytes which do not shrink still fit. compress2 replaces it with
    // the true length, and the resize below cuts off the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(bytes.size()));
    std::string container(4 + packedSize, '\0');
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    // Little-endian on every machine: 300 bytes are declared as 2C 01 00 00.
    const uint8_t header[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    std::memcpy(container.data(), header, sizeof header);
    if (compress2(reinterpret_cast<Bytef*>(container.data() + 4), &packedSize,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    container.resize(4 + packedSize);
    text = (gameScript ? "#" : "") + Base64Encode(container.data(), static_cast<uint32_t>(container.size()));
    return true;
}

bool DecodeStoredUnit(std::string_view text, std::string& bytes) {
    bytes.clear();
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const std::string container = Base64Decode(text);
    int32_t size = 0;
    if (container.size() > 4) {
        const auto* in = reinterpret_cast<const uint8_t*>(container.data());
        // A size with its top bit set turns negative and fails the range test below, as does the 0
        // left by a container of four bytes or fewer.
        size = static_cast<int32_t>(uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 |
                                    uint32_t(in[3]) << 24);
    }
    // The declared size bounds the output: a stream that inflates to more
    // or to less is damaged, as is a size no unit can have.
    bool ok = size > 0 && size <= kMaxStoredUnitBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        z_stream stream{};
        ok = inflateInit(&stream) == Z_OK;
        if (ok) {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(container.data() + 4));
            stream.avail_in = static_cast<uInt>(container.size() - 4);
            stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
            stream.avail_out = static_cast<uInt>(size);
            // The output has room for exactly size bytes: a longer stream cannot reach
            // Z_STREAM_END, and a shorter one reaches it with total_out below size.
            ok = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == static_cast<uLong>(size);
            inflateEnd(&stream);
        }
    }
    if (ok) return true;
    bytes.clear();
    if (GetLogLevel() >= 0) Log(0, L"decompressing code failed");
    return false;
}

bool SerializeUnit(const CompileResult& unit, const TokenStreamNode* tokens, std::string& text,
                   std::string& error) {
    std::string bytes;
    if (!WriteUnitBytes(unit, tokens, bytes, error)) return false;
    // Giving a token table is what marks the text as a game script.
    if (EncodeStoredUnit(bytes, tokens != nullptr, text)) return true;
    error = "compressing code failed";
    return false;
}

bool LoadSerializedUnit(std::string_view text, StoredUnit& out) {
    std::string bytes;
    if (!DecodeStoredUnit(text, bytes)) {
        // ReadUnitBytes, which empties out first, is not reached on this path.
        out.unit.Clear();
        out.functions.clear();
        out.tokenTables.clear();
        return false;
    }
    return ReadUnitBytes(bytes, out);
}
