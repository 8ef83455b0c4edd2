#include "lua/TCommandQueue.h"

#include "lua/TCommand.h"
#include "platform/Log.h"

namespace {

std::unique_ptr<TCommandQueue>& QueueSlot() {
    static std::unique_ptr<TCommandQueue> queue;
    return queue;
}

void LogQueueInfo(const wchar_t* message) {
    if (GetLogLevel() > 1) Log(2, L"%s", message);
}

} // namespace

TCommandQueue::~TCommandQueue() {
    Clear();
}

void TCommandQueue::Discard(size_t index) {
    if (static_cast<int32_t>(index) <= m_saved) m_savedKnown = false;
    m_commands[index]->OnDiscard();
    m_commands.erase(m_commands.begin() + static_cast<std::ptrdiff_t>(index));
}

void TCommandQueue::Add(std::unique_ptr<TCommand> command) {
    DropRedoTail();
    command->m_queueSerial = ++m_lastSerial;
    m_commands.push_back(std::move(command));
    m_current = static_cast<int32_t>(m_commands.size()) - 1;
}

// A step is one command, or a group from its end mark back to its start mark.
// The saved position always ends a step: a group done across it (a typed
// entry that went on after a save) is undone down to it and redone up to
// it, then the rest of the group as a step of its own.
// A command of the step that fails leaves the position where it was: the
// commands of the step already undone are redone (and already redone ones
// undone), so the data and the position keep agreeing.
bool TCommandQueue::Undo() {
    if (m_current < 0) {
        LogQueueInfo(L"No command to undo in queue.");
        return false;
    }
    const int32_t top = m_current;
    int32_t first = top;
    if (m_commands[top]->Mark() == kMarkGroupEnd) {
        while (first > 0 && m_commands[first]->Mark() != kMarkGroupStart)
            --first;
    } else if (const int32_t head = SplitGroupStart(top); head >= 0) {
        first = head;
    }
    if (m_savedKnown && m_saved >= first && m_saved < top) first = m_saved + 1;
    for (int32_t index = top; index >= first; --index) {
        if (m_commands[index]->Undo()) continue;
        for (int32_t i = index + 1; i <= top; ++i)
            m_commands[i]->Execute();
        return false;
    }
    m_current = first - 1;
    ++m_undosAndRedos;
    ReportSavedState();
    return true;
}

bool TCommandQueue::Redo() {
    const int32_t first = m_current + 1;
    const int32_t count = static_cast<int32_t>(m_commands.size());
    if (first >= count) {
        LogQueueInfo(L"No command to redo in queue.");
        return false;
    }
    int32_t last = first;
    if (m_commands[first]->Mark() == kMarkGroupStart) {
        while (last + 1 < count && m_commands[last]->Mark() != kMarkGroupEnd)
            ++last;
    } else if (const int32_t tail = SplitGroupEnd(first); tail >= 0) {
        last = tail;
    }
    if (m_savedKnown && m_saved >= first && m_saved < last) last = m_saved;
    for (int32_t index = first; index <= last; ++index) {
        if (m_commands[index]->Execute()) continue;
        for (int32_t i = index - 1; i >= first; --i)
            m_commands[i]->Undo();
        return false;
    }
    m_current = last;
    ++m_undosAndRedos;
    ReportSavedState();
    return true;
}

int32_t TCommandQueue::SplitGroupStart(int32_t index) const {
    // A group's end after the index, before any other mark...
    const int32_t count = static_cast<int32_t>(m_commands.size());
    int32_t end = index + 1;
    while (end < count && m_commands[end]->Mark() == kMarkNone)
        ++end;
    if (end >= count || m_commands[end]->Mark() != kMarkGroupEnd) return -1;
    // ...and its start at or before it; an end without a start reaches
    // back to the first command, as its undo does.
    for (int32_t i = index; i >= 0; --i) {
        const int32_t mark = m_commands[i]->Mark();
        if (mark == kMarkGroupStart) return i;
        if (mark == kMarkGroupEnd) return -1;
    }
    return 0;
}

int32_t TCommandQueue::SplitGroupEnd(int32_t index) const {
    // A group's start before the index, after any other mark...
    int32_t start = index - 1;
    while (start >= 0 && m_commands[start]->Mark() == kMarkNone)
        --start;
    if (start < 0 || m_commands[start]->Mark() != kMarkGroupStart) return -1;
    // ...and its end at or after it; a start without an end reaches to the
    // last command, as its redo does.
    const int32_t count = static_cast<int32_t>(m_commands.size());
    for (int32_t i = index; i < count; ++i) {
        const int32_t mark = m_commands[i]->Mark();
        if (mark == kMarkGroupEnd) return i;
        if (mark == kMarkGroupStart) return -1;
    }
    return count - 1;
}

void TCommandQueue::MarkSaved() {
    m_saved = m_current;
    m_savedKnown = true;
}

void TCommandQueue::ReportSavedState() const {
    if (AtSavedState() && m_savedStateHook) m_savedStateHook();
}

bool TCommandQueue::Remove(size_t index) {
    if (index >= m_commands.size()) return false;
    Discard(index);
    if (m_current >= static_cast<int32_t>(index)) --m_current;
    return true;
}

void TCommandQueue::Clear() {
    while (!m_commands.empty())
        Discard(m_commands.size() - 1);
    m_current = -1;
    m_saved = -1;
    m_savedKnown = false;
}

int32_t TCommandQueue::DropRedoTail() {
    while (static_cast<int32_t>(m_commands.size()) - 1 > m_current)
        Discard(m_commands.size() - 1);
    return static_cast<int32_t>(m_commands.size());
}

TCommand* TCommandQueue::FindOpenGroup() const {
    for (size_t i = m_commands.size(); i-- > 0;) {
        const int32_t mark = m_commands[i]->Mark();
        if (mark == kMarkGroupStart) return m_commands[i].get();
        if (mark == kMarkGroupEnd) return nullptr;
    }
    return nullptr;
}

wxString TCommandQueue::At(int32_t index) const {
    if (static_cast<uint32_t>(index) >= m_commands.size()) {
        if (GetLogLevel() >= 1) Log(1, L"Command-queue index out of bounds");
        return L"NA";
    }
    return m_commands[index]->CommandString();
}

TCommandQueue* CommandQueue() {
    return QueueSlot().get();
}

void SetCommandQueue(std::unique_ptr<TCommandQueue> queue) {
    QueueSlot() = std::move(queue);
}

void CloseCommandGroup() {
    TCommandQueue* queue = CommandQueue();
    if (!queue || queue->CurrentIndex() < 0) return;
    TCommand* current = queue->CommandAt(static_cast<size_t>(queue->CurrentIndex()));
    if (current->Mark() == kMarkGroupStart) {
        current->SetMark(kMarkNone);
        return;
    }
    for (int32_t i = queue->CurrentIndex() - 1; i >= 0; --i) {
        const int32_t mark = queue->CommandAt(static_cast<size_t>(i))->Mark();
        if (mark == kMarkGroupStart) current->SetMark(kMarkGroupEnd);
        if (mark != kMarkNone) return;
    }
}
