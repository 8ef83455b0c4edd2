/*
 * Plays the animations linked from a list of objects, draws and outlines them, and moves the
 * selected one by mouse or arrow key. Records refer to the shared animation list by index, so
 * attaching and releasing must keep those indexes in step with the list. Refresh picks the record
 * of the tool's current object, and the drag, key and cursor code works on that selection. During
 * a drag the position is written live into the object and its animation, while the lasting change
 * goes through CommitPosition as one command. Change events from the two data links swap a
 * record's animation or update its playing direction.
 */
#include "canvas/TSnoopAnimationsTool.h"
#include "datalayer/EditCommand.h"

#include <algorithm>

#include "canvas/ArrowKeys.h"
#include "canvas/PlayingAnimation.h"
#include "canvas/ToolCursors.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorCursors.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "lua/ObjectReferences.h"
#include "paintbox/IPaintBox.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/Component.h"

namespace {

constexpr int32_t kSnoopPictureWhite = 0xFFFFFF;
constexpr int32_t kSnoopGreyed = 0xC8C8C8;

} // namespace

TSnoopAnimationsTool::TSnoopAnimationsTool(IPaintBox* paintBox)
    : TTool(paintBox), objectLink(new TDataLink()), animationLink(new TDataLink()) {
    for (TDataLink* link : {objectLink, animationLink}) {
        link->SetHandler(this);
        link->SetWatching(true);
    }
    // This link is set to a table, not to one object, so OnDataChanged has to find the record
    // through the changed animation's parent.
    animationLink->SetTable(eAnimations, nullptr);
}

TSnoopAnimationsTool::~TSnoopAnimationsTool() {
    // The drag must end while records and animations still exist, since ShowDragOrigin reads both
    // to put the positions back. It also has to happen here because a virtual call made from the
    // base destructor would no longer reach this class.
    CancelDrag();
    for (SnoopAnimationRecord* record : records)
        delete record;
    records.clear();
    animations.clear();
    TDataLink::Delete(objectLink);
    TDataLink::Delete(animationLink);
}

void TSnoopAnimationsTool::SetParameter(const wxString& parameterName, const wxString& value) {
    if (parameterName == wxString(L"SnoopAnimationPosField")) {
        positionField = FieldIdFromTaggedName(value);
    } else if (GetLogLevel() >= 1) {
        Log(1, L"TSnoopAnimationsTool: Unknown parameter '%s'", parameterName.wc_str());
    }
}

// Null for a record without an animation (index -1) and for an index outside the list, so callers
// test the result instead of the index.
TEditableAnimation* TSnoopAnimationsTool::AnimationOf(const SnoopAnimationRecord& record) const {
    if (record.animationIndex < 0 || record.animationIndex >= static_cast<int32_t>(animations.size()))
        return nullptr;
    return animations[size_t(record.animationIndex)].get();
}

// Two objects linked to the same animation get the same index, and so one player. If playback
// can't be set up, the index stays as it was, which is -1 for a new or just released record.
void TSnoopAnimationsTool::AttachAnimation(const TTesObjRef& animation, SnoopAnimationRecord& record) {
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i]->GetAnimationRef() == animation) {
            record.animationIndex = static_cast<int32_t>(i);
            return;
        }
    std::unique_ptr<TEditableAnimation> playing = PlayOnCanvas(animation);
    if (!playing) return;
    animations.push_back(std::move(playing));
    record.animationIndex = static_cast<int32_t>(animations.size()) - 1;
}

// The player is dropped once no other listed record has its index. Erasing shifts later entries
// down, so higher indexes are lowered too: with players 0, 1 and 2, releasing the sole user of 1
// turns a record's 2 into 1. Without that step, records would point at the wrong animation or past
// the end.
void TSnoopAnimationsTool::ReleaseAnimation(SnoopAnimationRecord& record) {
    const int32_t index = record.animationIndex;
    record.animationIndex = -1;
    if (index < 0) return;
    const bool shared = std::any_of(records.begin(), records.end(), [&](const SnoopAnimationRecord* other) {
        return other != &record && other->animationIndex == index;
    });
    if (shared) return;
    for (SnoopAnimationRecord* other : records)
        if (other->animationIndex > index) --other->animationIndex;
    if (index < static_cast<int32_t>(animations.size())) animations.erase(animations.begin() + index);
}

