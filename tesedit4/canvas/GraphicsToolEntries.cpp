// The graphics tool's entries: one per shown object, with its sprite,
// animation and component layers and their shown bits, kept in step with
// the data and remembered across rebuilds in the layer-state map.
#include "canvas/ComponentData.h"
#include "canvas/GraphicsLayerState.h"
#include "canvas/GraphicsPreview.h"
#include "canvas/TEditableAnimation.h"
#include "canvas/TGraphicsTool.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTessarline.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "panels/EditorGraphicsTool.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"

#include <algorithm>
#include <iterator>

namespace {

// Expects a field of type sprite or link, which BuildSpriteLayers checks first: anything that is
// not a sprite is read as a link. An empty link gives an empty sprite.
TSprite SpriteOfField(const TTesObjRef& object, int32_t field) {
    if (object.GetFieldType(field) == kTypeSprite) return object.GetSprite(field);
    const TTesObjRef linked = object.GetLink(field);
    return linked.IsEmpty() ? TSprite() : linked.GetSprite(xn::SpriteSprite);
}

} // namespace

// Gives the first match, so an object listed twice is found at its lower index, and -1 if it is
// not listed.
int32_t TGraphicsTool::EntryIndexOf(const TTesObjRef& listed) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->object == listed) return static_cast<int32_t>(i);
    return -1;
}

// Returns nullptr for an animation without a root, and callers must then skip the layer. Otherwise
// the new layer belongs to the caller, who puts it into an entry's list.
TEditableAnimation* TGraphicsTool::MakeAnimation(const TTesObjRef& animation) {
    TTessarline* root = animation.GetRoot();
    if (root == nullptr) return nullptr;
    // The running copy is editor state, not a change of the project.
    TActiveStateWrite unmarked(animation);
    const TTesObjRef active = root->CreateActiveObject(eActiveAnimations, animation);
    return new TEditableAnimation(active, animation);
}

void TGraphicsTool::StartAnimation(TEditableAnimation* animation) {
    // Frames are loaded ahead only when animations are set to play, and before the start.
    if (GraphicsFlags().playAnimations) animation->LoadAllFrames();
    animation->Start(false, 100.0f);
    RestartAnimation(animation);
}

// Compares project objects, not running copies. Without a default field, or with an empty link in
// it, no animation is the default.
bool TGraphicsTool::IsDefaultAnimation(const GraphicsEntry& entry, const TEditableAnimation* animation) const {
    if (defaultAnimationField <= 0) return false;
    const TTesObjRef linked = entry.object.GetLink(defaultAnimationField);
    return !linked.IsEmpty() && linked == animation->GetAnimationRef();
}

// Takes over the drawable. Transform and shader have one slot each, so a second one of the same
// kind frees the first and replaces it; every other kind is added to the list.
void TGraphicsTool::PlaceComponent(GraphicsEntry& entry, ComponentData* drawable) {
    switch (drawable->Kind()) {
    case kComponentTransform:
        delete entry.transform;
        entry.transform = drawable;
        break;
    case kComponentShader:
        delete entry.shader;
        entry.shader = drawable;
        break;
    default:
        entry.components.push_back(drawable);
        // componentShown has entries only for components with a shown bit, so its indices are not
        // those of components. With three components of which the second has no bit, the third
        // one's bit is at index 1. The bit starts as the entry's visibility, which must be known
        // by now.
        if (drawable->HasShownBit()) entry.componentShown.push_back(entry.visible);
        break;
    }
}

// Only the objects and buttons tables have a components field here; an entry from any other table
// gets none. A part for which no drawable is created is left out.
void TGraphicsTool::BuildComponents(GraphicsEntry& entry) {
    const int32_t table = entry.object.GetRef().tableIndex;
    const int32_t field = table == eObjects ? xn::ObjectComponents : table == eButtons ? xn::ButtonComponents : -1;
    if (field < 0) return;
    componentsLink->SetTable(eComponents, nullptr);
    TObjectVector parts;
    entry.object.GetLinkedObjects(field, parts);
    for (const TTesObjRef& part : parts)
        if (ComponentData* drawable = CreateComponentData(part, PaintBox())) PlaceComponent(entry, drawable);
}

