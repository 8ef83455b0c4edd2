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
// Whether the live list still holds an entry the test accepts, looked for
// from where the walk found its previous entry (found), which it then
// updates. An unchanged list has the entry one place on, one removed in its
// own call leaves the next one at that very place, and an appended one
// changes neither: the walk over the list stays linear. Only an entry that
// has gone is searched for through the whole list.
template <class Entry, class Same> bool FindListedFrom(const std::vector<Entry>& live, size_t& found, Same same) {
    const size_t count = live.size();
    const size_t from = found < count ? found : 0;
    for (size_t step = 0; step < count; ++step) {
        const size_t at = from + step < count ? from + step : from + step - count;
        if (!same(live[at])) continue;
        found = at;
        return true;
    }
    return false;
}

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
        size_t found;
    } round{live, snapshot, call, 0};
    walk(snapshot.size(), [](void* context, size_t i) {
        TRound& r = *static_cast<TRound*>(context);
        Behaviour* const behaviour = r.snapshot[i];
        if (FindListedFrom(r.live, r.found, [behaviour](Behaviour* other) { return other == behaviour; }))
            r.call(*behaviour);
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
    size_t found = 0;
    for (const Entry& entry : snapshot) {
        const std::string& name = nameOf(entry);
        const bool registered = FindListedFrom(live, found, [&](const Entry& other) { return nameOf(other) == name; });
        if (registered && call(entry)) return;
    }
}

// Removal of every occurrence of a behaviour: OnDestroy, then the list's
// reference goes. OnDestroy may change the list: the walk looks at it as it
// is after each call, from its start, as taking out entries before the
// occurrence moves it (and the walk's place may then lie past the end).
template <class Behaviour> void RemoveEveryBehaviour(std::vector<Behaviour*>& list, Behaviour* behaviour) {
    for (size_t i = 0; i < list.size();) {
        if (list[i] != behaviour) {
            ++i;
            continue;
        }
        behaviour->OnDestroy();
        const auto at = std::find(list.begin(), list.end(), behaviour);
        if (at == list.end()) continue;
        i = static_cast<size_t>(at - list.begin());
        list.erase(at);
        behaviour->Release();
    }
}

template <class Call> void CallEachName(const std::vector<std::string>& live, Call call) {
    CallEachHandler(
        live, [](const std::string& name) -> const std::string& { return name; }, call);
}
