/*
 * Writes one field of an object, or one element of a list field, as an undoable script command,
 * and folds repeated writes into one undo step. Run checks the script value against the field's
 * type through PrepareValue, then Execute stores the old value and writes the new one. The kind of
 * m_old doubles as the done mark: -1 means there is nothing to undo. MergeRepeatedStep works on
 * the queue afterwards and lets the newer of two equal steps take over the older one's old value.
 */
#include "commands/CmdSetValue.h"
#include "commands/FieldValues.h"

#include <memory>

#include "commands/CommandSupport.h"
#include "commands/EditorCommands.h"
#include "commands/NameOrderCommands.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "lua/CommandArgType.h"
#include "lua/CommandTable.h"
#include "lua/TCommandQueue.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"
#include "platform/wxString.h"

int CmdSetValue::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdSetValue>(), "setValue");
}

void CmdSetValue::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgumentDoc(L"field", L"The data field to change.");
    syntax.AddArgument(kArgVariant, true);
    syntax.AddArgumentDoc(L"value", L"The new value; it must match the field's type, or a list's element type.");
    syntax.AddArgument(kScriptObject, false);
    syntax.AddFlag(L"i", L"index", kScriptInt, false);
    syntax.SetFlagDoc(L"i", L"The position in the list, counted from 0.", L"", L"");
    syntax.AddFlag(L"fl", L"flush", kScriptBool, false);
    syntax.SetFlagDoc(L"fl",
                      L"If true then the pending notifications will be flushed immediately. By default notifications "
                      L"of commands inside a command group will be sent after the group is closed.",
                      L"", L"");
    syntax.SetCategory(L"DataStructCmds", L"setValue");
}

// Turns the script value into m_new, or refuses it when it does not fit the field. Nothing in the
// project is touched yet, so a refusal leaves no trace there.
bool CmdSetValue::PrepareValue(TScriptValue& value, int32_t fieldType) {
    const int32_t type = value.Kind();
    const bool element = m_index >= 0;
    TCommandFieldValue& v = m_new;
    auto refuse = [&] {
        if (GetLogLevel() >= 1)
            Log(1, L"Wrong argument type (%s) for field %s", ScriptTypeName(type),
                GetFieldName(m_field).wc_str());
        return false;
    };
    // With an index the value has to match the list's element type, not the list: element 2 of a
    // kPointList takes a point. A field that is no list, or a list type not named here, is
    // refused.
    int32_t kind = element ? -1 : fieldType;
    if (element) {
        switch (fieldType) {
        case kIntList: kind = kInt; break;
        case kFloatList: kind = kFloat; break;
        case kPointList: kind = kPoint; break;
        case kRectList: kind = kRect; break;
        case kSpriteList: kind = kSprite; break;
        case kRecordList: kind = kRecord; break;
        case kStringList:
        case kPathList: kind = kString; break;
        case kLinkList: kind = kLink; break;
        default: return refuse();
        }
    }
    v.kind = kind;
    switch (kind) {
    case kBool:
        if (type != kScriptBool) return refuse();
        v.boolean = value.GetBool();
        return true;
    case kInt:
        // The conversion changes the kind of value itself, so the test after it asks value.Kind()
        // again instead of using type.
        if (type == kScriptFloat) value.FloatToInt();
        if (value.Kind() != kScriptInt) return refuse();
        v.integer = value.GetInt();
        return true;
    case kFloat:
        if (type != kScriptFloat && type != kScriptInt) return refuse();
        // An integer is accepted for a float field, so a script may write 1 for 1.0.
        v.number = type == kScriptInt ? static_cast<float>(value.GetInt()) : value.GetFloat();
        return true;
    case kString:
    case kPath:
        if (type != kScriptString) return refuse();
        v.text = TUtf8String(value.GetString());
        return true;
    case kPoint:
        if (type != kScriptPoint) return refuse();
        v.point = value.GetPoint();
        return true;
    case kRect:
        if (type != kScriptRect) return refuse();
        v.rect = value.GetRect();
        return true;
    case kSprite:
        if (type != kScriptSprite) return refuse();
        v.Lists().sprite = value.GetSprite();
        return true;
    case kRecord:
        if (type != kScriptText) return refuse();
        v.Lists().record = value.GetText();
        return true;
    case kSpriteList:
        if (type != kScriptSpriteList) return refuse();
        v.Lists().sprites = value.GetSpriteList();
        return true;
    case kRecordList:
        if (type != kScriptTextList) return refuse();
        v.Lists().records = value.GetTextList();
        return true;
    case kLink:
        // A string may name the object; it is refused when it cannot be turned into one.
        if (type == kScriptString && !value.StringToObject()) return refuse();
        if (value.Kind() != kScriptObject && value.Kind() != kScriptNone) return refuse();
        // None is a valid value here and stores an empty id, which removes the link.
        v.link = value.Kind() == kScriptNone ? TObjectId() : LinkId(value.GetObject());
        return true;
    case kIntList:
        if (type == kScriptFloatList) value.FloatListToIntList();
        // For list fields, none stands for the empty list and is no error.
        if (value.Kind() == kScriptNone) return v.Lists().ints.clear(), true;
        if (value.Kind() != kScriptIntList) return refuse();
        v.Lists().ints = value.GetIntList();
        return true;
    case kFloatList:
        if (type == kScriptNone) return v.Lists().floats.clear(), true;
        if (type != kScriptFloatList) return refuse();
        v.Lists().floats = value.GetFloatList();
        return true;
    case kStringList:
    case kPathList:
        // Cleared first, since the loop below appends; for none the cleared list is already the
        // result.
        v.Lists().texts.clear();
        if (type == kScriptNone) return true;
        if (type != kScriptStringList) return refuse();
        for (const TUtf8String& text : value.GetStringList()) v.Lists().texts.push_back(text);
        return true;
    case kPointList:
        if (type == kScriptNone) return v.Lists().points.clear(), true;
        if (type != kScriptPointList) return refuse();
        v.Lists().points = value.GetPointList();
        return true;
    case kRectList:
        if (type == kScriptNone) return v.Lists().rects.clear(), true;
        if (type != kScriptRectList) return refuse();
        v.Lists().rects = value.GetRectList();
        return true;
    case kBoolList:
        if (type == kScriptNone) return v.Lists().bools.clear(), true;
        if (type != kScriptBoolList) return refuse();
        v.Lists().bools = value.GetBoolList();
        return true;
    case kLinkList:
        v.Lists().links.clear();
        if (type == kScriptNone) return true;
        // A list of strings is turned into objects as a whole, and if that fails the entire value
        // is refused.
        if (type == kScriptStringList && !value.StringListToObjectList()) return refuse();
        if (value.Kind() != kScriptObjectList) return refuse();
        for (const TTesObjRef& object : value.GetObjectList()) v.Lists().links.push_back(object.GetRef());
        return true;
    default:
        if (GetLogLevel() >= 0) Log(0, L"Unsupported value-type.");
        return false;
    }
}

