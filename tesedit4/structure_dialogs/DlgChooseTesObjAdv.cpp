/*
 * Lets the user pick an object for a link field from the targets that the field's link rules
 * allow. Init turns those rules into radio choices, and SelectTarget shows the chosen one as a bus
 * tree, as a single list, or as a parent list whose selection fills a target list. InitForLink and
 * InitForLinkList then bring up what the field already holds. While the target search has text,
 * control runs the other way: the target picked there selects its parent. GetChosenObject and
 * HasChoice read whichever control is showing, so an Init has to come first.
 */
#include "structure_dialogs/DlgChooseTesObjAdv.h"

#include "commands/TreeListActions.h"
#include "data/schema/GameTables.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TTesObjFilter.h"
#include "lua/ObjectReferences.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"

#include <algorithm>

namespace {

constexpr int32_t kButtonsPerRow = 6;
constexpr float kMaxWidth = 800;
constexpr float kRootShare = 0.85f;
constexpr int32_t kObjectIsItemField = 350;
constexpr int32_t kStringType = 2;

std::string TableLabel(int32_t tableIndex) {
    TTessarline* data = GetTessarline();
    if (data == nullptr) return std::string();
    return data->GetTableNameWx(tableIndex).ToUtf8();
}

// Only the first "%s" is replaced, and a format without one comes back unchanged. The value is
// inserted as plain text, so a percent sign inside a table name does no harm.
std::string FormatOne(const std::string& format, const std::string& value) {
    const size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}

// "#Items" for the item objects, "#SceneObjects" for other objects, else
// the parent table's own name.
std::string ParentKind(const TTesObjFilter& parent) {
    if (parent.table != eObjects) return TableLabel(parent.table);
    if (parent.conditions.empty()) return "#SceneObjects";
    const TObjFilterCondition& first = parent.conditions.front();
    // Only the first condition is looked at, and it must be the plain boolean test that the item
    // field equals true. The same test placed second, or one against false, gives "#SceneObjects".
    const bool items = first.kind == TObjFilterCondition::kField && first.fieldId == kObjectIsItemField &&
                       first.op == TObjFilterCondition::kEqual && first.valueType == 0 && first.boolValue;
    return items ? "#Items" : "#SceneObjects";
}

// The step after the given one by count steps; null past the path's end.
const TTesObjFilter* StepAfter(const TTesObjFilter* step, int32_t count) {
    for (int32_t i = 0; i < count && step != nullptr; ++i) step = step->Next();
    return step;
}

// The first keep steps of the filter, as a path of their own.
std::unique_ptr<TTesObjFilter> Truncated(const TTesObjFilter& filter, int32_t keep) {
    const TTesObjFilter* from = filter.Root();
    auto copy = std::make_unique<TTesObjFilter>();
    copy->ResetTo(from->root, from->table, from->relative);
    TTesObjFilter* to = copy.get();
    for (int32_t i = 0;; ++i) {
        to->conditions = from->conditions;
        to->combine = from->combine;
        if (i + 1 >= keep || from->Next() == nullptr) break;
        to = from->forward ? to->AppendChild(from->linkField, from->Next()->table)
                           : to->AppendOwner(from->linkField, from->Next()->table);
        from = from->Next();
    }
    return copy;
}

// Zero or negative levels return the object itself, so callers can pass levels - 1 without a
// check. Climbing past the top gives an empty reference.
TTesObjRef MoveUp(TTesObjRef object, int32_t levels) {
    for (int32_t i = 0; i < levels && !object.IsEmpty(); ++i) object = object.GetParent();
    return object;
}

} // namespace

