#pragma once

// Calls into lists of script behaviours and Lua handler names that the call
// itself may change: a behaviour removed in its own call, a handler that
// unregisters itself or another. The walk goes over a copy taken before the
// first call; an entry that has left the live list meanwhile is not called,
// and each behaviour of the copy holds a reference until the walk ends, so
// none is destroyed under its own call.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

//
// The walk over the copy is walk(count, step, context), which calls
// step(context, i) for each i below count: a plain loop, or the script
// guard's walk, which runs the whole round under one guard.
template <class Behaviour, class Call, class Walk>
void CallEachBehaviourThrough(Walk walk, const std::vector<Behaviour*>& live, Call call) {
    if (live.empty()) return;
    const std::vector<Behaviour*> snapshot = live;
    for (Behaviour* behaviour : snapshot)
        behaviour->AddRef();
    struct TRound {
        const std::vector<Behaviour*>& live;
        const std::vector<Behaviour*>& snapshot;
        Call& call;
    } round{live, snapshot, call};
    walk(snapshot.size(), [](void* context, size_t i) {
        TRound& r = *static_cast<TRound*>(context);
        // While no call changed the list, each entry is still at its place;
        // only after a change is the live list searched.
        Behaviour* const behaviour = r.snapshot[i];
        const bool inPlace = i < r.live.size() && r.live[i] == behaviour;
        if (inPlace || std::find(r.live.begin(), r.live.end(), behaviour) != r.live.end()) r.call(*behaviour);
    }, &round);
    for (Behaviour* behaviour : snapshot)
        behaviour->Release();
}

inline void WalkInOrder(size_t count, void (*step)(void* context, size_t i), void* context) {
    for (size_t i = 0; i < count; ++i) step(context, i);
}

template <class Behaviour, class Call>
void CallEachBehaviour(const std::vector<Behaviour*>& live, Call call) {
    CallEachBehaviourThrough(&WalkInOrder, live, call);
}

// Handlers by name: the copy is of the entries; one whose name is still
// registered is called. A call that returns true ends the walk.
template <class Entry, class NameOf, class Call>
void CallEachHandler(const std::vector<Entry>& live, NameOf nameOf, Call call) {
    if (live.empty()) return;
    const std::vector<Entry> snapshot = live;
    for (const Entry& entry : snapshot) {
        const std::string& name = nameOf(entry);
        const bool registered =
            std::any_of(live.begin(), live.end(), [&](const Entry& other) { return nameOf(other) == name; });
        if (registered && call(entry)) return;
    }
}

// Removal of every occurrence of a behaviour: OnDestroy, then the list's
// reference goes. OnDestroy may change the list: the walk looks at it as it
// is after each call.
template <class Behaviour> void RemoveEveryBehaviour(std::vector<Behaviour*>& list, Behaviour* behaviour) {
    for (size_t i = 0; i < list.size();) {
        if (list[i] != behaviour) {
            ++i;
            continue;
        }
        behaviour->OnDestroy();
        const auto at = std::find(list.begin() + std::ptrdiff_t(i), list.end(), behaviour);
        if (at == list.end()) continue;
        list.erase(at);
        behaviour->Release();
    }
}

template <class Call> void CallEachName(const std::vector<std::string>& live, Call call) {
    CallEachHandler(
        live, [](const std::string& name) -> const std::string& { return name; }, call);
}