// The field id is kept because OnDataChanged later compares changed fields with it and reads the
// new link through it. The caller receives a pointer that the tool also holds in its list;
// FreeObjectData or the destructor deletes the record. An object with no animation still gets a
// record, so that one can be attached later.
TToolObjectData* TSnoopAnimationsTool::CreateObjectData(const TTesObjRef& listed, int32_t listedFieldId) {
    auto* record = new SnoopAnimationRecord();
    record->object = listed;
    SetSecondFieldId(listedFieldId);
    const TTesObjRef animation = listed.GetLink(listedFieldId);
    if (!animation.IsEmpty()) AttachAnimation(animation, *record);
    records.push_back(record);
    return record;
}

// The record's own index decides, not the object's link: the link may have
// changed since the record took its animation.
void TSnoopAnimationsTool::FreeObjectData(TToolObjectData* data) {
    auto* record = static_cast<SnoopAnimationRecord*>(data);
    if (record == nullptr) return;
    // Cancelling needs the selected record and its animation to restore the drag's starting
    // positions, so it precedes the release.
    if (selected >= 0 && selected < static_cast<int32_t>(records.size()) &&
        records[size_t(selected)] == record)
        CancelDrag();
    ReleaseAnimation(*record);
    const auto at = std::find(records.begin(), records.end(), record);
    if (at != records.end()) {
        const int32_t index = static_cast<int32_t>(at - records.begin());
        // Selection is an index, so it follows its record when an earlier one goes: with 3
        // selected, freeing 1 makes it 2. Freeing the selected record itself leaves none selected.
        if (index == selected)
            selected = -1;
        else if (index < selected)
            --selected;
        if (index == hover) hover = -1;
        records.erase(at);
    }
    delete record;
}

SnoopAnimationRecord* TSnoopAnimationsTool::RecordOf(const TTesObjRef& listed) const {
    for (SnoopAnimationRecord* record : records)
        if (record->object == listed) return record;
    return nullptr;
}

void TSnoopAnimationsTool::Refresh() {
    // Cancel before clearing the selection: ShowDragOrigin finds the record to restore through it.
    CancelDrag();
    selected = -1;
    objectLink->ClearObject();
    if (GetObject().IsEmpty()) return;
    objectLink->SetObject(GetObject(), -1);
    // An object with no record in the list leaves the selection at -1, although the link already
    // follows it.
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i]->object == GetObject()) {
            selected = static_cast<int32_t>(i);
            return;
        }
}

void TSnoopAnimationsTool::Close() {
    CancelDrag();
}

void TSnoopAnimationsTool::Reset() {
    CancelDrag();
    selected = -1;
    objectLink->ClearObject();
    TTool::Reset();
}

bool TSnoopAnimationsTool::StartsInteraction(Event& event) {
    return event.type == kEventLeftDown;
}

// The frame sits at the object's own position field, with the size of the current picture or,
// failing that, of the first frame. A 64 by 48 picture on an object at (40, 30) gives a rectangle
// at (40, 30) of that size. False means there is no picture to measure, and out is then untouched.
bool TSnoopAnimationsTool::FrameRect(const SnoopAnimationRecord& record, TRect& out) {
    TEditableAnimation* animation = AnimationOf(record);
    if (animation == nullptr) return false;
    TPictureIO* picture = animation->GetPicture();
    if (picture == nullptr && !animation->IsInactive()) picture = animation->PositionFirstFrame();
    if (picture == nullptr) return false;
    // The load comes before the width and height are read.
    picture->EnsureLoaded(false);
    const wxPoint at = record.object.GetPoint(positionField);
    out = TRect(at.x, at.y, picture->GetWidth(), picture->GetHeight());
    return true;
}

