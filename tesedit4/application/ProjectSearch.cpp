/*
 * Searches a whole project for text, for links to an object or for uses of a Lua name, and
 * arranges the hits in a tree by owner. RunProjectSearch picks the kind from the query. Text and
 * link searches first collect handles to the objects under the data gate, then visit them in short
 * holds so that other threads get their turn; Lua searches read the symbol index instead. Hits and
 * scan lists hold object handles, so they must be let go under the gate, at once or later through
 * the deferred store. BuildSearchTree then places finished hits below their owners.
 */
#include "application/ProjectSearch.h"

#include "application/LuaSymbolIndex.h"
#include "application/SearchKinds.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"
#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "datalayer/EditorData.h"
#include "datalayer/ProjectDataGate.h"
#include "debug/ConsoleHelpers.h"
#include "lua/ObjectReferences.h"
#include "orlin/services/LuaGlobalIndex.h"
#include "platform/TUtf8String.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace {

using namespace searchkinds;

// Objects read per hold of the data gate: the UI thread waits at most this
// many objects' work for its next pass.
constexpr size_t kObjectsPerHold = 64;

// Without a flag the search cannot be cancelled and runs to its end.
bool Cancelled(const SearchSources& sources) {
    return sources.cancelled != nullptr && sources.cancelled->load();
}

// The objects of one table (or the game object alone) with the fields of
// the wanted types, in schema order.
struct ScanTable {
    TObjectVector objects;
    std::vector<TFieldDef> fields;
};

std::vector<TFieldDef> FieldsOfTypes(const TTypeGroup* schema, const std::vector<int32_t>& types) {
    std::vector<TFieldDef> fields;
    // A table without a schema gets no fields, but its objects are still visited: a text search
    // can match their names.
    if (schema == nullptr) return fields;
    for (const TFieldDef& def : schema->GetFields())
        if (std::find(types.begin(), types.end(), def.type) != types.end()) fields.push_back(def);
    return fields;
}

// The game object, then tables 0 to 43 in ordering-number order.
std::vector<ScanTable> ScanList(TTessarline& root, const std::vector<int32_t>& types) {
    std::vector<ScanTable> list(1);
    list[0].objects.push_back(root.GetGameObject());
    list[0].fields = FieldsOfTypes(root.GetGameTypeGroup(), types);
    for (int32_t table = 0; table < TTessarline::kTableCount; ++table) {
        ScanTable scan;
        // Empty tables must stay out of the list: VisitList reads an object before it compares the
        // position with the size.
        if (!root.GetObjects(table, scan.objects, true) || scan.objects.empty()) continue;
        scan.fields = FieldsOfTypes(root.GetTableSchema(table), types);
        list.push_back(std::move(scan));
    }
    return list;
}

// Handles are let go under the gate: the last one of an object the UI
// thread deleted meanwhile frees it.
template <typename T> void ReleaseUnderGate(T& held) {
    std::lock_guard<ProjectDataGate> hold(ProjectData());
    // The temporary takes over the handles and dies at the end of this statement, while hold still
    // has the gate. The caller's container is left empty.
    T().swap(held);
}

// What cancelled scans still hold: a handle to every object of the tables
// they scanned, and their hits. Letting go of them takes as long as the
// project is large, not as long as the scan ran, so a newer query does not
// wait for it: the search thread lets go of them once no query waits.
struct DeferredRelease {
    std::mutex lock;
    std::vector<std::vector<ScanTable>> lists;
    std::vector<SearchResults> hits;
};

// Never destroyed: static destruction follows no set order, and a handle
// let go of then could outlive the objects' own store.
DeferredRelease& Deferred() {
    static auto* deferred = new DeferredRelease;
    return *deferred;
}

// A burst of queries that cancels more scans than this in a row lets the
// later ones go at once rather than keep a copy of every table for each.
constexpr size_t kDeferredScans = 4;

// On false, held is untouched and the caller still has to release it. The limit counts for each
// store by itself: four scan lists and four sets of hits can wait at once.
template <typename T> bool Defer(std::vector<T>& waiting, T& held) {
    std::lock_guard<std::mutex> hold(Deferred().lock);
    if (waiting.size() >= kDeferredScans) return false;
    waiting.push_back(std::move(held));
    return true;
}

