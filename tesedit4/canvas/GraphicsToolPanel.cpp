// The graphics tool's side: the operations its panel's controls call and
// how it keeps the panel's controls current.
#include "canvas/ComponentData.h"
#include "canvas/GraphicsLayerState.h"
#include "canvas/GraphicsPreview.h"
#include "canvas/TEditableAnimation.h"
#include "canvas/TGraphicsTool.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "panels/EditorGraphicsTool.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/CheckListBox.h"
#include "ui/toolkit/Component.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"
#include "window/EntrySpinner.h"
#include "window/Toolbar.h"

namespace {

// The numbers are positions in panelLabels, so reordering them changes the text each label gets.
// kSpritesLabelAll is used while selectedEntry is negative, that is while the layer list covers
// all entries; kSpritesLabel is used for a single one.
enum PanelLabel : size_t { kSpritesLabel = 0, kSpritesLabelAll = 1, kVisibility = 2, kVisibilityAll = 3 };

// A sprite with an empty path has no row in the layer list, so a sprite index and its row can
// differ. With the paths a, empty, b this returns 2, and sprite 2 sits on row 1.
int32_t SpriteRows(const GraphicsEntry& entry) {
    int32_t n = 0;
    for (const TPictureIO* picture : entry.sprites)
        if (!picture->IsPathEmpty()) ++n;
    return n;
}

// Counts shown flags, not components: a component without a shown bit has neither a flag nor a
// row.
int32_t ComponentRows(const GraphicsEntry& entry) {
    return int32_t(entry.componentShown.size());
}

std::string Localised(const wxString& key) {
    return tr(key.ToUtf8());
}

} // namespace

void TGraphicsTool::ApplyPanelLabels() {
    if (panel == nullptr) return;
    panel->objectVisibilityLabel->SetText(Localised(panelLabels[kVisibility]));
    panel->allVisibilityLabel->SetText(Localised(panelLabels[kVisibilityAll]));
    UpdateLayerListLabel();
}

// Accepts null, which detaches the tool from its panel. Otherwise it wires the panel first and
// then fills it from the tool's current state.
void TGraphicsTool::SetToolEditor(EditorGraphicsTool* newPanel) {
    panel = newPanel;
    if (panel == nullptr) return;
    panel->SetTool(this);
    // The panel may have been attached before. Without the clear, each further call would add
    // another handler and one selection would run OnConditionRowSelected several times.
    panel->conditions->selectionHandlers.clear();
    panel->conditions->selectionHandlers.push_back([this](int32_t) { OnConditionRowSelected(); });
    // Without an object the panel stays wired, but there is nothing to fill it with.
    if (GetObject().IsEmpty()) return;
    if (hideGeneralSettings)
        for (Component* general : {static_cast<Component*>(panel->allVisibilityLabel),
                                   static_cast<Component*>(panel->allVisibility),
                                   static_cast<Component*>(panel->allVisibilityValue),
                                   static_cast<Component*>(panel->conditionsLabel),
                                   static_cast<Component*>(panel->conditionsToolbar), panel->conditionsPane})
            general->Hide();
    panel->objectVisibilityLabel->SetText(Localised(panelLabels[kVisibility]));
    panel->allVisibilityLabel->SetText(Localised(panelLabels[kVisibilityAll]));
    panel->allVisibility->SetValue(OpacityAll());
    panel->allVisibilityValue->SetText(EditorGraphicsTool::VisibilityText(OpacityAll()));
    UpdateLayerListLabel();
    RebuildLayerList();
    UpdatePositionFields();
}