bool CmdSetValue::Run() {
    // Read before PrepareValue, which chooses between whole field and element by it. -1 means the
    // whole field.
    m_index = IntFlag(*this, L"index", -1);
    TScriptValue* field = nullptr;
    TScriptValue* value = nullptr;
    if (!GetArgument(0, &field) || !GetArgument(1, &value) || !field || !value) return false;
    m_field = field->GetInt();
    const int32_t fieldType = GetFieldType(m_field);
    // A field no table declares: nothing to write.
    if (fieldType < 0) return false;
    // The value is checked before the target object is looked for, so a wrong type is reported
    // first.
    if (!PrepareValue(*value, fieldType)) return false;
    if (!ReadTargetObject(*this, 2, "setValue", m_target)) return false;
    m_flush = BoolFlag(*this, L"flush", false);
    // Everything is read: a queued edit keeps its values, not the parsed call.
    FreeArguments();
    // Every edit by a control comes here and few captions are ever shown.
    m_captionObject = CaptionObjectOf(m_target);
    SetCaptionLater();
    m_stamp = -1;
    return Execute();
}

// Called when the caption is asked for, long after Run, so it relies on the members kept there and
// not on the freed arguments.
wxString CmdSetValue::BuildCommandCaption() const {
    return SetValueCaption(FieldCaption(m_field), CaptionText(m_captionObject));
}

