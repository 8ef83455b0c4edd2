// Playback, seeking, the view modes and the enable rule of every tool.

#include "canvas/EditorAnimation.h"
#include "datalayer/EditCommand.h"

#include "canvas/AnimationDialogs.h"
#include "canvas/TEditableAnimation.h"
#include "data/schema/GameXmlIds.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "lua/ObjectReferences.h"
#include "paintbox/TPaintBox.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Spinner.h"
#include "window/Toolbar.h"

// Both kinds of animation share the four buttons: one with a model is moved by frame number
// through SetModelFrame, the others by the Goto calls of the picture list. The tool codes other
// than first, last and previous fall into the default and step forward.
void EditorAnimation::OnSeekClick(int32_t tool) {
    if (animation == nullptr) return;
    const bool model = animation->HasModel();
    switch (tool) {
    case kSeekFirst:
        model ? animation->SetModelFrame(0) : animation->GotoFirstFrame();
        break;
    case kSeekLast:
        // Model frames count from 0, so a duration of 40 ends at frame 39.
        model ? animation->SetModelFrame(animation->GetDuration() - 1) : animation->GotoLastFrame();
        break;
    case kSeekPrev:
        model ? animation->SetModelFrame(animation->GetModelFrame() - 1) : animation->GotoPreviousFrame();
        break;
    default:
        model ? animation->SetModelFrame(animation->GetModelFrame() + 1) : animation->GotoNextFrame();
        break;
    }
    // With a model there is no picture to hold, so currentFrame is cleared instead of keeping the
    // picture of an earlier step. It is read after the move, when GetPicture gives the new frame.
    currentFrame = model ? nullptr : animation->GetPicture();
    if ((tool == kSeekPrev || tool == kSeekNext) && !model) {
        SyncPause();
        SyncFramePosition();
    }
    if (tool == kSeekPrev || tool == kSeekNext) SyncWalkStep();
    Redraw();
}

// Needs a non-null animation; OnPlayClick checks that before calling. The guard object is made
// first and lives to the end of the function, so the write of AnimationActive falls within its
// lifetime.
void EditorAnimation::StopPlayback() {
    TActiveStateWrite unmarked(animation->GetActiveObject());
    TTesObjRef(animation->GetActiveObject()).SetBool(xn::AnimationActive, false, kSetChanged);
}

// The button's checked state, not the animation's, decides what happens. The walk step field and
// the reset button are locked while the button is down and freed when it comes up.
void EditorAnimation::OnPlayClick() {
    if (animation == nullptr) return;
    const bool down = toolbar->IsToolChecked(toolIds[kPlay]);
    timeline->WalkStepField()->SetEnabled(!down);
    timeline->WalkCycleResetButton()->SetEnabled(!down);
    if (down && resumePlayback) {
        animation->Activate();
    } else if (down) {
        animation->Start(false, 100.0f);
    } else {
        StopPlayback();
        // From the first stop on, a press of Play goes through Activate instead of Start; nothing
        // in this method sets the flag back.
        resumePlayback = true;
    }
    Redraw();
}

void EditorAnimation::OnOnionClick() {
    if (animation == nullptr) return;
    timeline->SetOnionSkin(toolbar->IsToolChecked(toolIds[kOnion]));
    Redraw();
}

void EditorAnimation::OnFramePosClick() {
    if (animation == nullptr) return;
    timeline->ShowFramePosition(toolbar->IsToolChecked(toolIds[kFramePos]));
}

// Centre mode and walk cycle mode exclude each other: this method ends the walk cycle when the
// centre is turned on, and OnWalkcycleClick unchecks the centre in turn. Button, flag and controls
// of the walk cycle have to change together, or the toolbar would show a mode that is no longer
// on.
void EditorAnimation::OnCenterClick() {
    if (animation == nullptr) return;
    centreMode = toolbar->IsToolChecked(toolIds[kCenter]);
    timeline->ShowCenter(centreMode);
    if (centreMode && walkCycleMode) {
        toolbar->CheckTool(toolIds[kWalkcycle], false);
        walkCycleMode = false;
        HideWalkControls();
    }
    Redraw();
}

// Walking draws a step per frame: a list shorter than the frames is made
// whole once, by one command, as the mode starts.
void EditorAnimation::PadWalkSteps() {
    const TTesObjRef data = animation->GetAnimationRef();
    if (data.GetParent().GetBool(xn::OutfitSlideWalkAnimation)) return;
    TFloatList steps;
    data.GetFloats(xn::AnimationWalkSteps, steps);
    // The count is held at 0 or above before the cast, since a negative duration would turn into a
    // huge size_t and the resize below would ask for that many steps.
    const size_t frames = size_t(
        std::max(animation->HasModel() ? animation->GetDuration() : int32_t(animation->GetFrameCount()), 0));
    // A list that is long enough, or longer, is left as it is and no command is run. With 8 frames
    // and 3 stored steps, the 3 are kept and five zeros follow them.
    if (steps.size() >= frames) return;
    steps.resize(frames, 0.0f);
    TEditCommand::SetValue(
        data, xn::AnimationWalkSteps,
        TCommandValue::ListOf(steps, [](float step) { return TCommandValue::Fixed(step); }))
        .Run();
}

