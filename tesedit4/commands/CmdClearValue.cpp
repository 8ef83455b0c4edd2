/*
 * Resets one field of an object to the empty value of its type, as an undoable script command. Run
 * reads the arguments into members and hands over to Execute, which looks up the object by its id,
 * keeps the old value and writes the empty one. Undo looks the object up again and writes the kept
 * value back. Both send a field change notification, so views follow in either direction.
 */
#include "commands/CmdClearValue.h"

#include <memory>

#include "commands/CommandSupport.h"
#include "commands/EditorCommands.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "lua/CommandTable.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/wxString.h"

namespace {

// The empty value of a field type; false for a type that has none here.
bool EmptyValue(int32_t type, TCommandFieldValue& value) {
    // Types that just return true below keep what a default TCommandFieldValue holds; the others
    // put their own empty value in.
    value = TCommandFieldValue();
    value.kind = type;
    switch (type) {
    case kBool:
    case kString:
    case kPath:
    case kRect:
    case kLink:
    case kRectList:
    case kPointList:
    case kLinkList:
    case kSprite:
        return true;
    case kInt:
        // For integers and points, empty is -1 and (-1,-1), not 0, since 0 is an ordinary number
        // or position.
        value.integer = -1;
        return true;
    case kPoint:
        value.point = wxPoint(-1, -1);
        return true;
    default:
        return false;
    }
}

} // namespace

int CmdClearValue::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdClearValue>(), "clearValue");
}

void CmdClearValue::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgumentDoc(L"field", L"The data field to clear; a link field only when it is not a parent link.");
    syntax.AddArgument(kScriptObject, false);
    syntax.AddArgumentDoc(L"object", L"The object that holds the field; the selected object when omitted.");
    syntax.AddFlag(L"fl", L"flush", kScriptBool, false);
    syntax.SetFlagDoc(L"fl", L"If true then the pending notifications will be flushed immediately.", L"", L"");
    syntax.SetCategory(L"DataStructCmds", L"clearValue");
}

bool CmdClearValue::Run() {
    TScriptValue* field = nullptr;
    if (!GetArgument(0, &field) || !field) return false;
    m_field = field->GetInt();
    if (!ReadTargetObject(*this, 1, "clearValue", m_target)) return false;
    m_flush = BoolFlag(*this, L"fl", false);
    SetCommandCaption(wxString::Format(CaptionFormat(L"CmdClearValue%s%s").wc_str(),
                                       FieldCaption(m_field).wc_str(), ObjectIdCaption(m_target).wc_str()));
    return Execute();
}

bool CmdClearValue::Execute() {
    // Sends what was pending before this command, so the change made below is not part of that
    // flush.
    if (m_flush) DispatchLinkEvents();
    TTesObjRef object;
    if (!ResolveCommandObject(m_target, object)) {
        LogCommandError(L"clearValue failed: could not find object '" + IdPairText(m_target) + L"'");
        return false;
    }
    // The type comes from the object itself and decides how the old value is read and which empty
    // value fits.
    m_fieldType = object.GetFieldType(m_field);
    TCommandFieldValue empty;
    // A field without an empty value would be a command that changes
    // nothing, and an undo step that does nothing: refused.
    if (!EmptyValue(m_fieldType, empty)) {
        LogCommandError(wxString::Format(L"clearValue: field V%s of object \"%s\" has no empty value, nothing changed.",
                                         GetFieldName(m_field).wc_str(), object.GetName().ToWx().wc_str()));
        return false;
    }
    // Must come before the write, as Undo has no other source for the old value.
    ReadFieldValue(object, m_field, m_fieldType, m_old);
    if (!WriteFieldValue(object, m_field, empty)) {
        LogCommandError(wxString::Format(L"clearValue: failed to clear field V%s of object \"%s\"",
                                         GetFieldName(m_field).wc_str(), object.GetName().ToWx().wc_str()));
        return false;
    }
    PostFieldChange(object, m_field);
    return true;
}

bool CmdClearValue::Undo() {
    TTesObjRef object;
    if (!ResolveCommandObject(m_target, object)) {
        LogCommandError(L"Undo of clearValue failed: could not find object '" + IdPairText(m_target) + L"'");
        return false;
    }
    TTesObjRef linked;
    // The old link target may be gone by now. This is checked before anything is written, so a
    // failed undo leaves the field as it is.
    if (m_old.kind == kLink && !m_old.link.IsEmpty() && !ResolveLinkTarget(m_old.link, linked)) {
        LogCommandError(L"Undo of clearValue failed: could not find linked object '" + IdPairText(m_old.link) + L"'");
        return false;
    }
    WriteFieldValue(object, m_field, m_old);
    PostFieldChange(object, m_field);
    // Here the flush comes last, so the notification of the undo itself goes out with it.
    if (m_flush) DispatchLinkEvents();
    return true;
}

void RegisterCmdClearValue() {
    RegisterEditorCommand("clearValue", &CmdClearValue::LuaEntry, &CmdClearValue::DefineSyntax);
}
