#pragma once

// A list of callbacks that lower libraries call upward (a sound bus's audio
// events, a text effect's transition marks). Each entry belongs to an owner,
// which removes all of its entries before it dies, so no call reaches a
// destroyed object. Main thread only, unless the owning list says otherwise.

#include <algorithm>
#include <vector>

template <class... Args> class TOwnerCallbacks {
public:
    using Function = void (*)(void* owner, Args... args);

    void Add(void* owner, Function function) { m_entries.push_back({owner, function}); }
    void Remove(void* owner) {
        std::erase_if(m_entries, [owner](const Entry& entry) { return entry.owner == owner; });
    }
    // In the order they were added; a callback may not change the list.
    void Call(Args... args) const {
        for (const Entry& entry : m_entries)
            entry.function(entry.owner, args...);
    }
    bool Empty() const { return m_entries.empty(); }

private:
    struct Entry {
        void* owner;
        Function function;
    };
    std::vector<Entry> m_entries;
};
