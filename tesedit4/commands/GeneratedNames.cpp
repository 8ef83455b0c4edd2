/*
 * Builds names from an object's content or place and sets them through setName commands, but only
 * where the name differs. Names of actions and action parts come from label builders. The name of
 * a dialog part joins a number such as 3.2. with the start of the part's text, and the naming goes
 * on into the dialog a part leads to, handing the number down as prefix. The whole-project
 * operations open a command group around their renames.
 */
#include "commands/GeneratedNames.h"

#include <string>

#include "commands/CommandGroup.h"
#include "commands/FilledCaption.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TextLookup.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/ActionLabels.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"

namespace {

constexpr size_t kDialogTextLimit = 80;
constexpr size_t kDialogTextCut = 77;

wxString Translated(const char* key) {
    return wxString::FromStdString(tr(key));
}

// A rename to the name the object has is no edit and runs no command (a
// part renamed after every value written into it mostly keeps its label).
void ExecuteRename(const TTesObjRef& object, const wxString& name, const wxString& caption) {
    if (object.GetName().ToWx() == name) return;
    // Opened after the test above, so an unchanged name leaves no empty group.
    CommandGroup named(caption);
    TEditCommand::SetName(object, name).Run();
}

TObjectVector SortedParts(const TTesObjRef& dialog) {
    TObjectVector parts;
    dialog.GetLinkObjects(xn::DialogDialogParts, 1, parts);
    return parts;
}

bool IsTable(const TTesObjRef& object, int32_t table) {
    // The empty test comes first, so a missing parent or link counts as no table and ends a walk
    // or a recursion.
    return !object.IsEmpty() && object.GetRef().tableIndex == table;
}

// The numbers of the dialog parts above `current`, starting the walk at `walk`.
wxString NumberWalk(TTesObjRef current, TTesObjRef walk) {
    wxString text;
    // Climbs from dialog to part to dialog, each dialog putting its number in front. For the
    // second part of a dialog under the third part of a top dialog, the first round gives 2., the
    // next makes the part above current, and the top dialog turns the text into 3.2.; a parent
    // from another table ends the climb.
    while (IsTable(walk, eDialogParts) || IsTable(walk, eDialogs)) {
        if (IsTable(walk, eDialogParts)) {
            current = walk;
        } else {
            const TObjectVector parts = SortedParts(walk);
            for (size_t i = 0; i < parts.size(); ++i) {
                if (parts[i] != current) continue;
                text.Prepend(wxString::Format(L"%d.", static_cast<int>(i + 1)));
                break;
            }
        }
        walk = walk.GetParent();
    }
    return text;
}

wxString DialogPartName(const TTesObjRef& part, const wxString& number) {
    const TTesObjRef text = part.GetLink(xn::DialogPartText);
    if (text.IsEmpty()) return number;
    wxString shown = GetTextInCurrentLanguage(text);
    // A text of 80 characters stays whole; one of 81 is cut to 77 plus three dots, so 80 again.
    if (shown.Len() > kDialogTextLimit) {
        shown = shown.Left(static_cast<int>(kDialogTextCut));
        shown += L"...";
    }
    wxString name = number;
    name += L" ";
    name += shown;
    return name;
}

TObjectVector TableObjects(int32_t table) {
    TObjectVector objects;
    if (TTessarline* root = GetTessarline()) root->GetObjects(table, objects, false);
    return objects;
}

} // namespace

void RenameActionByLabel(const TTesObjRef& action, TDefinitionNode* structure) {
    const wxString label = BuildActionLabel(action, structure);
    ExecuteRename(action, label, FilledCaption("CmdActionModified%s", action.GetName().ToWx()));
}

void RenameActionPartByLabel(const TTesObjRef& part, bool showLink1, bool showLink2) {
    const wxString label = BuildActionPartLabel(part, showLink1, showLink2);
    ExecuteRename(part, label, FilledCaption("#CmdActionPartModified%s", label));
}

void GenerateActionNames() {
    CommandGroup group(Translated("CmdActionNamesGenerated"));
    for (const TTesObjRef& action : TableObjects(eActions))
        if (action.GetInt(xn::ActionExecutionType) != 5) RenameActionByLabel(action);
}

void GenerateActionPartNames() {
    // Collected before the group opens, because the count decides the caption.
    const TObjectVector parts = TableObjects(eActionParts);
    // One part's rename is a plain step that reads as a rename.
    CommandGroup group(parts.size() > 1 ? Translated("CmdActionPartNamesGenerated") : wxString());
    for (const TTesObjRef& part : parts)
        ExecuteRename(part, BuildActionPartLabel(part, true, true), wxString());
}

wxString DialogPartNumber(const TTesObjRef& part) {
    return NumberWalk(part, part.GetParent());
}

void NameDialogParts(const TTesObjRef& dialog, const TObjectId& skip, const wxString& prefix) {
    const wxString base = prefix.HasText() ? prefix : NumberWalk(dialog, dialog.GetParent());
    int n = 1;
    for (const TTesObjRef& part : SortedParts(dialog)) {
        // A skipped part uses up no number: of parts A, B and C with B skipped, A gets 1. and C
        // gets 2.
        if (part.GetRef() == skip) continue;
        wxString number = base;
        number += wxString::Format(L"%d.", n);
        ExecuteRename(part, DialogPartName(part, number), wxString());
        const TTesObjRef next = part.GetLink(xn::DialogPartNextDialog);
        // The skip applies to the first level only. Passing the number as prefix spares the nested
        // call its own walk up.
        if (IsTable(next, eDialogs)) NameDialogParts(next, TObjectId(), number);
        ++n;
    }
}

void RenumberDialogParts(const TTesObjRef& dialog, const TObjectId& skip) {
    NameDialogParts(dialog, skip, wxString());
}

void GenerateDialogLayerNames() {
    CommandGroup group(Translated("CmdDialogLayerNamesGenerated"));
    // Starts only at dialogs directly under a character; deeper ones are reached through the parts
    // that lead to them.
    for (const TTesObjRef& dialog : TableObjects(eDialogs))
        if (IsTable(dialog.GetParent(), eCharacters)) NameDialogParts(dialog, TObjectId(), wxString());
}
