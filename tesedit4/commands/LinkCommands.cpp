/*
 * Adds a reference to a link field or takes one out, with each command undoing itself through the
 * other's operation. Run stores the arguments as ids and calls the derived Execute, which works
 * from members alone through Add or Remove. These two record whether the field is a single link,
 * its old value and the place in the list, and Undo relies on that record: a single link gets its
 * old value back, a list gets the reverse operation at the kept place.
 */
#include "commands/LinkCommands.h"

#include <memory>
#include <string>

#include "commands/CommandSupport.h"
#include "commands/EditorCommands.h"
#include "commands/FieldValues.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "lua/CommandTable.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/wxString.h"

namespace {

// The list in stored order; false when one of its entries is owned through
// the field (such a list is rewritten only by the object commands).
bool ReferringList(const TTesObjRef& holder, int32_t field, TObjectVector& list) {
    holder.GetLinkObjects(field, 0, list);
    // Both the parent and the parent field must match, so an entry the holder owns through another
    // field does not count. An empty list passes. The list is filled even when the answer is
    // false, and callers still use its length and places.
    for (const TTesObjRef& entry : list)
        if (entry.GetParent() == holder && entry.GetParentField() == field) return false;
    return true;
}

// Gives the first match, or -1 when the object is absent. With duplicates that may be the wrong
// entry, which is why Remove tries its kept place first.
int32_t PlaceOf(const TObjectVector& list, const TTesObjRef& object) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == object) return static_cast<int32_t>(i);
    return -1;
}

// The order of the arguments here must match the positions 0, 1 and 2 that Run reads.
void DefineLinkSyntax(TCommandSyntax& syntax, const wchar_t* name) {
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgumentDoc(L"field", L"The t_links field of the data structure; a non-parent link.");
    syntax.AddArgument(kScriptObject, true);
    syntax.AddArgumentDoc(L"linkedObject", L"The object that is referred to.");
    syntax.AddArgument(kScriptObject, false);
    syntax.AddArgumentDoc(L"object", L"The object whose field changes; the selected object when omitted.");
    syntax.AddFlag(L"fl", L"flush", kScriptBool, false);
    syntax.SetFlagDoc(L"fl", L"If true then the pending notifications will be flushed immediately.", L"", L"");
    syntax.SetCategory(L"DataStructCmds", name);
}

} // namespace

bool CmdLinkBase::Run() {
    TScriptValue* field = nullptr;
    TScriptValue* linked = nullptr;
    if (!GetArgument(0, &field) || !GetArgument(1, &linked) || !field || !linked) return false;
    m_field = field->GetInt();
    m_linked = linked->GetObject().GetRef();
    if (!ReadTargetObject(*this, 2, m_name, m_target)) return false;
    m_flush = BoolFlag(*this, L"fl", false);
    const wchar_t* key = std::string(m_name) == "addLink" ? L"CmdAddLink%s%s%s" : L"CmdRemoveLink%s%s%s";
    SetCommandCaption(wxString::Format(CaptionFormat(key).wc_str(), ObjectIdCaption(m_linked).wc_str(),
                                       FieldCaption(m_field).wc_str(), ObjectIdCaption(m_target).wc_str()));
    // Runs the derived class's Execute, so the members it reads must all be set by now.
    return Execute();
}

bool CmdLinkBase::Add(int32_t place) {
    TTesObjRef target, linked;
    if (!ResolveCommandObject(m_target, target) || !ResolveCommandObject(m_linked, linked)) {
        // Names the target when that failed to resolve, otherwise the linked object.
        const TObjectId& missing = target.IsEmpty() ? m_target : m_linked;
        LogCommandError(wxString::FromCStr(m_name) + L" failed: could not find object '" + IdPairText(missing) + L"'");
        return false;
    }
    m_single = target.GetFieldType(m_field) == kLink;
    // Must be read before SetLink replaces it; RestoreSingle has no other source for the old
    // value.
    if (m_single) m_oldSingle = target.GetLink(m_field).GetRef();
    TObjectVector list;
    const bool referring = !m_single && ReferringList(target, m_field, list);
    if (!target.SetLink(m_field, linked, true)) {
        LogCommandError(wxString::Format(L"Failed to add link '%s' to field V%s of target-object \"%s\"",
                                         IdPairText(m_linked).wc_str(), GetFieldName(m_field).wc_str(),
                                         target.GetName().ToWx().wc_str()));
        return false;
    }
    // The list was read before the link was added, so its length is the place of an appended
    // entry: 3 after three others. For a single link the value is not used, as Undo takes the
    // other branch.
    m_place = static_cast<int32_t>(list.size());
    // Back at the place it was taken from.
    if (referring && place >= 0 && static_cast<size_t>(place) < list.size()) {
        // Works on the list from before the append, and SetLinks then replaces the whole field.
        // Adding x at place 1 of a, b, c first gives a, b, c, x and then a, x, b, c. A place equal
        // to the length needs no rewrite, since the append already put it there.
        list.insert(list.begin() + place, linked);
        target.SetLinks(m_field, list, true);
        m_place = place;
    }
    PostFieldChange(target, m_field);
    return true;
}