// A configured field of another type keeps an empty layer, so that the
// layers after it stay on their own fields.
void TGraphicsTool::BuildSpriteLayers(GraphicsEntry& entry) {
    for (int32_t field : spriteFields) {
        const int32_t type = field > 0 ? entry.object.GetFieldType(field) : -1;
        // With fields of the types number and sprite, layer 0 is an empty picture and layer 1 the
        // sprite. Leaving out the first would move the sprite to layer 0, and spriteFields[0]
        // would name the wrong field for it.
        const TSprite sprite = type == kTypeSprite || type == kTypeLink ? SpriteOfField(entry.object, field) : TSprite();
        entry.sprites.push_back(new TPictureIO(sprite, false));
        entry.spriteShown.push_back(true);
    }
}

void TGraphicsTool::BuildAnimationLayers(GraphicsEntry& entry) {
    if (animationsField <= 0) return;
    TObjectVector animations;
    entry.object.GetLinkedObjects(animationsField, animations);
    for (const TTesObjRef& animation : animations) {
        TEditableAnimation* layer = MakeAnimation(animation);
        // A skipped animation adds neither a layer nor a shown bit, which keeps the two lists the
        // same length.
        if (layer == nullptr) continue;
        entry.animations.push_back(layer);
        // At first only the default animation of a visible object is shown and started; the others
        // wait until they are switched on.
        const bool shown = entry.visible && IsDefaultAnimation(entry, layer);
        if (shown) StartAnimation(layer);
        entry.animationShown.push_back(shown);
    }
}

// Puts remembered settings over the freshly built ones. Bits are taken over only if their number
// still fits: a record with 3 sprite bits is ignored for an entry that now has 4 layers, while the
// opacity is always used.
void TGraphicsTool::ApplyLayerState(GraphicsEntry& entry) {
    const GraphicsLayerState* state = graphicslayers::Find(entry.object.GetRef());
    if (state == nullptr) return;
    entry.opacity = state->opacity;
    if (state->spriteShown.size() == entry.spriteShown.size()) entry.spriteShown = state->spriteShown;
    if (state->animationShown.size() == entry.animationShown.size()) entry.animationShown = state->animationShown;
    // A remembered bit can show an animation that the build left stopped, so it is started here;
    // one that is already active is not started twice.
    for (size_t a = 0; a < entry.animations.size(); ++a)
        if (entry.animationShown[a] && !entry.animations[a]->GetActiveObject().GetBool(xn::AnimationActive))
            StartAnimation(entry.animations[a]);
}

// The order counts: visibility is worked out before the components and animations, whose shown
// bits start from it, and the remembered state comes last because it overrides what was built. The
// entry stays in entries until FreeObjectData deletes it or SetAsideObjectData hands it out.
TToolObjectData* TGraphicsTool::CreateObjectData(const TTesObjRef& listed, int32_t) {
    auto* entry = new GraphicsEntry();
    entry->object = listed;
    entries.push_back(entry);
    if (conditionField > 0 && !listed.GetLink(conditionField).IsEmpty()) {
        TObjectVector path;
        RegisterConditionTree(listed, listed.GetLink(conditionField), path, TTesObjRef());
    }
    // The value condition belongs to the objects table only, so it is read only when the tool's
    // condition field is that table's.
    if (conditionField == xn::ObjectCondition && !listed.GetLink(xn::ObjectValue).IsEmpty())
        RegisterPreviewNumber(listed, listed.GetLink(xn::ObjectValue));
    // Without a condition field the object counts as visible.
    entry->visible = conditionField <= 0 || ObjectVisibility(listed, TTesObjRef());
    BuildComponents(*entry);
    BuildSpriteLayers(*entry);
    BuildAnimationLayers(*entry);
    ApplyLayerState(*entry);
    return entry;
}

// The layers as a new entry of the object starts with: every sprite shown,
// the default animation shown while the object is visible, full opacity.
bool TGraphicsTool::HasBuiltLayers(const GraphicsEntry& entry) const {
    // Has to match what BuildSpriteLayers and BuildAnimationLayers set. If a starting bit changes
    // there and not here, untouched objects would leave records, or changed ones would be
    // forgotten.
    if (entry.opacity != 100) return false;
    for (const bool shown : entry.spriteShown)
        if (!shown) return false;
    for (size_t a = 0; a < entry.animations.size(); ++a)
        if (entry.animationShown[a] != (entry.visible && IsDefaultAnimation(entry, entry.animations[a])))
            return false;
    return true;
}

