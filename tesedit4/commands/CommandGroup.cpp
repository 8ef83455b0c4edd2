/*
 * Gathers the commands queued while a scope is open into one undo step. The constructor notes the
 * next queue serial, FirstCommand walks back from the current command over those with that serial
 * or a higher one, and Close has CloseStep mark and name that range when the scope is outermost.
 * Serials identify the commands because merges and removals shift their indexes.
 */
#include "commands/CommandGroup.h"

#include "commands/CmdSetValue.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

CommandGroup::CommandGroup(const wxString& groupCaption) : queue(CommandQueue()), caption(groupCaption) {
    if (queue == nullptr) return;
    outermost = queue->OpenScope();
    firstSerial = queue->NextSerial();
    ownSerial = firstSerial;
    if (outermost) joinsOpenGroup = queue->FindOpenGroup() != nullptr;
}

CommandGroup::CommandGroup(CommandStep* joined, const wxString& groupCaption, Repeats groupRepeats)
    : CommandGroup(groupCaption, groupRepeats) {
    if (!outermost || joined == nullptr) return;
    // Kept even when the join below is refused, so that Close records this scope's own step. A
    // join moves just firstSerial back: after a step of serials 7 to 9 it is 7, while ownSerial
    // stays 10 and lets Queued ignore the joined commands.
    step = joined;
    if (joinsOpenGroup || !StillNewest(*joined)) return;
    // The step is named already: it reads on as it did.
    firstSerial = joined->first;
    caption.Clear();
    repeats = kRepeatsStay;
}

bool CommandGroup::StillNewest(const CommandStep& candidate) const {
    const int32_t current = queue->CurrentIndex();
    if (candidate.queue != queue || candidate.last == 0 || current < 0) return false;
    // An undo followed by a redo leaves the same command newest; this count still shows it.
    if (candidate.undosAndRedos != queue->UndosAndRedos()) return false;
    return size_t(current) + 1 == queue->Count() &&
           queue->CommandAt(size_t(current))->QueueSerial() == candidate.last;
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
    // Balances OpenScope even when nothing was queued, so it must stay ahead of the returns below.
    queue->CloseScope();
    int32_t first = FirstCommand();
    if (queue->CurrentIndex() < first) return;
    lastSerial = queue->CommandAt(size_t(queue->CurrentIndex()))->QueueSerial();
    if (joinsOpenGroup) return;
    if (!outermost) {
        if (!caption.IsEmpty()) queue->CommandAt(size_t(first))->SetCallerCaption(caption);
        return;
    }
    first = CloseStep(first);
    if (step == nullptr) return;
    step->queue = queue;
    step->first = queue->CommandAt(size_t(first))->QueueSerial();
    step->last = lastSerial;
    step->undosAndRedos = queue->UndosAndRedos();
}

void CommandGroup::Cancel() {
    if (closed || queue == nullptr || queue != CommandQueue()) return;
    const int32_t first = FirstCommand();
    // Goes from the newest back; a failed undo ends it, and the commands not undone stay queued.
    while (queue->CurrentIndex() >= first)
        if (!queue->Undo()) break;
    // The undone commands are the scope's, at the queue's end: they go, so
    // that no redo brings them back. An older redo tail stays.
    while (queue->Count() > size_t(queue->CurrentIndex() + 1) &&
           queue->CommandAt(queue->Count() - 1)->QueueSerial() >= firstSerial)
        queue->Remove(queue->Count() - 1);
    if (step != nullptr) step->Forget();
}

bool CommandGroup::Queued() const {
    // The zero test covers a scope without a queue, whose ownSerial is 0 too.
    if (closed) return lastSerial >= ownSerial && lastSerial != 0;
    if (queue == nullptr || queue != CommandQueue() || queue->CurrentIndex() < 0) return false;
    // The scope's own commands are the newest ones.
    return queue->CommandAt(size_t(queue->CurrentIndex()))->QueueSerial() >= ownSerial;
}

int32_t CommandGroup::CloseStep(int32_t first) {
    // A merge takes the older step out of the queue, which shifts the indexes, so first is looked
    // up again.
    if (repeats == kRepeatsMerge && MergeRepeatedStep(*queue, size_t(first))) first = FirstCommand();
    const int32_t last = queue->CurrentIndex();
    // A joined step brings its own marks: A start, B end, joined by C, must become A start, B
    // none, C end.
    for (int32_t i = first; i <= last; ++i)
        queue->CommandAt(size_t(i))->SetMark(kMarkNone);
    TCommand* opening = queue->CommandAt(size_t(first));
    // A single command keeps its own caption unless the scope has a caption or a naming.
    if (caption.IsEmpty() && (namedAfterCommand || last > first)) {
        const TCommand& named = *queue->CommandAt(size_t(naming == kNamedAfterLast ? last : first));
        caption = named.CallerCaption().IsEmpty() ? named.CommandCaption() : named.CallerCaption();
    }
    if (!caption.IsEmpty()) opening->SetCallerCaption(caption);
    if (last == first) return first;
    opening->SetMark(kMarkGroupStart);
    queue->CommandAt(size_t(last))->SetMark(kMarkGroupEnd);
    return first;
}

bool CommandGroup::Open() {
    const TCommandQueue* current = CommandQueue();
    return current != nullptr && current->ScopeOpen();
}
