#pragma once

// What the author types into one field, from the first key to Return, Tab
// or the focus leaving, is one entry and one undo step, though each value
// that fits is written on its way: the commands of each typed write join
// the step of the entry's earlier ones. One entry is open at a time. An
// undo or a redo ends it first (EndOpenTypedEntry): the field then shows
// the value its data holds, not the typed text, and the next key starts a
// step of its own. UI thread only.

#include <cstddef>
#include <functional>

class TypedEntry {
public:
    TypedEntry() = default;
    ~TypedEntry();
    TypedEntry(const TypedEntry&) = delete;
    TypedEntry& operator=(const TypedEntry&) = delete;

    // The author edits the field: the entry is open until it ends.
    void Begin();
    // The commands queued from the queue index firstNew on, by a write of
    // the entry, join its step when nothing was done or undone between; the
    // step reads as its first write.
    void Join(size_t firstNew);
    // Return, Tab, the focus leaving, an undo or a redo.
    void End();
    // Ends an entry that is no edit (a refused number, or the value it began
    // with): its writes are taken back and leave no step, so the field keeps
    // the value it had.
    void TakeBack();
    bool IsOpen() const { return open; }

    // Run when an undo or a redo ends the entry: the field shows its data.
    std::function<void()> onEndedByStep;

private:
    bool open = false;
    // Whether the entry wrote: its commands run from entryFirst to
    // entryLast, the last known by identity too (one undone and replaced is
    // not the entry's).
    bool written = false;
    size_t entryFirst = 0;
    size_t entryLast = 0;
    const void* entryLastCommand = nullptr;
};

// Ends the open entry, if one is, with its onEndedByStep: undo and redo call
// it before they step.
void EndOpenTypedEntry();