// An object whose layers are as built leaves no record, unless one is there
// already: its state is then the author's again.
void TGraphicsTool::RememberLayers(const GraphicsEntry& entry) {
    // An empty reference cannot serve as a key for the record.
    if (entry.object.IsEmpty()) return;
    if (graphicslayers::Find(entry.object.GetRef()) == nullptr && HasBuiltLayers(entry)) return;
    GraphicsLayerState& state = graphicslayers::Obtain(entry.object.GetRef());
    state.opacity = entry.opacity;
    state.spriteShown = entry.spriteShown;
    state.animationShown = entry.animationShown;
}

void TGraphicsTool::RememberSelection(const GraphicsEntry& entry) {
    if (entry.object.IsEmpty()) return;
    GraphicsLayerState* state = graphicslayers::Find(entry.object.GetRef());
    // A new record is filled with the entry's current layers at once. ApplyLayerState would
    // otherwise apply values that were never set from this entry when the object is built next.
    if (state == nullptr) {
        state = &graphicslayers::Obtain(entry.object.GetRef());
        state->opacity = entry.opacity;
        state->spriteShown = entry.spriteShown;
        state->animationShown = entry.animationShown;
    }
    state->selectedSprite = selectedSprite;
    state->selectedAnimation = selectedAnimation;
}

// Deletes the entry and keeps the selection and highlight indices on the entries they named. A
// null pointer is ignored; an entry missing from the list is still deleted, without touching any
// index.
void TGraphicsTool::FreeObjectData(TToolObjectData* data) {
    auto* entry = static_cast<GraphicsEntry*>(data);
    if (entry == nullptr) return;
    // The layers are read from the entry, so this must come before it is deleted.
    RememberLayers(*entry);
    // Searched from the back: an owner frees its records last first.
    const auto found = std::find(entries.rbegin(), entries.rend(), entry);
    // A reverse iterator's base points one element further on, hence the step back. In a list a,
    // b, c a match on b has its base at c, and prev leads to b, index 1.
    const auto at = found != entries.rend() ? std::prev(found.base()) : entries.end();
    const int32_t index = at != entries.end() ? static_cast<int32_t>(at - entries.begin()) : -1;
    bool selectionMoved = false;
    // Entries behind the removed one move down by one: with entry 1 removed, a selected entry 3
    // becomes 2. The layer indices stay, since the entry itself is the same.
    if (index >= 0 && selectedEntry > index) {
        --selectedEntry;
        selectionMoved = true;
    } else if (index >= 0 && selectedEntry == index) {
        // The drag ends while the selection and the entry are still there.
        CancelDrag();
        selectedEntry = selectedSprite = selectedAnimation = -1;
        if (panel != nullptr) panel->objectVisibility->SetEnabled(false);
        selectionMoved = true;
    }
    if (index >= 0 && flashEntry > index) {
        --flashEntry;
    } else if (index >= 0 && flashEntry == index) {
        flashEntry = flashSprite = flashAnimation = -1;
    }
    if (conditionField > 0) UnregisterAffected(entry->object);
    if (at != entries.end()) entries.erase(at);
    delete entry;
    // The panel is refreshed only after the entry has left the list, and only if the selection
    // changed.
    if (!selectionMoved) return;
    UpdateLayerListLabel();
    RebuildLayerList();
    UpdatePositionFields();
}

// Whether the object takes part in the condition preview while shown.
bool TGraphicsTool::IsPreviewed(const TTesObjRef& listed) const {
    // Mirrors the two registrations in CreateObjectData; a further kind of registration there
    // needs its test here.
    return (conditionField > 0 && !listed.GetLink(conditionField).IsEmpty()) ||
           (conditionField == xn::ObjectCondition && !listed.GetLink(xn::ObjectValue).IsEmpty());
}

// Entries in the condition preview are freed and built again: the preview
// lists what is shown.
bool TGraphicsTool::SetAsideObjectData(std::vector<TToolObjectData*>& order) {
    // False means that nothing was set aside and entries is unchanged. All checks come before the
    // first change, so a refusal leaves no half-done state.
    if (!previewList.empty()) return false;
    // A registered object leaves a record in the shared preview map.
    if (graphicspreview::Count() != 0)
        for (const GraphicsEntry* entry : entries)
            if (IsPreviewed(entry->object)) return false;
    CancelDrag();
    const bool selected = selectedEntry >= 0;
    selectedEntry = selectedSprite = selectedAnimation = -1;
    flashEntry = flashSprite = flashAnimation = -1;
    // The entries move to the caller's list without being deleted, in their present order. Their
    // pictures and running animations live on until TakeBackObjectData returns them.
    order.assign(entries.begin(), entries.end());
    entries.clear();
    if (!selected) return true;
    if (panel != nullptr) panel->objectVisibility->SetEnabled(false);
    UpdateLayerListLabel();
    RebuildLayerList();
    UpdatePositionFields();
    return true;
}

