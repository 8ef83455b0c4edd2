/*
 * Puts one element into a list field or takes one out, by reading the whole list, changing it in
 * memory and writing it back. Run checks the arguments, stores them in members and calls Execute,
 * which resolves the object from its id on every call. Execute keeps the stamp from before the
 * edit, and for a removal also the element taken out; Undo needs both. Every edit posts a list
 * event, and Undo posts the opposite one.
 */
#include "commands/ListValueCommands.h"

#include <memory>

#include "commands/CommandSupport.h"
#include "commands/EditorCommands.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "lua/CommandArgType.h"
#include "lua/CommandTable.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// These names go through the translation for the caption. The question mark serves removeValue,
// which builds its caption before the field type is checked.
const wchar_t* TypeName(int32_t elementKind) {
    switch (elementKind) {
    case kRect: return L"t_rect";
    case kPoint: return L"t_point";
    case kString: return L"t_string";
    case kInt: return L"t_int";
    case kPath: return L"t_path";
    case kSprite: return L"t_sprite";
    case kFloat: return L"t_float";
    case kBool: return L"t_bool";
    default: return L"?";
    }
}

// The value as an element of the kind; false (logged) for another type.
bool PrepareElement(TScriptValue& value, int32_t kind, int32_t field, TCommandFieldValue& out) {
    out.kind = kind;
    const int32_t type = value.Kind();
    bool fits = false;
    switch (kind) {
    case kInt:
        // Integers are the one kind with a conversion: a float is turned into an integer in place,
        // so the kind has to be read again below. The reverse does not hold, and an integer given
        // for a float list is refused.
        if (type == kScriptFloat) value.FloatToInt();
        fits = value.Kind() == kScriptInt;
        out.integer = value.GetInt();
        break;
    case kFloat:
        fits = type == kScriptFloat;
        out.number = value.GetFloat();
        break;
    case kBool:
        fits = type == kScriptBool;
        out.boolean = value.GetBool();
        break;
    case kString:
    // Paths arrive as plain script strings and share the text member; only the kind tells them
    // apart.
    case kPath:
        fits = type == kScriptString;
        out.text = TUtf8String(value.GetString());
        break;
    case kPoint:
        fits = type == kScriptPoint;
        out.point = value.GetPoint();
        break;
    case kSprite:
        fits = type == kScriptSprite;
        // The picture is stored among the list members of the value, unlike the simple kinds,
        // which have members of their own.
        out.Lists().sprite = value.GetSprite();
        break;
    case kRect:
        fits = type == kScriptRect;
        out.rect = value.GetRect();
        break;
    default:
        break;
    }
    // Reports the type the script passed, read before any conversion. The message depends on the
    // log level, the result does not.
    if (!fits && GetLogLevel() >= 1)
        Log(1, L"Wrong argument type (%s) for field %s", ScriptTypeName(type), GetFieldName(field).wc_str());
    return fits;
}

bool RequireIndex(TCommand& command, const char* name, int32_t& position) {
    // The default of -1 alone cannot tell a missing flag from a given -1, so the flag itself is
    // looked up next. A negative index that was given passes here and is refused by the bounds
    // check in Execute.
    position = IntFlag(command, L"index", -1);
    TScriptValue* flag = nullptr;
    if (command.GetFlagValue(L"index", &flag) && flag) return true;
    LogCommandError(wxString::Format(L"Flag '%s' must be specified for %s.", L"index",
                                     wxString::FromCStr(name).wc_str()));
    return false;
}

// Without the value the object moves from argument 2 to argument 1, and the two Run methods read
// it at those positions.
void DefineListSyntax(TCommandSyntax& syntax, bool withValue, const wchar_t* name) {
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgumentDoc(L"field", L"The data field to change, of a list type such as t_vint.");
    if (withValue) {
        syntax.AddArgument(kArgVariant, true);
        syntax.AddArgumentDoc(L"value", L"The element to insert; it must match the list's element type.");
    }
    syntax.AddArgument(kScriptObject, false);
    syntax.AddArgumentDoc(L"object", L"The object that holds the field; the selected object when omitted.");
    syntax.AddFlag(L"i", L"index", kScriptInt, false);
    syntax.SetFlagDoc(L"i", L"The position in the list, counted from 0.", L"", L"");
    syntax.AddFlag(L"fl", L"flush", kScriptBool, false);
    syntax.SetFlagDoc(L"fl", L"If true then the pending notifications will be flushed immediately.", L"", L"");
    syntax.SetCategory(L"DataStructCmds", name);
}

