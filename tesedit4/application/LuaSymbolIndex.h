#pragma once

// The index of the global Lua names the project's Lua code defines and uses:
// the sources (Scripts and Action Parts by their id text "(%d,%d)", Lua files
// by the name given to require), the symbols of every dotted name with their
// occurrences, and beside them the same reports in the Lua service's
// LuaGlobalIndex form, so script completion knows the project's globals.
// Plain data: the caller holds the index mutex (LuaGlobalIndex::lock of the
// editor's index, LuaIndexThread.h) around every call.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class LuaGlobalIndex;
struct LuaSymbol;

struct LuaOccurrence {
    int32_t source = -1;
    int32_t line = 0; // from 1
    bool definition = false;
    LuaSymbol* symbol = nullptr;
};

struct LuaSymbol {
    std::string name;
    // Left empty by this index.
    std::string detail;
    LuaSymbol* parent = nullptr;
    // In ascending source order, later ones after earlier ones of a source.
    std::vector<LuaOccurrence*> occurrences;
    std::vector<std::unique_ptr<LuaSymbol>> children;
};

class LuaSymbolIndex {
public:
    LuaSymbolIndex();
    ~LuaSymbolIndex();
    LuaSymbolIndex(const LuaSymbolIndex&) = delete;
    LuaSymbolIndex& operator=(const LuaSymbolIndex&) = delete;

    void Swap(LuaSymbolIndex& other);
    // Forgets every source, symbol and occurrence.
    void Clear();
    // Appends a source and makes it the current one; its position.
    int32_t AddSource(const std::string& name);
    // The source's position, or -1.
    int32_t FindSource(const std::string& name) const;
    void SetCurrentSource(int32_t source) { current = source; }
    const std::string& SourceName(int32_t source) const { return sources[size_t(source)].name; }
    size_t SourceCount() const { return sources.size(); }
    // Indexes one Lua text (UTF-8) into the current source; the names given
    // to require in it.
    std::vector<std::string> Index(std::string_view text);
    // The symbol of a dotted name a.b.c, or null when a component is missing.
    const LuaSymbol* FindLuaSymbol(std::string_view dotted) const;
    // Takes a source's occurrences out of their symbols, deleting symbols
    // left with neither occurrences nor children; the source stays.
    void RemoveSourceOccurrences(int32_t source);
    size_t SymbolCount() const { return symbols.size(); }

    // The Lua service's form of every report of every source.
    void FillGlobals(LuaGlobalIndex& globals) const;

private:
    struct Source {
        std::string name;
        std::vector<std::unique_ptr<LuaOccurrence>> occurrences;
        // The reports as GetGlobals gave them, for the service's index.
        std::vector<std::pair<std::vector<std::string>, bool>> reports;
    };
    std::vector<Source> sources;
    std::unordered_map<std::string, int32_t> sourceMap;
    std::unordered_map<std::string, std::unique_ptr<LuaSymbol>> symbols;
    int32_t current = -1;

    void Record(LuaSymbol* symbol, int32_t line, bool definition);
};

// Replaces every "<br/>" by a line feed, as the stored texts write lines.
std::string LinesOfStoredText(std::string_view text);
