// The graphics tool's events: selecting, highlighting and dragging a layer,
// the commands a finished move becomes, the arrow keys, and the reactions
// to the changes its data links report.
#include "canvas/SpriteText.h"
#include "canvas/TEditableAnimation.h"
#include "canvas/TGraphicsTool.h"
#include "commands/CommandGroup.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "paintbox/IPaintBox.h"
#include "panels/EditorGraphicsTool.h"
#include "platform/Clock.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/CheckListBox.h"
#include "ui/toolkit/Spinner.h"

namespace {

// Both ends are inclusive: types 5 to 17 go to HandlePointer. The leave event, 15, lies inside
// that range, so it is handled there and not in HandleEvent.
constexpr int32_t kFirstPointerEvent = 5;
constexpr int32_t kLastPointerEvent = 17;
constexpr int32_t kEventPointerLeft = 15;

} // namespace

// The index is checked on both sides, so -1 for no selection and an index past the end both give
// nullptr. selectedSprite and selectedAnimation only have a meaning inside the entry returned
// here.
GraphicsEntry* TGraphicsTool::Selected() const {
    if (selectedEntry < 0 || selectedEntry >= int32_t(entries.size())) return nullptr;
    return entries[size_t(selectedEntry)];
}

// True means the event was taken. A key press counts as taken even for a key that is not an arrow,
// or when no layer is selected and NudgeSelection does nothing.
bool TGraphicsTool::HandleEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->type >= kFirstPointerEvent && event->type <= kLastPointerEvent) return HandlePointer(*event);
    if (event->type == kEventKeyDown) {
        switch (event->key) {
        case kKeyLeft:
            NudgeSelection(-1, 0);
            break;
        case kKeyRight:
            NudgeSelection(1, 0);
            break;
        case kKeyUp:
            NudgeSelection(0, -1);
            break;
        case kKeyDown:
            NudgeSelection(0, 1);
            break;
        default:
            break;
        }
        return true;
    }
    // The cast to TesLinkEvent rests on this type test alone.
    if (event->type == kEventTesLink) {
        OnLinkEvent(static_cast<const TesLinkEvent&>(*event));
        return true;
    }
    return false;
}

// Called when the highlighted layer changes, not on every pointer move, so a pointer moving within
// one layer does not start the flash over and over.
void TGraphicsTool::RestartFlash() {
    flashStart = static_cast<int64_t>(GetTicksMs());
}

// An inactive tool only follows the highlight over all its entries. An active one works on the
// selected entry, and without one it leaves the event untaken by returning false.
bool TGraphicsTool::HandlePointer(const Event& event) {
    const wxPoint point(static_cast<int32_t>(event.x), static_cast<int32_t>(event.y));
    // Tested before IsActive, so that leaving the canvas clears the highlight in both modes.
    if (event.type == kEventPointerLeft) {
        flashEntry = flashSprite = flashAnimation = -1;
        return true;
    }
    if (!IsActive()) {
        TrackHighlight(point);
        return true;
    }
    if (Selected() == nullptr) return false;
    switch (event.type) {
    case kEventLeftDown:
        HandlePress(point);
        break;
    case kEventRightDown:
    case kEventButton11:
        // Leaving the object this way is refused during a drag, and also in a tool without an
        // owner, which keeps its one object selected.
        if (!Dragging() && OwnerTool() != nullptr) Reset();
        break;
    case kEventMove:
        // With the left button held a move previews the drag, and with no button held it follows
        // the highlight. With only the right or middle button down nothing happens and the
        // highlight stays where it was.
        if (event.leftDown)
            PreviewDrag(point);
        else if (!event.rightDown && !event.middleDown)
            TrackSelectedHighlight(point);
        break;
    case kEventLeftUp:
        EndDrag(point);
        break;
    default:
        break;
    }
    return true;
}

// Needs a selected entry, which HandlePointer has checked. A press on no layer keeps the entry
// selected but clears its layer selection and the highlight.
void TGraphicsTool::HandlePress(const wxPoint& point) {
    GraphicsEntry& entry = *Selected();
    const int32_t animation = AnimationAt(point);
    // An animation wins over a sprite at the same point. Sprites are only asked when no animation
    // was hit, so at most one of the two indices is 0 or more.
    const int32_t sprite = animation >= 0 ? -1 : SpriteAt(point);
    selectedAnimation = animation;
    selectedSprite = sprite;
    SyncLayerSelection();
    UpdatePositionFields();
    if (animation >= 0 || sprite >= 0) {
        if (animation >= 0) {
            // An animation's origin comes from its project data, a sprite's from its picture.
            // ShowDrag and CommitDrag add their offset to this point, so it is set before
            // BeginDrag.
            dragOrigin =
                entry.animations[size_t(animation)]->GetAnimationRef().GetPoint(xn::AnimationPosition);
            RestartAnimation(entry.animations[size_t(animation)]);
        } else {
            dragOrigin = entry.sprites[size_t(sprite)]->GetPosition();
        }
        BeginDrag(point);
    } else {
        flashEntry = flashSprite = flashAnimation = -1;
    }
    // Runs after a miss too: the record then holds -1 for both layers.
    RememberSelection(entry);
}