bool CmdSetValue::Execute() {
    if (m_flush) DispatchLinkEvents();
    // Marks the command as not done until the write has succeeded. Each early return below then
    // leaves an Undo that refuses to run.
    m_old.kind = -1;
    TTesObjRef object;
    if (!ResolveCommandObject(m_target, object)) {
        LogCommandError(L"setValue failed: could not find object '" + IdPairText(m_target) + L"'");
        return false;
    }
    TTesObjRef linkTarget;
    // A link to an object that cannot be found is refused before the field is touched.
    if (m_new.kind == kLink && !ResolveLinkTarget(m_new.link, linkTarget)) {
        LogCommandError(L"setValue failed: could not find object '" + IdPairText(m_new.link) + L"' for link target");
        return false;
    }
    // The old value goes straight to its place; it counts once the write is
    // done.
    TCommandFieldValue& old = m_old;
    if (m_index < 0) {
        ReadFieldValue(object, m_field, m_new.kind, old);
        // Writing the same path again would reload its pictures for nothing;
        // the command still counts as done, so its undo stays one step.
        if (m_new.kind == kPath && old.text.Equals(m_new.text) && object.GetFieldType(m_field) == kPath) {
            if (GetLogLevel() >= 1) Log(1, L"Path already set, nothing changed.");
        } else if (!WriteFieldValue(object, m_field, m_new)) {
            // Reading the old value has already set its kind, so the failed write has to take the
            // done mark back.
            old.kind = -1;
            LogCommandError(wxString::Format(L"Can't set field '%d', target-object \"%s\" doesn't contain that field?",
                                      m_field, object.GetName().ToWx().wc_str()));
            return false;
        }
    } else {
        // The element is checked before anything is written: a command that
        // changed nothing is not done and not queued.
        TCommandFieldValue list;
        // The element's kind alone does not name the list: kString is the element of both
        // kStringList and kPathList. The object's own field type settles it.
        ReadFieldValue(object, m_field, ListKindOf(m_new.kind, object.GetFieldType(m_field)), list);
        // Indices count from 0, so in a list of three the index 3 is refused. The same test fails
        // for an empty list.
        if (list.kind < 0 || static_cast<size_t>(m_index) >= ListLength(list)) {
            LogCommandError(L"Index out of bounds.");
            return false;
        }
        // Works on a copy of the list: the new element goes in, the one it replaces goes to old.
        // The whole list is then written back.
        SwapElement(list, static_cast<size_t>(m_index), m_new, old);
        if (!WriteFieldValue(object, m_field, list)) {
            old.kind = -1;
            LogCommandError(wxString::Format(L"Can't set field '%d', target-object \"%s\" doesn't contain that field?",
                                      m_field, object.GetName().ToWx().wc_str()));
            return false;
        }
    }
    // Taken before Touch, so Undo can give the object back the stamp it had. A path that was
    // already set comes through here too and still posts its change.
    m_stamp = object.GetStamp();
    object.Touch();
    if (m_index < 0)
        PostFieldChange(object, m_field);
    else
        PostListElementChange(object, m_field, m_index);
    // From here on the command counts as done. For an element this is the element's kind, which
    // Undo needs to find the list's kind again.
    old.kind = m_new.kind;
    return true;
}

bool CmdSetValue::Undo() {
    if (m_old.kind == -1) {
        LogCommandError(L"Can't undo 'setValue', command has not yet been done.");
        return false;
    }
    TTesObjRef object;
    if (!ResolveCommandObject(m_target, object)) {
        LogCommandError(L"Undo of setValue failed: could not find object '(" + IdPairText(m_target) + L")'");
        return false;
    }
    TTesObjRef linkTarget;
    // Checked before any write, so an undo whose link target is gone changes nothing.
    if (m_old.kind == kLink && !ResolveLinkTarget(m_old.link, linkTarget)) {
        LogCommandError(wxString::Format(L"Undo of setValue failed: could not find object '(%d,%d)' for link target",
                                  m_old.link.tableIndex, m_old.link.objectId));
        return false;
    }
    if (m_index < 0) {
        WriteFieldValue(object, m_field, m_old);
        PostFieldChange(object, m_field);
    } else {
        TCommandFieldValue list;
        // The list is read afresh and just the one element is put back, so its other elements stay
        // as they are now.
        ReadFieldValue(object, m_field, ListKindOf(m_old.kind, object.GetFieldType(m_field)), list);
        if (static_cast<size_t>(m_index) < ListLength(list)) {
            TCommandFieldValue replaced;
            SwapElement(list, static_cast<size_t>(m_index), m_old, replaced);
            WriteFieldValue(object, m_field, list);
        }
        PostListElementChange(object, m_field, m_index);
    }
    if (m_flush) DispatchLinkEvents();
    // Comes after the write, so the object ends with the stamp from before the command.
    object.SetStamp(m_stamp);
    // A second Undo without an Execute in between is refused by the test at the top.
    m_old.kind = -1;
    return true;
}

