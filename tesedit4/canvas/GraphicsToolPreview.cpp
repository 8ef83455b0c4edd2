// The graphics tool's share of the condition preview: which objects stand
// under which conditions and values, the side panel's conditions rows with
// their affects texts, and the visible flags kept current as the simulated
// states and the project change.
#include <algorithm>

#include "canvas/GraphicsPreview.h"
#include "canvas/TEditableAnimation.h"
#include "canvas/TGraphicsTool.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "panels/EditorGraphicsTool.h"
#include "ui/toolkit/CheckListBox.h"

namespace {

bool Contains(const TObjectVector& list, const TTesObjRef& object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Drops every equal element and leaves the list as it is when there is none.
void RemoveFrom(TObjectVector& list, const TTesObjRef& object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

// Lets a caller evaluate as if one object were gone: a link to excluded counts as missing. With an
// empty excluded, only an empty link is absent.
bool Absent(const TTesObjRef& link, const TTesObjRef& excluded) {
    return link.IsEmpty() || (!excluded.IsEmpty() && link == excluded);
}

std::string ValueRowText(const PreviewValue& record) {
    return wxString::Format(L"%s = %d", record.object.GetName().ToWx().wc_str(), record.simulatedNumber).ToUtf8();
}

} // namespace

// The result serves as the row in the conditions list and in affectsTexts as well, since all three
// are kept in the same order; -1 means this tool has no row for the item.
int32_t TGraphicsTool::PreviewRowOf(const TTesObjRef& item) const {
    const auto at = std::find(previewList.begin(), previewList.end(), item);
    return at == previewList.end() ? -1 : int32_t(at - previewList.begin());
}

wxString TGraphicsTool::AffectsText(const PreviewValue& record) const {
    wxString text = wxString::FromStdString(tr("#Affects")) + L": ";
    for (size_t i = 0; i < record.affected.size(); ++i) {
        if (i > 0) text += L", ";
        text += record.affected[i].GetName().ToWx();
    }
    return text;
}

// previewList grows even without a panel; with one, affectsTexts and the conditions list must grow
// along with it or the row numbers stop matching. The affects text starts empty and
// RegisterAffecting fills it in once the affected object is on the record. Values get a plain row
// with their number, conditions a check mark.
void TGraphicsTool::AppendPreviewRow(const PreviewValue& record, bool value) {
    previewList.push_back(record.object);
    if (panel == nullptr) return;
    panel->affectsTexts.emplace_back();
    if (value) {
        panel->conditions->AddPlainItem(ValueRowText(record));
        return;
    }
    panel->conditions->AddCheckItem(record.object.GetName().ToWx().ToUtf8());
    panel->conditions->SetChecked(int64_t(previewList.size()) - 1, record.simulatedTruth);
}

// Erases the same index from each parallel list, so all later rows move up by one. Callers that
// loop over rows must allow for that.
void TGraphicsTool::RemovePreviewRow(size_t row) {
    previewList.Erase(row);
    if (panel == nullptr) return;
    panel->conditions->RemoveItem(int64_t(row));
    if (row < panel->affectsTexts.size()) panel->affectsTexts.erase(panel->affectsTexts.begin() + std::ptrdiff_t(row));
}

// A leaf condition starts at its project truth, a value at its number; the
// record is shared by every tool, the row is this tool's own.
void TGraphicsTool::RegisterAffecting(const TTesObjRef& affected, const TTesObjRef& item, bool value) {
    // An existing record keeps its simulated state, so registering again does not undo what was
    // set in the preview. The project's value is read only when the record is first made.
    PreviewValue* record = graphicspreview::FindPreviewValue(item.GetRef());
    if (record == nullptr) {
        auto made = std::make_unique<PreviewValue>();
        made->object = item;
        made->simulatedTruth = !value && item.GetBool(xn::ConditionValue);
        made->simulatedNumber = value ? item.GetInt(xn::ValueInt) : 0;
        record = graphicspreview::Insert(std::move(made));
    }
    int32_t row = PreviewRowOf(item);
    if (row < 0) {
        AppendPreviewRow(*record, value);
        row = int32_t(previewList.size()) - 1;
    }
    if (!Contains(record->affected, affected)) record->affected.push_back(affected);
    // The text is rebuilt even if the object was already listed. OnObjectRenamed relies on this to
    // bring a new name into the affects texts.
    if (panel != nullptr && row < int32_t(panel->affectsTexts.size()))
        panel->affectsTexts[size_t(row)] = AffectsText(*record).ToUtf8();
}

void TGraphicsTool::RegisterPreviewValue(const TTesObjRef& affected, const TTesObjRef& condition) {
    RegisterAffecting(affected, condition, false);
}

void TGraphicsTool::RegisterPreviewNumber(const TTesObjRef& affected, const TTesObjRef& value) {
    RegisterAffecting(affected, value, true);
}

// Walks down from a condition to its leaves. Variable conditions and values get a record and a
// row; a condition made of parts gets a record only, since its truth follows from the parts. path
// holds the conditions between the root and the current one.
void TGraphicsTool::RegisterConditionTree(const TTesObjRef& affected, const TTesObjRef& condition, TObjectVector& path,
                                          const TTesObjRef& excluded) {
    if (condition.IsEmpty()) return;
    if (condition.GetBool(xn::ConditionIsVariable)) {
        RegisterPreviewValue(affected, condition);
        return;
    }
    // Meeting a condition that is already on the path means it contains itself; going on would
    // recurse without end.
    if (Contains(path, condition)) {
        LogConditionCycle(condition, path);
        return;
    }
    path.push_back(condition);
    TObjectVector parts;
    condition.GetLinkedObjects(xn::ConditionConditions, parts);
    for (const TTesObjRef& part : parts) {
        if (part.IsEmpty()) continue;
        const int32_t table = part.GetRef().tableIndex;
        if (table == eConditions && (excluded.IsEmpty() || !(part == excluded)))
            RegisterConditionTree(affected, part, path, excluded);
        else if (table == eValues)
            RegisterPreviewNumber(affected, part);
    }
    // Taking the condition off again allows it to appear in two separate branches without being
    // reported as a cycle.
    path.pop_back();
    // The record of a composite condition exists for its affected list: OnPreviewLinkEvent uses it
    // to find the objects to recompute when the composite itself changes or is deleted.
    if (PreviewValue* record = graphicspreview::FindPreviewValue(condition.GetRef())) {
        if (!Contains(record->affected, affected)) record->affected.push_back(affected);
        return;
    }
    auto made = std::make_unique<PreviewValue>();
    made->object = condition;
    made->affected.push_back(affected);
    graphicspreview::Insert(std::move(made));
}

// The index moves on only when a row stays. Removing row 1 of three puts the former row 2 in its
// place, and a plain counting loop would skip it.
void TGraphicsTool::UnregisterAffected(const TTesObjRef& affected) {
    size_t i = 0;
    while (i < previewList.size()) {
        const TTesObjRef item = previewList[i];
        PreviewValue* record = graphicspreview::FindPreviewValue(item.GetRef());
        if (record == nullptr) {
            RemovePreviewRow(i);
            continue;
        }
        if (!Contains(record->affected, affected)) {
            ++i;
            continue;
        }
        RemoveFrom(record->affected, affected);
        if (!record->affected.empty()) {
            if (panel != nullptr && i < panel->affectsTexts.size()) panel->affectsTexts[i] = AffectsText(*record).ToUtf8();
            ++i;
            continue;
        }
        // No object depends on the item any more, so both its shared record and this tool's row
        // go.
        graphicspreview::Remove(item.GetRef());
        RemovePreviewRow(i);
    }
}

// An object without a condition is visible, and the negate flag counts only when there is a
// condition. The value test applies just to tools whose conditionField is ObjectCondition, and
// both tests must pass: a true condition with negate set gives false, whatever the value says.
bool TGraphicsTool::ObjectVisibility(const TTesObjRef& listed, const TTesObjRef& excluded) const {
    bool v = true;
    const TTesObjRef condition = conditionField > 0 ? listed.GetLink(conditionField) : TTesObjRef();
    if (!Absent(condition, excluded)) {
        TObjectVector path;
        v = EvaluateCondition(condition, path, excluded);
        if (conditionNegateField > 0 && listed.GetBool(conditionNegateField)) v = !v;
    }
    if (conditionField != xn::ObjectCondition) return v;
    const TTesObjRef value = listed.GetLink(xn::ObjectValue);
    if (Absent(value, excluded)) return v;
    return v && CompareValue(value, listed.GetInt(xn::ObjectValueOperator), listed.GetInt(xn::ObjectValueInt));
}

// Removes rows whose record is gone or affects nothing. As in UnregisterAffected, the index stays
// put after a removal.
void TGraphicsTool::PrunePreviewList() {
    size_t i = 0;
    while (i < previewList.size()) {
        const TObjectId id = previewList[i].GetRef();
        PreviewValue* record = graphicspreview::FindPreviewValue(id);
        if (record != nullptr && !record->affected.empty()) {
            ++i;
            continue;
        }
        if (record != nullptr) graphicspreview::Remove(id);
        RemovePreviewRow(i);
    }
}

// Rebuilds the object's registrations from its current links instead of working out what changed,
// then sets its visible flag. Objects that are not entries of this tool are ignored.
void TGraphicsTool::RecomputeVisibility(const TTesObjRef& changed, const TTesObjRef& excluded) {
    const int32_t at = EntryIndexOf(changed);
    if (at < 0) return;
    // Clearing every record first makes sure that conditions the object no longer uses stop
    // listing it.
    graphicspreview::ForEachRecord([&](PreviewValue& record) { RemoveFrom(record.affected, changed); });
    const TTesObjRef condition = conditionField > 0 ? changed.GetLink(conditionField) : TTesObjRef();
    if (!Absent(condition, excluded)) {
        TObjectVector path;
        RegisterConditionTree(changed, condition, path, excluded);
    }
    if (conditionField == xn::ObjectCondition && !Absent(changed.GetLink(xn::ObjectValue), excluded))
        RegisterPreviewNumber(changed, changed.GetLink(xn::ObjectValue));
    entries[size_t(at)]->visible = ObjectVisibility(changed, excluded);
    // Pruning has to come last. Until the object is registered again its records may be empty, and
    // removing them then would lose their simulated state.
    PrunePreviewList();
}

// Starts the animations that are switched on in the layer list but whose active field is not set;
// layers switched off there stay off.
void TGraphicsTool::ShowEntryAgain(GraphicsEntry& entry) {
    for (size_t a = 0; a < entry.animations.size(); ++a)
        if (entry.animationShown[a] && !entry.animations[a]->GetActiveObject().GetBool(xn::AnimationActive))
            StartAnimation(entry.animations[a]);
}

void TGraphicsTool::SetPreviewValue(int32_t row, bool truth) {
    if (row < 0 || row >= int32_t(previewList.size())) return;
    PreviewValue* record = graphicspreview::FindPreviewValue(previewList[size_t(row)].GetRef());
    if (record == nullptr) return;
    record->simulatedTruth = truth;
    // Every entry is evaluated again, because a condition can reach an object through any number
    // of composite conditions.
    for (GraphicsEntry* entry : entries) {
        if (conditionField == xn::ObjectCondition && !entry->object.GetLink(xn::ObjectValue).IsEmpty())
            RegisterPreviewNumber(entry->object, entry->object.GetLink(xn::ObjectValue));
        const bool v = ObjectVisibility(entry->object, TTesObjRef());
        // Only the change from hidden to visible starts animations; an entry that was visible
        // already is left running as it is.
        if (!entry->visible && v) ShowEntryAgain(*entry);
        entry->visible = v;
    }
}

// Mode 0 makes all conditions true, mode 1 returns them to their project value, and any other mode
// makes them false. Values are passed over because they have a number instead of a truth. The list
// size is read on each pass since SetPreviewValue can append rows.
void TGraphicsTool::SetAllConditions(int32_t mode) {
    for (size_t i = 0; i < previewList.size(); ++i) {
        const TTesObjRef item = previewList[i];
        if (graphicspreview::FindPreviewValue(item.GetRef()) == nullptr ||
            item.GetRef().tableIndex == eValues)
            continue;
        const bool t = mode == 0 || (mode == 1 && item.GetBool(xn::ConditionValue));
        if (panel != nullptr) panel->conditions->SetChecked(int64_t(i), t);
        SetPreviewValue(int32_t(i), t);
    }
}

void TGraphicsTool::OnFieldChanged(const TTesObjRef& changed, int32_t field) {
    // A conditionField of zero or less means the tool has no condition field, so it must not match
    // a field number.
    if (field > 0 && field == conditionField) {
        const TTesObjRef condition = changed.GetLink(conditionField);
        if (condition.IsEmpty()) {
            UnregisterAffected(changed);
            return;
        }
        TObjectVector path;
        RegisterConditionTree(changed, condition, path, TTesObjRef());
    } else if (field == xn::ObjectValue || field == xn::ObjectValueOperator || field == xn::ObjectValueInt) {
        const TTesObjRef value = changed.GetLink(xn::ObjectValue);
        if (value.IsEmpty())
            UnregisterAffected(changed);
        else
            RegisterPreviewNumber(changed, value);
    }
}

// The name appears in the affects texts of the conditions the object depends on, and walking its
// condition tree again rewrites them.
void TGraphicsTool::OnObjectRenamed(const TTesObjRef& renamed) {
    if (conditionField <= 0) return;
    const TTesObjRef condition = renamed.GetLink(conditionField);
    if (condition.IsEmpty()) return;
    TObjectVector path;
    RegisterConditionTree(renamed, condition, path, TTesObjRef());
}

void TGraphicsTool::OnPreviewLinkEvent(const TesLinkEvent& event) {
    const TTesObjRef changed = GetLinkEventObject(event);
    const int32_t row = PreviewRowOf(changed);
    PreviewValue* record = changed.IsEmpty() ? nullptr : graphicspreview::FindPreviewValue(changed.GetRef());
    // A rename changes only the row's text; truth, number and visibility stay as they are, so
    // nothing is recomputed.
    if (event.kind == ON_RENAME) {
        if (row < 0 || panel == nullptr) return;
        const bool value = changed.GetRef().tableIndex == eValues && record != nullptr;
        panel->conditions->SetItemText(row, value ? ValueRowText(*record) : changed.GetName().ToWx().ToUtf8());
        return;
    }
    if (record == nullptr) return;
    if (event.kind == ON_CHANGEFIELD) {
        // A condition that stops being a variable loses its row but keeps its record, whose
        // affected list is needed just below to recompute the objects.
        if (event.field == xn::ConditionIsVariable && !changed.GetBool(xn::ConditionIsVariable) && row >= 0) {
            RemovePreviewRow(size_t(row));
        } else if (event.field == xn::ConditionValue) {
            // A change in the project replaces the simulated state, here for a condition's truth
            // and below for a value's number.
            record->simulatedTruth = changed.GetBool(xn::ConditionValue);
            if (row >= 0 && panel != nullptr) panel->conditions->SetChecked(row, record->simulatedTruth);
        } else if (event.field == xn::ValueInt) {
            record->simulatedNumber = changed.GetInt(xn::ValueInt);
            if (row >= 0 && panel != nullptr) panel->conditions->SetItemText(row, ValueRowText(*record));
        }
        // Copied because RecomputeVisibility edits this list and may remove the record along with
        // it.
        const TObjectVector affected = record->affected;
        for (const TTesObjRef& listed : affected) RecomputeVisibility(listed, TTesObjRef());
    } else if (event.kind == ON_DELETE) {
        const TObjectVector affected = record->affected;
        // Passing the deleted object as excluded makes links that still point at it count as
        // absent, so an object whose only condition is deleted becomes visible.
        for (const TTesObjRef& listed : affected) RecomputeVisibility(listed, changed);
    }
}