// Visits every object, taking the data gate anew every few objects.
template <typename Visit> void VisitList(const SearchSources& sources, const std::vector<ScanTable>& list, Visit&& visit) {
    auto table = list.begin();
    size_t next = 0;
    while (table != list.end()) {
        // The guard lives for one round of the outer loop, so the gate is free between rounds
        // while table and next keep the place. With the game object and one table of 100 objects,
        // the first hold visits the game object and 63 others, the second the remaining 37.
        std::lock_guard<ProjectDataGate> hold(ProjectData());
        // A load or save has begun since the last hold. The scan ends here, and the hits found so
        // far stay with the caller.
        if (IsDataRootBusy()) return;
        for (size_t n = 0; n < kObjectsPerHold && table != list.end(); ++n) {
            visit(table->objects[next], table->fields);
            if (Cancelled(sources)) return;
            if (++next < table->objects.size()) continue;
            ++table;
            next = 0;
        }
    }
}

// Takes the list of handles in one hold, then visits it in many. The handles keep an object alive
// that is deleted between two holds. A cancelled scan leaves its list to the deferred store if
// there is room; otherwise the list is released here, which waits for the gate.
template <typename Visit> void ScanObjects(const SearchSources& sources, const std::vector<int32_t>& types, Visit&& visit) {
    std::vector<ScanTable> list;
    {
        std::lock_guard<ProjectDataGate> hold(ProjectData());
        if (IsDataRootBusy()) return;
        list = ScanList(*sources.root, types);
    }
    VisitList(sources, list, visit);
    if (Cancelled(sources) && Defer(Deferred().lists, list)) return;
    ReleaseUnderGate(list);
}

std::vector<std::string> SplitAtSpaces(const std::string& query) {
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        const size_t space = query.find(' ', start);
        // Each space ends a word, so two in a row give an empty one: "red  door" becomes "red", ""
        // and "door". ContainsFolded finds no empty word, so such a query matches no text.
        words.push_back(query.substr(start, space == std::string::npos ? space : space - start));
        if (space == std::string::npos) return words;
        start = space + 1;
    }
}

// In field, -2 stands for the object's name and -1 for no field. The index is a position in a
// sprite list or a line of Lua code, and -1 where neither applies.
std::unique_ptr<SearchResult> Hit(const TTesObjRef& object, int32_t field, int32_t index) {
    auto hit = std::make_unique<SearchResult>();
    hit->object = object;
    hit->field = field;
    hit->index = index;
    return hit;
}

void TextHitsOf(const TTesObjRef& object, const std::vector<TFieldDef>& fields,
                const std::vector<std::string>& words, SearchResults& hits) {
    const char* name = object.GetName().c_str();
    const bool idText = object.GetRef().tableIndex == kTexts && ContainsNoCase(name, "Id:");
    // All words must occur in the same text: words spread over the name and a field, or over two
    // fields, give no hit.
    if (!idText && ContainsEveryWord(name, words)) hits.push_back(Hit(object, -2, -1));
    for (const TFieldDef& def : fields) {
        const int32_t field = def.fieldId;
        switch (def.type) {
        case kString:
        case kPath:
            if (ContainsEveryWord(object.GetString(field).c_str(), words)) hits.push_back(Hit(object, field, -1));
            break;
        case kSprite:
            if (ContainsEveryWord(object.GetSprite(field).path.c_str(), words)) hits.push_back(Hit(object, field, -1));
            break;
        case kSpriteList: {
            // Most lists are empty: no copy for them.
            if (object.GetListCount(field) == 0) break;
            TSpriteList sprites;
            object.GetSprites(field, sprites);
            // Each matching sprite is a hit of its own and carries its position in the list.
            for (size_t k = 0; k < sprites.size(); ++k)
                if (ContainsEveryWord(sprites[k].path.c_str(), words)) hits.push_back(Hit(object, field, int32_t(k)));
            break;
        }
        case kTextRecords: {
            const TRecordList* records = nullptr;
            if (object.GetRecordListRef(field, records) <= 0 || records == nullptr) break;
            for (const TTextRecord& record : *records)
                if (ContainsEveryWord(record.text.c_str(), words) || ContainsEveryWord(record.sound.c_str(), words))
                    hits.push_back(Hit(object, field, -1));
            break;
        }
        default:
            break;
        }
    }
}

void LinkHitsOf(const TTesObjRef& object, const std::vector<TFieldDef>& fields, const TTesObjRef& target,
                SearchResults& hits) {
    for (const TFieldDef& def : fields) {
        if (def.type == kLink && object.GetLink(def.fieldId) == target) hits.push_back(Hit(object, def.fieldId, -1));
        if (def.type != kLinkList) continue;
        TObjectVector linked;
        object.GetLinks(def.fieldId, 0, linked);
        // A target that stands twice in the list gives two hits.
        for (const TTesObjRef& element : linked)
            if (element == target) hits.push_back(Hit(object, def.fieldId, -1));
    }
}