// The entries come back in the order the list now has. The selection was cleared when they were
// set aside and is not restored here; Refresh finds it again.
void TGraphicsTool::TakeBackObjectData(std::vector<TToolObjectData*>& order) {
    for (TToolObjectData* data : order)
        entries.push_back(static_cast<GraphicsEntry*>(data));
    order.clear();
}

// Picks the layer by rank: the highlighted one if it lies in this entry, else the remembered one,
// then the first usable sprite, then the first usable animation. If none is usable, both indices
// stay -1.
void TGraphicsTool::ChooseLayer(GraphicsEntry& entry) {
    GraphicsLayerState* state = graphicslayers::Find(entry.object.GetRef());
    int32_t sprite = state != nullptr ? state->selectedSprite : -1;
    int32_t animation = state != nullptr ? state->selectedAnimation : -1;
    // Both indices are replaced together, so that a highlighted animation is not beaten by a
    // remembered sprite, which would be tried first.
    if (selectedEntry == flashEntry && (flashSprite >= 0 || flashAnimation >= 0)) {
        sprite = flashSprite;
        animation = flashAnimation;
    }
    // The range is tested first, because a remembered index may come from a time when the object
    // had more layers. Hidden layers and sprites without a path are passed over.
    const auto spriteUsable = [&](int32_t s) {
        return s >= 0 && s < int32_t(entry.sprites.size()) && entry.spriteShown[size_t(s)] &&
               !entry.sprites[size_t(s)]->IsPathEmpty();
    };
    const auto animationUsable = [&](int32_t a) {
        return a >= 0 && a < int32_t(entry.animations.size()) && entry.animationShown[size_t(a)];
    };
    selectedSprite = selectedAnimation = -1;
    if (spriteUsable(sprite)) {
        selectedSprite = sprite;
        return;
    }
    if (animationUsable(animation)) {
        selectedAnimation = animation;
        return;
    }
    for (int32_t s = 0; s < int32_t(entry.sprites.size()) && selectedSprite < 0; ++s)
        if (spriteUsable(s)) selectedSprite = s;
    for (int32_t a = 0; a < int32_t(entry.animations.size()) && selectedSprite < 0 && selectedAnimation < 0; ++a)
        if (animationUsable(a)) selectedAnimation = a;
    // Reached only when neither the highlighted nor the remembered layer was usable; the record
    // then takes the fallback. An object without a record gets none for it.
    if (state != nullptr) {
        state->selectedSprite = selectedSprite;
        state->selectedAnimation = selectedAnimation;
    }
}

// Builds the selection anew for the current object. A tool without an owner also frees and
// rebuilds its single entry, while one with an owner keeps its entries and only looks the object
// up.
void TGraphicsTool::Refresh() {
    CancelDrag();
    if (panel != nullptr) panel->entries->Clear();
    // Cleared before the entry is freed, so FreeObjectData sees no selection and leaves out its
    // own panel refresh.
    selectedEntry = selectedSprite = selectedAnimation = -1;
    objectLink->ClearObject();
    // Freed through FreeObjectData and not just cleared, because that also remembers the layers,
    // which the new entry then takes over in ApplyLayerState.
    if (OwnerTool() == nullptr && !entries.empty()) FreeObjectData(entries.front());
    if (OwnerTool() == nullptr) entries.clear();
    if (GetObject().IsEmpty()) return;
    objectLink->SetObject(GetObject(), -1);
    if (OwnerTool() == nullptr) CreateObjectData(GetObject(), SecondFieldId());
    selectedEntry = EntryIndexOf(GetObject());
    // The object has no entry to show, so the panel is refreshed with nothing selected.
    if (selectedEntry < 0) {
        SetToolEditor(panel);
        UpdateLayerListLabel();
        SyncLayerSelection();
        UpdatePositionFields();
        return;
    }
    GraphicsEntry& entry = *entries[size_t(selectedEntry)];
    // The layer is chosen before the panel is filled, since the layer list and position fields
    // show the selection.
    ChooseLayer(entry);
    if (panel != nullptr) {
        panel->objectVisibility->SetEnabled(true);
        panel->objectVisibility->SetValue(entry.opacity);
        panel->objectVisibilityValue->SetText(EditorGraphicsTool::VisibilityText(entry.opacity));
        panel->allVisibility->SetEnabled(true);
        panel->allVisibility->SetValue(OpacityAll());
    }
    SetToolEditor(panel);
    UpdateLayerListLabel();
    SyncLayerSelection();
    UpdatePositionFields();
}

