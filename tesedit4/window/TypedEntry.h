#pragma once

// What the author types into one field, from the first key to Return, Tab
// or the focus leaving, is one entry and one undo step, though each value
// that fits is written on its way: the commands of each typed write join
// the step of the entry's earlier ones. One entry is open at a time. An
// undo or a redo ends it first (EndOpenTypedEntry): the field then shows
// the value its data holds, not the typed text, and the next key starts a
// step of its own. UI thread only.

#include <functional>

#include "commands/CommandGroup.h"

class TypedEntry {
public:
    TypedEntry() = default;
    ~TypedEntry();
    TypedEntry(const TypedEntry&) = delete;
    TypedEntry& operator=(const TypedEntry&) = delete;

    // The author edits the field: the entry is open until it ends.
    void Begin();
    // The step of the entry's writes: a write's scope opened on it
    // (CommandGroup(&Writes())) joins the entry's earlier writes while
    // nothing was done or undone between; the step reads as its first
    // write.
    CommandStep& Writes() { return writes; }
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
    CommandStep writes;
};

// Ends the open entry, if one is, with its onEndedByStep: undo and redo call
// it before they step.
void EndOpenTypedEntry();