// The row order set here is a contract: entries in list order and, within each, sprites, then
// animations, then components. ShowLayers, SetLayerShown and SelectLayer count rows by the same
// order, so a change here must be made there too. An entry with two sprite rows, one animation and
// one component takes rows 0 and 1, 2, and 3.
void TGraphicsTool::RebuildLayerList() {
    if (panel == nullptr) return;
    CheckListBox& list = *panel->entries;
    list.Clear();
    for (size_t e = 0; e < entries.size(); ++e) {
        // A negative selectedEntry lists the layers of all entries; otherwise just the selected
        // one gets rows.
        if (selectedEntry >= 0 && int32_t(e) != selectedEntry) continue;
        const GraphicsEntry& entry = *entries[e];
        // Most objects of a scene have no layer rows: the name is read only
        // for a row.
        const auto add = [&](const std::string& text, bool checked) {
            // With several objects in one list, the object's name in front tells apart rows that
            // have the same layer text.
            list.AddCheckItem(selectedEntry < 0 ? entry.object.GetName().ToWx().ToUtf8() + ": " + text
                                                : text);
            // The item just added is the last one, so its index is the count minus one.
            list.SetChecked(int64_t(list.GetCount(false)) - 1, checked);
        };
        for (size_t s = 0; s < entry.sprites.size() && s < spriteLabels.size(); ++s)
            if (!entry.sprites[s]->IsPathEmpty()) add(tr(spriteLabels[s].ToWx().ToUtf8()), entry.spriteShown[s]);
        for (size_t a = 0; a < entry.animations.size(); ++a)
            add(entry.animations[a]->GetActiveObject().GetName().ToWx().ToUtf8(), entry.animationShown[a]);
        // componentShown is packed: it has no slot for components without a shown bit, so bit
        // moves on only when a row is added. If the first and third of three components have a
        // bit, they use flags 0 and 1. A flag that does not exist yet gives an unchecked row.
        size_t bit = 0;
        for (const ComponentData* component : entry.components) {
            if (!component->HasShownBit()) continue;
            add(component->Object().GetName().ToWx().ToUtf8(), bit < entry.componentShown.size() && entry.componentShown[bit]);
            ++bit;
        }
    }
}

// Mode 0 shows everything, mode 1 shows sprites and components but only the animations that
// IsDefaultAnimation accepts, and mode 2 hides everything. The flags and the check marks are set
// in the same pass, so the list need not be rebuilt.
void TGraphicsTool::ShowLayers(int32_t mode) {
    int32_t row = 0;
    // Must run once per list row and in list order, because row is its only link to the list. It
    // counts even without a panel, and the flags are set either way.
    const auto check = [&](bool on) {
        if (panel != nullptr) panel->entries->SetChecked(row, on);
        ++row;
    };
    for (size_t e = 0; e < entries.size(); ++e) {
        if (selectedEntry >= 0 && int32_t(e) != selectedEntry) continue;
        GraphicsEntry& entry = *entries[e];
        for (size_t s = 0; s < entry.sprites.size(); ++s) {
            // The flag is set for a sprite with an empty path too, but check is skipped for it: it
            // has no row, and counting it would shift the marks of all later layers.
            entry.spriteShown[s] = mode != 2;
            if (!entry.sprites[s]->IsPathEmpty()) check(entry.spriteShown[s]);
        }
        for (size_t a = 0; a < entry.animations.size(); ++a) {
            TEditableAnimation* animation = entry.animations[a];
            const bool on = mode == 0 || (mode == 1 && IsDefaultAnimation(entry, animation));
            entry.animationShown[a] = on;
            check(on);
            if (on && !animation->GetActiveObject().GetBool(xn::AnimationActive)) StartAnimation(animation);
        }
        for (size_t c = 0; c < entry.componentShown.size(); ++c) {
            entry.componentShown[c] = mode != 2;
            check(entry.componentShown[c]);
        }
    }
}

