// One user action as one undo step: every command queued while the
// outermost scope lives becomes one group, whoever runs it. A scope inside
// another adds to the outer one; a scope in which nothing ran (or
// everything failed) leaves no step; a single command stays a plain step;
// leaving the scope early closes it. The queued marks are the scopes' to
// set, and so are the captions: no view touches either. A scope's caption
// goes to its first command; the outermost one's names the step. A step of
// several commands that was given no caption reads as its first command,
// so that the undo list shows no blank row. No view counts the queue's
// positions or undoes a command itself: a scope tells whether it queued
// anything, takes its commands back and joins an earlier step.
#pragma once

#include <cstdint>

#include "platform/wxString.h"

class TCommandQueue;

// A finished step that a later scope may join (an entry typed into a field,
// written on its way): the later scope's commands become one step with it
// while its last command is still the newest one done, so nothing was done
// or undone since. Empty until a scope on it queues something.
class CommandStep {
public:
    // No later scope joins it.
    void Forget() { *this = CommandStep(); }

private:
    friend class CommandGroup;
    const TCommandQueue* queue = nullptr;
    // The queue serials of the step's first and last commands; 0 for none.
    uint64_t first = 0;
    uint64_t last = 0;
    // The queue's undos and redos when the step ended.
    uint64_t undosAndRedos = 0;
};

class CommandGroup {
public:
    // The undo list shows the caption for the step (when not empty).
    explicit CommandGroup(const wxString& caption = wxString());
    // The step reads as its first or its last command reads in the undo
    // list (its caller's caption, else its own), even when it is a single
    // command: a new row as its creation, a deletion of several frames as
    // its final removal.
    enum Naming { kNamedAfterFirst, kNamedAfterLast };
    explicit CommandGroup(Naming naming);
    // Whether the step takes the place of the step before it when it
    // repeats that step's write (one setValue of the same object, field and
    // element, with the same renames after it): a run of typing into one
    // field is one step (MergeRepeatedStep). Only the outermost scope's
    // choice counts.
    enum Repeats { kRepeatsStay, kRepeatsMerge };
    CommandGroup(const wxString& caption, Repeats repeats);
    // A scope that joins the step (null joins none): while the step is
    // still the newest, its commands are the scope's too and the two are
    // one step, named as the step was; otherwise the scope is a step of its
    // own, with the caption and the choice of repeats. When the scope ends
    // having queued something, the step becomes the joined whole (or the
    // scope's own commands), for the next scope to join. Only the outermost
    // scope joins and records.
    explicit CommandGroup(CommandStep* step, const wxString& caption = wxString(),
                          Repeats repeats = kRepeatsStay);
    ~CommandGroup();
    CommandGroup(const CommandGroup&) = delete;
    CommandGroup& operator=(const CommandGroup&) = delete;

    // Ends the scope before its owner goes; a second call does nothing. A
    // scope held across an asynchronous step (a dialog's, in a shared
    // pointer its answer keeps) ends with the answer: the commands of the
    // step and of the answer are one step, and nothing after joins it.
    void Close();
    // Takes the scope's commands back: each is undone and dropped, so
    // neither the data nor the undo list keeps a trace of them, and a scope
    // that joined a step takes the step back with it. The scope stays open:
    // what runs in it later is its step. Nothing after Close.
    void Cancel();
    // Whether the scope ran a command that is still queued and done (a
    // joined step's commands are not its own): while the scope is open, so
    // far; after Close, as it closed.
    bool Queued() const;

    // Whether a scope is open now.
    static bool Open();

private:
    // The commands of the scope still done: from the returned index to the
    // current one (none when it is past it).
    int32_t FirstCommand() const;
    // The marks and the caption of the outermost scope's step; its first
    // command (after a merge, the one that took the step before's place).
    int32_t CloseStep(int32_t first);
    // Whether the step's last command is the newest one and done, and
    // nothing was undone or redone since.
    bool StillNewest(const CommandStep& candidate) const;

    // The queue the scope opened on; a scope outliving it closes nothing.
    TCommandQueue* queue = nullptr;
    bool closed = false;
    bool outermost = false;
    // A group of the old kind left open before the scope: the commands join
    // it, and its owner closes it. Only a value writer given mark 1
    // (datalayer/ValueWriters.h) opens one, and then its caller closes it
    // with mark 2 or CloseCommandGroup; no view opens one.
    bool joinsOpenGroup = false;
    // The queue serial of the scope's first command (a joined step's first),
    // of the first it ran itself, and of its step's last at Close (0 when it
    // left none).
    uint64_t firstSerial = 0;
    uint64_t ownSerial = 0;
    uint64_t lastSerial = 0;
    // The step the scope records into when it closes, null for none.
    CommandStep* step = nullptr;
    wxString caption;
    bool namedAfterCommand = false;
    Naming naming = kNamedAfterFirst;
    Repeats repeats = kRepeatsStay;
};
