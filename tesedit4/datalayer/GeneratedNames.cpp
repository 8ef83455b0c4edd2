/*
 * Derives names for actions, action parts and dialog parts from their content and assigns them by
 * executing setName commands, not by writing to the objects. Action names come from the label
 * builders; dialog part names consist of a hierarchical number and the spoken text. The bulk
 * functions rename many objects in a row and mark the first and last command so that the run forms
 * one group in the command queue. Captions are attached to the command that is current, so they
 * must be set right after the rename they belong to.
 */
#include "datalayer/GeneratedNames.h"

#include <string>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TextLookup.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/ActionLabels.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

namespace {

constexpr size_t kDialogTextLimit = 80;
// 77 characters plus the three dots make exactly the limit of 80. A text of 80 stays whole, one of
// 81 is cut.
constexpr size_t kDialogTextCut = 77;

wxString Translated(const char* key) { return wxString::FromStdString(tr(key)); }

// The caption key holds one "%s".
wxString Caption(const char* key, const wxString& value) {
    std::string text = tr(key);
    // Only the first "%s" is replaced; a translation without one is shown as it is, without the
    // value.
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value.ToUtf8());
    return wxString::FromStdString(text);
}

// Both the id and the name are quoted: a name is the author's text.
void ExecuteRename(const TTesObjRef& object, const wxString& name, int32_t mark, const wxString& caption) {
    wxString command = L"setName(";
    command += QuoteLuaString(FormatIdPair(object.GetRef()));
    command += L",";
    command += QuoteLuaString(name);
    command += L")";
    ExecuteCommandString(command, nullptr, mark, caption);
}

// Null when there is no queue or no command in it is current.
TCommand* CurrentCommand() {
    TCommandQueue* queue = CommandQueue();
    if (!queue || queue->CurrentIndex() < 0) return nullptr;
    return queue->CommandAt(static_cast<size_t>(queue->CurrentIndex()));
}

void CaptionCurrent(const char* key) {
    if (TCommand* command = CurrentCommand()) command->SetCallerCaption(Translated(key));
}

// NumberWalk and NameDialogParts both count along this list, so the two must keep using the same
// order to arrive at the same numbers.
TObjectVector SortedParts(const TTesObjRef& dialog) {
    TObjectVector parts;
    dialog.GetLinkObjects(xn::DialogDialogParts, 1, parts);
    return parts;
}

bool IsTable(const TTesObjRef& object, int32_t table) {
    return !object.IsEmpty() && object.GetRef().tableIndex == table;
}

// The numbers of the dialog parts above `current`, starting the walk at `walk`.
wxString NumberWalk(TTesObjRef current, TTesObjRef walk) {
    wxString text;
    // Climbs through alternating dialogs and parts and stops at the first object that is neither.
    // For the second part of a dialog below the third part of a top dialog, "2." is found first,
    // then "3." is put before it, giving "3.2.".
    while (IsTable(walk, eDialogParts) || IsTable(walk, eDialogs)) {
        if (IsTable(walk, eDialogParts)) {
            // Remembered because the dialog above counts its parts, not the dialog in between.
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

void RenameActionByLabel(const TTesObjRef& action, int32_t mark, TDefinitionNode* structure) {
    // The label is built before the rename, and the caption below still shows the old name.
    const wxString label = BuildActionLabel(action, structure);
    ExecuteRename(action, label, mark, Caption("CmdActionModified%s", action.GetName().ToWx()));
}

void RenameActionPartByLabel(const TTesObjRef& part, int32_t mark, bool showLink1, bool showLink2) {
    const wxString label = BuildActionPartLabel(part, showLink1, showLink2);
    // Only the command that ends a group gets a caption of its own here.
    const wxString caption = mark == kMarkGroupEnd ? Caption("#CmdActionPartModified%s", label) : wxString();
    ExecuteRename(part, label, mark, caption);
}

void GenerateActionNames() {
    const TObjectVector actions = TableObjects(eActions);
    if (actions.empty()) return;
    bool first = true;
    for (const TTesObjRef& action : actions) {
        // Skipped actions leave first set, so the group starts at the first action that is really
        // renamed.
        if (action.GetInt(xn::ActionExecutionType) == 5) continue;
        RenameActionByLabel(action, first ? kMarkGroupStart : kMarkNone);
        if (first) CaptionCurrent("CmdActionNamesGenerated");
        first = false;
    }
    // Closed afterwards, since the loop cannot tell whether a later action will still be renamed.
    CloseCommandGroup();
}

void GenerateActionPartNames() {
    const TObjectVector parts = TableObjects(eActionParts);
    // A single rename needs no group, whose start and end marks sit on two different commands.
    if (parts.size() == 1) {
        RenameActionPartByLabel(parts.front(), kMarkNone, true, true);
        return;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const int32_t mark = i == 0 ? kMarkGroupStart : i + 1 == parts.size() ? kMarkGroupEnd : kMarkNone;
        RenameActionPartByLabel(parts[i], mark, true, true);
        if (i == 0) CaptionCurrent("CmdActionPartNamesGenerated");
    }
}

wxString DialogPartNumber(const TTesObjRef& part) { return NumberWalk(part, part.GetParent()); }

// Numbers the parts as if skip were not there: of A, B and C without B, A gets "1." and C gets
// "2.". An empty prefix makes it work out the number of the levels above.
void NameDialogParts(const TTesObjRef& dialog, const TObjectId& skip, const wxString& prefix) {
    const wxString base = prefix.HasText() ? prefix : NumberWalk(dialog, dialog.GetParent());
    int n = 1;
    for (const TTesObjRef& part : SortedParts(dialog)) {
        if (part.GetRef() == skip) continue;
        wxString number = base;
        number += wxString::Format(L"%d.", n);
        ExecuteRename(part, DialogPartName(part, number), kMarkNone, wxString());
        const TTesObjRef next = part.GetLink(xn::DialogPartNextDialog);
        // The part's own number becomes the prefix of the dialog it leads to, so below "2." the
        // parts are "2.1.", "2.2." and so on. skip applies to the outer dialog only.
        if (IsTable(next, eDialogs)) NameDialogParts(next, TObjectId(), number);
        ++n;
    }
}

void RenumberDialogParts(const TTesObjRef& dialog, const TObjectId& skip) { NameDialogParts(dialog, skip, wxString()); }

void GenerateDialogLayerNames() {
    TCommandQueue* queue = CommandQueue();
    if (!queue) return;
    // Index the next command will get. With index 4 current and three renames, first is 5 and last
    // is 7.
    const int32_t first = queue->CurrentIndex() + 1;
    // Starts only at dialogs directly below a character; deeper ones are reached by the recursion
    // in NameDialogParts.
    for (const TTesObjRef& dialog : TableObjects(eDialogs))
        if (IsTable(dialog.GetParent(), eCharacters)) NameDialogParts(dialog, TObjectId(), wxString());
    const int32_t last = queue->CurrentIndex();
    // Nothing renamed, or just one command: there is no group to mark.
    if (first >= last) return;
    queue->CommandAt(static_cast<size_t>(first))->SetMark(kMarkGroupStart);
    TCommand* end = queue->CommandAt(static_cast<size_t>(last));
    end->SetMark(kMarkGroupEnd);
    end->SetCallerCaption(Translated("CmdDialogLayerNamesGenerated"));
}