// Compares the object and its parents with the path's steps, last step first. For an unmarked
// path, levels ends up as the number of steps: for A > B and an object of B it is 2, so MoveUp by
// levels - 1 climbs once and reaches the A object. A false result can leave levels partly counted
// or untouched, so it may be used only after true.
bool MatchTargetWalk(const TTesObjRef& object, const TTesObjFilter& target, int32_t& levels) {
    const TTesObjFilter* step = target.Last();
    TTesObjRef current = object;
    int32_t matched = 0;
    bool marked = false;
    // A marked path may climb the parent chain again and again; the chain
    // ends at an empty handle, whose table no step has.
    for (;;) {
        int32_t n = matched + 1;
        // A mismatch fails an unmarked path. Once a marked step has been passed it merely ends the
        // climb, and the match holds with the levels counted so far.
        if (current.IsEmpty() || current.GetRef().tableIndex != step->table) {
            levels = matched;
            return marked;
        }
        current = current.GetParent();
        // A negative recursion points at the step that many places later, from which the walk
        // resumes. In A > B > C with -1 on B the anchor is C, and the Prev() below leads back to
        // B, so B is tried on one parent after another. The jump is skipped when the grandparent
        // is empty or a character, or when the step before the anchor is the character table; the
        // walk then goes on towards the root.
        if (step->recursion < 0) {
            const TTesObjFilter* anchor = StepAfter(step, -step->recursion);
            if (anchor == nullptr) return false;
            const TTesObjRef above = current.IsEmpty() ? TTesObjRef() : current.GetParent();
            const TTesObjFilter* beforeAnchor = anchor->Prev();
            if (!above.IsEmpty() && above.GetRef().tableIndex != eCharacters && beforeAnchor != nullptr &&
                beforeAnchor->table != eCharacters)
                step = anchor;
            marked = true;
        }
        step = step->Prev();
        if (step == nullptr) {
            // A marked path leaves out the step just matched: if that was the third, levels is 2,
            // where an unmarked path reports 3.
            levels = marked ? matched : n;
            return true;
        }
        matched = n;
    }
}

DlgChooseTesObjAdv::DlgChooseTesObjAdv() : ObjectChooserAdv(tr("ChooseTesObjAdv")) {
    BaseContainer* root = GlobalRootContainer();
    const float rootWidth = root != nullptr ? root->width : kMaxWidth * UiScale();
    const float rootHeight = root != nullptr ? root->height : kMaxWidth * UiScale();
    // With a UI scale of 1, a root 1000 wide gives a dialog of 800, the maximum, and a root 600
    // wide gives 510. The height has no such cap and follows the root at 85 percent.
    SetRect({0, 0, std::min(kMaxWidth * UiScale(), kRootShare * rootWidth), kRootShare * rootHeight});
    CreateControls();
}

TesObjListCtrl* DlgChooseTesObjAdv::NewList(ScrollPane*& pane) {
    auto* list = new TesObjListCtrl;
    // A chooser changes no data: no renaming, dragging or edit keys.
    list->editable = false;
    list->dragEnabled = false;
    list->AddHandler(kEventKeyUp, [](Event*) { return true; });
    pane = new ScrollPane(list);
    return list;
}

// Stores the new tree in busTree at once, so a caller replacing a tree must save the old pointer
// first. The double-click handler reads the member and therefore works on the current tree.
TesObjTreeCtrl* DlgChooseTesObjAdv::NewBusTree() {
    busTree = new TesObjTreeCtrl;
    busTree->AddHandler(kEventDoubleClick, [this](Event*) {
        if (!busTree->GetSelectedObject().IsEmpty()) Close(1);
        return true;
    });
    return busTree;
}

