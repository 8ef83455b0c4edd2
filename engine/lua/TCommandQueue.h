// The history of done commands for undo and redo. Commands after the current
// index are the undone ones that redo replays; doing a new command drops
// them. A run of commands from one marked as a group's start to one marked as
// its end is undone and redone as one step, but the position the project was
// saved at always ends a step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/wxString.h"

class TCommand;

class TCommandQueue {
public:
    TCommandQueue() = default;
    ~TCommandQueue();
    TCommandQueue(const TCommandQueue&) = delete;
    TCommandQueue& operator=(const TCommandQueue&) = delete;

    // Queues a command that has just been done, after dropping the redo tail.
    void Add(std::unique_ptr<TCommand> command);
    // One step back or forward; false when there is none (logged at info
    // level) or when a command of the step failed, which leaves the position
    // and the step's other commands as they were.
    bool Undo();
    bool Redo();
    // Drops one command; false for an index out of range.
    bool Remove(size_t index);
    void Clear();
    // Drops the undone commands; the number of commands left.
    int32_t DropRedoTail();
    // The first command of a group that has no end yet, or null.
    TCommand* FindOpenGroup() const;
    // The command string at the index, "NA" (logged) out of range.
    wxString At(int32_t index) const;

    // The position the project was last saved (or loaded) at. An undo or a
    // redo that arrives there runs the hook: the project is as saved again.
    // Dropping a command done before that position loses it for good.
    void MarkSaved();
    bool AtSavedState() const { return m_savedKnown && m_current == m_saved; }
    // Whether the project was saved right after one of the commands from
    // first to last: folding them into a later step would lose that state.
    bool SavedWithin(size_t first, size_t last) const {
        return m_savedKnown && m_saved >= static_cast<int32_t>(first) && m_saved <= static_cast<int32_t>(last);
    }
    void SetSavedStateHook(std::function<void()> hook) { m_savedStateHook = std::move(hook); }

    // The undo scopes open on the queue (the editor's CommandGroup): only
    // the outermost makes the commands queued under it one step. Opening
    // answers whether the scope is the outermost.
    bool OpenScope() { return m_openScopes++ == 0; }
    void CloseScope() {
        if (m_openScopes > 0) --m_openScopes;
    }
    bool ScopeOpen() const { return m_openScopes > 0; }

    // The serial the next queued command gets (TCommand::QueueSerial).
    uint64_t NextSerial() const { return m_lastSerial + 1; }
    // How many undos and redos the queue has taken; with the serials, what
    // tells an editor's step that nothing was done or undone since it ended.
    uint64_t UndosAndRedos() const { return m_undosAndRedos; }
    int32_t CurrentIndex() const { return m_current; }
    size_t Count() const { return m_commands.size(); }
    TCommand* CommandAt(size_t index) const {
        return index < m_commands.size() ? m_commands[index].get() : nullptr;
    }

private:
    // OnDiscard, then deletes the command and takes it out.
    void Discard(size_t index);

    void ReportSavedState() const;
    // The start of the group around the index whose end lies after it,
    // where the saved position split it; -1 when there is none. And the end
    // of the group around the index whose start lies before it.
    int32_t SplitGroupStart(int32_t index) const;
    int32_t SplitGroupEnd(int32_t index) const;

    int32_t m_current = -1;
    int32_t m_openScopes = 0;
    uint64_t m_lastSerial = 0;
    uint64_t m_undosAndRedos = 0;
    std::vector<std::unique_ptr<TCommand>> m_commands;
    int32_t m_saved = -1;
    bool m_savedKnown = true;
    std::function<void()> m_savedStateHook;
};

// The queue between InitCommandSystem and ShutdownCommandSystem, else null.
TCommandQueue* CommandQueue();
void SetCommandQueue(std::unique_ptr<TCommandQueue> queue);
// Ends the open group of the queue at its current command.
void CloseCommandGroup();