// Turns a row back into a layer by walking the groups in list order; n is the number of rows
// before the current group. If the first listed entry has two sprite rows and one animation, row 3
// leaves n at 3 after that entry and matches the first sprite row of the next. A row past the end
// changes nothing.
void TGraphicsTool::SetLayerShown(int32_t row, bool shown) {
    int32_t n = 0;
    for (size_t e = 0; e < entries.size(); ++e) {
        if (selectedEntry >= 0 && int32_t(e) != selectedEntry) continue;
        GraphicsEntry& entry = *entries[e];
        int32_t spriteRow = 0;
        for (size_t s = 0; s < entry.sprites.size(); ++s) {
            if (entry.sprites[s]->IsPathEmpty()) continue;
            if (row - n == spriteRow++) {
                entry.spriteShown[s] = shown;
                return;
            }
        }
        n += spriteRow;
        const int32_t animations = int32_t(entry.animations.size());
        if (row >= n && row < n + animations) {
            TEditableAnimation* animation = entry.animations[size_t(row - n)];
            entry.animationShown[size_t(row - n)] = shown;
            // An animation whose active field is already set is not started a second time.
            if (shown && !animation->GetActiveObject().GetBool(xn::AnimationActive)) StartAnimation(animation);
            return;
        }
        n += animations;
        if (row >= n && row < n + ComponentRows(entry)) {
            entry.componentShown[size_t(row - n)] = shown;
            return;
        }
        n += ComponentRows(entry);
    }
}

// Works only with a selected entry. The list then holds that entry's rows alone, so row needs no
// offset for other entries.
void TGraphicsTool::SelectLayer(int32_t row) {
    GraphicsEntry* entry = Selected();
    if (entry == nullptr) return;
    if (!entry->sprites.empty() || !entry->animations.empty()) {
        int32_t count = 0;
        bool found = false;
        for (size_t s = 0; s < entry->sprites.size() && !found; ++s) {
            if (entry->sprites[s]->IsPathEmpty()) continue;
            if (count++ == row) {
                selectedSprite = int32_t(s);
                selectedAnimation = -1;
                found = true;
            }
        }
        if (!found && !entry->animations.empty()) {
            selectedSprite = -1;
            // Animation rows follow the sprite rows. With two sprite rows and one animation, row 2
            // gives animation 0, while row 3 gives 1, which is out of range and becomes -1.
            // Component rows end up here as well.
            selectedAnimation = row - SpriteRows(*entry);
            if (selectedAnimation < 0 || selectedAnimation >= int32_t(entry->animations.size())) selectedAnimation = -1;
        }
    }
    RememberSelection(*entry);
    UpdatePositionFields();
}

void TGraphicsTool::SetEntryOpacity(int32_t percent) {
    if (GraphicsEntry* entry = Selected()) entry->opacity = percent;
}

void TGraphicsTool::SetOpacityAll(int32_t percent) {
    OpacityAll() = percent;
}

// The reverse of SelectLayer: it turns the selected sprite or animation into a list row, skipping
// sprites without a path. Row -1 is passed when neither is selected.
void TGraphicsTool::SyncLayerSelection() {
    if (panel == nullptr) return;
    CheckListBox& list = *panel->entries;
    const GraphicsEntry* entry = Selected();
    int32_t row = -1;
    if (entry != nullptr && selectedSprite >= 0) {
        row = 0;
        for (int32_t s = 0; s < selectedSprite && s < int32_t(entry->sprites.size()); ++s)
            if (!entry->sprites[size_t(s)]->IsPathEmpty()) ++row;
    } else if (entry != nullptr && selectedAnimation >= 0) {
        row = SpriteRows(*entry) + selectedAnimation;
    }
    list.SetSelection(row);
}

