// One user action as one undo step: every command queued while the
// outermost scope lives becomes one group, whoever runs it and with
// whatever mark. A scope inside another adds to the outer one; a scope in
// which nothing ran (or everything failed) leaves no step; a single
// command stays a plain step; leaving the scope early closes it. The
// queued marks are this scope's to set: no view touches them. A step of
// several commands that was given no caption reads as its first command,
// so that the undo list shows no blank row.
#pragma once

#include <cstdint>

#include "platform/wxString.h"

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
    bool closed = false;
    bool outermost = false;
    // A group of the old kind left open before the scope: the commands join
    // it, and its owner closes it.
    bool joinsOpenGroup = false;
    // The queue serial of the scope's first command.
    uint64_t firstSerial = 0;
    wxString caption;
    bool namedAfterCommand = false;
    Naming naming = kNamedAfterFirst;
};
