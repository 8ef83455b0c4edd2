// The list's edits: add, delete, rename, reorder, sort, copy, paste and
// duplicate, each one command or one undo group through the command layer.

#include "objectlists/TesObjListCtrl.h"

#include "commands/CommandGroup.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TTesObjFilter.h"
#include "lua/ObjectReferences.h"
#include "lua/TScriptValue.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"
#include "window/Menu.h"
#include "window/TesControl.h"

#include <algorithm>

namespace {

// A creating, pasting or duplicating command, run inside the caller's
// group scope named after it. The result is null unless the command queued
// itself.
bool RunOpeningCommand(const TEditCommand& command, TScriptValue*& result) {
    const CommandGroup opening;
    result = nullptr;
    TScriptValue* value = nullptr;
    if (!command.Run(&value)) return false;
    // A true return with a null result is possible: the command ran but queued nothing. Callers
    // therefore test the return value and the result separately.
    if (opening.Queued()) result = value;
    return true;
}

// The objects of the object's owner list, in their stored order.
TObjectVector SiblingsOf(const TTesObjRef& object) {
    // Stays empty for an object without a parent. PositionIn then gives -1 and the callers move
    // nothing.
    TObjectVector siblings;
    const TTesObjRef parent = object.GetParent();
    if (!parent.IsEmpty()) parent.GetLinkObjects(object.GetParentField(), 1, siblings);
    return siblings;
}

int64_t PositionIn(const TObjectVector& list, const TTesObjRef& object) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == object) return int64_t(i);
    return -1;
}

} // namespace

void TesObjListCtrl::ShowMessage(const char* message, bool yesNo, std::function<void(char)> answer) {
    // Without a base container the message is dropped and the answer callback is not called, so a
    // question that cannot be shown counts as unanswered.
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    auto* dialog = new MessageDialog(tr(message), tr("#TesListMsgTitle"), yesNo);
    dialog->ShowModal(root, std::move(answer));
}

// The mark is the object in the row below the current one, and new objects go just before it. With
// five rows and the current row 4 there is no row 5, so the mark is empty and the new object stays
// where its command put it. Callers take the mark before running the command, while rows and
// current index still describe the old list.
TTesObjRef TesObjListCtrl::InsertionMark() const {
    if (currentIndex < 0 || currentIndex + 1 >= int64_t(items.size())) return TTesObjRef();
    return items[size_t(currentIndex + 1)];
}

// Places a new object just before the mark with a command of the open group,
// so that redo puts it there again.
void TesObjListCtrl::PlaceAfterMark(const TTesObjRef& object, const TTesObjRef& mark) {
    if (mark.IsEmpty() || object.IsEmpty()) return;
    const TObjectVector siblings = SiblingsOf(object);
    const int64_t from = PositionIn(siblings, object);
    const int64_t to = PositionIn(siblings, mark);
    // Moves upward only. With siblings A B C N and mark B, from is 3 and to is 1, so N moves up by
    // 2 and the order becomes A N B C. An object already before the mark stays in place, as does
    // one whose mark is not among its siblings.
    if (from < 0 || to < 0 || from <= to) return;
    TEditCommand::ChangeOrder(object, true, int32_t(from - to)).Run();
}

void TesObjListCtrl::OnAdd() {
    if (!Bound()) return;
    if (templates.empty() || templateNames.empty()) {
        // Without templates the list's own filter serves as one, so the new object takes over the
        // bool and integer field values of its conditions.
        CreateObject(filter->Last());
        return;
    }
    if (GetBaseContainer() == nullptr) return;
    // The menu is built once and kept as a child until SetTemplates drops it. Its handlers hold an
    // index, not a pointer, and CreateFromTemplate checks that index against the templates present
    // at the time of the click.
    if (templateMenu == nullptr) {
        templateMenu = new Menu("", "", 0);
        for (size_t i = 0; i < templateNames.size(); ++i) {
            const int32_t entry = templateMenu->Add(tr(templateNames[i]), "");
            templateMenu->Handlers(entry).push_back([this, i] { CreateFromTemplate(int32_t(i)); });
        }
        AddChild(templateMenu);
    }
    // The menu opens below its own place: it sits where the pointer is.
    const UiPoint pointer = GetBaseContainer()->GetPointerPosition();
    int32_t left = 0;
    int32_t top = 0;
    LocalToScreen(left, top, false);
    // Pointer coordinates become local ones by subtracting the list's screen origin. With the
    // pointer at y 300, the list's top at 100 and rows 20 high, the menu's place starts at 180 and
    // ends at 200, exactly at the pointer.
    templateMenu->SetRect({pointer.x - float(left), pointer.y - float(top) - float(RowHeight()), 1, float(RowHeight())});
    // A made-up left press opens the menu as if its own place had been clicked.
    Event open(kEventLeftDown, this);
    templateMenu->ProcessEvent(&open);
}

