#pragma once

// The link through which lists, trees and editors share the object the
// author chose. A context is embedded in the list, tree or editor that owns
// it; linking two contexts enters each in the other's map with its own flag
// (pass selections on to that side). Select and Deselect tell the linked
// contexts' owners with TesLinkEvents of kind 10 and 11; the own owner is
// never told, and linked contexts do not pass a selection on. Whichever of
// two linked contexts dies first takes itself out of the other's map, so
// neither side ever points at a dead context. UI thread only.

#include "data/store/TTesObjRef.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class EventHandler;

constexpr int32_t kLinkDeselected = 11;

class SelectionContext {
public:
    static constexpr size_t kBuckets = 32;

    explicit SelectionContext(EventHandler* owner = nullptr) : owner(owner) {}
    virtual ~SelectionContext();
    SelectionContext(const SelectionContext&) = delete;
    SelectionContext& operator=(const SelectionContext&) = delete;

    virtual void Select(const TTesObjRef& object);
    virtual void Deselect(const TTesObjRef& object);

    // Links a and b: a passes its selections on to b when aToB is set (and
    // b takes a's current object at once), b to a when bToA is set. An
    // existing link only has its flag replaced.
    static void SetItem(SelectionContext* a, SelectionContext* b, bool bToA, bool aToB);

    // Copies the current object; true when it is not empty.
    bool GetCurrent(TTesObjRef& out) const;
    EventHandler* GetOwner() const { return owner; }
    void SetOwner(EventHandler* handler) { owner = handler; }
    size_t LinkCount() const { return count; }
    // Whether other is in the map; its flag in flag when it is.
    bool IsLinkedTo(const SelectionContext* other, bool* flag = nullptr) const;

private:
    struct Entry {
        SelectionContext* context;
        bool propagate;
    };

    EventHandler* owner;
    // Chained by the pointer's value modulo the bucket count; no rehashing.
    std::array<std::vector<Entry>, kBuckets> buckets;
    size_t count = 0;
    TTesObjRef current;

    static size_t BucketOf(const SelectionContext* context);
    void Enter(SelectionContext* other, bool propagate);
    void Remove(const SelectionContext* other);
    // Takes the object and tells the owner, with the kind of the change.
    void Receive(const TTesObjRef& object, int32_t kind);
    // The linked contexts whose flag is set, in map order; a copy, so a
    // handler may link or unlink while the selection is handed on.
    std::vector<SelectionContext*> Targets() const;
};
