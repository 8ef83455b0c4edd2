// Following the data: link events of the animation, its mirror source, its
// parent and the property frames, and picture files dropped on the editor.

#include "canvas/EditorAnimation.h"
#include "canvas/SpriteText.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "canvas/TEditableAnimation.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/Spinner.h"
#include "window/SelectionContext.h"

#include <algorithm>

// Sorts what reaches the editor: a dropped picture becomes a new last frame, and link events bring
// the played animation, the strip and the fields in line with the data. HandleEvent tests in a
// fixed order, since an early return keeps later branches from running: project close, selection,
// loss of the edited object, the watched property frame, then field and list changes.
// OnFieldChanged handles values changed in place, OnFramesChanged a sprite list that grew or
// shrank. OnFileDropped runs commands on the object and dispatches their events before it moves to
// the new frame.
bool EditorAnimation::HandleEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->type == kEventDrop) {
        OnFileDropped(event->payload);
        return true;
    }
    if (event->type != kEventTesLink) return TesEditor::HandleEvent(event);
    const auto& link = static_cast<const TesLinkEvent&>(*event);
    const TTesObjRef edited = GetObject();
    if (link.kind == ON_NEWGAME) {
        // A project closing ends an open frame dialog the Cancel way.
        CloseFrameDialog();
        return true;
    }
    if (link.kind == ON_SELECTED || link.kind == kLinkDeselected) return TesEditor::HandleEvent(event);
    // These events refresh and still run on: a field change also reaches OnFieldChanged, unless
    // frameWatchLink reported it.
    if (link.kind == ON_RENAME || link.kind == ON_CHANGE || link.kind == ON_CHANGEFIELD) Refresh(link.field);
    // The object is lost in two ways: a removal names it as link.second, a deletion as the event's
    // own object. The emptiness tests keep an editor without an object from matching an empty
    // reference.
    const bool released = (link.kind == ON_REMOVE && !edited.IsEmpty() && link.second == edited) ||
                          (link.kind == ON_DELETE && !edited.IsEmpty() && GetLinkEventObject(link) == edited);
    if (released) {
        CloseFrameDialog();
        GetLink()->Unregister();
        Refresh(-1);
        return true;
    }
    if (link.link == frameWatchLink) {
        if (link.kind == ON_CHANGEFIELD && link.field == xn::AnimationFrameIndex) {
            TObjectVector frames;
            if (!edited.IsEmpty()) edited.GetLinks(xn::AnimationPropertyFrames, 0, frames);
            timeline->SetActionFrames(frames);
        }
        return true;
    }
    if (link.kind == ON_CHANGEFIELD) OnFieldChanged(link);
    if ((link.kind == ON_ADD || link.kind == ON_REMOVE) && link.field == xn::AnimationSprites)
        OnFramesChanged(link);
    if (link.kind == ON_REMOVE && link.field == xn::AnimationPropertyFrames) {
        TObjectVector frames;
        if (!edited.IsEmpty()) edited.GetLinks(xn::AnimationPropertyFrames, 0, frames);
        // The list read here can still hold the frame being removed, so it is taken out of the
        // copy before the strip gets it.
        const auto gone = std::find(frames.begin(), frames.end(), link.second);
        if (gone != frames.end()) frames.erase(gone);
        timeline->SetActionFrames(frames);
    }
    if (link.kind == ON_ADD && link.field == xn::AnimationPropertyFrames) {
        TObjectVector frames;
        if (!edited.IsEmpty()) edited.GetLinks(xn::AnimationPropertyFrames, 0, frames);
        timeline->SetActionFrames(frames);
    }
    return true;
}