void TesObjListCtrl::CreateFromTemplate(int32_t index) {
    // An index without a template creates nothing, which covers a name list longer than the list
    // of filters.
    if (index >= 0 && size_t(index) < templates.size()) CreateObject(templates[size_t(index)].get());
}

void TesObjListCtrl::SetTemplates(const std::vector<std::string>& filterTexts, const std::vector<std::string>& names) {
    templates.clear();
    for (const std::string& text : filterTexts) {
        auto parsed = std::make_unique<TTesObjFilter>();
        parsed->Parse(GetTessarline(), text);
        templates.push_back(std::move(parsed));
    }
    templateNames = names;
    // The menu's entries come from the previous names, so it has to go; the next OnAdd builds a
    // new one.
    DropTemplateMenu();
}

void TesObjListCtrl::DropTemplateMenu() {
    if (templateMenu == nullptr) return;
    // Detached first, so that the list keeps no pointer to a deleted child.
    Detach(templateMenu);
    delete templateMenu;
    templateMenu = nullptr;
}

void TesObjListCtrl::CreateObject(const TTesObjFilter* templateFilter) {
    if (!Bound()) return;
    const TTesObjRef created = CreateWithTemplate(templateFilter);
    // The pending change notices are delivered first, so that the new object can have its row
    // before SelectObject looks for it. The creation's group is closed by now, so the name typed
    // afterwards becomes an undo step of its own through SetItemText.
    DispatchLinkEvents();
    if (SelectObject(created)) StartEditing();
}

TTesObjRef TesObjListCtrl::CreateWithTemplate(const TTesObjFilter* templateFilter) {
    const TTesObjRef mark = InsertionMark();
    // Creation, template values and placement share this group, so one undo takes them all back.
    CommandGroup group(CommandGroup::kNamedAfterFirst);
    TScriptValue* result = nullptr;
    if (!RunOpeningCommand(TEditCommand::CreateObject(filter->TargetTable(), parentObject, parentField),
                           result))
        return TTesObjRef();
    const TTesObjRef created = result != nullptr ? result->GetObject() : TTesObjRef();
    if (templateFilter != nullptr) {
        // Only field conditions holding a bool (value type 0) or an integer (1) can be turned into
        // a value here; the others are skipped and leave the new object's field as the creation
        // made it.
        for (const TObjFilterCondition& condition : templateFilter->Last()->conditions) {
            if (condition.kind != TObjFilterCondition::kField) continue;
            if (condition.valueType != 0 && condition.valueType != 1) continue;
            const TCommandValue value = condition.valueType == 0 ? TCommandValue::Bool(condition.boolValue)
                                                                 : TCommandValue::Int(condition.intValue);
            // No object came back: a value for no object would reach the selection.
            if (!created.IsEmpty()) TEditCommand::SetValue(created, condition.fieldId, value).Run();
        }
    }
    PlaceAfterMark(created, mark);
    // Runs while the group is still open, so commands issued by the callback join the same undo
    // step. The handle it receives can be empty, when the creation gave back no object.
    if (createCallback) createCallback(created, -1, 0);
    return created;
}