void EditorAnimation::OnWalkcycleClick() {
    if (animation == nullptr || GetObject().IsEmpty()) return;
    walkCycleMode = toolbar->IsToolChecked(toolIds[kWalkcycle]);
    if (!walkCycleMode) {
        HideWalkControls();
        Redraw();
        return;
    }
    // Padding comes before the walk controls are shown, so the step field appears with a step
    // stored for each frame, unless the parent is a slide walk.
    PadWalkSteps();
    timeline->WalkStepField()->SetVisible(true);
    timeline->WalkCycleResetButton()->SetVisible(true);
    timeline->UpdateSize();
    timeline->SetNeedsLayout();
    toolbar->CheckTool(toolIds[kCenter], false);
    centreMode = false;
    Redraw();
}

void EditorAnimation::ResetWalkCycle() {
    if (animation == nullptr) return;
    TEditCommand::SetValue(GetObject(), xn::AnimationWalkSteps, TCommandValue::List({})).Run();
    toolbar->CheckTool(toolIds[kWalkcycle], false);
    walkCycleMode = false;
    HideWalkControls();
}

// The paint box is suspended before the dialog is created, so a return added after that point must
// resume it, as the failed creation below does.
void EditorAnimation::OnShowAnimstudioClick() {
    if (animation == nullptr || GetObject().IsEmpty()) return;
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) root = GlobalRootContainer();
    if (root == nullptr) return;
    paintBox->SetSuspended(true);
    AnimationStudioDialog* studio = NewAnimationStudioDialog();
    if (studio == nullptr) {
        paintBox->SetSuspended(false);
        return;
    }
    studio->SetRect({0, 0, root->width * 0.8f, root->height * 0.8f});
    studio->SetAnimation(animation);
    const TTesObjRef object = GetObject();
    // The object is captured by value, so the result goes to the animation the studio was opened
    // for, even if the editor's object has changed. Restore runs for every result, while only
    // result 1 writes the centre. The cast drops the fraction: 12.9 becomes 12.
    studio->ShowModal(root, [studio, object](char result) {
        studio->Restore();
        if (result != 1) return;
        float x = 0, y = 0;
        studio->GetCentre(x, y);
        TEditCommand::SetValue(object, xn::AnimationCenter,
                               TCommandValue::Point(wxPoint(int32_t(x), int32_t(y))))
            .Run();
    });
    paintBox->SetSuspended(false);
}

// Without an animation every tool is off, and that return also protects the calls below it. Most
// editing tools need an inactive animation and a visible paint box, while Play needs only the
// latter so that it can also stop a running one.
bool EditorAnimation::IsToolEnabled(int32_t tool) const {
    const bool a = animation != nullptr;
    if (!a) return false;
    const bool i = animation->IsInactive();
    const bool v = paintBox->IsVisible();
    const bool r = timeline->IsMirrored();
    const bool mo = animation->HasModel();
    const bool sk = animation->HasSpine();
    const int32_t n = animation->GetDuration();
    const int32_t f = animation->GetFrameIndex();
    const int32_t t = timeline->GetCurrentFrame();
    switch (tool) {
    case kProperties:
        return true;
    case kSeekFirst:
    case kSeekPrev:
        // The frame index limits picture lists only; a model or skeleton can be stepped at any
        // index.
        return i && (f > 0 || mo || sk) && v;
    case kPlay:
        return v;
    case kSeekNext:
    case kSeekLast:
        // With 5 frames the tool is on at index 3 and off at index 4; an empty list gives 0 < -1
        // and stays off.
        return i && (f < n - 1 || mo || sk) && v;
    case kAddFrame:
    case kLoadSequence:
    case kOnion:
    case kFramePos:
        return i && v && !r && !mo && !sk;
    case kDeleteFrame: {
        // Picture frames can be deleted freely. For a model or skeleton p starts false and turns
        // true only if a linked property frame sits exactly at the timeline's current frame.
        bool p = !mo && !sk;
        if (!p) {
            TObjectVector frames;
            GetObject().GetLinks(xn::AnimationPropertyFrames, 0, frames);
            for (const TTesObjRef& frame : frames)
                p = p || frame.GetInt(xn::AnimationFrameIndex) == t;
        }
        return i && n > 0 && v && !r && p;
    }
    case kEditFrame:
        return i && n > 0 && t >= 0 && v && !r;
    case kCenter:
        return i && showCentre && v && !r && !mo;
    case kStudio:
    case kTime:
        return i && showStudio && v && !r && !mo && !sk;
    case kWalkcycle: {
        const TTesObjRef data = animation->GetAnimationRef();
        // Being a walk animation is judged by the field that holds the data: it must hang under
        // OutfitWalkAnimations of its parent.
        return i && showWalkCycle && v && !r && data.GetParentField() == xn::OutfitWalkAnimations;
    }
    default:
        return true;
    }
}