SearchResults LinkSearch(const std::string& reference, const SearchSources& sources) {
    SearchResults hits;
    int table = 0;
    int id = 0;
    TTesObjRef target;
    {
        std::lock_guard<ProjectDataGate> hold(ProjectData());
        // The pair is read as table, then id, while TObjectId takes the id first. An unreadable
        // pair or an unknown object ends the search with no hits.
        if (!ReadPlainIdPairUtf8(reference, table, id) ||
            !sources.root->LookupObject(TObjectId(id, table), target, false) || target.IsEmpty())
            return hits;
    }
    ScanObjects(sources, {kLink, kLinkList}, [&](const TTesObjRef& object, const std::vector<TFieldDef>& fields) {
        LinkHitsOf(object, fields, target, hits);
    });
    std::lock_guard<ProjectDataGate> hold(ProjectData());
    // The target is a handle too, so it is emptied while the gate is held, not when the function's
    // locals go.
    target = TTesObjRef();
    return hits;
}

struct LuaPlace {
    std::string source;
    int32_t line = 0;
};

// Copied out under the index mutex, so objects are resolved without it.
std::vector<LuaPlace> LuaPlaces(const std::string& name, bool definitionsOnly, const SearchSources& sources) {
    std::vector<LuaPlace> places;
    if (sources.luaIndex == nullptr || sources.luaLock == nullptr) return places;
    // The names are copied as well as the lines, since the symbol and its occurrences may be used
    // only under this mutex. It is released before LuaSearch takes the data gate, so the two are
    // not held together here.
    std::lock_guard<std::mutex> hold(sources.luaLock->lock);
    const LuaSymbol* symbol = sources.luaIndex->FindLuaSymbol(name);
    if (symbol == nullptr) return places;
    for (const LuaOccurrence* occurrence : symbol->occurrences)
        if (!definitionsOnly || occurrence->definition)
            places.push_back({sources.luaIndex->SourceName(occurrence->source), occurrence->line});
    return places;
}

SearchResults LuaSearch(const std::string& name, bool definitions, const SearchSources& sources) {
    SearchResults hits;
    const std::vector<LuaPlace> places = LuaPlaces(name, definitions, sources);
    std::lock_guard<ProjectDataGate> hold(ProjectData());
    if (IsDataRootBusy()) return hits;
    for (const LuaPlace& place : places) {
        int table = 0;
        int id = 0;
        TTesObjRef object;
        if (ReadPlainIdPairUtf8(place.source, table, id) && sources.root->LookupObject(TObjectId(id, table), object, false) &&
            !object.IsEmpty()) {
            // The source names an object that still exists. Lua code of a kScripts object is shown
            // in its script field, that of any other table in the action part field, with the line
            // as the index.
            hits.push_back(Hit(object, table == kScripts ? xn::ScriptScript : xn::ActionPartString, place.line));
            continue;
        }
        // A Lua file: only its definitions are listed.
        if (!definitions || place.source.empty() || place.source[0] == '(') continue;
        auto hit = Hit(TTesObjRef(), -1, place.line);
        hit->text = place.source;
        hits.push_back(std::move(hit));
    }
    return hits;
}

// ASCII letters in lower case, every other byte as it is: the comparison
// ContainsNoCase makes, without a library call per byte of every text of
// the project.
constexpr std::array<unsigned char, 256> kFolded = [] {
    std::array<unsigned char, 256> folded{};
    for (size_t c = 0; c < folded.size(); ++c)
        folded[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return folded;
}();

// Compares bytes as unsigned, so those of UTF-8 characters index the table from 128 up. Letters
// beyond ASCII match only in the same case. A failed attempt moves the start by one byte: "aab" in
// "aaab" fails at the first byte and matches at the second.
bool ContainsFolded(const unsigned char* text, const std::string& word) {
    if (word.empty()) return false;
    const auto* needle = reinterpret_cast<const unsigned char*>(word.c_str());
    const unsigned char first = kFolded[needle[0]];
    for (; *text != 0; ++text) {
        if (kFolded[*text] != first) continue;
        size_t i = 1;
        // The test for the text's end keeps the comparison from reading past its terminator when
        // the word is longer than what is left.
        while (needle[i] != 0 && text[i] != 0 && kFolded[text[i]] == kFolded[needle[i]])
            ++i;
        if (needle[i] == 0) return true;
    }
    return false;
}

// Gives the chain from the outermost owner down to the object itself, which is last. An outermost
// owner with table index -1 is dropped unless the next step belongs to kActions or kLanguages, so
// other objects start the tree directly. A path of that owner alone stays.
std::vector<TTesObjRef> OwnerPath(const TTesObjRef& object) {
    std::vector<TTesObjRef> path;
    for (TTesObjRef at = object; !at.IsEmpty(); at = at.GetParent())
        path.push_back(at);
    std::reverse(path.begin(), path.end());
    if (path.size() >= 2 && path[0].GetRef().tableIndex == -1) {
        const int32_t second = path[1].GetRef().tableIndex;
        if (second != kActions && second != kLanguages) path.erase(path.begin());
    }
    return path;
}

} // namespace

