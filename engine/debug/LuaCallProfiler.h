#pragma once

// The Lua call profiler: on every call and return event of the Lua hook the
// time since the previous event is charged to the call path that was
// current, and the current stack's path becomes current. Paths are a tree of
// nodes keyed by "source:line of the call[:name]"; it grows for the whole run
// and is written once, as the "PFLU" payload, at shut-down. Main thread only.

#include "debug/FrameProfiler.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct lua_State;

struct TLuaProfileNode {
    int32_t key = 0;
    double measured = 0; // becomes the total at the summary
    double own = 0;      // set at the summary
    std::vector<int32_t> children; // node numbers, in order of creation
};

class TLuaCallProfiler {
public:
    explicit TLuaCallProfiler(TMonotonicClock clock) : m_now(clock) {}

    void SetClock(TMonotonicClock clock) { m_now = clock; }
    // Charges the time since the open node was opened to it and closes it.
    void CloseOpenNode();
    // The hook's step on a call or return event of the state.
    void Step(lua_State* state);
    // Totals, sorts and writes the tree as the "PFLU" payload; roots tells
    // how many root nodes it holds. Keys that name a data object by its
    // reference read with the object's name. The summary takes the tree: the
    // totals replace the measured times, so it is written once.
    std::string Summary(int32_t& roots);

private:
    int32_t KeyNumber(const std::string& text);
    int32_t RootNode(int32_t key);
    int32_t ChildNode(int32_t parent, int32_t key);
    int32_t NewNode(int32_t key);
    double Total(int32_t node);
    void SortChildren(int32_t node);
    void AppendNode(std::string& out, int32_t node, std::vector<std::string>& shownKeys);

    TMonotonicClock m_now;
    std::vector<std::string> m_keys;
    std::unordered_map<std::string, int32_t> m_keyNumbers;
    std::vector<TLuaProfileNode> m_nodes;
    std::unordered_map<int32_t, int32_t> m_roots; // key number → root node
    int32_t m_openNode = -1;
    timespec m_opened{};
};