wxString ListCaption(const wchar_t* key, int32_t elementKind, int32_t field, const TObjectId& target) {
    return wxString::Format(CaptionFormat(key).wc_str(), tr(TypeName(elementKind)).wc_str(),
                            FieldCaption(field).wc_str(), ObjectIdCaption(target).wc_str());
}

} // namespace

int CmdInsertValue::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdInsertValue>(), "insertValue");
}

void CmdInsertValue::DefineSyntax(TCommandSyntax& syntax) { DefineListSyntax(syntax, true, L"insertValue"); }

bool CmdInsertValue::Run() {
    if (!RequireIndex(*this, "insertValue", m_position)) return false;
    TScriptValue* field = nullptr;
    TScriptValue* value = nullptr;
    if (!GetArgument(0, &field) || !GetArgument(1, &value) || !field || !value) return false;
    m_field = field->GetInt();
    const int32_t kind = ElementKindOf(GetFieldType(m_field));
    // A negative kind means the field is not a list type handled here. Tested before
    // PrepareElement, which needs a valid kind to choose the member to fill.
    if (kind < 0) {
        LogCommandError(L"Unsupported value-type.");
        return false;
    }
    if (!PrepareElement(*value, kind, m_field, m_element)) return false;
    if (!ReadTargetObject(*this, 2, "insertValue", m_target)) return false;
    m_flush = BoolFlag(*this, L"fl", false);
    SetCommandCaption(ListCaption(L"CmdInsertValue%s%s%s", kind, m_field, m_target));
    m_stamp = -1;
    return Execute();
}

bool CmdInsertValue::Execute() {
    if (m_flush) DispatchLinkEvents();
    // Cleared first, so that any failure below leaves a command that Undo refuses.
    m_done = false;
    TTesObjRef object;
    if (!ResolveCommandObject(m_target, object)) {
        LogCommandError(L"insertValue failed: could not find object '" + IdPairText(m_target) + L"'");
        return false;
    }
    const int32_t listType = object.GetFieldType(m_field);
    // Run tested the type known for the field; this tests the type the object itself reports,
    // since the object is resolved only here.
    if (ElementKindOf(listType) != m_element.kind) {
        LogCommandError(L"Unsupported value-type.");
        return false;
    }
    TCommandFieldValue list;
    ReadFieldValue(object, m_field, listType, list);
    // The length itself is a valid position and appends: a list of three takes 0 to 3 and refuses
    // 4. The test for negative values must come before the cast, which would turn -1 into a huge
    // number.
    if (m_position < 0 || static_cast<size_t>(m_position) > ListLength(list)) {
        LogCommandError(L"Index out of bounds.");
        return false;
    }
    InsertElement(list, static_cast<size_t>(m_position), m_element);
    if (!WriteFieldValue(object, m_field, list)) {
        LogCommandError(L"Unsupported value-type.");
        return false;
    }
    // Read before Touch, so that Undo can put back the stamp the object had before the insertion.
    m_stamp = object.GetStamp();
    object.Touch();
    PostListElementInsert(object, m_field, m_position);
    m_done = true;
    return true;
}

bool CmdInsertValue::Undo() {
    // Blocks an Undo without a successful Execute, which would otherwise remove an element this
    // command never inserted.
    if (!m_done) {
        LogCommandError(L"Can't undo 'insertValue', command has not yet been done.");
        return false;
    }
    TTesObjRef object;
    if (!ResolveCommandObject(m_target, object)) {
        LogCommandError(L"Undo of insertValue failed: could not find object '(" + IdPairText(m_target) + L")'");
        return false;
    }
    TCommandFieldValue list;
    ReadFieldValue(object, m_field, object.GetFieldType(m_field), list);
    const size_t length = ListLength(list);
    // Unlike in Execute, the length itself is out of range here, because an existing element has
    // to be removed.
    if (m_position < 0 || static_cast<size_t>(m_position) >= length) {
        LogCommandError(L"Index out of bounds.");
        return false;
    }
    // Only needed as a receiver for RemoveElement; the command still holds its own element for
    // another Execute.
    TCommandFieldValue removed;
    RemoveElement(list, static_cast<size_t>(m_position), removed);
    WriteFieldValue(object, m_field, list);
    PostListElementRemove(object, m_field, m_position);
    if (m_flush) DispatchLinkEvents();
    // Set last, after the write, so the object ends with its earlier stamp.
    object.SetStamp(m_stamp);
    m_done = false;
    return true;
}