void TesObjListCtrl::OnDelete() {
    if (IsEditing() || !Bound()) return;
    const std::vector<int64_t> rows = SelectedRows();
    if (rows.empty()) {
        ShowMessage("#TesListMsgDeleteNoSelection", false, nullptr);
        return;
    }
    // The answer may come after the list is gone: then it does nothing.
    std::weak_ptr<bool> guard = alive;
    // The selection is read again when the answer arrives, since it may have changed while the
    // question was open. Fewer than two rows are deleted at once; two or more need a second
    // confirmation.
    auto confirmed = [this, guard](bool yes) {
        if (!yes || guard.expired()) return;
        std::vector<int64_t> chosen = SelectedRows();
        if (chosen.size() < 2) {
            DeleteRows(chosen);
            return;
        }
        ShowMessage("#TesListDeleteAllSelected", true, [this, guard, chosen](char answer) {
            if (answer == 1 && !guard.expired()) DeleteRows(chosen);
        });
    };
    // An installed handler replaces the standard question. Nothing is deleted until it calls the
    // continuation with true.
    if (deleteHandler) {
        deleteHandler(int32_t(rows.size()), int32_t(items.size()), confirmed);
        return;
    }
    TesControl::AskDelete(GetBaseContainer(), [confirmed] { confirmed(true); });
}

void TesObjListCtrl::DeleteRows(std::vector<int64_t> rows) {
    // Row numbers are turned into object handles before anything is deleted, because they shift as
    // rows vanish: once row 2 is gone, the former row 3 is row 2. Numbers outside the list are
    // ignored.
    std::vector<TTesObjRef> doomed;
    for (int64_t row : rows)
        if (row >= 0 && size_t(row) < items.size()) doomed.push_back(items[size_t(row)]);
    if (doomed.empty()) return;
    // Kept from before the deletes, since the refresh below may change the current index.
    const int64_t previous = currentIndex;
    wxString caption;
    // Only a delete of two or more objects gets a caption, made of their count and the translated
    // table name of the first one.
    if (doomed.size() >= 2 && GetTessarline() != nullptr) {
        const std::string table = GetTessarline()->GetTableNameWx(doomed.front().GetRef().tableIndex).ToUtf8();
        caption = wxString::Format(CaptionFormat(L"CmdDeleteObjects%d%s").wc_str(), int32_t(doomed.size()),
                                   wxString::FromStdString(tr(table)).wc_str());
    }
    {
        CommandGroup group(caption);
        for (const TTesObjRef& object : doomed) {
            TEditCommand::DeleteObject(object).Run();
            // Each delete leaves the data before the next one records its
            // place, so that undo puts every object back where it was.
            DispatchLinkEvents();
        }
    }
    DispatchLinkEvents();
    Refresh(true, 0);
    // Keeps the selection near its old place. With ten rows, current row 8 and rows 8 and 9
    // deleted, eight remain and k is 7, the new last row. An emptied list, or no current row
    // before, gives -1 and clears the selection.
    const int64_t k = std::min(previous, int64_t(items.size()) - 1);
    if (k < 0)
        ClearSelection();
    else
        SelectObject(items[size_t(k)]);
    // The selection handler is called directly with the final rows, so that whatever depends on
    // the selection is brought up to date after the delete.
    std::vector<uint64_t> selected;
    for (int64_t row : SelectedRows())
        selected.push_back(uint64_t(row));
    OnSelectionChanged(selected);
    SetNeedsLayout();
}

void TesObjListCtrl::BeginRenameSelected() {
    if (IsEditing() || !Bound()) return;
    // Renaming goes by the current row, not by the set of selected rows.
    if (currentIndex < 0 || size_t(currentIndex) >= items.size()) {
        ShowMessage("#NoEntrySelected", false, nullptr);
        return;
    }
    if (!items[size_t(currentIndex)].IsEmpty()) StartEditing();
}

void TesObjListCtrl::SetItemText(int64_t index, const std::string& text) {
    if (index < 0 || size_t(index) >= items.size()) return;
    // Leaving a rename without changing the name (a new row's name taken as
    // it was offered) is no command: the store refuses renaming to the same
    // name, and the failure would reach the log.
    if (text == items[size_t(index)].GetName().c_str()) return;
    const wxString name = wxString::FromUtf8(text.data(), text.size());
    CommandGroup group;
    TEditCommand::SetName(items[size_t(index)], name).Run();
}

