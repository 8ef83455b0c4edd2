#include "window/TypedEntry.h"

#include "commands/CommandGroup.h"
#include "lua/TCommandQueue.h"

namespace {

TypedEntry* openEntry = nullptr;

} // namespace

TypedEntry::~TypedEntry() {
    if (openEntry == this) openEntry = nullptr;
}

void TypedEntry::Begin() {
    if (open) return;
    if (openEntry != nullptr) openEntry->End();
    open = true;
    openEntry = this;
}

void TypedEntry::End() {
    open = false;
    written = false;
    if (openEntry == this) openEntry = nullptr;
}

void TypedEntry::TakeBack() {
    TCommandQueue* queue = CommandQueue();
    const bool last = written && queue != nullptr && queue->CurrentIndex() == int32_t(entryLast) &&
                      queue->CommandAt(entryLast) == entryLastCommand;
    End();
    // The entry's writes are one step, the newest: its undo lands just before
    // its first command, or something else was undone and stays redoable.
    if (last && queue->Undo() && queue->CurrentIndex() + 1 == int32_t(entryFirst)) queue->DropRedoTail();
}

void TypedEntry::Join(size_t firstNew) {
    TCommandQueue* queue = CommandQueue();
    if (queue == nullptr || queue->Count() <= firstNew ||
        queue->CurrentIndex() + 1 != int32_t(queue->Count()))
        return;
    Begin();
    const size_t last = queue->Count() - 1;
    const bool joins =
        written && entryLast + 1 == firstNew && queue->CommandAt(entryLast) == entryLastCommand;
    if (!joins) {
        entryFirst = firstNew;
    } else {
        // The entry's commands so far are the scope's: undo and redo take
        // the whole entry from its first command to its last.
        const CommandGroup entry{wxString(), int32_t(entryFirst)};
    }
    written = true;
    entryLast = last;
    entryLastCommand = queue->CommandAt(last);
}

void EndOpenTypedEntry() {
    TypedEntry* entry = openEntry;
    if (entry == nullptr) return;
    entry->End();
    if (entry->onEndedByStep) entry->onEndedByStep();
}
