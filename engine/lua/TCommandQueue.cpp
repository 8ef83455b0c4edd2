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
// A command of the step that fails leaves the position where it was: the
// commands of the step already undone are redone (and already redone ones
// undone), so the data and the position keep agreeing.
bool TCommandQueue::Undo() {
    if (m_current < 0) {
        LogQueueInfo(L"No command to undo in queue.");
        return false;
    }
    const int32_t top = m_current;
    int32_t index = top;
    const bool group = m_commands[top]->Mark() == kMarkGroupEnd;
    for (;;) {
        if (!m_commands[index]->Undo()) {
            for (int32_t i = index + 1; i <= top; ++i)
                m_commands[i]->Execute();
            return false;
        }
        if (!group || m_commands[index]->Mark() == kMarkGroupStart || index == 0) break;
        --index;
    }
    m_current = index - 1;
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
    const bool group = m_commands[first]->Mark() == kMarkGroupStart;
    int32_t index = first;
    for (;;) {
        if (!m_commands[index]->Execute()) {
            for (int32_t i = index - 1; i >= first; --i)
                m_commands[i]->Undo();
            return false;
        }
        if (!group || m_commands[index]->Mark() == kMarkGroupEnd || index + 1 >= count) break;
        ++index;
    }
    m_current = index;
    ++m_undosAndRedos;
    ReportSavedState();
    return true;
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