void TesObjListCtrl::MoveUp() {
    if (!Bound()) return;
    if (currentIndex < 0) {
        ShowMessage("#NoEntrySelected", false, nullptr);
        return;
    }
    const std::vector<int64_t> rows = SelectedRows();
    // With at most one selected row, it is the current row that moves.
    if (rows.size() < 2) {
        const TTesObjRef object = GetObjectAt(currentIndex);
        if (!object.IsEmpty()) TEditCommand::ChangeOrder(object, true).Run();
    } else if (rows.front() != 0) {
        // Reached only if the first selected row is not at the top; otherwise the whole block
        // stays, as its rows would start to change places among themselves. Moving from the top
        // down keeps the block's order: with C and D selected in A B C D, C moves first (A C B D),
        // then D (A C D B).
        const std::vector<TTesObjRef> objects = GetSelectedObjects();
        for (const TTesObjRef& object : objects)
            TEditCommand::ChangeOrder(object, true).Run();
    }
    DispatchLinkEvents();
}

void TesObjListCtrl::MoveDown() {
    if (!Bound()) return;
    if (currentIndex < 0) {
        ShowMessage("#NoEntrySelected", false, nullptr);
        return;
    }
    const std::vector<int64_t> rows = SelectedRows();
    if (rows.size() < 2) {
        const TTesObjRef object = GetObjectAt(currentIndex);
        if (!object.IsEmpty()) TEditCommand::ChangeOrder(object, false).Run();
    } else if (rows.back() != int64_t(items.size()) - 1) {
        // Moves from the bottom up, the mirror of MoveUp. With A and B selected in A B C, B moves
        // first (A C B), then A (C A B). The other way round, B would step back over A and the
        // order would end as it began.
        const std::vector<TTesObjRef> objects = GetSelectedObjects();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            TEditCommand::ChangeOrder(*it, false).Run();
    }
    DispatchLinkEvents();
}

// Rows are mapped to their objects' places in the owner's list: a sub-filter,
// a condition or a search shows fewer rows than the list holds.
void TesObjListCtrl::MoveItem(int64_t from, int64_t to) {
    // Only a parent's link list has an order to change here; a plain table list ignores the drop.
    if (parentObject.IsEmpty()) return;
    const TTesObjRef object = GetObjectAt(from);
    if (object.IsEmpty()) return;
    const TObjectVector siblings = SiblingsOf(object);
    const int64_t a = PositionIn(siblings, object);
    if (a < 0) return;
    // A target beyond the last row means the end of the owner's list, behind siblings that have no
    // row as well.
    int64_t b = int64_t(siblings.size());
    if (to >= 0 && size_t(to) < items.size()) {
        b = PositionIn(siblings, items[size_t(to)]);
        if (b < 0) return;
    }
    // The object lands just before the target. Going up, the distance is a - b: in A B C D, D
    // dropped on B moves 2 and gives A D B C. Going down, its own place closes up behind it, so
    // one is subtracted: A dropped on D moves 3 - 0 - 1 = 2 and gives B C A D. The lower bound of
    // 0 covers a drop on itself.
    if (b < a)
        TEditCommand::ChangeOrder(object, true, int32_t(a - b)).Run();
    else
        TEditCommand::ChangeOrder(object, false, int32_t(std::max<int64_t>(b - a - 1, 0))).Run();
    Refresh(false, 0);
}

void TesObjListCtrl::SortSceneObjects() {
    if (parentObject.IsEmpty()) return;
    TObjectVector work;
    parentObject.GetLinkObjects(xn::SceneObjects, 1, work);
    CommandGroup group(wxString::Format(CaptionFormat(L"CmdSortSceneObjects%s").wc_str(),
                                        parentObject.GetName().ToWx().wc_str()));
    // A selection sort, largest ObjectCenter first, that issues one move per misplaced object.
    // Centers 1, 5, 3 become 5, 1, 3 and then 5, 3, 1. The strict comparison picks the earliest of
    // equal values, so equals keep their order.
    for (size_t c = 0; c + 1 < work.size(); ++c) {
        size_t e = c;
        for (size_t i = c + 1; i < work.size(); ++i)
            if (work[i].GetInt(xn::ObjectCenter) > work[e].GetInt(xn::ObjectCenter)) e = i;
        if (e == c) continue;
        const TTesObjRef moved = work[e];
        // Shifts the local copy just as the command shifts the stored list. The two must stay in
        // step, because the next distance e - c is counted in this copy.
        for (size_t i = e; i > c; --i)
            std::swap(work[i], work[i - 1]);
        TEditCommand::ChangeOrder(moved, true, int32_t(e - c)).Run();
    }
    DispatchLinkEvents();
}

