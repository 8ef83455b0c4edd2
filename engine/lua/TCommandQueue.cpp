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
    m_commands[index]->OnDiscard();
    m_commands.erase(m_commands.begin() + static_cast<std::ptrdiff_t>(index));
}

void TCommandQueue::Add(std::unique_ptr<TCommand> command) {
    DropRedoTail();
    m_commands.push_back(std::move(command));
    m_current = static_cast<int32_t>(m_commands.size()) - 1;
}

bool TCommandQueue::Undo() {
    if (m_current < 0) {
        LogQueueInfo(L"No command to undo in queue.");
        return false;
    }
    if (m_commands[m_current]->Mark() != kMarkGroupEnd) return m_commands[m_current--]->Undo();
    bool result = true;
    for (;;) {
        TCommand* command = m_commands[m_current].get();
        const bool undone = command->Undo();
        result = result && undone;
        --m_current;
        if (command->Mark() == kMarkGroupStart || m_current < 0) return result;
    }
}

bool TCommandQueue::Redo() {
    const size_t next = static_cast<size_t>(m_current + 1);
    if (next >= m_commands.size()) {
        LogQueueInfo(L"No command to redo in queue.");
        return false;
    }
    if (m_commands[next]->Mark() != kMarkGroupStart) {
        m_current = static_cast<int32_t>(next);
        return m_commands[next]->Execute();
    }
    bool result = true;
    for (;;) {
        TCommand* command = m_commands[m_current + 1].get();
        const bool redone = command->Execute();
        result = result && redone;
        ++m_current;
        if (command->Mark() == kMarkGroupEnd || static_cast<size_t>(m_current + 1) >= m_commands.size())
            return result;
    }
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
