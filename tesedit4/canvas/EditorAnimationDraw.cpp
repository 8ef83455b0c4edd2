// The draw callback: the current frame, 3D model or skeleton, the onion
// frame, the picture's corner marks, the centre cross and the walk cycle.

#include "canvas/EditorAnimation.h"

#include "animation/BonesSystem.h"
#include "animation/model/T3DModel.h"
#include "animation/model/T3DModelCache.h"
#include "animation/model/T3DModelInstance.h"
#include "canvas/TEditableAnimation.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorOptions.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "lua/geometry/PolygonGeometry.h"
#include "paintbox/IPaintBox.h"
#include "paintbox/TPaintBox.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/RedrawRequests.h"
#include "window/Toolbar.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDrawPi = 3.14159265358979f;
constexpr int32_t kCornerReach = 15;
// The one facing angle the canvas renders every model at.
constexpr int32_t kModelFacingAngle = -90;

void Line(IPaintBox& box, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c1, uint32_t c2) {
    const float from[2] = {float(x0), float(y0)};
    const float to[2] = {float(x1), float(y1)};
    box.DrawLine(from, to, c1, c2);
}

void Picture(IPaintBox& box, const TMatrix3& transform, TPictureIO* picture, int32_t x, int32_t y,
             float alpha) {
    const float at[2] = {float(x), float(y)};
    box.DrawPicture(transform, picture, at, 0xFFFFFF, nullptr, alpha);
}

void Square(IPaintBox& box, wxPoint at, int32_t reach, uint32_t colour) {
    box.FillRect(TRect(at.x - reach, at.y - reach, 2 * reach, 2 * reach), colour, 1.0f);
}

} // namespace

void EditorAnimation::DrawCanvas(void* context) {
    auto* editor = static_cast<EditorAnimation*>(context);
    editor->PlaceView();
    editor->DrawOn(*editor->paintBox);
}

wxPoint EditorAnimation::SkeletonRoot() const {
    const int32_t w = int32_t(paintBox->width), h = int32_t(paintBox->height);
    return {w / 2, h - h / 6};
}

// The cross reaches across the editor from the view's corner, wherever
// the view stands and at any zoom (a shown animation moves the view,
// PlaceView).
void EditorAnimation::DrawCross(IPaintBox& box, int32_t x, int32_t y) {
    const TEditorOptions& options = EditorSettings();
    float corner[2] = {0, 0}, far[2] = {std::trunc(width), std::trunc(height)};
    box.ScreenToCanvas(corner);
    box.ScreenToCanvas(far);
    const int32_t left = int32_t(std::floor(corner[0])), top = int32_t(std::floor(corner[1]));
    const int32_t right = int32_t(std::ceil(far[0])), bottom = int32_t(std::ceil(far[1]));
    Line(box, left, y, right, y, options.ActiveColor1, options.ActiveColor2);
    Line(box, x, top, x, bottom, options.ActiveColor1, options.ActiveColor2);
}

// The model renders the pose of the shown time into its own picture, as the
// player's animation does; stopped, it holds the current model frame.
void EditorAnimation::DrawModel(IPaintBox&, TPictureIO*& picture) {
    T3DModelInstance* instance = animation->GetModelAnimation();
    T3DModel* model = instance->GetModel();
    if (model == nullptr) return;
    // The GPU side is built by the first drawing of the model; one whose
    // set-up fails has nothing to show.
    T3DModelCache::Get().SetUp(instance->GetModelName());
    if (!model->IsSetUp()) return;
    // The model plays one animation at a time: the index chosen last.
    if (!instance->IsCurrent()) {
        instance->MakeCurrent();
        animation->SetModelFrame(0);
    }
    const TTesObjRef object = GetObject();
    // Ticks per second; at 0 or below the model's own, else fifteen.
    const double speed = double(object.GetInt(xn::AnimationModelAnimSpeed));
    instance->Update(kModelFacingAngle);
    const int64_t duration = instance->GetDurationMs(speed);
    int32_t frame = animation->GetModelFrame();
    if (toolbar->IsToolChecked(toolIds[kPlay])) {
        const int64_t elapsed = animation->GetElapsed();
        const int64_t time =
            object.GetInt(xn::AnimationReplay) == 1 && duration > 0 ? duration - elapsed % duration : elapsed;
        instance->Draw(time, &frame, speed);
        animation->SetModelFrame(frame);
    } else {
        const int64_t frames = instance->GetDuration();
        const int32_t held = frame;
        const int64_t time = frames > 0 ? int64_t(double(duration) * (double(held) / double(frames))) : 0;
        instance->Draw(time, &frame, speed);
        animation->SetModelFrame(held);
    }
    picture = instance->GetPicture();
}

