// One user action as one undo step: every command queued while the
// outermost scope lives becomes one group, whoever runs it. A scope inside
// another adds to the outer one; a scope in which nothing ran (or
// everything failed) leaves no step; a single command stays a plain step;
// leaving the scope early closes it. The queued marks are the scopes' to
// set, and so are the captions: no view touches either. A scope's caption
// goes to its first command; the outermost one's names the step. A step of
// several commands that was given no caption reads as its first command,
// so that the undo list shows no blank row.
#pragma once

#include <cstdint>

#include "platform/wxString.h"

class TCommandQueue;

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
    // The commands queued from the queue index firstQueued on, run before
    // the scope opened (a dialog's, while it was open), are the scope's
    // too: a group they opened is the scope's to close.
    CommandGroup(const wxString& caption, int32_t firstQueued);
    ~CommandGroup();
    CommandGroup(const CommandGroup&) = delete;
    CommandGroup& operator=(const CommandGroup&) = delete;

    // Ends the scope before its owner goes; a second call does nothing. A
    // scope held across an asynchronous step (a dialog's, in a shared
    // pointer its answer keeps) ends with the answer: the commands of the
    // step and of the answer are one step, and nothing after joins it.
    void Close();

    // Whether a scope is open now.
    static bool Open();

private:
    // The commands of the scope still done: from the returned index to the
    // current one (none when it is past it).
    int32_t FirstCommand() const;
    void CloseStep(int32_t first);

    // The queue the scope opened on; a scope outliving it closes nothing.
    TCommandQueue* queue = nullptr;
    bool closed = false;
    bool outermost = false;
    // A group of the old kind left open before the scope: the commands join
    // it, and its owner closes it. Only a value writer given mark 1
    // (datalayer/ValueWriters.h) opens one, and then its caller closes it
    // with mark 2 or CloseCommandGroup; no view opens one.
    bool joinsOpenGroup = false;
    // The queue serial of the scope's first command.
    uint64_t firstSerial = 0;
    wxString caption;
    bool namedAfterCommand = false;
    Naming naming = kNamedAfterFirst;
    Repeats repeats = kRepeatsStay;
};
