#pragma once

// What an interface's per-frame pass reads of its buttons, kept from one
// change to the next instead of looked up in the entity registry for every
// button every frame: the screen box of each button that can be hit (in
// button order), and where each active item slot shows its item.
//
// A box only narrows the candidates: a point inside it is still tested
// against the button's own transform and polygons, so a box needs only to
// hold its button's area. The list goes stale when a button's place, shape
// or state changes or the interface moves; since a moved button's screen
// transform follows at the next transform propagation, a list rebuilt before
// that propagation is rebuilt again at its next use. Buttons that turn about
// an automatic pivot (which moves with their picture) are always tested.
// Main thread only.

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

class TButton;

class TInterfaceHitList {
public:
    struct TEntry {
        int32_t left, top, right, bottom; // inclusive
        uint32_t entity;
        int32_t slot; // among the item slots that can be hit; -1 for other buttons
        bool always;  // its box may move without notice: tested whatever the box says
        bool Holds(const wxPoint& p) const {
            return always || (p.x >= left && p.x <= right && p.y >= top && p.y <= bottom);
        }
    };
    struct TSlot {
        uint32_t entity;
        bool placeable; // has an interaction area and a transform
        wxPoint centre; // of its interaction area, in the interface's coordinates
        float order;    // its sibling order
    };

    void Invalidate();
    bool IsStale() const { return m_stale; }
    // buttons in list order; slots the active item slots in button order.
    void Rebuild(const std::vector<TButton*>& buttons, const std::vector<TButton*>& slots,
                 uint32_t interface);
    const std::vector<TEntry>& Entries() const { return m_entries; }
    const std::vector<TSlot>& Slots() const { return m_slots; }
    // Counts the rebuilds: what was placed from an older one is stale.
    uint32_t GetGeneration() const { return m_generation; }
    // A candidate whose box holds the point: inside its area, mapped through
    // its current transform (right and bottom edges included).
    static bool Hits(uint32_t entity, const wxPoint& point);

private:
    std::vector<TEntry> m_entries;
    std::vector<TSlot> m_slots;
    bool m_stale = true;
    uint32_t m_generation = 0;
    uint64_t m_changedAt = 0; // the transform propagation count at the last change
};
