/*
 * Renames an object or moves it among its siblings, and takes either back. Run turns the script
 * arguments into members and calls Execute, which looks the object up by id, records the state
 * before the edit, changes the object and posts an event. Undo depends on that record: the old
 * name and stamp for a rename, the number of steps really made and the stamp for a move.
 */
#include "commands/NameOrderCommands.h"

#include <memory>

#include "commands/CommandSupport.h"
#include "commands/EditorCommands.h"
#include "commands/FieldValues.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/LinkNotifications.h"
#include "lua/CommandTable.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"

namespace {

// The caller's words open the message, so a failed lookup shows whether it happened while
// executing or undoing.
bool ResolveOrLog(const TObjectId& id, TTesObjRef& object, const wchar_t* what) {
    if (ResolveCommandObject(id, object)) return true;
    LogCommandError(wxString(what) + L" could not find object '" + IdPairText(id) + L"'");
    return false;
}

// Must run after the move. Direction 0 is reported as a move up, any other value as a move down,
// together with the parent and the field that hold the object.
void PostMove(const TTesObjRef& object, int32_t direction, int32_t steps) {
    if (direction == 0)
        PostMovedUp(object.GetParent(), object.GetParentField(), object, steps);
    else
        PostMovedDown(object.GetParent(), object.GetParentField(), object, steps);
}

} // namespace

int CmdSetName::LuaEntry(lua_State* state) { return CommandLuaEntry(state, std::make_unique<CmdSetName>(), "setName"); }

void CmdSetName::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptObject, true);
    syntax.AddArgumentDoc(L"object", L"Specifies an object to rename.");
    syntax.AddArgument(kScriptString, true);
    syntax.AddArgumentDoc(L"name", L"The new name of the object.");
    syntax.AddFlag(L"fl", L"flush", kScriptBool, false);
    syntax.SetFlagDoc(L"fl", L"If true then the pending notifications will be flushed immediately.", L"", L"");
    syntax.SetCategory(L"DataStructCmds", L"setName");
}

bool CmdSetName::Run() {
    TScriptValue* object = nullptr;
    TScriptValue* name = nullptr;
    if (!GetArgument(0, &object) || !GetArgument(1, &name) || !object || !name) return false;
    m_object = object->GetObject().GetRef();
    m_name = name->GetString();
    m_flush = BoolFlag(*this, L"fl", false);
    SetCommandCaption(wxString::Format(CaptionFormat(L"CmdSetName%s%s").wc_str(), ObjectIdCaption(m_object).wc_str(),
                                       m_name.wc_str()));
    // Overwritten by Execute as soon as the object is found.
    m_oldStamp = -1;
    return Execute();
}

bool CmdSetName::Execute() {
    if (m_flush) DispatchLinkEvents();
    TTesObjRef object;
    if (!ResolveOrLog(m_object, object, L"setName failed:")) return false;
    // Name and stamp are read before SetName, because afterwards the old name is gone. They are
    // read again on each Execute.
    m_oldName = object.GetName().ToWx();
    m_oldStamp = object.GetStamp();
    // The name the object has already is no error: nothing changes.
    if (!object.SetName(TUtf8String(m_name))) return true;
    // Reached only after a real change, so setting the same name leaves the stamp alone and posts
    // no event.
    object.Touch();
    PostRename(object);
    return true;
}

// Lets one command stand for two renames in a row. After A to B and then B to C, the second
// command takes over A, and its Undo goes straight from C to A. Call it after Execute, which would
// overwrite the values taken; a command for another object changes nothing.
void CmdSetName::TakeOldName(const CmdSetName& earlier) {
    if (earlier.m_object != m_object) return;
    m_oldName = earlier.m_oldName;
    m_oldStamp = earlier.m_oldStamp;
}

bool CmdSetName::Undo() {
    TTesObjRef object;
    if (!ResolveOrLog(m_object, object, L"Undo of setName failed:")) return false;
    object.SetName(TUtf8String(m_oldName));
    // Restored after the name, so the object ends with the stamp that belongs to it.
    object.SetStamp(m_oldStamp);
    PostRename(object);
    if (m_flush) DispatchLinkEvents();
    return true;
}

