#include "commands/CommandGroup.h"

#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

namespace {

int32_t& OpenScopes() {
    static int32_t depth = 0;
    return depth;
}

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

CommandGroup::CommandGroup(const wxString& groupCaption) : caption(groupCaption) {
    outermost = OpenScopes()++ == 0;
    if (!outermost) return;
    TCommandQueue* queue = CommandQueue();
    if (queue == nullptr) return;
    joinsOpenGroup = queue->FindOpenGroup() != nullptr;
    firstSerial = queue->NextSerial();
}

CommandGroup::CommandGroup(const wxString& groupCaption, int32_t firstQueued) : CommandGroup(groupCaption) {
    TCommandQueue* queue = CommandQueue();
    if (!outermost || queue == nullptr || firstQueued < 0 || firstQueued > queue->CurrentIndex()) return;
    firstSerial = queue->CommandAt(size_t(firstQueued))->QueueSerial();
    const int32_t open = OpenGroupStart(*queue);
    joinsOpenGroup = open >= 0 && open < firstQueued;
}

CommandGroup::CommandGroup(Naming groupNaming) : CommandGroup() {
    namedAfterCommand = true;
    naming = groupNaming;
}

CommandGroup::~CommandGroup() {
    Close();
}

void CommandGroup::Close() {
    if (closed) return;
    closed = true;
    --OpenScopes();
    if (!outermost || joinsOpenGroup) return;
    TCommandQueue* queue = CommandQueue();
    if (queue == nullptr) return;
    // The scope's commands are the done ones queued since it opened; what
    // was undone, dropped or folded away meanwhile is no part of them.
    const int32_t last = queue->CurrentIndex();
    int32_t first = last + 1;
    while (first > 0 && queue->CommandAt(size_t(first - 1))->QueueSerial() >= firstSerial)
        --first;
    if (last < first) return;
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
    return OpenScopes() > 0;
}