// The words may stand in any order and inside longer words: "door red" matches "Redwood doors".
// Null or empty text and an empty word list match nothing.
bool ContainsEveryWord(const char* text, const std::vector<std::string>& words) {
    if (text == nullptr || *text == 0 || words.empty()) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (const std::string& word : words)
        if (!ContainsFolded(bytes, word)) return false;
    return true;
}

// The result holds object handles: pass it to ReleaseSearchResults or DeferSearchRelease rather
// than let it go out of scope without the gate. Only a query with none of the three markers is
// split into words.
SearchResults RunProjectSearch(const std::string& query, const SearchSources& sources) {
    if (sources.root == nullptr || query.empty()) return {};
    if (query.find("ref:(") != std::string::npos) return LinkSearch(query.substr(4), sources);
    if (query.find("ldef:") != std::string::npos) return LuaSearch(query.substr(std::min<size_t>(5, query.size())), true, sources);
    if (query.find("lref:") != std::string::npos) return LuaSearch(query.substr(std::min<size_t>(5, query.size())), false, sources);
    const std::vector<std::string> words = SplitAtSpaces(query);
    SearchResults hits;
    ScanObjects(sources, {kString, kPath, kSprite, kSpriteList, kTextRecords},
                [&](const TTesObjRef& object, const std::vector<TFieldDef>& fields) {
        TextHitsOf(object, fields, words, hits);
    });
    return hits;
}

void ReleaseSearchResults(SearchResults& results) {
    ReleaseUnderGate(results);
}

// Returns without touching the data gate while the store has room; when it is full, the call waits
// for the gate and frees the hits itself. Either way results ends up empty.
void DeferSearchRelease(SearchResults& results) {
    if (!Defer(Deferred().hits, results)) ReleaseUnderGate(results);
}

void ReleaseDeferredSearchHandles() {
    std::vector<std::vector<ScanTable>> lists;
    std::vector<SearchResults> hits;
    {
        std::lock_guard<std::mutex> hold(Deferred().lock);
        // Swapping keeps this lock short: a search that defers more meanwhile does not wait until
        // the old handles are freed.
        lists.swap(Deferred().lists);
        hits.swap(Deferred().hits);
    }
    if (lists.empty() && hits.empty()) return;
    std::lock_guard<ProjectDataGate> hold(ProjectData());
    // Both vectors were declared before the guard and would outlive it, so they are cleared by
    // hand while the gate is still held.
    lists.clear();
    hits.clear();
}

// Walks down one owner per call and adds the hit below the last but one entry of path, since the
// hit itself stands for the last. For the path A, B, C it finds or makes A, then B, and appends
// the hit to B's children. The value of from must not exceed the path's size, or the unsigned
// subtraction wraps.
void InsertSearchResult(SearchResults& level, const std::vector<TTesObjRef>& path, size_t from,
                        std::unique_ptr<SearchResult> hit) {
    if (path.size() - from <= 1) {
        level.push_back(std::move(hit));
        return;
    }
    for (std::unique_ptr<SearchResult>& node : level)
        if (node->object == path[from]) {
            InsertSearchResult(node->children, path, from + 1, std::move(hit));
            return;
        }
    level.push_back(Hit(path[from], -1, -1));
    InsertSearchResult(level.back()->children, path, from + 1, std::move(hit));
}

void BuildSearchTree(SearchResults& top, SearchResults hits) {
    for (std::unique_ptr<SearchResult>& hit : hits) {
        // A hit in a Lua file has no object; its empty path puts it at the top level. Hits are
        // added after what top already holds, in the order they were found.
        const std::vector<TTesObjRef> path = hit->object.IsEmpty() ? std::vector<TTesObjRef>{} : OwnerPath(hit->object);
        InsertSearchResult(top, path, 0, std::move(hit));
    }
}