// A default TRect stands for a miss; a hit returns the whole frame.
TRect TSnoopAnimationsTool::MouseHitObject(TToolObjectData* data, const TCanvasPoint& point) {
    TRect frame;
    if (data == nullptr || !FrameRect(*static_cast<SnoopAnimationRecord*>(data), frame)) return TRect();
    return frame.Contains(point.Truncated()) ? frame : TRect();
}

TRect TSnoopAnimationsTool::MouseHit(const TCanvasPoint& point) {
    if (selected < 0 || selected >= static_cast<int32_t>(records.size())) return TRect();
    return MouseHitObject(records[size_t(selected)], point);
}

// The lowest record index wins where frames overlap; -1 means no frame was hit.
int32_t TSnoopAnimationsTool::HitTest(const wxPoint& p) {
    for (size_t i = 0; i < records.size(); ++i) {
        TRect frame;
        if (FrameRect(*records[i], frame) && frame.Contains(p)) return static_cast<int32_t>(i);
    }
    return -1;
}

bool TSnoopAnimationsTool::UpdateCursor(const TCanvasPoint& point, Component* target) {
    if (target == nullptr) return true;
    // -1 means no special cursor is wanted. Cursor 1 is the fallback for that and for a tool
    // cursor that could not be shown.
    int32_t cursor = -1;
    if (Dragging()) {
        cursor = kCursorMoveTool;
    } else if (selected >= 0 && selected < static_cast<int32_t>(records.size())) {
        TRect frame;
        if (FrameRect(*records[size_t(selected)], frame) && frame.Contains(point.Truncated()))
            cursor = kCursorMoveSprite;
    }
    if (cursor < 0 || !ShowToolCursor(target, cursor)) target->SetCursor(1);
    return true;
}

// Shared by the end of a drag and the arrow keys. It writes to the tool's current object, which is
// the one Refresh matched to the selected record.
void TSnoopAnimationsTool::CommitPosition(const wxPoint& q) {
    if (selected < 0) return;
    RunOwnCommand(TEditCommand::SetValue(GetObject(), positionField, TCommandValue::Point(q)));
}

SnoopAnimationRecord* TSnoopAnimationsTool::SelectedRecord() const {
    if (selected < 0 || selected >= static_cast<int32_t>(records.size())) return nullptr;
    return records[size_t(selected)];
}

// The three live writes: the object's position, and the played animation's
// and its active state's, so the picture moves with it.
void TSnoopAnimationsTool::ShowDrag(const wxPoint& offset) {
    SnoopAnimationRecord* record = SelectedRecord();
    if (record == nullptr) return;
    // The offset is added to the position at the press, not to the last one shown, so moves don't
    // add up: from (100, 80), an offset of (5, -3) gives (105, 77) however many moves led there.
    // All three positions take this same point.
    const wxPoint q(dragOrigin.x + offset.x, dragOrigin.y + offset.y);
    ShowAt(*record, q, q, q);
}

// The three positions may have differed before the drag, so each goes back to its own saved value.
void TSnoopAnimationsTool::ShowDragOrigin() {
    if (SnoopAnimationRecord* record = SelectedRecord())
        ShowAt(*record, dragOrigin, animationOrigin, activeOrigin);
}

void TSnoopAnimationsTool::CommitDrag(const wxPoint& offset) {
    CommitPosition(wxPoint(dragOrigin.x + offset.x, dragOrigin.y + offset.y));
}

void TSnoopAnimationsTool::ShowAt(const SnoopAnimationRecord& record, const wxPoint& q,
                                  const wxPoint& animationPosition, const wxPoint& activePosition) {
    TEditableAnimation* animation = AnimationOf(record);
    // Without a playing animation nothing is written, not even the object's position.
    if (animation == nullptr) return;
    TTesObjRef played = animation->GetAnimationRef();
    played.SetPoint(xn::AnimationPosition, animationPosition, kSetChanged);
    TTesObjRef active = animation->GetActiveObject();
    active.SetPoint(xn::AnimationCurrentPosition, activePosition, kSetChanged);
    TTesObjRef shown = record.object;
    shown.SetPoint(positionField, q, kSetChanged);
}

