/*
 * Parses Lua texts into trees of dotted global names and can take one source's share out again. An
 * occurrence is owned by its source and pointed to from its symbol, so both lists must change
 * together. Index writes to the current source, which AddSource or SetCurrentSource sets
 * beforehand. To index a source again, call RemoveSourceOccurrences first, or the old occurrences
 * stay beside the new ones. The reports stored next to the trees are what FillGlobals replays into
 * the service's index.
 */
#include "application/LuaSymbolIndex.h"

#include "orlin/services/LuaGlobalIndex.h"
#include "orlin/services/LuaGlobals.h"

#include <algorithm>

namespace {

LuaSymbol* ChildNamed(LuaSymbol& parent, const std::string& name) {
    for (const std::unique_ptr<LuaSymbol>& child : parent.children)
        if (child->name == name) return child.get();
    return nullptr;
}

// Deletes the descendants left with neither occurrences nor children; true
// when the symbol itself is such a one then.
bool PruneUnused(LuaSymbol& symbol) {
    auto& children = symbol.children;
    // Children are pruned before their parent is judged, so when a.b.c loses its last occurrence
    // and a and a.b have none, the whole chain goes in one call.
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const std::unique_ptr<LuaSymbol>& child) { return PruneUnused(*child); }),
                   children.end());
    return children.empty() && symbol.occurrences.empty();
}

} // namespace

LuaSymbolIndex::LuaSymbolIndex() = default;
LuaSymbolIndex::~LuaSymbolIndex() = default;

// Symbols and occurrences are separate heap objects, so the pointers between them stay valid while
// their owning containers change hands.
void LuaSymbolIndex::Swap(LuaSymbolIndex& other) {
    sources.swap(other.sources);
    sourceMap.swap(other.sourceMap);
    symbols.swap(other.symbols);
    std::swap(current, other.current);
}

void LuaSymbolIndex::Clear() {
    // Symbols first: their occurrence lists point into the sources.
    symbols.clear();
    sources.clear();
    sourceMap.clear();
    current = -1;
}

int32_t LuaSymbolIndex::AddSource(const std::string& name) {
    current = int32_t(sources.size());
    sources.push_back(Source{name, {}, {}});
    // A name added twice gets a second source, and from then on the map finds only the newer one.
    sourceMap[name] = current;
    return current;
}

int32_t LuaSymbolIndex::FindSource(const std::string& name) const {
    auto found = sourceMap.find(name);
    return found != sourceMap.end() ? found->second : -1;
}

void LuaSymbolIndex::Record(LuaSymbol* symbol, int32_t line, bool definition) {
    Source& source = sources[size_t(current)];
    // Held by pointer so that the address given to the symbol survives the growth of this vector.
    source.occurrences.push_back(std::make_unique<LuaOccurrence>(LuaOccurrence{current, line, definition, symbol}));
    LuaOccurrence* occurrence = source.occurrences.back().get();
    // Finds the place behind the last entry of the same or a lower source: with entries from
    // sources 0, 2 and 2, a new one for source 0 goes to position 1, one for source 2 to the end.
    auto after = std::upper_bound(symbol->occurrences.begin(), symbol->occurrences.end(), current,
                                  [](int32_t position, const LuaOccurrence* o) { return position < o->source; });
    symbol->occurrences.insert(after, occurrence);
}