// The live preview of a dragged animation: its data object and its running
// copy, with notice, so every view follows; the old position goes back
// before the one command of the release.
void TGraphicsTool::WriteAnimationPosition(TEditableAnimation& animation, const wxPoint& position) {
    TTesObjRef data = animation.GetAnimationRef();
    // Notice is only posted when SetPoint reports true.
    if (data.SetPoint(xn::AnimationPosition, position, kSetChanged))
        PostFieldChange(data, xn::AnimationPosition);
    // The guard is made after the project data is written, so that it covers the write to the
    // running copy and not the write above.
    TActiveStateWrite unmarked(animation.GetActiveObject());
    TTesObjRef running = animation.GetActiveObject();
    running.SetPoint(xn::AnimationCurrentPosition, position, kSetChanged);
}

// The dragged layer at the origin moved by the offset: an animation in
// the store (WriteAnimationPosition), a sprite in its picture only.
void TGraphicsTool::ShowDrag(const wxPoint& offset) {
    // The offset counts from the origin, not from the last preview, so repeated moves do not add
    // up. With the origin at (40, 60), an offset of (5, -3) shows the layer at (45, 57) however
    // often it is drawn.
    ShowDraggedAt(wxPoint(dragOrigin.x + offset.x, dragOrigin.y + offset.y));
}

// For an animation this also restores the project data. CommitMove depends on that: if the preview
// position were still stored, it would equal the target and the move would be dropped as no
// change.
void TGraphicsTool::ShowDragOrigin() {
    ShowDraggedAt(dragOrigin);
}

// The layer indices are checked against the current lists, because a link event can delete a layer
// while a drag is under way. An index past the end moves nothing.
void TGraphicsTool::ShowDraggedAt(const wxPoint& position) {
    GraphicsEntry* entry = Selected();
    if (entry == nullptr) return;
    if (selectedAnimation >= 0 && selectedAnimation < int32_t(entry->animations.size()))
        WriteAnimationPosition(*entry->animations[size_t(selectedAnimation)], position);
    else if (selectedSprite >= 0 && selectedSprite < int32_t(entry->sprites.size()))
        entry->sprites[size_t(selectedSprite)]->SetPosition(position);
    UpdatePositionFields();
}

// The tool takes its own command's echo for done: the running copy of a
// moved animation and the position fields follow the move here.
void TGraphicsTool::CommitDrag(const wxPoint& offset) {
    const wxPoint to(dragOrigin.x + offset.x, dragOrigin.y + offset.y);
    CommitMove(to);
    // The entry and the layer index are looked up and checked again after the command, so the code
    // below does not depend on the lists staying as they were while it ran. A sprite needs nothing
    // more here, since CommitSprite has already moved its picture.
    GraphicsEntry* entry = Selected();
    if (entry != nullptr && selectedAnimation >= 0 && selectedAnimation < int32_t(entry->animations.size())) {
        TEditableAnimation& animation = *entry->animations[size_t(selectedAnimation)];
        TActiveStateWrite unmarked(animation.GetActiveObject());
        TTesObjRef running = animation.GetActiveObject();
        running.SetPoint(xn::AnimationCurrentPosition, to, kSetChanged);
    }
    UpdatePositionFields();
}

// Looks at the selected entry's layers only, animations before sprites. When nothing is hit, both
// layer indices become -1 while flashEntry keeps its value, so a set flashEntry alone does not
// mean that a layer is highlighted.
void TGraphicsTool::TrackSelectedHighlight(const wxPoint& point) {
    const int32_t animation = AnimationAt(point);
    if (animation >= 0) {
        if (animation != flashAnimation) RestartFlash();
        flashEntry = selectedEntry;
        flashAnimation = animation;
        flashSprite = -1;
        return;
    }
    flashAnimation = -1;
    const int32_t sprite = SpriteAt(point);
    if (sprite >= 0) {
        flashEntry = selectedEntry;
        // Compared before flashSprite takes the new value below; the other way round the flash
        // would never restart.
        if (sprite != flashSprite) RestartFlash();
    }
    flashSprite = sprite;
}

