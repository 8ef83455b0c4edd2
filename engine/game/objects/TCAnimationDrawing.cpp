// Putting an animation's current frame on the render target: where the frame
// picture goes (centre point, size, mirroring), how a skeleton is posed and
// drawn for the elapsed time, how a 3D model renders its picture for the
// elapsed time, and the preloader hint for the next frames.

#include "animation/BonesSystem.h"
#include "animation/model/T3DModel.h"
#include "animation/model/T3DModelInstance.h"
#include "data/schema/GameXmlIds.h"
#include "game/objects/TCAnimation.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"

#include <cmath>

namespace {

// The next frames about to be shown go to the front of the preloader's queue
// while they are still waiting in it.
void HintNextFrames(const TCAnimation& animation, int32_t index) {
    TPicturePreloadQueue* queue = RunningPreloader();
    if (queue == nullptr || index < 0) return;
    const size_t next = size_t(index) + 1;
    if (next >= animation.GetFrameCount() || !queue->IsQueued(animation.GetFrame(next))) return;
    queue->SetQueuedPriority(animation.GetFrame(next), 0);
    if (next + 1 < animation.GetFrameCount()) queue->SetQueuedPriority(animation.GetFrame(next + 1), 1);
}

// The point of the model's picture where the model's origin lands: the
// point placed at the animation's position.
wxPoint ModelAnchor(T3DModelInstance& model) {
    int32_t x = 0, y = 0;
    model.ProjectOrigin(x, y);
    return wxPoint(x, y);
}

int32_t ScaleOffset(int32_t value, float scale) {
    return static_cast<int32_t>(std::round(float(value) * scale));
}

} // namespace

void TCAnimation::Draw(const float* transform, int32_t colour, int32_t modelArgument, TShader* shader,
                       float alpha) {
    if (m_skeleton != nullptr) DrawSkeleton(transform, colour, {}, false, alpha);
    if (m_model != nullptr) DrawModel(modelArgument);
    if (m_current == nullptr) return;
    HintNextFrames(*this, GetFrameIndex());
    TPictureIO& picture = *m_current;
    const wxPoint saved = picture.GetPosition();
    picture.SetPosition(GetFramePosition());
    picture.Draw(transform, colour, shader, alpha, GetSize() / 100.0f);
    picture.SetPosition(saved);
}

void TCAnimation::DrawSkeleton(const float* transform, int32_t colour, const std::vector<TCAnimation*>& mix,
                               bool poseOnly, float alpha) {
    if (m_skeleton == nullptr) return;
    const float t = float(m_elapsed) / 1000.0f;
    const int32_t replay = m_animation.GetInt(xn::AnimationReplay);
    const bool opposite = m_active.GetBool(xn::PlayOppositeDirection);
    const bool backward = (replay == 1 && !opposite) || (replay == 0 && opposite);
    const float e = backward ? SkeletonToPlayTime(m_skeleton->GetInstanceDuration(m_track)) - t : t;
    m_skeleton->Update(m_track, true, PlayToSkeletonTime(e));
    // An instance number of another back end means nothing to this one.
    for (TCAnimation* other : mix)
        if (other->m_skeleton == m_skeleton) m_skeleton->MixIn(other->m_track, other->PlayToSkeletonTime(t));
    const float s = GetSize() / 100.0f;
    const wxPoint& position = m_active.GetPoint(xn::AnimationCurrentPosition);
    const wxPoint& center = m_animation.GetPoint(xn::AnimationCenter);
    m_skeleton->SetPosition(m_track, float(position.x) - float(center.x) * s,
                            float(position.y) - float(center.y) * s);
    const bool mirrored = !m_animation.GetLink(xn::AnimationMirror).IsEmpty();
    m_skeleton->SetScale(m_track, mirrored ? -s : s, s);
    if (poseOnly) return;
    const uint32_t c = static_cast<uint32_t>(colour);
    m_skeleton->Draw(m_track, transform, float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                     float((c >> 16) & 0xFF) / 255.0f, alpha);
}

// The model turns to the facing angle and renders the pose of the elapsed
// time into its picture; played backward (AnimationReplay 1) the time runs
// down from the end of the pass, whatever the direction of the start.
void TCAnimation::DrawModel(int32_t facingAngle) {
    m_model->Update(facingAngle);
    const double speed = GetModelSpeed();
    int64_t time = m_elapsed;
    if (m_animation.GetInt(xn::AnimationReplay) == 1) {
        const int64_t duration = m_model->GetDurationMs(speed);
        time = duration > 0 ? duration - int64_t(m_elapsed) % duration : 0;
    }
    int32_t frame = m_modelFrame;
    m_model->Draw(time, &frame, speed);
    m_modelFrameDrawn = true;
    SetModelFrame(frame);
    // A model whose set-up failed has no picture to show.
    const T3DModel* model = m_model->GetModel();
    m_current = model != nullptr && model->IsSetUp() ? m_modelPicture : nullptr;
}

TRect TCAnimation::GetModelBounds() {
    if (m_model == nullptr || m_current == nullptr) return TRect();
    const wxPoint corner = GetFramePosition();
    const float scale = GetSize() / 100.0f;
    return m_model->GetDrawRect(TRect(corner.x, corner.y,
                                      static_cast<int32_t>(float(m_current->GetWidth()) * scale),
                                      static_cast<int32_t>(float(m_current->GetHeight()) * scale)));
}

wxPoint TCAnimation::GetFramePosition() {
    if (m_current == nullptr) return wxPoint(0, 0);
    TPictureIO& picture = *m_current;
    // The size is needed: a picture that cannot be drawn still has a header.
    if (!picture.EnsureLoaded(false)) picture.ReadSize();
    const wxPoint center =
        m_model != nullptr ? ModelAnchor(*m_model) : m_animation.GetPoint(xn::AnimationCenter);
    const wxPoint& own = picture.GetPosition();
    wxPoint offset = picture.GetFlag2() ? wxPoint(center.x - (own.x + picture.GetWidth()), own.y - center.y)
                                        : wxPoint(own.x - center.x, own.y - center.y);
    const float size = GetSize();
    if (size != 100.0f) offset = wxPoint(ScaleOffset(offset.x, size / 100.0f), ScaleOffset(offset.y, size / 100.0f));
    const wxPoint& position = m_active.GetPoint(xn::AnimationCurrentPosition);
    return wxPoint(position.x + offset.x, position.y + offset.y);
}

void TCAnimation::EnsureFrameLoaded() {
    if (UsesFrames() && m_current != nullptr) m_current->EnsureLoaded(false);
}

bool TCAnimation::MapToFramePixel(const wxPoint& offset, wxPoint& pixel) const {
    const float scale = GetSize() / 100.0f;
    if (scale == 0.0f) return false;
    pixel = wxPoint(static_cast<int32_t>(float(offset.x) / scale), static_cast<int32_t>(float(offset.y) / scale));
    return true;
}