int CmdChangeOrder::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdChangeOrder>(), "changeOrder");
}

void CmdChangeOrder::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptString, true);
    syntax.AddArgumentDoc(L"up/down", L"Defines how the order is changed.");
    syntax.AddArgument(kScriptObject, false);
    syntax.AddArgumentDoc(L"object", L"The object whose place changes; the selected object when omitted.");
    syntax.AddFlag(L"am", L"amount", kScriptInt, false);
    syntax.SetFlagDoc(L"am", L"Defines the number of positions the object will be moved up/down. Default is 1.", L"",
                      L"");
    syntax.AddFlag(L"fl", L"flush", kScriptBool, false);
    syntax.SetFlagDoc(L"fl", L"If true then the pending notifications will be flushed immediately.", L"", L"");
    syntax.SetCategory(L"DataStructCmds", L"changeOrder");
}

bool CmdChangeOrder::Run() {
    TScriptValue* direction = nullptr;
    if (!GetArgument(0, &direction) || !direction) return false;
    const wxString word = direction->GetString();
    // Upper and lower case are treated alike, so Down and DOWN work too; any other word ends the
    // command before something has changed.
    if (word.CmpNoCase(L"down") == 0) {
        m_direction = kDown;
    } else if (word.CmpNoCase(L"up") == 0) {
        m_direction = kUp;
    } else {
        if (GetLogLevel() >= 1) Log(1, L"Invalid order value for 'changeOrder': %s", word.wc_str());
        return false;
    }
    // The object is argument 1 here, behind the direction, and may be omitted.
    if (!ReadTargetObject(*this, 1, "changeOrder", m_object)) return false;
    m_amount = IntFlag(*this, L"am", 1);
    m_flush = BoolFlag(*this, L"fl", false);
    const wchar_t* key = m_direction == kDown ? L"CmdChangeOrderDown%s" : L"CmdChangeOrderUp%s";
    SetCommandCaption(wxString::Format(CaptionFormat(key).wc_str(), ObjectIdCaption(m_object).wc_str()));
    return Execute();
}

bool CmdChangeOrder::Execute() {
    if (m_flush) DispatchLinkEvents();
    m_moves = 0;
    TTesObjRef object;
    if (!ResolveOrLog(m_object, object, L"changeOrder failed:")) return false;
    // Read before the move but stored in the member only once something has moved.
    const int32_t stamp = object.GetStamp();
    // Holds the steps really made, which can be fewer than asked: the third object moved up by 5
    // makes 2 steps. Undo must go back by these 2, not by 5, or it would overshoot when moving
    // down.
    m_moves = object.Reorder(m_direction, m_amount);
    // Nothing moved (first or last already): no change and no undo step.
    if (m_moves == 0) {
        LogCommandError(L"changeOrder: object \"" + object.GetName().ToWx() + L"\" did not move, nothing changed.");
        return false;
    }
    PostMove(object, m_direction, m_moves);
    m_oldStamp = stamp;
    object.Touch();
    return true;
}

bool CmdChangeOrder::Undo() {
    TTesObjRef object;
    if (!ResolveOrLog(m_object, object, L"Undo of changeOrder failed:")) return false;
    // Undo moves the opposite way, by the count from Execute.
    const int32_t back = m_direction == kUp ? kDown : kUp;
    const int32_t moved = object.Reorder(back, m_moves);
    object.SetStamp(m_oldStamp);
    // Fewer steps than needed mean the siblings no longer allow the full way back. No move event
    // is posted then.
    if (moved < m_moves) {
        LogCommandError(L"Undo change order of object \"" + object.GetName().ToWx() + L"\" failed");
        return false;
    }
    PostMove(object, back, m_moves);
    if (m_flush) DispatchLinkEvents();
    return true;
}

void RegisterCmdSetName() { RegisterEditorCommand("setName", &CmdSetName::LuaEntry, &CmdSetName::DefineSyntax); }
void RegisterCmdChangeOrder() {
    RegisterEditorCommand("changeOrder", &CmdChangeOrder::LuaEntry, &CmdChangeOrder::DefineSyntax);
}
