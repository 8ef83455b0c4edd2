#include "commands/CommandGroup.h"

#include "commands/CmdSetValue.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

namespace {

// The index of the start of a group with no end yet among the done
// commands, or -1.
int32_t OpenGroupStart(const TCommandQueue& queue) {
    for (int32_t i = queue.CurrentIndex(); i >= 0; --i) {
        const int32_t mark = queue.CommandAt(size_t(i))->Mark();
        if (mark == kMarkGroupStart) return i;
        if (mark == kMarkGroupEnd) return -1;
    }
    return -1;
}

} // namespace

CommandGroup::CommandGroup(const wxString& groupCaption) : queue(CommandQueue()), caption(groupCaption) {
    if (queue == nullptr) return;
    outermost = queue->OpenScope();
    firstSerial = queue->NextSerial();
    if (outermost) joinsOpenGroup = queue->FindOpenGroup() != nullptr;
}

CommandGroup::CommandGroup(const wxString& groupCaption, int32_t firstQueued) : CommandGroup(groupCaption) {
    if (!outermost || firstQueued < 0 || firstQueued > queue->CurrentIndex()) return;
    firstSerial = queue->CommandAt(size_t(firstQueued))->QueueSerial();
    const int32_t open = OpenGroupStart(*queue);
    joinsOpenGroup = open >= 0 && open < firstQueued;
}

CommandGroup::CommandGroup(Naming groupNaming) : CommandGroup() {
    namedAfterCommand = true;
    naming = groupNaming;
}

CommandGroup::CommandGroup(const wxString& groupCaption, Repeats groupRepeats) : CommandGroup(groupCaption) {
    repeats = groupRepeats;
}

CommandGroup::~CommandGroup() {
    Close();
}

int32_t CommandGroup::FirstCommand() const {
    // The scope's commands are the done ones queued since it opened; what
    // was undone, dropped or folded away meanwhile is no part of them.
    int32_t first = queue->CurrentIndex() + 1;
    while (first > 0 && queue->CommandAt(size_t(first - 1))->QueueSerial() >= firstSerial)
        --first;
    return first;
}

void CommandGroup::Close() {
    if (closed) return;
    closed = true;
    if (queue == nullptr || queue != CommandQueue()) return;
    queue->CloseScope();
    if (joinsOpenGroup) return;
    const int32_t first = FirstCommand();
    if (queue->CurrentIndex() < first) return;
    if (outermost) {
        CloseStep(first);
        return;
    }
    if (!caption.IsEmpty()) queue->CommandAt(size_t(first))->SetCallerCaption(caption);
}

void CommandGroup::CloseStep(int32_t first) {
    if (repeats == kRepeatsMerge && MergeRepeatedStep(*queue, size_t(first))) first = FirstCommand();
    const int32_t last = queue->CurrentIndex();
    for (int32_t i = first; i <= last; ++i)
        queue->CommandAt(size_t(i))->SetMark(kMarkNone);
    TCommand* opening = queue->CommandAt(size_t(first));
    if (caption.IsEmpty() && (namedAfterCommand || last > first)) {
        const TCommand& named = *queue->CommandAt(size_t(naming == kNamedAfterLast ? last : first));
        caption = named.CallerCaption().IsEmpty() ? named.CommandCaption() : named.CallerCaption();
    }
    if (!caption.IsEmpty()) opening->SetCallerCaption(caption);
    if (last == first) return;
    opening->SetMark(kMarkGroupStart);
    queue->CommandAt(size_t(last))->SetMark(kMarkGroupEnd);
}

bool CommandGroup::Open() {
    const TCommandQueue* current = CommandQueue();
    return current != nullptr && current->ScopeOpen();
}
