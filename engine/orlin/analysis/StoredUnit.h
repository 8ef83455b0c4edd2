#pragma once

// Whole stored units: a compile unit's trees as the unit bytes of the binary
// syntax-tree format (0xFF, the version, then the records), carried as
// Base64 text of [int32 size][zlib stream], with "#" in front for a game
// script. Loading refuses anything damaged with one log line and keeps
// nothing of it; what it returns is unchecked and goes through the checker.

#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/StatementNodes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The largest unit bytes a container may declare.
constexpr int32_t kMaxStoredUnitBytes = 64 << 20;

struct StoredUnit {
    CompileResult unit;
    // Free functions at the top level, which a compile result has no place for.
    std::vector<std::unique_ptr<FunctionDef>> functions;
    // The token tables, in order; the nodes read after one point to it.
    std::vector<std::unique_ptr<TokenStreamNode>> tokenTables;

    // The source line of a token of the unit's last token table, 0 if none.
    int32_t LineOf(int32_t token) const;
};

// The unit bytes of a unit as the language service stores a checked
// script: the token table first (when given), then the extensions, the
// classes other than generated ones, the enums and the block. False, with
// the reason in error, when a list holds more entries than the format can.
bool WriteUnitBytes(const CompileResult& unit, const TokenStreamNode* tokens, std::string& bytes,
                    std::string& error);
// Reads unit bytes into out (emptied first); false, logged, for a damaged
// unit, which leaves out empty.
bool ReadUnitBytes(std::string_view bytes, StoredUnit& out);

// The text form of unit bytes; false when they cannot be compressed.
bool EncodeStoredUnit(std::string_view bytes, bool gameScript, std::string& text);
// The unit bytes of a text form (with or without "#"); false, logged, when
// the container is damaged.
bool DecodeStoredUnit(std::string_view text, std::string& bytes);

// Both steps of storing and of loading.
bool SerializeUnit(const CompileResult& unit, const TokenStreamNode* tokens, std::string& text,
                   std::string& error);
bool LoadSerializedUnit(std::string_view text, StoredUnit& out);
