/*
 * Sets the one shared selection that commands fall back on when they get no object argument. Run
 * reads the target and calls Execute, which remembers the selection it replaces; Undo puts that
 * one back. No data field is written and no change is posted.
 */
#include "commands/CmdSelectObject.h"

#include <memory>

#include "commands/CommandSupport.h"
#include "commands/EditorCommands.h"
#include "datalayer/LinkNotifications.h"
#include "lua/CommandArgType.h"
#include "lua/CommandTable.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/wxString.h"

int CmdSelectObject::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdSelectObject>(), "selectObject");
}

void CmdSelectObject::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptObject, true);
    syntax.AddArgumentDoc(L"object", L"The object that commands without an object argument work on.");
    syntax.AddFlag(L"fl", L"flush", kScriptBool, false);
    syntax.SetFlagDoc(L"fl", L"If true then the pending notifications will be flushed immediately.", L"", L"");
    syntax.SetCategory(L"DataStructCmds", L"selectObject");
}

bool CmdSelectObject::Run() {
    TScriptValue* value = nullptr;
    if (!GetArgument(0, &value) || !value) return false;
    m_target = value->GetObject().GetRef();
    m_flush = BoolFlag(*this, L"fl", false);
    SetCommandCaption(wxString::Format(CaptionFormat(L"CmdSelectObject%s").wc_str(),
                                       ObjectIdCaption(m_target).wc_str()));
    return Execute();
}

bool CmdSelectObject::Execute() {
    if (m_flush) DispatchLinkEvents();
    // Read anew on each Execute, so a repeated command returns to what was selected just before
    // it.
    m_previous = SelectedObject();
    SelectedObject() = m_target;
    m_done = true;
    return true;
}

bool CmdSelectObject::Undo() {
    // Undo works once per Execute. A second call would otherwise put back an old selection over a
    // newer one.
    if (!m_done) return false;
    SelectedObject() = m_previous;
    m_done = false;
    return true;
}

void RegisterCmdSelectObject() {
    RegisterEditorCommand("selectObject", &CmdSelectObject::LuaEntry, &CmdSelectObject::DefineSyntax);
}