int CmdRemoveValue::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdRemoveValue>(), "removeValue");
}

void CmdRemoveValue::DefineSyntax(TCommandSyntax& syntax) { DefineListSyntax(syntax, false, L"removeValue"); }

bool CmdRemoveValue::Run() {
    if (!RequireIndex(*this, "removeValue", m_position)) return false;
    TScriptValue* field = nullptr;
    if (!GetArgument(0, &field) || !field) return false;
    m_field = field->GetInt();
    // Kept for Execute and Undo. A field that is no list is not refused here but by Execute.
    m_fieldType = GetFieldType(m_field);
    if (!ReadTargetObject(*this, 1, "removeValue", m_target)) return false;
    m_flush = BoolFlag(*this, L"fl", false);
    SetCommandCaption(ListCaption(L"CmdRemoveValue%s%s%s", ElementKindOf(m_fieldType), m_field, m_target));
    m_stamp = -1;
    return Execute();
}

bool CmdRemoveValue::Execute() {
    if (m_flush) DispatchLinkEvents();
    if (m_fieldType == -1) {
        LogCommandError(L"Can't redo 'removeValue', no valid list type.");
        return false;
    }
    TTesObjRef object;
    if (!ResolveCommandObject(m_target, object)) {
        LogCommandError(L"Redo of removeValue failed: could not find object '(" + IdPairText(m_target) + L")'");
        return false;
    }
    // The object must still report the type found in Run, because the list is read as that type
    // and Undo writes it back the same way.
    if (ElementKindOf(m_fieldType) < 0 || object.GetFieldType(m_field) != m_fieldType) {
        LogCommandError(L"Unsupported list-type.");
        return false;
    }
    TCommandFieldValue list;
    ReadFieldValue(object, m_field, m_fieldType, list);
    const size_t length = ListLength(list);
    if (m_position < 0 || static_cast<size_t>(m_position) >= length) {
        LogCommandError(L"Index out of bounds.");
        return false;
    }
    // The element moves into the member that Undo inserts again.
    RemoveElement(list, static_cast<size_t>(m_position), m_removed);
    WriteFieldValue(object, m_field, list);
    m_stamp = object.GetStamp();
    object.Touch();
    PostListElementRemove(object, m_field, m_position);
    return true;
}

bool CmdRemoveValue::Undo() {
    TTesObjRef object;
    if (!ResolveCommandObject(m_target, object)) {
        LogCommandError(L"removeValue failed: could not find object '" + IdPairText(m_target) + L"'");
        return false;
    }
    TCommandFieldValue list;
    ReadFieldValue(object, m_field, m_fieldType, list);
    const size_t length = ListLength(list);
    // The length is allowed here: removing position 2 of three elements leaves two, and putting
    // the element back at 2 appends it.
    if (m_position < 0 || static_cast<size_t>(m_position) > length) {
        LogCommandError(L"Index out of bounds.");
        return false;
    }
    InsertElement(list, static_cast<size_t>(m_position), m_removed);
    WriteFieldValue(object, m_field, list);
    // Posted after the write, so that the flush below delivers it along with the events already
    // pending.
    PostListElementInsert(object, m_field, m_position);
    if (m_flush) DispatchLinkEvents();
    object.SetStamp(m_stamp);
    return true;
}

void RegisterCmdInsertValue() {
    RegisterEditorCommand("insertValue", &CmdInsertValue::LuaEntry, &CmdInsertValue::DefineSyntax);
}

void RegisterCmdRemoveValue() {
    RegisterEditorCommand("removeValue", &CmdRemoveValue::LuaEntry, &CmdRemoveValue::DefineSyntax);
}
