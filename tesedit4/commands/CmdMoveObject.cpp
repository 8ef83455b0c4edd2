/*
 * Moves an object from its parent's list into a list of another parent, optionally in front of a
 * given object there. Execute first notes the old parent, field, ordering number and place,
 * because the move overwrites them, and Undo rebuilds the old position from these four. Both
 * directions tell the views the same way: the object has left, then it has arrived as a child.
 * Objects are kept as ids and looked up each time.
 */
#include "commands/CmdMoveObject.h"

#include <algorithm>
#include <memory>

#include "commands/CommandSupport.h"
#include "commands/EditorCommands.h"
#include "commands/FieldValues.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "lua/CommandTable.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"

namespace {

bool Resolve(const TObjectId& id, TTesObjRef& out, const wchar_t* what) {
    if (ResolveCommandObject(id, out)) return true;
    LogCommandError(wxString(what) + L" could not find object '" + IdPairText(id) + L"'");
    return false;
}

// Returns the position of id in the list, or the list's size when it is not there.
size_t PlaceIn(const TObjectVector& list, const TObjectId& id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].GetRef() == id) return i;
    return list.size();
}

} // namespace

int CmdMoveObject::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdMoveObject>(), "moveObject");
}

void CmdMoveObject::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptObject, true);
    syntax.AddArgument(kScriptObject, true);
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgument(kScriptObject, false);
    syntax.SetCategory(L"DataStructCmds", L"moveObject");
}

bool CmdMoveObject::Run() {
    TScriptValue* values[4] = {};
    for (size_t i = 0; i < 3; ++i)
        if (!GetArgument(i, &values[i]) || !values[i]) return false;
    m_object = values[0]->GetObject().GetRef();
    m_newParent = values[1]->GetObject().GetRef();
    m_field = values[2]->GetInt();
    // When the fourth argument is missing, m_next keeps its default id and Execute leaves the
    // object where the move put it.
    if (GetArgument(3, &values[3]) && values[3]) m_next = values[3]->GetObject().GetRef();
    SetCommandCaption(wxString::Format(CaptionFormat(L"CmdMoveObject%s%s%s").wc_str(),
                                       ObjectIdCaption(m_newParent).wc_str(), FieldCaption(m_field).wc_str(),
                                       ObjectIdCaption(m_object).wc_str()));
    return Execute();
}

bool CmdMoveObject::Execute() {
    TTesObjRef object, parent;
    if (!Resolve(m_object, object, L"moveObject failed:") || !Resolve(m_newParent, parent, L"moveObject failed:"))
        return false;
    m_oldParent = object.GetParent().GetRef();
    m_oldField = object.GetParentField();
    m_oldSortIndex = object.GetSortIndex();
    TObjectVector siblings;
    object.GetParent().GetLinkObjects(m_oldField, 0, siblings);
    // Taken before the move, while the object is still in its old list.
    m_oldPlace = PlaceIn(siblings, m_object);
    if (!object.MoveInParentList(parent, m_field)) {
        LogCommandError(L"moveObject failed: field V" + GetFieldName(m_field) + L" of " + IdPairText(m_newParent) +
                        L" is no list of objects");
        return false;
    }
    if (m_next.objectId != -1) {
        TObjectVector list;
        parent.GetLinkedObjects(m_field, list);
        const size_t at = PlaceIn(list, m_object);
        const size_t before = PlaceIn(list, m_next);
        // Steps the object forward until it stands before m_next. With m_next at 1 and the object
        // at 3, the loop runs twice. If m_next is not in the list, before is the list's size and
        // the loop does not run; the same holds when the object already stands in front.
        for (size_t i = before; i < at; ++i) object.Reorder(0);
    }
    PostObjectDelete(object, false);
    PostChildAdded(parent, m_field, object, true);
    return true;
}

bool CmdMoveObject::Undo() {
    TTesObjRef object, parent;
    if (!Resolve(m_object, object, L"Undo of moveObject failed:") ||
        !Resolve(m_oldParent, parent, L"Undo of moveObject failed:"))
        return false;
    if (!object.MoveInParentList(parent, m_oldField)) return false;
    // The move comes first, then the ordering number and the place in the list, since both
    // describe the object's position under the old parent.
    object->SetSortIndex(m_oldSortIndex);
    parent->MoveLinkTo(m_oldField, m_object, m_oldPlace);
    PostObjectDelete(object, false);
    PostChildAdded(parent, m_oldField, object, true);
    return true;
}

void RegisterCmdMoveObject() {
    RegisterEditorCommand("moveObject", &CmdMoveObject::LuaEntry, &CmdMoveObject::DefineSyntax);
}
