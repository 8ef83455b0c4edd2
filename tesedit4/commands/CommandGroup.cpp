#include "commands/CommandGroup.h"

#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

namespace {

int32_t& OpenScopes() {
    static int32_t depth = 0;
    return depth;
}

} // namespace

CommandGroup::CommandGroup(const wxString& groupCaption) : caption(groupCaption) {
    outermost = OpenScopes()++ == 0;
    if (!outermost) return;
    TCommandQueue* queue = CommandQueue();
    if (queue == nullptr) return;
    joinsOpenGroup = queue->FindOpenGroup() != nullptr;
    // A new command lands just after the current one: the redo tail goes.
    first = queue->CurrentIndex() + 1;
}

CommandGroup::CommandGroup(NamedAfterLast) : CommandGroup() {
    namedAfterLast = true;
}

CommandGroup::~CommandGroup() {
    --OpenScopes();
    if (!outermost || joinsOpenGroup) return;
    TCommandQueue* queue = CommandQueue();
    if (queue == nullptr) return;
    const int32_t last = queue->CurrentIndex();
    if (last < first) return;
    for (int32_t i = first; i <= last; ++i)
        queue->CommandAt(size_t(i))->SetMark(kMarkNone);
    TCommand* opening = queue->CommandAt(size_t(first));
    if (namedAfterLast) caption = queue->CommandAt(size_t(last))->CommandCaption();
    if (!caption.IsEmpty()) opening->SetCallerCaption(caption);
    if (last == first) return;
    opening->SetMark(kMarkGroupStart);
    queue->CommandAt(size_t(last))->SetMark(kMarkGroupEnd);
}

bool CommandGroup::Open() {
    return OpenScopes() > 0;
}
