#pragma once

// The project search itself, apart from its thread: the query forms ("ref:("
// links to an object, "ldef:" and "lref:" a Lua name's definitions and uses,
// else words that must all occur), the scan over the game object and the
// tables 0 to 43, and the result tree that puts every hit under its owners.

#include "data/store/TTesObjRef.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LuaGlobalIndex;
class LuaSymbolIndex;
class TTessarline;

// One node of the result tree; a group node holds the hits of an owner.
struct SearchResult {
    std::vector<std::unique_ptr<SearchResult>> children;
    TTesObjRef object; // empty for a hit in a Lua file
    // A field id, -2 for the name, -1 for a group or a Lua file.
    int32_t field = -1;
    // -1, a sprite-list element, or a Lua hit's line (from 1).
    int32_t index = -1;
    // A Lua file's name as the index knows it; else empty.
    std::string text;
};

using SearchResults = std::vector<std::unique_ptr<SearchResult>>;

// Where the search reads: the project, the Lua index with the mutex that
// guards it, and the flag a newer query sets.
struct SearchSources {
    TTessarline* root = nullptr;
    const LuaSymbolIndex* luaIndex = nullptr;
    LuaGlobalIndex* luaLock = nullptr;
    const std::atomic<bool>* cancelled = nullptr;
};

// The hits of a query in the order found; objects are read under the data
// gate, a few at a time. Stops after the current object once cancelled.
SearchResults RunProjectSearch(const std::string& query, const SearchSources& sources);

// Lets go of results under the data gate (the last handle of an object
// deleted meanwhile frees it).
void ReleaseSearchResults(SearchResults& results);
// A cancelled scan's hits, and the handles to the objects it took at its
// start, wait for ReleaseDeferredSearchHandles (under the data gate) so that
// a newer query starts without letting go of them first.
void DeferSearchRelease(SearchResults& results);
void ReleaseDeferredSearchHandles();

// Puts a hit into a level along its owner path (outermost first).
void InsertSearchResult(SearchResults& level, const std::vector<TTesObjRef>& path, size_t from,
                        std::unique_ptr<SearchResult> hit);
// Every hit into the tree, under its owners.
void BuildSearchTree(SearchResults& top, SearchResults hits);

// Whether every word occurs in the text ignoring ASCII case; an empty text
// or an empty word never does.
bool ContainsEveryWord(const char* text, const std::vector<std::string>& words);