// Acts only if the entry is the selected one, as the layer indices mean nothing for others. It
// clears an index but does not choose another layer.
void TGraphicsTool::DropInvalidSelection(const GraphicsEntry& entry) {
    if (selectedEntry < 0 || entries[size_t(selectedEntry)] != &entry) return;
    if (selectedSprite >= int32_t(entry.sprites.size()) ||
        (selectedSprite >= 0 && entry.sprites[size_t(selectedSprite)]->IsPathEmpty()))
        selectedSprite = -1;
    if (selectedAnimation >= int32_t(entry.animations.size())) selectedAnimation = -1;
}

void TGraphicsTool::RefreshPanelAfterLayers() {
    // The list is rebuilt first, so that the selection is set on the new rows.
    RebuildLayerList();
    SyncLayerSelection();
    UpdatePositionFields();
}

// Finds the layer by its field, and a field that is not among the tool's sprite fields is ignored.
// The count is the shorter of both lists, which keeps the search inside each.
void TGraphicsTool::UpdateSpriteLayer(GraphicsEntry& entry, const TSprite& sprite, int32_t field) {
    const size_t count = std::min(spriteFields.size(), entry.sprites.size());
    size_t layer = 0;
    while (layer < count && spriteFields[layer] != field) ++layer;
    if (layer == count) return;
    // A reference to the slot, so that a replaced picture lands in the entry itself.
    TPictureIO*& picture = entry.sprites[layer];
    // Only another path needs a new picture. A change of name, position or pause is written into
    // the present one, so moving a sprite does not throw its picture away.
    if (picture->PathDiffers(sprite)) {
        delete picture;
        picture = new TPictureIO(sprite, false);
    } else {
        picture->SetName(sprite.NameRef());
        picture->SetPosition(sprite.GetPosition());
        picture->SetPause(sprite.GetPause());
    }
    if (picture->IsPathEmpty()) DropInvalidSelection(entry);
    RefreshPanelAfterLayers();
}

// The table of the changed object decides: an animation, a sprite object of its own, or the shown
// object with a sprite field. For a sprite object the layer's field is the one that holds it in
// its parent.
void TGraphicsTool::UpdateObjectData(TToolObjectData* data, const TTesObjRef& changed, int32_t field, int32_t index,
                                     int32_t kind) {
    auto* entry = static_cast<GraphicsEntry*>(data);
    if (entry == nullptr || changed.IsEmpty()) return;
    const int32_t table = changed.GetRef().tableIndex;
    if (table == eAnimations) {
        UpdateAnimationLayers(*entry, changed, field, index, kind);
    } else if (table == eSprites) {
        const TSprite sprite = kind == ON_DELETE ? TSprite() : changed.GetSprite(xn::SpriteSprite);
        UpdateSpriteLayer(*entry, sprite, changed.GetParentField());
    } else if (field > 0 && GetFieldType(field) == kTypeSprite) {
        UpdateSpriteLayer(*entry, changed.GetSprite(field), field);
    }
}