void EditorAnimation::OnFieldChanged(const TesLinkEvent& link) {
    const TTesObjRef edited = GetObject();
    const TTesObjRef changed = GetLinkEventObject(link);
    switch (link.field) {
    case xn::AnimationSprites: {
        if (animation == nullptr || animation->HasModel()) {
            if (GetLogLevel() >= 0)
                Log(0, L"Animation changed (\"%s\") but editor has no animation",
                    changed.GetName().ToWx().wc_str());
            return;
        }
        // Under a mirrored animation the played object is another than the edited one; sprites of
        // the one not played are ignored.
        if (changed != animation->GetAnimationRef()) return;
        const int32_t i = link.index;
        if (i < 0 || i >= animation->GetDuration()) {
            if (GetLogLevel() >= 1)
                Log(1, L"Invalid frame index modified of animation '%s'.", changed.GetName().ToWx().wc_str());
            return;
        }
        // The reload comes first, so that currentFrame points to the reloaded picture and the
        // pause and position fields read the new values.
        animation->ReloadFrame(i);
        if (i == timeline->GetCurrentFrame()) {
            currentFrame = animation->GetPicture();
            SyncPause();
            SyncFramePosition();
        }
        Redraw();
        return;
    }
    case xn::AnimationUseIndividualPause:
        timeline->PauseField()->SetEnabled(edited.GetBool(xn::AnimationUseIndividualPause));
        return;
    case xn::AnimationCenter:
        centreX = edited.GetPoint(xn::AnimationCenter).x;
        centreY = edited.GetPoint(xn::AnimationCenter).y;
        timeline->SetCenter(centreX, centreY);
        Redraw();
        return;
    case xn::AnimationReplay:
        if (animation != nullptr) {
            TActiveStateWrite unmarked(animation->GetActiveObject());
            // Replay value 1 sets the opposite direction, any other value clears it. The flag goes
            // straight to the active object, not through a TEditCommand.
            TTesObjRef(animation->GetActiveObject())
                .SetBool(xn::PlayOppositeDirection, edited.GetInt(xn::AnimationReplay) == 1, kSetChanged);
        }
        return;
    case xn::AnimationWalkSteps:
        if (animation != nullptr && link.index >= 0 && link.index < animation->GetDuration() &&
            link.index == timeline->GetCurrentFrame())
            SyncWalkStep();
        Redraw();
        return;
    default:
        return;
    }
}

void EditorAnimation::OnFramesChanged(const TesLinkEvent& link) {
    // A mirrored animation plays a copy: its own list's changes (the repair
    // emptying it) are no frames of what is shown.
    if (animation == nullptr || !animation->UsesFrames() ||
        GetLinkEventObject(link) != animation->GetAnimationRef())
        return;
    resumePlayback = false;
    const int32_t i = link.index;
    const int32_t c = timeline->GetCurrentFrame();
    if (link.kind == ON_ADD) {
        TSpriteList sprites;
        GetObject().GetSprites(xn::AnimationSprites, sprites);
        // The index is checked against the list as it reads now, because it picks the sprite to
        // insert.
        if (i < 0 || i >= int32_t(sprites.size())) return;
        animation->InsertFrame(i, sprites[size_t(i)]);
        timeline->SetFrameCount(animation->GetDuration());
        // An insert up to one place behind the current frame moves the cursor on by one. With
        // frame 3 current, an insert at 1 gives 4 and keeps the same picture, one at 4 gives 4 and
        // shows the new picture, one at 5 leaves 3.
        timeline->SetCurrentFrame(i <= c + 1 ? c + 1 : c);
        animation->GotoFrame(timeline->GetCurrentFrame());
        TObjectVector frames;
        GetObject().GetLinks(xn::AnimationPropertyFrames, 0, frames);
        timeline->SetActionFrames(frames);
    } else {
        animation->DeleteFrame(i);
        timeline->SetFrameCount(animation->GetDuration());
        // With frame 3 current, deleting 1 or 3 gives 2 and deleting 5 leaves 3. Deleting 0 while
        // 0 is current would give -1, which max raises to 0.
        timeline->SetCurrentFrame(std::max(0, i <= c ? c - 1 : c));
        animation->GotoFrame(timeline->GetCurrentFrame());
    }
    // Both branches may have changed the shown picture, so the pointer is taken again before the
    // fields are synced from it.
    currentFrame = animation->GetPicture();
    SyncPause();
    SyncWalkStep();
    timeline->SetNeedsLayout();
    Redraw();
}

void EditorAnimation::OnFileDropped(const wxString& dropped) {
    wxString path = dropped;
    wxFileName::MakeRelativeToCwd(path);
    if (!CheckProjectRelativePath(path) || animation == nullptr) return;
    const TTesObjRef object = GetObject();
    // The frame count is the index behind the last frame, so the picture is appended.
    const int32_t i = std::max(0, timeline->GetFrameCount());
    const TTesObjRef played = animation->GetAnimationRef();
    const bool step =
        played.GetListCount(xn::AnimationWalkSteps) > 0 && i < played.GetListCount(xn::AnimationWalkSteps);
    {
        CommandGroup group;
        if (step)
            TEditCommand::SetElement(object, xn::AnimationWalkSteps,
                                     TCommandValue::Int(played.GetParent().GetInt(xn::OutfitCharacterSpeed)),
                                     i)
                .Run();
        TSprite sprite(NormalizePathCopy(path));
        sprite.SetPause(-1);
        TEditCommand::InsertValue(object, xn::AnimationSprites, TCommandValue::Sprite(sprite), i).Run();
    }
    // The insert's events have to be handled before the cursor moves: OnFramesChanged lengthens
    // the strip, and until then index i lies one past its end.
    DispatchLinkEvents();
    timeline->SetCurrentFrame(i);
    GotoFrame(i);
}