// The counterpart of TrackSelectedHighlight over all entries. The lookups hand back the entry and
// the layer through their last two arguments, and an entry below 0 means no hit.
void TGraphicsTool::TrackHighlight(const wxPoint& point) {
    int32_t entry = -1, layer = -1;
    AnimationAtAll(point, entry, layer);
    if (entry >= 0) {
        // The entry is compared as well as the layer, since layer numbers repeat: going from layer
        // 0 of entry 1 to layer 0 of entry 2 must restart the flash.
        if (entry != flashEntry || layer != flashAnimation) RestartFlash();
        flashEntry = entry;
        flashAnimation = layer;
        flashSprite = -1;
        return;
    }
    flashAnimation = -1;
    SpriteAtAll(point, entry, layer);
    if (entry < 0) {
        flashEntry = flashSprite = -1;
        return;
    }
    if (entry != flashEntry || layer != flashSprite) RestartFlash();
    flashEntry = entry;
    flashSprite = layer;
}

// Decides whether a move also writes the centre field. With the option on and a centre field set,
// a sprite always qualifies. An animation qualifies only if it is the object's default one, or if
// no default animation field is set.
bool TGraphicsTool::CentreApplies(const GraphicsEntry& entry) const {
    if (!EditorSettings().AutoSetObjectCenter || objectCentreField <= 0) return false;
    if (selectedAnimation < 0 || defaultAnimationField <= 0) return true;
    return IsDefaultAnimation(entry, entry.animations[size_t(selectedAnimation)]);
}

// Runs the command for a moved sprite and returns whether it ran. The sprite is stored either in
// the object's own field or in a linked object, and the command must go to the one that holds it.
// centre receives the y of the picture's lower edge: y 30 with a height of 64 gives 94.
bool TGraphicsTool::CommitSprite(GraphicsEntry& entry, const wxPoint& position, int32_t& centre) {
    const size_t layer = size_t(selectedSprite);
    // Layer n belongs to spriteFields[n]. A layer without a usable field gets type -1, so no
    // command runs and the result stays false.
    const int32_t field = layer < spriteFields.size() ? spriteFields[layer] : -1;
    const int32_t type = field > 0 ? entry.object.GetFieldType(field) : -1;
    bool ran = false;
    if (type == kTypeSprite) {
        TSprite sprite = entry.object.GetSprite(field);
        sprite.SetPosition(position);
        ran = TEditCommand::SetValue(entry.object, field, TCommandValue::Sprite(sprite)).Run();
    } else if (type == kTypeLink) {
        const TTesObjRef linked = entry.object.GetLink(field);
        TSprite sprite = linked.GetSprite(xn::SpriteSprite);
        sprite.SetPosition(position);
        // An empty link stops the expression before the command, and ran stays false.
        ran = !linked.IsEmpty() &&
              TEditCommand::SetValue(linked, xn::SpriteSprite, TCommandValue::Sprite(sprite)).Run();
    }
    // The picture is moved by hand, because the tool does not wait for the echo of its own
    // command. Its height is read only after EnsureLoaded.
    TPictureIO& picture = *entry.sprites[layer];
    picture.SetPosition(position);
    picture.EnsureLoaded(false);
    centre = position.y + picture.GetHeight();
    return ran;
}

bool TGraphicsTool::CommitAnimation(GraphicsEntry& entry, const wxPoint& position, int32_t& centre) {
    TEditableAnimation& animation = *entry.animations[size_t(selectedAnimation)];
    const bool ran = TEditCommand::SetValue(animation.GetAnimationRef(), xn::AnimationPosition,
                                            TCommandValue::Point(position))
                         .Run();
    // The height is taken from the first frame, not from the one showing at the moment, so the
    // centre does not depend on when the move ends. Without a first frame the centre is position.y
    // itself.
    TPictureIO* first = animation.PositionFirstFrame();
    centre = position.y + (first != nullptr ? first->GetHeight() : 0);
    return ran;
}

