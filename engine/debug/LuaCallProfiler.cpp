/*
 * Builds a tree of Lua call paths and charges running time to them. Each Step ends the timing of
 * the previous path, reads the current Lua stack and starts timing the node of its innermost call.
 * Nodes refer to each other by index into m_nodes and to their text by index into m_keys. Summary
 * turns measured times into totals, sorts and writes the tree, then clears the nodes but keeps the
 * keys.
 */
#include "debug/LuaCallProfiler.h"

#include "debug/DebugPayload.h"
#include "lua/LuaApi.h"
#include "lua/ObjectReferences.h"
#include "data/store/TTesObjRef.h"

#include <algorithm>

namespace {

// "(%d,%d)" up to the first ":" names a data object; shown by its name.
std::string ShownKey(const std::string& key) {
    if (key.empty() || key[0] != '(') return key;
    const size_t colon = key.find(':');
    // Without a colon, substr takes the whole key. If "(3,7)" is an object named Door,
    // "(3,7):12:f" is shown as "Door:12:f".
    const std::string reference = key.substr(0, colon);
    TTesObjRef object;
    if (!ParseObjectReference(wxString::FromStdString(reference), object, false) || object.IsEmpty())
        return key;
    const std::string name = object.GetName().c_str();
    return colon == std::string::npos ? name : name + key.substr(colon);
}

} // namespace

void TLuaCallProfiler::CloseOpenNode() {
    if (m_openNode < 0) return;
    m_nodes[static_cast<size_t>(m_openNode)].measured += MillisecondsBetween(m_opened, m_now());
    m_openNode = -1;
}

void TLuaCallProfiler::Step(lua_State* L) {
    // Closed first and opened again last, so the stack walk between is charged to no node.
    CloseOpenNode();
    lua_Debug level{};
    int count = 0;
    while (lua_getstack(L, count, &level))
        ++count;
    int32_t node = -1;
    int callerLine = 0;
    // Level 0 is the running function, so counting down walks from the outermost caller inward, as
    // the tree is built.
    for (int i = count - 1; i >= 0; --i) {
        if (!lua_getstack(L, i, &level) || !lua_getinfo(L, "lnS", &level)) break;
        std::string key = level.source ? level.source : "";
        key += ':';
        key += std::to_string(callerLine);
        if (level.name) {
            key += ':';
            key += level.name;
        }
        const int32_t number = KeyNumber(key);
        node = node < 0 ? RootNode(number) : ChildNode(node, number);
        callerLine = level.currentline;
    }
    if (node < 0) return;
    m_openNode = node;
    m_opened = m_now();
}

int32_t TLuaCallProfiler::KeyNumber(const std::string& text) {
    // The number offered is the index the text will get in m_keys, so map and vector must grow
    // together. A known text keeps its old number.
    const auto [found, added] = m_keyNumbers.try_emplace(text, static_cast<int32_t>(m_keys.size()));
    if (added) m_keys.push_back(text);
    return found->second;
}

int32_t TLuaCallProfiler::NewNode(int32_t key) {
    m_nodes.push_back(TLuaProfileNode{key, 0, 0, {}});
    return static_cast<int32_t>(m_nodes.size() - 1);
}

int32_t TLuaCallProfiler::RootNode(int32_t key) {
    const auto found = m_roots.find(key);
    if (found != m_roots.end()) return found->second;
    const int32_t node = NewNode(key);
    m_roots.emplace(key, node);
    return node;
}

int32_t TLuaCallProfiler::ChildNode(int32_t parent, int32_t key) {
    for (int32_t child : m_nodes[static_cast<size_t>(parent)].children)
        if (m_nodes[static_cast<size_t>(child)].key == key) return child;
    const int32_t node = NewNode(key);
    // The parent is looked up again by index, because NewNode may have moved the nodes and left an
    // earlier reference dangling.
    m_nodes[static_cast<size_t>(parent)].children.push_back(node);
    return node;
}

double TLuaCallProfiler::Total(int32_t node) {
    // The tree is complete: no node is added while references are held.
    TLuaProfileNode& n = m_nodes[static_cast<size_t>(node)];
    // Until here measured is the node's own time; afterwards it includes the children. Own 2 with
    // children of 3 and 1 becomes 6. A second run over the same tree would count the children
    // twice.
    n.own = n.measured;
    double total = n.own;
    for (int32_t child : n.children)
        total += Total(child);
    n.measured = total;
    return total;
}

void TLuaCallProfiler::SortChildren(int32_t node) {
    std::vector<int32_t>& children = m_nodes[static_cast<size_t>(node)].children;
    std::sort(children.begin(), children.end(), [this](int32_t a, int32_t b) {
        return m_nodes[static_cast<size_t>(a)].measured > m_nodes[static_cast<size_t>(b)].measured;
    });
    for (int32_t child : children)
        SortChildren(child);
}

void TLuaCallProfiler::AppendNode(std::string& out, int32_t node, std::vector<std::string>& shownKeys) {
    // Parents are written before their children, each with its child count, from which a reader
    // can rebuild the tree.
    const TLuaProfileNode& n = m_nodes[static_cast<size_t>(node)];
    AppendFloat(out, n.measured);
    AppendFloat(out, n.own);
    AppendCounted(out, shownKeys[static_cast<size_t>(n.key)]);
    AppendInt(out, static_cast<int64_t>(n.children.size()));
    for (int32_t child : n.children)
        AppendNode(out, child, shownKeys);
}

std::string TLuaCallProfiler::Summary(int32_t& roots) {
    std::vector<int32_t> rootNodes;
    for (const auto& [key, node] : m_roots)
        rootNodes.push_back(node);
    for (int32_t node : rootNodes) {
        // Totals come before sorting, which compares measured and would otherwise order the nodes
        // by own time alone.
        Total(node);
        SortChildren(node);
    }
    std::sort(rootNodes.begin(), rootNodes.end(), [this](int32_t a, int32_t b) {
        return m_nodes[static_cast<size_t>(a)].measured > m_nodes[static_cast<size_t>(b)].measured;
    });
    std::vector<std::string> shownKeys;
    shownKeys.reserve(m_keys.size());
    // Each key is resolved once here, however many nodes share it; the result keeps the numbering
    // of m_keys.
    for (const std::string& key : m_keys)
        shownKeys.push_back(ShownKey(key));
    std::string out;
    AppendInt(out, static_cast<int64_t>(rootNodes.size()));
    for (int32_t node : rootNodes)
        AppendNode(out, node, shownKeys);
    roots = static_cast<int32_t>(rootNodes.size());
    m_nodes.clear();
    m_roots.clear();
    // An index left here would point into the cleared nodes when the next Step closes it.
    m_openNode = -1;
    return out;
}
