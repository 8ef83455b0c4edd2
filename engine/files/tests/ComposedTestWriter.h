#pragma once

// A small writer of the container layout for tests, fuzz seeds and the
// benchmark: it lays out the bytes by hand, independently of the reader.
//   TES5: "TES5", count, scrambled ["HDR", hashes ascending, records, "END"], data
//   TES3: "TES3", count, scrambled ["HDR", (offset, length, extra, flags)..., "END"], data

#include "files/ComposedFileFormat.h"
#include "files/PasswordScrambler.h"
#include "platform/wxString.h"

#include <cstdint>
#include <string>
#include <vector>

struct TestEntry {
    std::string path;   // the name the hash is taken of
    std::string stored; // the stored bytes, exactly as they go into the file
    uint32_t flags = 0;
    uint32_t part = 0;
    uint32_t extra = 0; // TES3 only
    // An entry that lives in another file (a part file): its record takes
    // these and nothing is stored here.
    int64_t externalOffset = -1;
    uint32_t externalLength = 0;
};

inline void PutU32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

inline std::string ScrambledBlock(std::string block, const wxString& password) {
    ScrambleBytes(reinterpret_cast<uint8_t*>(block.data()), block.size(), password);
    return block;
}

// Entries are stored in list order; the index sorts them by hash, a later
// entry of an equal hash standing first.
inline std::string WriteTes5(const std::vector<TestEntry>& entries, const wxString& password) {
    struct Row {
        uint32_t hash, part, offset, length, flags;
    };
    std::vector<Row> rows;
    uint32_t offset = static_cast<uint32_t>(8 + 6 + 20 * entries.size());
    for (const TestEntry& e : entries) {
        const bool external = e.externalOffset >= 0;
        const Row row{ComposedNameHash(wxString::FromStdString(e.path)), e.part,
                      external ? static_cast<uint32_t>(e.externalOffset) : offset,
                      external ? e.externalLength : static_cast<uint32_t>(e.stored.size()), e.flags};
        size_t at = 0;
        while (at < rows.size() && rows[at].hash < row.hash)
            ++at;
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
        if (!external) offset += static_cast<uint32_t>(e.stored.size());
    }
    std::string block = "HDR";
    for (const Row& r : rows)
        PutU32(block, r.hash);
    for (const Row& r : rows) {
        PutU32(block, r.part);
        PutU32(block, r.offset);
        PutU32(block, r.length);
        PutU32(block, r.flags);
    }
    block += "END";
    std::string out = "TES5";
    PutU32(out, static_cast<uint32_t>(entries.size()));
    out += ScrambledBlock(block, password);
    for (const TestEntry& e : entries)
        if (e.externalOffset < 0) out += e.stored;
    return out;
}

inline std::string WriteTes3(const std::vector<TestEntry>& entries, const wxString& password) {
    std::string block = "HDR";
    uint32_t offset = 0; // counted from the end of the index block
    for (const TestEntry& e : entries) {
        PutU32(block, offset);
        PutU32(block, static_cast<uint32_t>(e.stored.size()));
        PutU32(block, e.extra);
        PutU32(block, e.flags);
        offset += static_cast<uint32_t>(e.stored.size());
    }
    block += "END";
    std::string out = "TES3";
    PutU32(out, static_cast<uint32_t>(entries.size()));
    out += ScrambledBlock(block, password);
    for (const TestEntry& e : entries)
        out += e.stored;
    return out;
}

// A part file whose entries only the main index addresses: "TES5", 0xFFFFFFFF, data.
inline std::string WritePartWithHeader(const std::string& data) {
    std::string out = "TES5";
    PutU32(out, kComposedNoIndex);
    return out + data;
}