// Lets this command undo to the value before the earlier one: 10 to 20 followed by 20 to 30
// becomes 10 to 30. When the kinds differ, as when one of the two is not done, nothing is taken
// over.
void CmdSetValue::TakeOldValue(const CmdSetValue& earlier) {
    if (earlier.m_old.kind != m_old.kind) return;
    m_old = earlier.m_old;
    m_stamp = earlier.m_stamp;
}

namespace {

// Element writes count as the same only with the same index; a whole-field write has -1 and never
// matches an element.
bool SameWrite(const CmdSetValue& a, const CmdSetValue& b) {
    return a.Target() == b.Target() && a.Field() == b.Field() && a.ElementIndex() == b.ElementIndex();
}

// The step of the commands from first to last is one setValue and the
// renames it caused, which repeat the other step's command for command.
bool RepeatsStep(const TCommandQueue& queue, size_t first, size_t older) {
    const auto* newerValue = dynamic_cast<const CmdSetValue*>(queue.CommandAt(first));
    const auto* olderValue = dynamic_cast<const CmdSetValue*>(queue.CommandAt(older));
    if (newerValue == nullptr || olderValue == nullptr || !SameWrite(*olderValue, *newerValue)) return false;
    // Compares the renames pairwise. With older = 2 and first = 4 the loop runs for k = 1 and sets
    // command 5 against command 3. For single commands it does not run at all.
    for (size_t k = 1; older + k < first; ++k) {
        const auto* newerName = dynamic_cast<const CmdSetName*>(queue.CommandAt(first + k));
        const auto* olderName = dynamic_cast<const CmdSetName*>(queue.CommandAt(older + k));
        if (newerName == nullptr || olderName == nullptr || newerName->Target() != olderName->Target())
            return false;
    }
    return true;
}

} // namespace

// Folds the newest step, which runs from first to the current command, into the equal step right
// before it. Returns false and leaves the queue as it was when the two do not match.
bool MergeRepeatedStep(TCommandQueue& queue, size_t first) {
    const int32_t current = queue.CurrentIndex();
    // There must be a current command, a step before first, and first must not lie beyond the
    // current command.
    if (current < 0 || first == 0 || first > size_t(current)) return false;
    // With current = 5 and first = 4 the step is 2 long, so the older one has to be commands 2 and
    // 3. With first = 1 there would be no room for it.
    const size_t block = size_t(current) + 1 - first;
    if (first < block) return false;
    // The older step is exactly as long: a plain command, or a group from
    // its start to its end.
    const size_t older = first - block;
    const TCommand* olderEnd = queue.CommandAt(first - 1);
    // A single command must not carry a mark, or it would be the end of some group. A longer block
    // has to start and end exactly where one group does.
    if (block == 1 ? olderEnd->Mark() != kMarkNone
                   : queue.CommandAt(older)->Mark() != kMarkGroupStart || olderEnd->Mark() != kMarkGroupEnd)
        return false;
    if (!RepeatsStep(queue, first, older)) return false;
    // A step the project was saved after stays one: folded, an undo would
    // go past the saved state.
    if (queue.SavedWithin(older, first - 1)) return false;
    // RepeatsStep has checked the types of these commands, so the static casts hold here and in
    // the loop below.
    static_cast<CmdSetValue*>(queue.CommandAt(first))
        ->TakeOldValue(*static_cast<CmdSetValue*>(queue.CommandAt(older)));
    // The renames take over their old names as well, so one undo brings back value and names
    // together.
    for (size_t k = 1; k < block; ++k)
        static_cast<CmdSetName*>(queue.CommandAt(first + k))
            ->TakeOldName(*static_cast<CmdSetName*>(queue.CommandAt(older + k)));
    // The old values are taken over before this point, as the older commands go now. Each removal
    // moves the rest down, so the same index is removed block times.
    for (size_t k = 0; k < block; ++k)
        queue.Remove(older);
    return true;
}

void RegisterCmdSetValue() {
    RegisterEditorCommand("setValue", &CmdSetValue::LuaEntry, &CmdSetValue::DefineSyntax);
}