void DlgChooseTesObjAdv::CreateControls() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    targetChoice = new RadioButtonCollector(kButtonsPerRow);
    // The lists have to be filled for the new target before a parent can be looked up in them,
    // hence this order.
    targetChoice->selectionHandlers.push_back([this](int32_t index) {
        SelectTarget(index);
        PreselectParent();
    });
    column->Add(targetChoice, -1, 0);

    auto* lists = new AlignSizer(0);
    column->AddSizer(lists, -1, 0);
    auto* left = new AlignSizer(1);
    auto* right = new AlignSizer(1);
    lists->AddSizer(left, -1, 0);
    lists->AddSizer(right, -1, 0);

    parentSearch = new TextBox;
    parentSearch->SetSingleLine(true);
    parentSearch->SetSkinName("listsearch");
    parentSearch->SetVisible(false);
    parentSearch->changeListeners.push_back([this] { OnParentSearch(); });
    left->Add(parentSearch, -1, 0);
    parentList = NewList(parentPane);
    left->Add(parentPane, -1, 0);
    parentList->onItemSelected.push_back([this](int64_t) { FillTargetsOfParent(); });
    parentList->onSelectionCleared.push_back([this](int32_t) { EmptyList(targetList); });
    parentList->AddHandler(kEventDoubleClick, [this](Event*) {
        // With two lists a parent is only a stepping stone, so a double click on it closes the
        // dialog only when the target list is hidden and the parent list itself holds the choice.
        if (!TargetListVisible() && parentList->GetSelection() != -1) Close(1);
        return true;
    });

    targetSearch = new TextBox;
    targetSearch->SetSingleLine(true);
    targetSearch->SetSkinName("listsearch");
    targetSearch->changeListeners.push_back([this] { OnTargetSearch(); });
    right->Add(targetSearch, -1, 0);
    targetList = NewList(targetPane);
    right->Add(targetPane, -1, 0);
    targetList->onObjectSelected.push_back([this](const TTesObjRef& object) { OnTargetObjectSelected(object); });
    targetList->AddHandler(kEventDoubleClick, [this](Event*) {
        if (targetList->GetSelection() != -1) Close(1);
        return true;
    });

    busPane = new ScrollPane(NewBusTree());
    busPane->SetVisible(false);
    lists->Add(busPane, -1, 0);

    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    ok->enableCondition = [this] { return HasChoice(); };
    ok->clickHandlers.push_back([this] { Close(1); });
    cancel->clickHandlers.push_back([this] { Close(0); });
    buttons->Add(ok, -1, 0);
    buttons->Add(cancel, -1, 0);
}

void DlgChooseTesObjAdv::EmptyList(TesObjListCtrl* list) {
    list->SetSource(nullptr, 1, TTesObjRef());
}

// An owner's rule is the first whose owner filter matches it, as the link
// boxes take it: a catch-all rule after it (the one for the parts that
// plug-ins declare) is another owner's. A path two rules name is offered once.
void DlgChooseTesObjAdv::CollectTargets() {
    // The array keeps pointers into the rules, not copies, so the rules must stay alive and
    // unmoved for as long as the choices are used.
    targets.clear();
    const TTesObjFilterPairArray& links = explicitLinks ? *explicitLinks : GetValidLinks(table, field);
    for (const ValidLink& entry : links) {
        if (!owner.IsEmpty() && !entry.ownerFilter.isEmpty && !entry.ownerFilter.Matches(owner)) continue;
        for (const TTesObjFilter& target : entry.targetFilters) {
            const auto same = [&target](const TTesObjFilter* taken) { return TTesObjFilter::SamePath(*taken, target); };
            if (!target.isEmpty && std::none_of(targets.begin(), targets.end(), same)) targets.push_back(&target);
        }
        // With an owner the first matching rule ends the search, even if it added no target.
        // Without an owner no rule is skipped, and the targets of all of them are gathered.
        if (!owner.IsEmpty()) break;
    }
}

const TTesObjFilter* DlgChooseTesObjAdv::Target(int32_t index) const {
    return index >= 0 && size_t(index) < targets.size() ? targets[size_t(index)] : nullptr;
}