// The clock restarts only when the pointer enters another frame, so moving about inside one
// doesn't restart the fade. Leaving sets hover to -1, and coming back starts it afresh.
void TSnoopAnimationsTool::TrackHover(const wxPoint& p) {
    const int32_t hit = HitTest(p);
    if (hit != -1 && hit != hover) hoverStart = GetTicksMs();
    hover = hit;
}

bool TSnoopAnimationsTool::HandlePointer(const Event& event) {
    const wxPoint p(event.x, event.y);
    // While inactive the tool only follows the pointer for the hover outline; presses start no
    // drag.
    if (!IsActive()) {
        TrackHover(p);
        return true;
    }
    if (selected < 0 || selected >= static_cast<int32_t>(records.size())) return false;
    SnoopAnimationRecord& record = *records[size_t(selected)];
    TRect frame;
    switch (event.type) {
    case kEventLeftDown:
        if (FrameRect(record, frame) && frame.Contains(p)) {
            // These origins are stored before BeginDrag because the drag callbacks compute and
            // restore positions from them.
            dragOrigin = record.object.GetPoint(positionField);
            if (TEditableAnimation* animation = AnimationOf(record)) {
                animationOrigin = animation->GetAnimationRef().GetPoint(xn::AnimationPosition);
                activeOrigin = animation->GetActiveObject().GetPoint(xn::AnimationCurrentPosition);
            }
            BeginDrag(p);
        }
        break;
    case kEventRightDown:
        // A right press clears the selection only in a tool that has an owner, and not in the
        // middle of a drag.
        if (!Dragging() && OwnerTool() != nullptr) Reset();
        break;
    case kEventMove:
        if (event.leftDown && Dragging() && AnimationOf(record) != nullptr)
            PreviewDrag(p);
        else if (!event.IsDragging())
            TrackHover(p);
        break;
    // The animation may have been detached since the press; the drag is then cancelled and no
    // position is committed.
    case kEventLeftUp:
        // The live writes go back before the one undoable command.
        if (AnimationOf(record) != nullptr)
            EndDrag(p);
        else
            CancelDrag();
        break;
    default:
        break;
    }
    return true;
}

void TSnoopAnimationsTool::OnDataChanged(const TesLinkEvent& event) {
    if (event.link == objectLink) {
        // Changes made by the tool's own commands need no handling here.
        if (IsOwnEcho(event)) return;
        if (event.kind != ON_CHANGEFIELD || event.field != SecondFieldId()) return;
        const TTesObjRef changed = GetLinkEventObject(event);
        SnoopAnimationRecord* record = RecordOf(changed);
        if (record == nullptr) return;
        // Release first: it reads the old index from the record, which attaching would overwrite.
        ReleaseAnimation(*record);
        const TTesObjRef animation = changed.GetLink(SecondFieldId());
        if (!animation.IsEmpty()) AttachAnimation(animation, *record);
        return;
    }
    if (event.kind != ON_CHANGEFIELD || event.field != xn::AnimationReplay) return;
    const TTesObjRef animation = GetLinkEventObject(event);
    SnoopAnimationRecord* record = RecordOf(animation.GetParent());
    TEditableAnimation* playing = record != nullptr ? AnimationOf(*record) : nullptr;
    if (playing == nullptr) return;
    // This object lives to the end of the function, so it spans the write below.
    TActiveStateWrite quiet(playing->GetActiveObject());
    TTesObjRef active = playing->GetActiveObject();
    // Only the replay value 1 plays in the opposite direction; any other value clears the flag.
    active.SetBool(xn::PlayOppositeDirection, animation.GetInt(xn::AnimationReplay) == 1, kSetChanged);
}