void TesObjListCtrl::CopySelected() {
    if (!Bound()) return;
    const std::vector<TTesObjRef> objects = GetSelectedObjects();
    if (objects.empty()) {
        ShowMessage("#TesListMsgDeleteNoSelection", false, nullptr);
        return;
    }
    TEditCommand::CopyObjects(objects).Run();
}

void TesObjListCtrl::SelectRowsOf(const TObjectVector& objects) {
    ClearSelection();
    for (const TTesObjRef& object : objects) {
        // An object the list does not show, for example one the filter rejects, has no row and is
        // passed over.
        const int64_t row = object.IsEmpty() ? -1 : IndexOfObjectId(object.GetRef().objectId);
        if (row >= 0) SelectItem(row, true);
    }
}

bool TesObjListCtrl::RunPaste(const TEditCommand& command) {
    const TTesObjRef mark = InsertionMark();
    TObjectVector pasted;
    {
        CommandGroup group(CommandGroup::kNamedAfterFirst);
        TScriptValue* result = nullptr;
        if (!RunOpeningCommand(command, result)) return false;
        if (result != nullptr) pasted = result->GetObjectList();
        // Each object goes directly before the same mark, which keeps the pasted order: with mark
        // M, A M P Q becomes A P M Q and then A P Q M.
        for (const TTesObjRef& object : pasted)
            PlaceAfterMark(object, mark);
    }
    // Comes after the group has closed and before the selection, which needs the rows of the
    // pasted objects to exist.
    DispatchLinkEvents();
    SelectRowsOf(pasted);
    return true;
}

void TesObjListCtrl::Paste() {
    if (!Bound()) return;
    RunPaste(TEditCommand::PasteObjects(filter->TargetTable(), parentObject, parentField));
}

bool TesObjListCtrl::PasteFromString(const wxString& text) {
    if (!Bound()) return false;
    return RunPaste(
        TEditCommand::PasteObjectsFromString(filter->TargetTable(), text, parentObject, parentField));
}

void TesObjListCtrl::Duplicate() {
    if (!Bound()) return;
    if (currentIndex < 0 || size_t(currentIndex) >= items.size()) {
        ShowMessage("#NoEntrySelected", false, nullptr);
        return;
    }
    const TTesObjRef original = items[size_t(currentIndex)];
    if (original.IsEmpty()) return;
    // The row below the original is the mark, so the copy ends up directly under its original. For
    // the last row the mark is empty and the copy keeps the place the command gave it.
    const TTesObjRef mark = InsertionMark();
    CommandGroup group(CommandGroup::kNamedAfterFirst);
    TScriptValue* result = nullptr;
    if (!RunOpeningCommand(TEditCommand::DuplicateObject(original, original.GetName().ToWx()), result))
        return;
    PlaceAfterMark(result != nullptr ? result->GetObject() : TTesObjRef(), mark);
}

bool TesObjListCtrl::HandleKeyRelease(const Event& event) {
    const bool editingName = IsEditing();
    const int32_t f3 = kKeyF1 + 2;
    const int32_t f4 = kKeyF1 + 3;
    // F3 and F4 are handled before the editing check, so they also work while a name is being
    // typed.
    if (event.key == f3) {
        OnAdd();
        return true;
    }
    if (event.key == f4) {
        Duplicate();
        return true;
    }
    // During a rename the remaining keys are left unhandled here, so that Delete, Ctrl+C and
    // Ctrl+V can act on the text instead of on objects.
    if (editingName) return false;
    if (event.key == kKeyDelete) {
        OnDelete();
    } else if (event.ctrl && event.key == kKeyA + 2) {
        CopySelected();
    } else if (event.ctrl && event.key == kKeyA + ('V' - 'A')) {
        Paste();
    } else if (event.alt && event.key == kKeyUp) {
        MoveUp();
    } else if (event.alt && event.key == kKeyDown) {
        MoveDown();
    } else {
        return false;
    }
    // The key counts as handled even if the action found nothing to do, such as a copy without a
    // selection.
    return true;
}