// The selected layer's position as the project holds it. A drag shows a
// sprite in its picture only and gives an animation's position back before
// its release, so this is where the layer stood before the move.
bool TGraphicsTool::StoredPosition(const GraphicsEntry& entry, wxPoint& position) const {
    // False means that no stored position could be found; CommitMove then skips its comparison and
    // goes on with the move.
    if (selectedAnimation >= 0) {
        position =
            entry.animations[size_t(selectedAnimation)]->GetAnimationRef().GetPoint(xn::AnimationPosition);
        return true;
    }
    const size_t layer = size_t(selectedSprite);
    const int32_t field = layer < spriteFields.size() ? spriteFields[layer] : -1;
    const int32_t type = field > 0 ? entry.object.GetFieldType(field) : -1;
    if (type == kTypeSprite) {
        position = entry.object.GetSprite(field).GetPosition();
        return true;
    }
    // Any type other than a link gives an empty reference, so one test covers both a wrong field
    // type and an empty link.
    const TTesObjRef linked = type == kTypeLink ? entry.object.GetLink(field) : TTesObjRef();
    if (linked.IsEmpty()) return false;
    position = linked.GetSprite(xn::SpriteSprite).GetPosition();
    return true;
}

// The move and the centre are one undo step, named as the author sees it:
// the position of the object the tool shows (a sprite's own field and
// object are no words of the page). A move to where the layer stands is no
// change and writes nothing; a failed move sets no centre.
void TGraphicsTool::CommitMove(const wxPoint& position) {
    GraphicsEntry* entry = Selected();
    if (entry == nullptr || (selectedSprite < 0 && selectedAnimation < 0)) return;
    wxPoint stored;
    // Dragging a layer from (40, 60) and back to (40, 60) therefore leaves no undo step.
    if (StoredPosition(*entry, stored) && stored == position) return;
    const bool withCentre = CentreApplies(*entry);
    const wxString caption =
        SetValueCaption(wxString::FromStdString(tr("GraphToolPosition")), ObjectCaption(entry->object));
    RunOwnCommands([&] {
        int32_t centre = position.y;
        // The group lives until the lambda ends, so it takes in both commands, and the early
        // return closes it as well. The centre comes second because its value is worked out by the
        // move.
        CommandGroup group(caption);
        const bool ran = selectedSprite >= 0 ? CommitSprite(*entry, position, centre)
                                             : CommitAnimation(*entry, position, centre);
        if (!ran || !withCentre) return;
        TEditCommand::SetValue(entry->object, objectCentreField, TCommandValue::Int(centre)).Run();
    });
}

// Each arrow key press makes its own CommitMove: the left key takes a layer from (10, 5) to (9,
// 5). A sprite's position is read from its picture, an animation's from the project data.
void TGraphicsTool::NudgeSelection(int32_t dx, int32_t dy) {
    GraphicsEntry* entry = Selected();
    if (entry == nullptr) return;
    if (selectedSprite >= 0) {
        const wxPoint at = entry->sprites[size_t(selectedSprite)]->GetPosition();
        CommitMove(wxPoint(at.x + dx, at.y + dy));
    } else if (selectedAnimation >= 0) {
        TEditableAnimation* animation = entry->animations[size_t(selectedAnimation)];
        const wxPoint at = animation->GetAnimationRef().GetPoint(xn::AnimationPosition);
        const wxPoint to(at.x + dx, at.y + dy);
        {
            // The inner block ends the guard before CommitMove, so that the project's own change
            // is not made under it.
            TActiveStateWrite unmarked(animation->GetActiveObject());
            TTesObjRef running = animation->GetActiveObject();
            running.SetPoint(xn::AnimationCurrentPosition, to, kSetChanged);
        }
        CommitMove(to);
        RestartAnimation(animation);
    } else {
        return;
    }
    UpdatePositionFields();
}

// Like NudgeSelection with an absolute position, but it leaves the position fields alone. With no
// layer selected it does nothing.
void TGraphicsTool::SetSelectedPosition(const wxPoint& position) {
    GraphicsEntry* entry = Selected();
    if (entry == nullptr) return;
    if (selectedAnimation >= 0) {
        TEditableAnimation* animation = entry->animations[size_t(selectedAnimation)];
        {
            // The guard again ends before CommitMove runs.
            TActiveStateWrite unmarked(animation->GetActiveObject());
            TTesObjRef running = animation->GetActiveObject();
            running.SetPoint(xn::AnimationCurrentPosition, position, kSetChanged);
        }
        CommitMove(position);
    } else if (selectedSprite >= 0) {
        CommitMove(position);
    }
}

