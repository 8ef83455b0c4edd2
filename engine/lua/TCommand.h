// The base of every script command (the classes named Cmd...): the parsed Lua
// call it reads its input from, the texts the editor keeps for undo, and the
// group mark that joins several queued commands into one undo step. A
// command's Lua entry creates it, parses the call into it, runs it and then
// queues it (undoable, with a queue) or deletes it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lua/FixedHashMap.h"
#include "lua/TCommandMark.h"
#include "lua/TCommandSyntax.h"
#include "platform/wxString.h"

class TScriptValue;

// One parsed call: the values of the positional arguments the call gave, in
// order, and of the flags it gave, under their long names.
struct TCommandArguments {
    TCommandArguments();
    ~TCommandArguments();
    TCommandArguments(const TCommandArguments&) = delete;
    TCommandArguments& operator=(const TCommandArguments&) = delete;

    const TCommandSyntax* syntax = nullptr; // owned by the command table
    TFixedHashMap<wxString, std::unique_ptr<TScriptValue>, kFlagIndexBuckets> flags;
    // Held in place: a command reads a few small values once, and a block
    // for each would cost more than reading it.
    std::vector<TScriptValue> arguments;
};

class TCommand {
public:
    TCommand() = default;
    virtual ~TCommand();
    TCommand(const TCommand&) = delete;
    TCommand& operator=(const TCommand&) = delete;

    virtual bool IsUndoable() { return false; }
    // Reads the parsed call into the command's fields, then Execute.
    virtual bool Run() = 0;
    // Does or redoes the work; a result goes to LastCommandResult and is
    // pushed with PushScriptValue.
    virtual bool Execute() = 0;
    virtual bool Undo() { return false; }
    // The queue drops the command; called just before it is deleted.
    virtual void OnDiscard() {}

    TCommandArguments& Arguments() { return m_arguments; }

    // The argument at a position the call gave; false beyond them.
    bool GetArgument(size_t index, TScriptValue** out = nullptr);
    // A flag the call gave, by long name or short name (the short name is
    // turned into the long one in name); null when it was not given, and
    // logged for a short name the syntax does not know.
    TScriptValue* GetFlag(wxString& name);
    bool GetFlagValue(const wxString& name, TScriptValue** out);
    // The long name of the given flag at a position of the flag index.
    bool GetFlagNameAt(size_t position, wxString& out) const;
    // The bool of the flag "edit"; false when not given.
    bool IsEditFlagSet();
    void FreeArguments();

    const wxString& CommandString() const { return m_commandString; }
    const wxString& CallerCaption() const { return m_callerCaption; }
    // A caption left to be built is built on this first ask.
    const wxString& CommandCaption() const;
    int32_t Mark() const { return m_mark; }
    void SetCommandString(const wxString& text) { m_commandString = text; }
    void SetCallerCaption(const wxString& text) { m_callerCaption = text; }
    void SetMark(int32_t mark) { m_mark = mark; }
    // The queue numbers its commands as they come, rising along the queue:
    // an undo scope finds its own by number, whatever the queue dropped
    // before them meanwhile. 0 before the command is queued.
    uint64_t QueueSerial() const { return m_queueSerial; }

protected:
    void SetCommandCaption(const wxString& text) {
        m_commandCaption = text;
        m_captionLater = false;
    }
    // For a command that runs often and whose caption costs more than its
    // work: it keeps what the caption names as it was when it ran, and
    // BuildCommandCaption makes the text from that when it is asked for.
    void SetCaptionLater() { m_captionLater = true; }
    virtual wxString BuildCommandCaption() const { return wxString(); }

private:
    friend class TCommandQueue;

    TScriptValue* FlagByLongName(const wxString& name);

    TCommandArguments m_arguments;
    wxString m_commandString;
    wxString m_callerCaption;
    mutable wxString m_commandCaption;
    int32_t m_mark = kMarkNone;
    uint64_t m_queueSerial = 0;
    mutable bool m_captionLater = false;
};