void EditorAnimation::DrawSkeleton(IPaintBox& box) {
    BonesSystem* skeleton = animation->GetSkeleton();
    if (skeleton == nullptr) return;
    const TMatrix3 transform = box.GetTransform();
    const wxPoint root = SkeletonRoot();
    const int32_t track = animation->GetTrack();
    skeleton->SetPosition(track, float(root.x), float(root.y));
    float time = float(timeline->GetCurrentFrame()) / 30.0f;
    if (toolbar->IsToolChecked(toolIds[kPlay])) {
        const float length = skeleton->GetInstanceDuration(track);
        const float play = animation->SkeletonToPlayTime(length);
        const float elapsed = float(animation->GetElapsed()) / 1000.0f;
        // A skeleton of no length stays at its start: no fmod by 0.
        if (length > 0 && play > 0)
            time = GetObject().GetInt(xn::AnimationReplay) == 1
                       ? std::fmod(animation->PlayToSkeletonTime(play - elapsed), length)
                       : animation->PlayToSkeletonTime(std::fmod(elapsed, play));
        else
            time = 0;
    }
    skeleton->SetTime(track, time);
    const bool mirrored = timeline->IsMirrored();
    skeleton->SetScale(track, mirrored ? -1.0f : 1.0f, 1.0f);
    skeleton->Draw(track, transform.data(), 1, 1, 1, 1);
    if (!walkCycleMode && showCentre && !mirrored) DrawCross(box, centreX + root.x, centreY + root.y);
}

// Playback moves on with the drawings it asks for: the next when the next
// frame is due, no sooner than the player draws one; a skeleton, a model or
// a walk cycle sliding between its frames moves on with every drawing, at
// the previews' steady rate. A held or ended animation asks for none. The
// canvas keeps what is asked while it draws to its own area.
void EditorAnimation::RequestNextFrame() {
    if (!toolbar->IsToolChecked(toolIds[kPlay])) return;
    if (animation->HasSpine() || animation->HasModel()) {
        RequestRedraw(kPreviewFrameMs);
        return;
    }
    const bool sliding = walkCycleMode && animation->GetAnimationRef().GetParent().GetBool(xn::OutfitSlideWalkAnimation);
    if (sliding && animation->GetActiveObject().GetBool(xn::AnimationActive)) {
        RequestRedraw(kAnimationFrameMs);
        return;
    }
    const int32_t due = animation->MsToNextChange();
    if (due >= 0) RequestRedraw(std::max(uint32_t(due), kAnimationFrameMs));
}

void EditorAnimation::Draw() {
    const int32_t shown = timeline->GetCurrentFrame();
    TesEditor::Draw();
    // The canvas played on to another frame while it drew: the strip shows
    // it at the next drawing, asked for here, outside the canvas. A skeleton
    // or a model moves on at every drawing: its strip is drawn with the
    // canvas's next one, a drawing behind, rather than in one of its own.
    if (timeline->GetCurrentFrame() == shown) return;
    const bool continuous = animation != nullptr && (animation->HasSpine() || animation->HasModel()) &&
                            toolbar->IsToolChecked(toolIds[kPlay]);
    timeline->RedrawFrames(continuous ? kPreviewFrameMs : 0);
}

void EditorAnimation::DrawOn(IPaintBox& box) {
    if (animation == nullptr) return;
    DrawFrame(box);
    RequestNextFrame();
}

void EditorAnimation::DrawFrame(IPaintBox& box) {
    TPictureIO* picture = nullptr;
    if (animation->HasModel()) {
        DrawModel(box, picture);
    } else if (!animation->HasSpine()) {
        // Playing writes the run-time object only: the project stays unmodified.
        TActiveStateWrite unmarked(animation->GetActiveObject());
        animation->NextFrame(false);
        picture = animation->GetPicture();
    }
    if (animation->HasSpine()) {
        DrawSkeleton(box);
        if (walkCycleMode && animation->GetDuration() > 0) DrawWalkCycle(box, nullptr);
        SyncTimeline();
        return;
    }
    const TMatrix3 transform = box.GetTransform();
    const bool drawn = picture != nullptr && !walkCycleMode;
    if (drawn) {
        currentFrame = picture;
        Picture(box, transform, picture, picture->GetPosition().x, picture->GetPosition().y, 1.0f);
    }
    if (walkCycleMode && animation->GetDuration() > 0) {
        DrawWalkCycle(box, picture);
        SyncTimeline();
        return;
    }
    const int32_t onion = timeline->GetOnionFrame();
    if (timeline->IsOnionSkin() && !timeline->IsMirrored() && onion >= 0 &&
        onion < animation->GetDuration()) {
        const int32_t kept = animation->GetFrameIndex();
        animation->GotoFrame(onion);
        TPictureIO* skin = animation->GetPicture();
        animation->GotoFrame(kept);
        if (skin != nullptr)
            Picture(box, transform, skin, skin->GetPosition().x, skin->GetPosition().y, 0.5f);
    }
    if (drawn) {
        picture->EnsureLoaded(false);
        const int32_t x = picture->GetPosition().x, y = picture->GetPosition().y;
        const int32_t r = x + picture->GetWidth(), b = y + picture->GetHeight();
        Line(box, x, y, x + kCornerReach, y, 0x000000, 0xFFFFFF);
        Line(box, x, y, x, y + kCornerReach, 0x000000, 0xFFFFFF);
        Line(box, r, b, r - kCornerReach, b, 0x000000, 0xFFFFFF);
        Line(box, r, b, r, b - kCornerReach, 0x000000, 0xFFFFFF);
    }
    if (!walkCycleMode && showCentre && GetObject().GetLink(xn::AnimationMirror).IsEmpty())
        DrawCross(box, centreX, centreY);
    SyncTimeline();
}