// A deleted layer's shown bit goes with it, so the bits of the layers after
// it stay with their own layers.
void TGraphicsTool::UpdateAnimationLayers(GraphicsEntry& entry, const TTesObjRef& changed, int32_t field,
                                          int32_t index, int32_t kind) {
    // Must come before the general test for ON_ADD: with this field a frame was added to an
    // existing animation, and the code below would make a second layer of it.
    if (kind == ON_ADD && field == xn::AnimationSprites) {
        TSpriteList frames;
        changed.GetSprites(xn::AnimationSprites, frames);
        for (TEditableAnimation* layer : entry.animations) {
            if (!(layer->GetAnimationRef() == changed) || index < 0 || index >= int32_t(frames.size())) continue;
            layer->InsertFrame(index, frames[size_t(index)]);
            // An animation that had no valid frame has to step on to the new one.
            if (!layer->HasValidFrame()) layer->NextFrame(false);
        }
        return;
    }
    if (kind == ON_ADD) {
        TEditableAnimation* layer = MakeAnimation(changed);
        if (layer == nullptr) return;
        entry.animations.push_back(layer);
        // Unlike a layer from the build, an added animation is shown and started at once, even if
        // it is not the default.
        entry.animationShown.push_back(true);
        StartAnimation(layer);
        RebuildLayerList();
        return;
    }
    size_t at = 0;
    while (at < entry.animations.size() && !(entry.animations[at]->GetAnimationRef() == changed)) ++at;
    // A change to an animation this entry does not have is ignored.
    if (at == entry.animations.size()) return;
    TEditableAnimation* layer = entry.animations[at];
    if (kind == ON_DELETE) {
        // Only a drag of this very layer is cancelled, and that before the layer is deleted.
        if (selectedEntry >= 0 && entries[size_t(selectedEntry)] == &entry && Dragging() &&
            selectedAnimation == int32_t(at))
            CancelDrag();
        delete layer;
        entry.animations.erase(entry.animations.begin() + std::ptrdiff_t(at));
        entry.animationShown.erase(entry.animationShown.begin() + std::ptrdiff_t(at));
        // Runs after the erase so that it sees the new count: with layer 2 of 3 selected and a
        // layer deleted, 2 is no longer below the count of 2 and the selection becomes -1.
        DropInvalidSelection(entry);
        RefreshPanelAfterLayers();
        return;
    }
    if (field == xn::AnimationPosition) {
        RestartAnimation(layer);
        RefreshPanelAfterLayers();
    } else if (field == xn::AnimationReplay) {
        // The direction is set on the running copy only, under the guard, since the project's own
        // field has already changed.
        TActiveStateWrite unmarked(layer->GetActiveObject());
        TTesObjRef active = layer->GetActiveObject();
        active.SetBool(xn::PlayOppositeDirection, changed.GetInt(xn::AnimationReplay) == 1, kSetChanged);
    } else if (field == xn::AnimationSprites && kind == ON_CHANGEFIELD) {
        if (index >= 0 && index < layer->GetDuration()) layer->ReloadFrame(index);
    } else if (field == xn::AnimationSprites && kind == ON_REMOVE) {
        layer->DeleteFrame(index);
        // Deleting a frame can leave the animation without a valid current one, so it steps on.
        if (!layer->HasValidFrame()) layer->NextFrame(false);
    }
}

// Renews the drawables of a changed component in every entry showing its parent object. An empty
// reference has no owner and matches no entry.
void TGraphicsTool::UpdateComponents(const TesLinkEvent& event) {
    const TTesObjRef changed = GetLinkEventObject(event);
    const TTesObjRef owner = changed.IsEmpty() ? TTesObjRef() : changed.GetParent();
    for (GraphicsEntry* entry : entries) {
        if (owner.IsEmpty() || !(entry->object == owner)) continue;
        bool found = false;
        // The loop goes over the addresses of the two slots, so that the replacement is stored in
        // the entry. A deleted component leaves its slot null.
        for (ComponentData** slot : {&entry->transform, &entry->shader}) {
            if (*slot == nullptr || !((*slot)->Object() == changed)) continue;
            found = true;
            delete *slot;
            *slot = event.kind == ON_DELETE ? nullptr : CreateComponentData(changed, PaintBox());
        }
        for (size_t c = 0; c < entry->components.size(); ++c) {
            if (!(entry->components[c]->Object() == changed)) continue;
            found = true;
            delete entry->components[c];
            // The new drawable takes the old one's index, so the order of the components stays.
            // Nulls are only removed after the loop, because erasing inside it would shift the
            // indices being walked.
            entry->components[c] =
                event.kind == ON_DELETE ? nullptr : CreateComponentData(changed, PaintBox());
        }
        entry->components.erase(std::remove(entry->components.begin(), entry->components.end(), nullptr),
                                entry->components.end());
        // A component not found in the entry is new and is placed as in the build. The deletion of
        // an unknown one needs nothing.
        if (!found && event.kind != ON_DELETE)
            if (ComponentData* drawable = CreateComponentData(changed, PaintBox()))
                PlaceComponent(*entry, drawable);
    }
}