bool DlgChooseTesObjAdv::BuildTargetChoices() {
    const TTesObjFilterPairArray& links = explicitLinks ? *explicitLinks : GetValidLinks(table, field);
    if (links.empty()) {
        auto* message = new MessageDialog("Can't choose a link-target, no valid targets have been set.",
                                          "Internal error", false);
        message->ShowModal(GetBaseContainer() != nullptr ? GetBaseContainer() : GlobalRootContainer(), {});
        return false;
    }
    CollectTargets();
    // The value -2 means that no target has been seen yet. As soon as two targets end in different
    // tables the choices are mixed, and their labels must name the table as well as the parent. If
    // all end in one table, the title names it and the labels need only the parent kind.
    int32_t common = -2;
    bool mixed = false;
    for (const TTesObjFilter* target : targets) {
        if (common == -2) {
            common = target->TargetTable();
        } else if (target->TargetTable() != common) {
            mixed = true;
            break;
        }
    }
    wxArrayString labels;
    for (const TTesObjFilter* target : targets) {
        const TTesObjFilter* last = target->Last();
        const TTesObjFilter* parent = last->Prev();
        std::string label;
        if (parent == nullptr)
            label = tr(TableLabel(last->table));
        else if (mixed)
            label = tr(TableLabel(last->table)) + " (" + tr(ParentKind(*parent)) + ")";
        else
            label = tr(ParentKind(*parent));
        labels.Add(wxString::FromUtf8(label.data(), label.size()));
    }
    const std::string title =
        common == -2 || mixed ? tr("#TargetTables") : FormatOne(tr("#TargetTables%s"), tr(TableLabel(common)));
    targetChoice->Set(title, labels);
    SetNeedsLayout();
    return true;
}

bool DlgChooseTesObjAdv::TargetListVisible() const {
    return targetList->IsVisible();
}

bool DlgChooseTesObjAdv::BusTreeVisible() const {
    return busPane->IsVisible();
}

void DlgChooseTesObjAdv::SelectTarget(int32_t index) {
    // Choosing the shown target again keeps the lists and their selection. A caller that needs a
    // refill for the same index has to reset currentTarget to -1 first.
    if (index == currentTarget) return;
    currentTarget = index;
    EmptyList(parentList);
    EmptyList(targetList);
    const TTesObjFilter* target = Target(index);
    // The lists were emptied before this test, so an index without a target shows empty lists and
    // not the rows of the previous one.
    if (target == nullptr) return;
    if (target->Root()->table == eAudioBusses && target->Root()->Next() == nullptr) {
        ShowBusTree(*target);
        return;
    }
    ShowLists(*target);
}

// The tree takes one model for good; a bus target of the other kind gets a
// fresh tree.
void DlgChooseTesObjAdv::ShowBusTree(const TTesObjFilter& target) {
    parentPane->SetVisible(false);
    targetPane->SetVisible(false);
    parentSearch->SetVisible(false);
    targetSearch->SetVisible(false);
    busPane->SetVisible(true);
    const std::string model = target.Root()->conditions.empty() ? "AudioBussesBusOnly" : "AudioBussesMixOnly";
    if (!busModel.empty() && busModel != model) {
        // The old pointer is saved because NewBusTree overwrites busTree, and the old tree is
        // deleted only after the pane has its successor. Clearing busModel makes the block below
        // set up the new tree; for an unchanged model that block is skipped and the tree stays as
        // it was.
        TesObjTreeCtrl* old = busTree;
        busPane->SetChild(NewBusTree());
        delete old;
        busModel.clear();
    }
    if (busModel.empty()) {
        busTree->SetModel(model);
        busModel = model;
        busTree->SetExpandAll(false);
        busTree->SetOption(false);
        TTessarline* data = GetTessarline();
        busTree->SetObject(data != nullptr ? data->GetGameObject() : TTesObjRef());
    }
    SetNeedsLayout();
}

void DlgChooseTesObjAdv::ShowLists(const TTesObjFilter& target) {
    parentPane->SetVisible(true);
    busPane->SetVisible(false);
    // Leading relative steps do not count towards the choice of layout. A path of depth 2 with one
    // leading step leaves 1 and gets a single list. One of depth 3 with one leading step leaves 2,
    // so the parent list shows the path's first two steps and the target list the rest.
    const int32_t leading = target.RelativeDepth();
    const auto depth = uint32_t(target.Depth() - leading);
    const bool oneList = depth <= 1;
    targetList->SetVisible(!oneList);
    targetPane->SetVisible(!oneList);
    targetSearch->SetVisible(!oneList);
    parentSearch->SetVisible(oneList);
    SetNeedsLayout();
    const TTesObjFilter* shown = &target;
    std::unique_ptr<TTesObjFilter> parents;
    if (!oneList) {
        parents = Truncated(target, leading + 1);
        shown = parents.get();
    }
    // A text's name is its id: its rows show its first line instead.
    parentList->textMode = shown->TargetTable() == eTexts;
    // A relative path starts at the owner, so the list is filled from there; any other path lists
    // its root table.
    if (shown->Root()->relative)
        parentList->SetSource(shown, 1, owner);
    else
        parentList->SetTableSource(shown, 1);
    if (!oneList) EmptyList(targetList);
}