bool CmdLinkBase::Remove(int32_t place) {
    TTesObjRef target, linked;
    if (!ResolveCommandObject(m_target, target) || !ResolveCommandObject(m_linked, linked)) {
        const TObjectId& missing = target.IsEmpty() ? m_target : m_linked;
        LogCommandError(wxString::FromCStr(m_name) + L" failed: could not find object '" + IdPairText(missing) + L"'");
        return false;
    }
    m_single = target.GetFieldType(m_field) == kLink;
    if (m_single) m_oldSingle = target.GetLink(m_field).GetRef();
    TObjectVector list;
    const bool referring = !m_single && ReferringList(target, m_field, list);
    // The kept place counts only while the same object still stands there; otherwise the first
    // match is taken. In a, x, b, x a kept place of 3 removes the last x, where a plain search
    // would remove the one at 1.
    const int32_t at = place >= 0 && static_cast<size_t>(place) < list.size() && list[static_cast<size_t>(place)] == linked
                           ? place
                           : PlaceOf(list, linked);
    bool removed = false;
    // Erasing by place hits exactly one entry. Single links, lists with owned entries and objects
    // not found in the list go through RemoveLink instead.
    if (referring && at >= 0) {
        list.erase(list.begin() + at);
        removed = target.SetLinks(m_field, list, true);
    } else {
        removed = target.RemoveLink(m_field, m_linked, true);
    }
    if (!removed) {
        LogCommandError(wxString::Format(L"Failed to remove link '%s' from field V%s of target-object \"%s\"",
                                         IdPairText(m_linked).wc_str(), GetFieldName(m_field).wc_str(),
                                         target.GetName().ToWx().wc_str()));
        return false;
    }
    // Set only after success, so that the Undo of a removal can insert at this place.
    m_place = at;
    PostFieldChange(target, m_field);
    return true;
}

bool CmdLinkBase::RestoreSingle() {
    TTesObjRef target, old;
    if (!ResolveCommandObject(m_target, target) || !ResolveLinkTarget(m_oldSingle, old)) {
        LogCommandError(wxString::FromCStr(m_name) + L" failed: could not find object '" + IdPairText(m_oldSingle) +
                        L"'");
        return false;
    }
    // An empty old value means the link held nothing before, so the field is cleared rather than
    // set.
    if (old.IsEmpty())
        target.ClearLink(m_field, true);
    else
        target.SetLink(m_field, old, true);
    PostFieldChange(target, m_field);
    return true;
}

int CmdAddLink::LuaEntry(lua_State* state) { return CommandLuaEntry(state, std::make_unique<CmdAddLink>(), "addLink"); }
void CmdAddLink::DefineSyntax(TCommandSyntax& syntax) { DefineLinkSyntax(syntax, L"addLink"); }

bool CmdAddLink::Execute() {
    // Dispatched before the edit, so this delivers the events already pending; the one Add posts
    // comes later. Undo dispatches after its change and so includes its own event.
    if (m_flush) DispatchLinkEvents();
    return Add(-1);
}

bool CmdAddLink::Undo() {
    // The flag was set by Add during Execute. Replacing a single link cannot be undone by removing
    // the new value, since the old one would stay lost.
    const bool undone = m_single ? RestoreSingle() : Remove(m_place);
    if (m_flush) DispatchLinkEvents();
    return undone;
}

int CmdRemoveLink::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdRemoveLink>(), "removeLink");
}
void CmdRemoveLink::DefineSyntax(TCommandSyntax& syntax) { DefineLinkSyntax(syntax, L"removeLink"); }

bool CmdRemoveLink::Execute() {
    if (m_flush) DispatchLinkEvents();
    return Remove(-1);
}

bool CmdRemoveLink::Undo() {
    // Add receives the place kept by Remove, so the entry returns to its old position instead of
    // the end.
    const bool undone = m_single ? RestoreSingle() : Add(m_place);
    if (m_flush) DispatchLinkEvents();
    return undone;
}

void RegisterCmdAddLink() { RegisterEditorCommand("addLink", &CmdAddLink::LuaEntry, &CmdAddLink::DefineSyntax); }
void RegisterCmdRemoveLink() {
    RegisterEditorCommand("removeLink", &CmdRemoveLink::LuaEntry, &CmdRemoveLink::DefineSyntax);
}