bool TSnoopAnimationsTool::HandleEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->type == kEventTesLink) {
        OnDataChanged(static_cast<const TesLinkEvent&>(*event));
        return false;
    }
    if (event->IsPointerEvent()) return HandlePointer(*event);
    if (event->type != kEventKeyDown) return false;
    if (selected < 0 || selected >= static_cast<int32_t>(records.size())) return true;
    const wxPoint at = records[size_t(selected)]->object.GetPoint(positionField);
    int32_t dx = 0, dy = 0;
    // Each arrow key press is a command of its own, with no live preview: a step of (1, 0) from
    // (40, 30) commits (41, 30). Other keys change nothing.
    if (ArrowKeyStep(event->key, dx, dy)) CommitPosition(wxPoint(at.x + dx, at.y + dy));
    return true;
}

// With the offset, an object at (40, 30) and a picture position of (3, -2) draw at (43, 28);
// without it, at (40, 30). When there is no current picture, the first frame stands in greyed at
// the object's position, unless the animation is inactive.
void TSnoopAnimationsTool::DrawRecord(IPaintBox& box, const SnoopAnimationRecord& record, bool withOffset) {
    TEditableAnimation* animation = AnimationOf(record);
    if (animation == nullptr) return;
    animation->NextFrame(false);
    const wxPoint at = record.object.GetPoint(positionField);
    if (TPictureIO* picture = animation->GetPicture()) {
        const wxPoint own = withOffset ? picture->GetPosition() : wxPoint(0, 0);
        const float position[2] = {float(at.x + own.x), float(at.y + own.y)};
        box.DrawPicture(box.GetTransform(), picture, position, kSnoopPictureWhite, nullptr, 1.0f);
        return;
    }
    if (animation->IsInactive()) return;
    TPictureIO* first = animation->PositionFirstFrame();
    if (first == nullptr) return;
    const float position[2] = {float(at.x), float(at.y)};
    box.DrawPicture(box.GetTransform(), first, position, kSnoopGreyed, nullptr, 1.0f);
}

void TSnoopAnimationsTool::DrawObject(IPaintBox* box, TToolObjectData* data) {
    if (box != nullptr && data != nullptr) DrawRecord(*box, *static_cast<SnoopAnimationRecord*>(data), false);
}

void TSnoopAnimationsTool::Draw(IPaintBox* box) {
    TTool::Draw(box);
    if (box == nullptr || !IsActive()) return;
    for (const SnoopAnimationRecord* record : records)
        DrawRecord(*box, *record, true);
}

// With no selection every record that has a frame is outlined in the inactive colours; otherwise
// just the selected one is, in the active colours.
void TSnoopAnimationsTool::DrawOverlay(IPaintBox* box) {
    if (box == nullptr) return;
    const TEditorOptions& options = EditorSettings();
    const bool none = selected < 0 || selected >= static_cast<int32_t>(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        if (!none && int32_t(i) != selected) continue;
        TRect frame;
        if (!FrameRect(*records[i], frame)) continue;
        if (none)
            box->DrawRect(frame, options.InactiveColor1, options.InactiveColor2, 1.0f);
        else
            box->DrawRect(frame, options.ActiveColor1, options.ActiveColor2, 1.0f);
    }
    // The hover outline appears only while nothing is selected and the mouse is inside the box.
    if (hover < 0 || hover >= static_cast<int32_t>(records.size()) || !none || !box->IsMouseInside()) return;
    TRect frame;
    if (!FrameRect(*records[size_t(hover)], frame)) return;
    // The platform's clock: the hover outline fades in over the delay.
    const uint64_t elapsed = GetTicksMs() - hoverStart;
    const int delay = options.ShowSelectionDelay;
    // With a delay of 400, 100 ms of hovering gives an alpha of 0.25, and 400 ms or more gives 1.
    // Testing for a delay of zero or less first avoids dividing by zero and converting a negative
    // delay to a huge unsigned number.
    const float alpha = delay <= 0 || elapsed >= uint64_t(delay) ? 1.0f : float(elapsed) / float(delay);
    box->DrawRect(frame, options.ActiveColor1, options.ActiveColor2, alpha);
}