void TGraphicsTool::Reset() {
    // Comes first, while the indices still name the dragged layer. Once they are -1, ShowDraggedAt
    // finds no entry and could not put the layer back.
    CancelDrag();
    selectedEntry = selectedSprite = selectedAnimation = -1;
    if (panel != nullptr) {
        panel->objectVisibility->SetEnabled(false);
        // The panel is rebuilt after the indices are cleared, so that it shows the empty
        // selection.
        RebuildLayerList();
        UpdateLayerListLabel();
        UpdatePositionFields();
    }
    objectLink->ClearObject();
    SetActive(false);
}

// --- Link events ---

void TGraphicsTool::OnObjectLinkEvent(const TesLinkEvent& event) {
    if (IsOwnEcho(event)) return;
    const TTesObjRef changed = GetLinkEventObject(event);
    // A tool without an owner holds a single entry, made in Refresh, so the first one is the shown
    // object's.
    if (OwnerTool() == nullptr && !entries.empty())
        UpdateObjectData(entries.front(), changed, event.field, event.index, event.kind);
    const int32_t f = event.field;
    // The test for f above 0 matters because the condition fields may be unset: an event without a
    // field could otherwise match an unset condition field and recompute the visibility for
    // nothing.
    if ((f > 0 && (f == conditionField || f == conditionNegateField)) || f == xn::ObjectValue ||
        f == xn::ObjectValueOperator || f == xn::ObjectValueInt)
        RecomputeVisibility(changed, TTesObjRef());
}

void TGraphicsTool::RenameAnimations(const TesLinkEvent& event) {
    const TTesObjRef renamed = GetLinkEventObject(event);
    bool any = false;
    // Every entry is searched, as several objects can link the same animation. The layer list is
    // rebuilt once at the end, and only if a running copy was renamed.
    for (GraphicsEntry* entry : entries)
        for (TEditableAnimation* animation : entry->animations) {
            if (!(animation->GetAnimationRef() == renamed)) continue;
            TActiveStateWrite unmarked(animation->GetActiveObject());
            TTesObjRef running = animation->GetActiveObject();
            running.SetName(renamed.GetName());
            any = true;
        }
    if (any) RebuildLayerList();
}

void TGraphicsTool::ForwardToOwner(const TesLinkEvent& event) {
    if (OwnerTool() == nullptr) return;
    const TTesObjRef changed = GetLinkEventObject(event);
    // Only a change in a child table has its owner looked up through the parent; for other links
    // an empty owner is passed on.
    const bool child = event.link == spritesLink || event.link == animationsLink;
    const TTesObjRef owner = child && !changed.IsEmpty() ? changed.GetParent() : TTesObjRef();
    // An echo is dropped only if it concerns the object this tool shows, since that move is
    // already on screen. Echoes for other objects still go to the owner.
    if (!owner.IsEmpty() && owner == GetObject() && IsOwnEcho(event)) return;
    OwnerTool()->UpdateObject(owner, changed, event.field, event.index, event.kind);
}

// A Sprites object need not be owned by the objects that link it (the
// demo's are not), so its change goes to every entry whose sprite field
// links it, not to its parent's.
void TGraphicsTool::UpdateLinkedSprites(const TesLinkEvent& event) {
    const TTesObjRef changed = GetLinkEventObject(event);
    if (changed.IsEmpty()) return;
    // A deleted object gives an empty sprite: the layer stays in the list without a picture, and
    // the layers after it keep their fields.
    const TSprite sprite = event.kind == ON_DELETE ? TSprite() : changed.GetSprite(xn::SpriteSprite);
    for (GraphicsEntry* entry : entries)
        for (int32_t field : spriteFields) {
            // The field type is tested before the link is read. The loop does not stop at a match,
            // so an object linked from two fields updates both layers.
            if (field <= 0 || entry->object.GetFieldType(field) != kTypeLink || !(entry->object.GetLink(field) == changed))
                continue;
            UpdateSpriteLayer(*entry, sprite, field);
        }
}

// The link decides the handler. For animations only a rename is handled here; their other changes
// fall through to ForwardToOwner, which does nothing in a tool without an owner.
void TGraphicsTool::OnLinkEvent(const TesLinkEvent& event) {
    if (event.link == spritesLink) {
        UpdateLinkedSprites(event);
    } else if (event.link == objectLink) {
        OnObjectLinkEvent(event);
    } else if (event.link == conditionsLink || event.link == valuesLink) {
        OnPreviewLinkEvent(event);
    } else if (event.link == animationsLink && event.kind == ON_RENAME) {
        RenameAnimations(event);
    } else if (event.link == componentsLink) {
        UpdateComponents(event);
    } else {
        ForwardToOwner(event);
    }
}