bool DlgChooseTesObjAdv::PreselectParent() {
    // The parent last chosen wins, so switching between targets keeps it where the new list has it
    // too. Otherwise the owner and then its ancestors are searched for the list's table. The
    // nearest one of that table decides: if the list lacks it, the search ends without trying a
    // higher one.
    if (!rememberedParent.IsEmpty() && parentList->SelectObject(rememberedParent)) return true;
    const TTesObjFilter* shown = parentList->GetFilter();
    if (owner.IsEmpty() || shown == nullptr) return false;
    const int32_t wanted = shown->TargetTable();
    for (TTesObjRef o = owner; !o.IsEmpty(); o = o.GetParent()) {
        if (o.GetRef().tableIndex != wanted) continue;
        SetNeedsLayout();
        return parentList->SelectObject(o);
    }
    return false;
}

void DlgChooseTesObjAdv::SelectObject(const TTesObjRef& object) {
    for (size_t k = 0; k < targets.size(); ++k) {
        int32_t levels = 0;
        if (object.IsEmpty() || !MatchTargetWalk(object, *targets[k], levels)) continue;
        targetChoice->SetSelection(int32_t(k));
        // The lists follow the data themselves: a target shown already
        // needs no second fill.
        SelectTarget(int32_t(k));
        // Selecting a parent refills the target list, so the target has to be selected second.
        // With a single list levels is 1 for an unmarked path, MoveUp leaves the object as it is,
        // and the parent list selects the object itself.
        parentList->SelectObject(MoveUp(object, levels - 1));
        targetList->SelectObject(object);
        return;
    }
    // Nothing matched, as with an empty link, so each target is shown in turn until one can
    // preselect a parent. Resetting currentTarget forces the fill even for the index already
    // shown. If none succeeds the first target is shown again, and with no targets at all the last
    // check keeps the radio group from selecting a missing button.
    int32_t shown = -1;
    for (int32_t i = 0; i < targetChoice->GetCount(); ++i) {
        currentTarget = -1;
        SelectTarget(i);
        if (PreselectParent()) {
            shown = i;
            break;
        }
    }
    if (shown < 0) {
        SelectTarget(0);
        shown = 0;
    }
    if (shown < targetChoice->GetCount()) targetChoice->SetSelection(shown);
}

void DlgChooseTesObjAdv::FillTargetsOfParent() {
    const TTesObjFilter* target = Target(currentTarget);
    // While the target search has text, the target list covers more than one parent's objects, so
    // a parent selection must not replace its rows.
    if (target == nullptr || !TargetListVisible() || !targetSearch->GetText().empty()) return;
    TTesObjFilter copy(*target->Root());
    TTesObjFilter* last = copy.Last();
    int32_t downstream = 0;
    // Counts the unbroken run of forward links just before the last step. With two of them,
    // targets in the action table get a path depth of 1 and others get -1; with one, both get 0. A
    // last step with a recursion of 1 or more keeps 0.
    for (const TTesObjFilter* step = last->Prev(); step != nullptr && step->forward; step = step->Prev()) ++downstream;
    int32_t ancestors = 0;
    if (last->recursion < 1) ancestors = copy.TargetTable() == eActions ? downstream - 1 : 1 - downstream;
    targetList->SetPathDepth(ancestors);
    // Marking the path relative ties it to the parent passed to SetSource below, so only that
    // parent's targets are listed.
    copy.relative = true;
    targetList->textMode = copy.TargetTable() == eTexts;
    if (copy.TargetTable() == eActions)
        targetList->SetLabelFunction(ObjectDisplayName);
    else
        targetList->SetLabelFunction({});
    // Cleared first, so that no earlier parent remains when the list has no selection.
    rememberedParent = TTesObjRef();
    parentList->GetSelectedObject(rememberedParent);
    if (rememberedParent.IsEmpty())
        EmptyList(targetList);
    else
        targetList->SetSource(&copy, 1, rememberedParent);
}