// A model's frame pause: 1000 / speed, none for a speed of 0.
int32_t EditorAnimation::FramePause(int32_t frame, const TTesObjRef& data) {
    if (animation->HasModel()) {
        const int32_t speed = GetObject().GetInt(xn::AnimationModelAnimSpeed);
        return speed != 0 ? 1000 / speed : 0;
    }
    animation->GotoFrame(frame);
    TPictureIO* picture = animation->GetPicture();
    if (picture == nullptr) return -1;
    return data.GetBool(xn::AnimationUseIndividualPause) ? picture->GetPause()
                                                         : data.GetInt(xn::AnimationPause);
}

void EditorAnimation::DrawWalkCycle(IPaintBox& box, TPictureIO* picture) {
    const TTesObjRef data = animation->GetAnimationRef();
    const TTesObjRef outfit = data.GetParent();
    const int32_t speed = outfit.GetInt(xn::OutfitCharacterSpeed);
    const bool sliding = outfit.GetBool(xn::OutfitSlideWalkAnimation);
    TFloatList steps;
    data.GetFloats(xn::AnimationWalkSteps, steps);
    const int32_t count =
        animation->HasModel() ? animation->GetDuration() : int32_t(animation->GetFrameCount());
    steps.resize(std::max(steps.size(), size_t(std::max(count, 0))), 0.0f);
    const float angle = float(data.GetInt(xn::AnimationDirection)) * kDrawPi / 180.0f;
    const float dx = std::cos(angle), dy = -std::sin(angle);
    const wxPoint centre(centreX, centreY);
    const wxPoint end(int32_t(float(centreX) + 1000 * dx), int32_t(float(centreY) + 1000 * dy));
    const wxPoint mark = ProjectPointOnLine(centre, end, wxPoint(pointerX, pointerY));
    const int32_t current = animation->GetCurrentFrameIndex();
    const TMatrix3 transform = box.GetTransform();
    const bool frames = animation->UsesFrames();

    int32_t d = 0, dc = 0, pc = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t pause = FramePause(i, data);
        if (frames && pause == -1) continue;
        TPictureIO* frame = frames ? animation->GetPicture() : nullptr;
        if (timeline->IsOnionSkin() && i == timeline->GetOnionFrame() && frame != nullptr)
            Picture(box, transform, frame, int32_t(float(frame->GetPosition().x) + float(d) * dx),
                    int32_t(float(frame->GetPosition().y) + float(d) * dy), 0.6f);
        if (i == current) {
            dc = d;
            pc = pause;
        }
        d += sliding ? pause * speed / 1000 : int32_t(steps[size_t(i)]);
    }
    if (picture != nullptr) {
        float e = 0;
        if (sliding && animation->GetActiveObject().GetBool(xn::AnimationActive)) {
            int32_t ignored = 0;
            e = animation->GetFrameProgress(ignored) * float(speed) * float(pc) / 1000.0f;
        }
        const float along = float(dc) + e;
        Picture(box, transform, picture, int32_t(float(picture->GetPosition().x) + along * dx),
                int32_t(float(picture->GetPosition().y) + along * dy), 1.0f);
    }
    const TEditorOptions& options = EditorSettings();
    float r = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t pause = std::max(FramePause(i, data), 0);
        const wxPoint a(int32_t(float(centreX) + r * dx), int32_t(float(centreY) + r * dy));
        r += sliding ? float(speed) * float(pause) / 1000.0f : steps[size_t(i)];
        const wxPoint b(int32_t(float(centreX) + r * dx), int32_t(float(centreY) + r * dy));
        const uint32_t c1 = i == current ? options.ActiveColor1 : options.InactiveColor1;
        const uint32_t c2 = i == current ? options.ActiveColor2 : options.InactiveColor2;
        Line(box, a.x, a.y, b.x, b.y, c1, c2);
        Square(box, b, 2, c2);
        Square(box, b, 1, c1);
    }
    Square(box, mark, 2, options.ActiveColor2);
    Square(box, mark, 1, options.PointColor);
    if (frames) animation->GotoFrame(current);
}