std::vector<std::string> LuaSymbolIndex::Index(std::string_view text) {
    std::vector<std::string> modules;
    if (current < 0) return modules;
    // The service reports a.b.c and, apart, the prefixes it reads on the way
    // (a, a.b), in either order: each prefix of a line's path gets one
    // occurrence, whether its own report or the longer path's comes first.
    struct Mark {
        const LuaSymbol* symbol;
        int32_t line;
        bool reported; // by a report of its own, not only as a prefix
    };
    std::vector<Mark> marks;
    // With `unreportedOnly` set, a mark already claimed by its own report is passed over, so two
    // reports of the same name on one line give two occurrences.
    auto find = [&marks](const LuaSymbol* symbol, int32_t line, bool unreportedOnly) -> Mark* {
        for (Mark& mark : marks)
            if (mark.symbol == symbol && mark.line == line && (!unreportedOnly || !mark.reported)) return &mark;
        return nullptr;
    };
    GetGlobals(
        text,
        [&](const std::vector<const std::string*>& path, int32_t line, bool assigned) {
            if (path.empty()) return;
            std::unique_ptr<LuaSymbol>& top = symbols[*path[0]];
            if (!top) {
                top = std::make_unique<LuaSymbol>();
                top->name = *path[0];
            }
            LuaSymbol* symbol = top.get();
            std::vector<std::string> names{*path[0]};
            for (size_t i = 1; i < path.size(); ++i) {
                if (find(symbol, line, false) == nullptr) {
                    Record(symbol, line, assigned);
                    marks.push_back({symbol, line, false});
                }
                LuaSymbol* child = ChildNamed(*symbol, *path[i]);
                if (child == nullptr) {
                    symbol->children.push_back(std::make_unique<LuaSymbol>());
                    child = symbol->children.back().get();
                    child->name = *path[i];
                    child->parent = symbol;
                }
                symbol = child;
                names.push_back(*path[i]);
            }
            if (Mark* prefix = find(symbol, line, true)) {
                prefix->reported = true;
            } else {
                Record(symbol, line, assigned);
                marks.push_back({symbol, line, true});
            }
            sources[size_t(current)].reports.emplace_back(std::move(names), assigned);
        },
        modules);
    return modules;
}

const LuaSymbol* LuaSymbolIndex::FindLuaSymbol(std::string_view dotted) const {
    // Without a dot the whole text is the top name and the loop is skipped. For "a.b.c" the dots
    // at 1 and 3 give the parts b and c, the last one running to the end of the text.
    const size_t dot = dotted.find('.');
    auto top = symbols.find(std::string(dotted.substr(0, dot)));
    if (top == symbols.end()) return nullptr;
    LuaSymbol* symbol = top->second.get();
    size_t start = dot;
    while (start != std::string_view::npos && symbol != nullptr) {
        const size_t next = dotted.find('.', start + 1);
        const std::string part(dotted.substr(start + 1, next == std::string_view::npos ? next : next - start - 1));
        symbol = ChildNamed(*symbol, part);
        start = next;
    }
    return symbol;
}

void LuaSymbolIndex::RemoveSourceOccurrences(int32_t source) {
    if (source < 0 || size_t(source) >= sources.size()) return;
    Source& owner = sources[size_t(source)];
    std::vector<std::string> touched;
    for (const std::unique_ptr<LuaOccurrence>& occurrence : owner.occurrences) {
        auto& list = occurrence->symbol->occurrences;
        // Record enters each occurrence in both lists, so the search finds it. This must come
        // before the source's list is cleared, which frees the occurrences.
        list.erase(std::find(list.begin(), list.end(), occurrence.get()));
        const LuaSymbol* top = occurrence->symbol;
        while (top->parent != nullptr)
            top = top->parent;
        // Only the top name is noted here; pruning waits until the loop is done, because later
        // occurrences may still point to symbols of the same tree.
        if (std::find(touched.begin(), touched.end(), top->name) == touched.end()) touched.push_back(top->name);
    }
    owner.occurrences.clear();
    owner.reports.clear();
    // Pruned by name from the top: a symbol deleted here cannot be visited again.
    for (const std::string& name : touched) {
        auto found = symbols.find(name);
        if (found != symbols.end() && PruneUnused(*found->second)) symbols.erase(found);
    }
}

void LuaSymbolIndex::FillGlobals(LuaGlobalIndex& globals) const {
    globals.entries.clear();
    std::vector<const std::string*> path;
    for (const Source& source : sources)
        for (const auto& [names, assigned] : source.reports) {
            // The path is reused and borrows the stored names, so it is valid only until the next
            // report refills it.
            path.clear();
            for (const std::string& name : names)
                path.push_back(&name);
            globals.Add(path, assigned);
        }
}

std::string LinesOfStoredText(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t mark = text.find("<br/>", at);
        if (mark == std::string_view::npos) {
            lines.append(text.substr(at));
            break;
        }
        lines.append(text.substr(at, mark - at));
        lines.push_back('\n');
        // Skips the five characters of the mark: in "a<br/>b" it is found at 1 and reading goes on
        // at 6, giving two lines. A mark at the very end leaves a closing line feed.
        at = mark + 5;
    }
    return lines;
}