void DlgChooseTesObjAdv::OnParentSearch() {
    TTesObjRef remembered;
    parentList->GetSelectedObject(remembered);
    parentList->SetSearchText(parentSearch->GetText());
    parentList->SelectObject(remembered);
}

void DlgChooseTesObjAdv::OnTargetSearch() {
    TTesObjRef remembered;
    targetList->GetSelectedObject(remembered);
    const TTesObjFilter* target = Target(currentTarget);
    if (target != nullptr) {
        // Text in the search, or no selected parent, widens the list to the target's whole table.
        // Clearing the text while a parent is selected returns to that parent's targets. The
        // former selection is put back last, after the rows have changed.
        if (!targetSearch->GetText().empty() || parentList->GetSelection() == -1) {
            TTesObjFilter copy(*target->Root());
            targetList->SetTableSource(&copy, 1);
        } else {
            FillTargetsOfParent();
        }
    }
    targetList->SetSearchText(targetSearch->GetText());
    targetList->SelectObject(remembered);
}

void DlgChooseTesObjAdv::OnTargetObjectSelected(const TTesObjRef& object) {
    const TTesObjFilter* target = Target(currentTarget);
    // The parent follows the target only during a search; otherwise the parent list already
    // determines the rows. The syncing flag stops the selection made below from running this
    // handler again.
    if (targetSearch->GetText().empty() || syncing || target == nullptr) return;
    int32_t levels = 0;
    if (!MatchTargetWalk(object, *target, levels)) return;
    // This does not refill the target list, because FillTargetsOfParent returns at once while the
    // search has text.
    parentList->SelectObject(MoveUp(object, levels - 1));
    syncing = true;
    targetList->SelectObject(object);
    syncing = false;
}

// The field, table and owner must be set before the choices are built, since CollectTargets reads
// all three. A false result means the field has no link rules and the user has been told; nothing
// is selected yet in either case.
bool DlgChooseTesObjAdv::Init(int32_t fieldId, const TTesObjRef& holder) {
    field = fieldId;
    TTessarline* data = GetTessarline();
    table = data != nullptr ? GetTableOfField(*data, fieldId) : kNoTable;
    owner = holder;
    return BuildTargetChoices();
}

bool DlgChooseTesObjAdv::InitForLink(int32_t fieldId, const TTesObjRef& holder) {
    if (!Init(fieldId, holder)) return false;
    TTesObjRef current;
    if (!owner.IsEmpty()) {
        // A string field holds its link as text that has to be parsed, while other fields give the
        // object directly. Without an owner current stays empty, and SelectObject falls back to a
        // likely parent.
        if (GetFieldType(fieldId) == kStringType)
            ParseObjectReference(owner.GetStringWx(fieldId), current, true);
        else
            current = owner.GetLink(fieldId);
    }
    SelectObject(current);
    return true;
}

bool DlgChooseTesObjAdv::InitForLinkList(int32_t fieldId, const TTesObjRef& holder) {
    if (!Init(fieldId, holder)) return false;
    TObjectVector held;
    if (!owner.IsEmpty()) owner.GetLinkObjects(fieldId, 0, held);
    // A list field can hold many objects, but only the first is brought up.
    SelectObject(held.empty() ? TTesObjRef() : held.front());
    return true;
}

TTesObjRef DlgChooseTesObjAdv::GetChosenObject() const {
    if (BusTreeVisible()) return busTree->GetSelectedObject();
    TTesObjRef chosen;
    (TargetListVisible() ? targetList : parentList)->GetSelectedObject(chosen);
    return chosen;
}

bool DlgChooseTesObjAdv::HasChoice() const {
    // Tests the controls in the same order as GetChosenObject, so OK is enabled by the very
    // control whose selection will be returned.
    if (BusTreeVisible()) return !busTree->GetSelectedObject().IsEmpty();
    return (TargetListVisible() ? targetList : parentList)->GetSelection() != -1;
}
