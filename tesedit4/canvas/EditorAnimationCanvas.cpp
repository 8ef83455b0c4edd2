// Pointing at the canvas: the current frame's offset dragged or nudged,
// the centre in centre mode and the current walk step in walk-cycle mode,
// each drag sent as one command on release.

#include "canvas/EditorAnimation.h"
#include "canvas/SpriteText.h"
#include "datalayer/EditCommand.h"

#include "canvas/TEditableAnimation.h"
#include "data/schema/GameXmlIds.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/geometry/PolygonGeometry.h"
#include "paintbox/TPaintBox.h"
#include "render/pictures/TPictureIO.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Drags are measured in canvas units, so a stored offset doesn't depend on the zoom. The casts
// drop the fraction towards zero: 12.9 becomes 12 and -0.5 becomes 0.
wxPoint CanvasPoint(const IPaintBox& box, const Event& event) {
    float point[2] = {float(event.x), float(event.y)};
    box.ScreenToCanvas(point);
    return {int32_t(point[0]), int32_t(point[1])};
}

} // namespace

// Takes the focus even when the press is refused. No drag starts while the animation is active or
// the timeline shows a mirrored one.
bool EditorAnimation::OnMouseDown(const Event& event) {
    paintBox->SetFocus();
    if (animation == nullptr || !animation->IsInactive() || timeline->IsMirrored()) return false;
    const wxPoint at = CanvasPoint(*paintBox, event);
    if (centreMode) {
        dragging = true;
        startX = GetObject().GetPoint(xn::AnimationCenter).x;
        startY = GetObject().GetPoint(xn::AnimationCenter).y;
        // A skeleton is drawn at SkeletonRoot, so its centre is kept relative to that point;
        // frames and models measure from the canvas origin.
        const wxPoint root = animation->HasSpine() ? SkeletonRoot() : wxPoint(0, 0);
        centreX = at.x - root.x;
        centreY = at.y - root.y;
        return true;
    }
    if (walkCycleMode) {
        dragging = true;
        return true;
    }
    if (currentFrame != nullptr) {
        dragging = true;
        startX = currentFrame->GetPosition().x;
        startY = currentFrame->GetPosition().y;
        pressX = at.x;
        pressY = at.y;
    }
    return true;
}

// The pointer is recorded without a drag too, because DrawWalkCycle projects its mark from it and
// WalkStepFromPointer reads it on release.
bool EditorAnimation::OnMouseMove(const Event& event) {
    const wxPoint at = CanvasPoint(*paintBox, event);
    pointerX = at.x;
    pointerY = at.y;
    if (!dragging) return true;
    if (centreMode) {
        const wxPoint root = animation != nullptr && animation->HasSpine() ? SkeletonRoot() : wxPoint(0, 0);
        centreX = at.x - root.x;
        centreY = at.y - root.y;
    } else if (!walkCycleMode && currentFrame != nullptr) {
        // Working from the press point keeps the picture from jumping to the pointer: a frame at
        // (10, 20) pressed at (50, 50) and dragged to (57, 46) stands at (17, 16). Only the
        // picture moves here; the command waits for the release.
        currentFrame->SetPosition(wxPoint(at.x - pressX + startX, at.y - pressY + startY));
    }
    return true;
}

bool EditorAnimation::OnMouseUp(const Event& event) {
    if (!dragging) return true;
    dragging = false;
    wxPoint at = CanvasPoint(*paintBox, event);
    if (centreMode) {
        if (animation != nullptr && animation->HasSpine()) at -= SkeletonRoot();
        TEditCommand::SetValue(GetObject(), xn::AnimationCenter, TCommandValue::Point(at)).Run();
        timeline->SetCenter(at.x, at.y);
        return true;
    }
    if (walkCycleMode) {
        WalkStepFromPointer();
        return true;
    }
    if (currentFrame == nullptr) return true;
    const wxPoint moved = currentFrame->GetPosition();
    const int32_t dx = moved.x - startX, dy = moved.y - startY;
    if (dx == 0 && dy == 0) return true;
    // MoveFrameOffset adds the distance to the picture's present position, so the picture goes
    // back first. Dragged from 10 to 17, it would otherwise end at 24.
    currentFrame->SetPosition(wxPoint(startX, startY));
    MoveFrameOffset(dx, dy);
    return true;
}

// The current step is the pointer's distance from the centre along the walking direction, less the
// steps before it. With direction 0, centre (100, 100), pointer (160, 130) and earlier steps of 20
// and 15, the distance is 60 and the third step becomes 25.
void EditorAnimation::WalkStepFromPointer() {
    if (animation == nullptr) return;
    const TTesObjRef data = animation->GetAnimationRef();
    // A sliding outfit takes its distances from speed and pause, as DrawWalkCycle does, so there
    // is no step to set.
    if (data.GetParent().GetBool(xn::OutfitSlideWalkAnimation)) return;
    TFloatList steps;
    data.GetFloats(xn::AnimationWalkSteps, steps);
    const int32_t c = animation->GetCurrentFrameIndex();
    const int32_t frames =
        animation->HasModel() ? animation->GetDuration() : int32_t(animation->GetFrameCount());
    // The list must already hold a step for each frame, since one existing element is replaced.
    if (int32_t(steps.size()) < frames || c < 0 || c >= int32_t(steps.size())) return;
    const float angle = float(data.GetInt(xn::AnimationDirection)) * kPi / 180.0f;
    const wxPoint centre(centreX, centreY);
    // Canvas y grows downwards, hence the subtracted sine: direction 90 points up.
    const wxPoint end(int32_t(float(centreX) + 1000 * std::cos(angle)),
                      int32_t(float(centreY) - 1000 * std::sin(angle)));
    const wxPoint p = ProjectPointOnLine(centre, end, wxPoint(pointerX, pointerY));
    const double ddx = p.x - centreX, ddy = p.y - centreY;
    float d = float(std::sqrt(ddx * ddx + ddy * ddy));
    for (int32_t i = 0; i < c; ++i)
        d -= steps[size_t(i)];
    TEditCommand::SetElement(GetObject(), xn::AnimationWalkSteps, TCommandValue::Fixed(d), c).Run();
}

// Shared by drags and arrow keys. The picture moves before the sprite is built from it, so the
// command carries the new position.
void EditorAnimation::MoveFrameOffset(int32_t dx, int32_t dy) {
    if (currentFrame == nullptr) return;
    const wxPoint at = currentFrame->GetPosition() + wxPoint(dx, dy);
    currentFrame->SetPosition(at);
    TSprite sprite(*currentFrame);
    TEditCommand::SetElement(GetObject(), xn::AnimationSprites, TCommandValue::Sprite(sprite),
                             timeline->GetCurrentFrame())
        .Run();
    timeline->SetFramePosition(at.x, at.y);
}

bool EditorAnimation::OnKeyDown(const Event& event) {
    switch (event.key) {
    case kKeyLeft:
    case kKeyRight:
        if (walkCycleMode) {
            timeline->SetCurrentFrame(timeline->GetCurrentFrame() + (event.key == kKeyLeft ? -1 : 1));
            if (animation != nullptr) animation->GotoFrame(timeline->GetCurrentFrame());
            // The picture belongs to the frame just left, so it is fetched again after the move.
            currentFrame = animation != nullptr ? animation->GetPicture() : nullptr;
        } else {
            MoveFrameOffset(event.key == kKeyLeft ? -1 : 1, 0);
        }
        break;
    case kKeyUp:
    case kKeyDown:
        MoveFrameOffset(0, event.key == kKeyUp ? -1 : 1);
        break;
    default:
        break;
    }
    return false;
}
