// copyObjects puts copies of objects on the clipboard as text; pasteObjects
// and pasteObjectsFromString insert copies of the objects of such a text
// into a parent's list, undoable through the creation store.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "data/store/TObjectId.h"
#include "lua/TCommand.h"
#include "platform/wxString.h"

struct lua_State;

// Where the object text goes and comes from: the desktop's clipboard unless
// a test or a host sets its own.
struct TClipboardText {
    std::function<bool(const wxString& text)> put;
    std::function<bool(wxString& text)> get;
};
void SetClipboardText(TClipboardText clipboard);
// Through the set clipboard, or the desktop's.
bool WriteTextValue(const wxString& text);
bool GetClipboardText(wxString& text);

class CmdCopyObjects : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);
    bool Run() override;
    bool Execute() override { return true; }
};

class CmdPasteObjects : public TCommand {
public:
    // fromString: the text is the call's second argument.
    explicit CmdPasteObjects(bool fromString) : m_fromString(fromString) {}
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);

    bool IsUndoable() override { return true; }
    bool Run() override;
    bool Execute() override;
    bool Undo() override;
    void OnDiscard() override;

private:
    const wchar_t* Name() const { return m_fromString ? L"pasteObjectsFromString" : L"pasteObjects"; }

    bool m_fromString;
    bool m_fromRun = false;
    int32_t m_table = -1;
    wxString m_text;
    TObjectId m_parent;
    int32_t m_field = -1;
    bool m_flush = false;
    bool m_inStore = false;
    std::vector<TObjectId> m_pasted;
    std::vector<TObjectId> m_stored;
    std::vector<int32_t> m_nextIds;
};

// The paste whose object text comes with the call instead of from the
// clipboard, so a script can paste what it built.
class CmdPasteObjectsFromString : public CmdPasteObjects {
public:
    CmdPasteObjectsFromString() : CmdPasteObjects(true) {}
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);
};

void RegisterCmdCopyObjects();
void RegisterCmdPasteObjects();
void RegisterCmdPasteObjectsFromString();