// A selected sprite takes precedence over a selected animation. Both indexes must already fit the
// entry, which is what ValidateSelection establishes.
void TGraphicsTool::UpdatePositionFields() {
    if (panel == nullptr || panel->positionX == nullptr || panel->positionY == nullptr) return;
    const GraphicsEntry* entry = Selected();
    wxPoint at(-1, -1);
    bool enabled = false;
    if (entry != nullptr && selectedSprite >= 0) {
        at = entry->sprites[size_t(selectedSprite)]->GetPosition();
        enabled = true;
    } else if (entry != nullptr && selectedAnimation >= 0) {
        at = entry->animations[size_t(selectedAnimation)]->GetAnimationRef().GetPoint(xn::AnimationPosition);
        enabled = true;
    }
    // This also runs with -1 when nothing is chosen, so the fields have to be emptied after it,
    // not before.
    panel->positionX->ShowValue(at.x);
    panel->positionY->ShowValue(at.y);
    panel->positionX->SetEnabled(enabled);
    panel->positionY->SetEnabled(enabled);
    // With nothing chosen there is no position: the fields stay empty.
    if (!enabled)
        for (Spinner* field : {panel->positionX, panel->positionY}) field->SetText("");
}

void TGraphicsTool::UpdateLayerListLabel() {
    if (panel == nullptr) return;
    panel->spritesLabel->SetText(Localised(panelLabels[selectedEntry < 0 ? kSpritesLabelAll : kSpritesLabel]));
}

void TGraphicsTool::DeselectAll() {
    if (panel != nullptr) panel->entries->Clear();
    CancelDrag();
    selectedEntry = selectedSprite = selectedAnimation = -1;
    objectLink->ClearObject();
    // A tool that has an owner tool keeps its entries; otherwise the entry's data is freed while
    // the list can still reach it.
    if (OwnerTool() != nullptr || entries.empty()) return;
    FreeObjectData(entries.front());
    entries.clear();
}

// Resets indexes that no longer fit the selected entry, including a sprite whose path has become
// empty. The range tests come first because the path test indexes the list.
void TGraphicsTool::ValidateSelection() {
    if (GraphicsEntry* entry = Selected()) {
        if (selectedSprite < 0 || selectedSprite >= int32_t(entry->sprites.size()) ||
            entry->sprites[size_t(selectedSprite)]->IsPathEmpty())
            selectedSprite = -1;
        if (selectedAnimation < 0 || selectedAnimation >= int32_t(entry->animations.size())) selectedAnimation = -1;
    }
}

// A row of the conditions list is also an index into previewList. The spinner is shown only for a
// row whose object is from the eValues table; conditions have a check mark instead.
void TGraphicsTool::OnConditionRowSelected() {
    if (panel == nullptr) return;
    const int64_t row = panel->conditions->GetFirstSelected();
    const PreviewValue* record = row >= 0 && row < int64_t(previewList.size())
                                     ? graphicspreview::FindPreviewValue(previewList[size_t(row)].GetRef())
                                     : nullptr;
    if (record == nullptr || record->object.GetRef().tableIndex != eValues) {
        panel->valueSpinner->Hide();
        return;
    }
    panel->valueSpinner->SetVisible(true);
    panel->valueSpinner->SetValue(record->simulatedNumber);
    panel->valueSpinner->valueHandlers.clear();
    // The handler holds the row by value, so it has to be replaced at each selection. Older ones
    // left in place would write the new number to rows selected earlier.
    panel->valueSpinner->valueHandlers.push_back([this, r = int32_t(row)](int32_t) { OnValueFieldChanged(r); });
    panel->conditionsToolbar->Layout();
}

void TGraphicsTool::OnValueFieldChanged(int32_t row) {
    if (panel == nullptr || row < 0 || row >= int32_t(previewList.size())) return;
    PreviewValue* record = graphicspreview::FindPreviewValue(previewList[size_t(row)].GetRef());
    if (record == nullptr) return;
    record->simulatedNumber = panel->valueSpinner->GetValue();
    panel->conditions->SetItemText(row, wxString::Format(L"%s = %d", record->object.GetName().ToWx().wc_str(),
                                                         record->simulatedNumber)
                                            .ToUtf8());
    // The copy is needed: RecomputeVisibility takes the object out of every record's affected list
    // and registers it again, which would change the list during the loop.
    const TObjectVector affected = record->affected;
    for (const TTesObjRef& listed : affected) RecomputeVisibility(listed, TTesObjRef());
}
