/*
 * Runs one animation inside the editor. Construction enters the object into a shared list, a hook
 * feeds elapsed time to the listed objects, and Update compares the current frame with the
 * property frames to play their sounds. Navigation and frame edits meet in SetCurrentIndex, which
 * writes the index and picks the matching picture from m_frames. Inserting or deleting changes
 * m_frames first, then the stored count, then the index. Writes to the active object are wrapped
 * in guards that clear the project's modified mark again only if it was clear before.
 */
#include "canvas/TEditableAnimation.h"

#include "animation/BonesSystem.h"
#include "animation/model/T3DModelInstance.h"
#include "canvas/EditableAnimationList.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "render/pictures/TPictureIO.h"
#include "sound/TSoundFFMPEG.h"
#include "window/WindowList.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t kSoundKindEffects = 1;

int32_t RoundHalfAway(float value) {
    // The cast cuts towards zero, so a half is first added away from zero: 2.5 becomes 3.0 and
    // gives 3, -2.5 becomes -3.0 and gives -3, -2.4 becomes -2.9 and gives -2.
    return int32_t(value < 0 ? value - 0.5f : value + 0.5f);
}

// The list's entries play from the first construction on.
void EnsureAnimationClock() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    SetPassTimeHook(AdvanceEditableAnimations);
}

} // namespace

// Reads the mark before the guarded writes happen. An object without a root leaves nothing to
// restore.
TActiveStateWrite::TActiveStateWrite(const TTesObjRef& object)
    : root(object.GetRoot()), wasModified(root != nullptr && root->IsModified()) {}

TActiveStateWrite::~TActiveStateWrite() {
    // A mark that was already set stays, so an unsaved edit is not lost by a guarded write. Where
    // guards nest, the outermost has the last word.
    if (root != nullptr && !wasModified) root->SetModified(false);
}

// The loop walks the shared vector itself, so nothing reached from AddElapsed may create or
// destroy a TEditableAnimation: that would invalidate the iterators.
void AdvanceEditableAnimations(int32_t elapsedMs) {
    for (TEditableAnimation* animation : EditableAnimationList())
        animation->AddElapsed(float(elapsedMs));
}

TActiveStateMark::TActiveStateMark(const TTesObjRef& object) : root(object.GetRoot()) {
    Remember();
}

TActiveStateMark::~TActiveStateMark() {
    Restore();
}

void TActiveStateMark::Remember() {
    wasModified = root != nullptr && root->IsModified();
}

void TActiveStateMark::Restore() {
    if (root != nullptr && !wasModified) root->SetModified(false);
}

TEditableAnimation::TEditableAnimation(const TTesObjRef& active, const TTesObjRef& animation)
    : TActiveStateMark(active), TCAnimation(active, animation) {
    // Building the playback names the run-time object; only a model's
    // corrected speed is a change of the project's own data.
    if (m_model == nullptr) Restore();
    EnsureAnimationClock();
    EditableAnimationList().push_back(this);
}

// The mark is read afresh because the project may have been edited since construction; the old
// reading could make the base destructor clear the mark of that edit.
TEditableAnimation::~TEditableAnimation() {
    // The TCAnimation part deletes the run-time object; the mark's part,
    // destroyed after it, puts the project's mark back.
    Remember();
    // A pointer left in the list would be used by the next pass after the object is gone.
    std::vector<TEditableAnimation*>& list = EditableAnimationList();
    const auto found = std::find(list.begin(), list.end(), this);
    if (found != list.end()) list.erase(found);
}

void TEditableAnimation::Start(bool reverse, float size) {
    TActiveStateWrite unmarked(m_active);
    TCAnimation::Start(reverse, size);
}

void TEditableAnimation::Activate() {
    TActiveStateWrite unmarked(m_active);
    m_active.SetBool(xn::AnimationActive, true, kSetChanged);
    m_elapsed = 0;
}

// --- Frame sounds ---

void TEditableAnimation::Update() {
    // Index -1 means no current sprite. Models and skeletons keep their own frame, so for them the
    // search goes on.
    const int32_t current = m_active.GetInt(xn::AnimationCurrentSpriteIndex);
    if (current == -1 && m_model == nullptr && m_skeleton == nullptr) return;
    // A model's frame counts only when it has just changed, so a model resting on a frame does not
    // match again through this test.
    const bool modelMoved = m_model != nullptr && m_model->GetCurrentFrame() != m_model->GetPreviousFrame();
    // Property frames of a skeleton count thirtieths of a second: a track time of 0.5 s gives
    // frame 15, and 0.99 s gives 29.
    const int32_t skeletonFrame =
        m_skeleton != nullptr ? int32_t(std::floor(m_skeleton->GetInstanceTime(m_track) * 30.0f)) : -1;
    TObjectVector properties;
    m_animation.GetLinks(xn::AnimationPropertyFrames, 0, properties);
    for (const TTesObjRef& property : properties) {
        const int32_t index = property.GetInt(xn::AnimationFrameIndex);
        const bool due = index == current || (modelMoved && m_model->GetCurrentFrame() == index) ||
                         (m_skeleton != nullptr && skeletonFrame == index);
        if (due) PlayFrameSound(property);
    }
}

// A single frame with a sound still needs its steps, since the sound is due again on each loop;
// without one, -1 tells the canvas there is nothing to wait for.
int32_t TEditableAnimation::MsToNextChange() {
    if (m_model != nullptr || m_skeleton != nullptr || FrameCount() > 1) return MsToNextFrame();
    TObjectVector properties;
    m_animation.GetLinks(xn::AnimationPropertyFrames, 0, properties);
    const bool sounding = std::any_of(properties.begin(), properties.end(), [](const TTesObjRef& property) {
        return property.GetPathWx(xn::AnimationFrameSound).HasText();
    });
    return sounding ? MsToNextFrame() : -1;
}

void TEditableAnimation::PlayFrameSound(const TTesObjRef& property) {
    const wxString path = property.GetPathWx(xn::AnimationFrameSound);
    if (!path.HasText()) return;
    if (TSoundFFMPEG* system = GetSoundSystem())
        system->PlaySound(path, TTesObjRef(), float(property.GetInt(xn::AnimationFrameSoundVolume)),
                          property.GetInt(xn::AnimationFrameSoundBalance), false, kSoundKindEffects, 0, 0);
}

// --- Navigation ---

void TEditableAnimation::SetCurrentIndex(int32_t index) {
    {
        TActiveStateWrite unmarked(m_active);
        m_active.SetInt(xn::AnimationCurrentSpriteIndex, index, kSetChanged);
    }
    // Set after the index is written, as HasValidFrame takes no argument and can judge only stored
    // state. An invalid index leaves no picture rather than the previous one.
    m_current = HasValidFrame() ? m_frames[size_t(index)].get() : nullptr;
}

void TEditableAnimation::GotoFrame(int32_t n) {
    SetCurrentIndex(n);
}
void TEditableAnimation::GotoFirstFrame() {
    SetCurrentIndex(0);
}
void TEditableAnimation::GotoLastFrame() {
    // Without frames this writes -1, which selects nothing.
    SetCurrentIndex(FrameCount() - 1);
}

void TEditableAnimation::GotoPreviousFrame() {
    const int32_t index = GetFrameIndex();
    if (index > 0) SetCurrentIndex(index - 1);
}

void TEditableAnimation::GotoNextFrame() {
    const int32_t index = GetFrameIndex();
    if (index < FrameCount() - 1) SetCurrentIndex(index + 1);
}

// --- Frame edits ---

void TEditableAnimation::SetFrameCount() {
    // Has to follow each change in the length of m_frames, and comes before SetCurrentIndex so
    // that listeners to the index find the new count.
    TActiveStateWrite unmarked(m_active);
    m_active.SetInt(xn::AnimationLastFrame, FrameCount(), kSetQuiet);
}

void TEditableAnimation::DeleteFrame(int32_t n) {
    if (n < 0 || n >= FrameCount()) return;
    const int32_t current = GetFrameIndex();
    // Cleared before the erase, which destroys the picture and would leave m_current dangling.
    if (m_current == m_frames[size_t(n)].get()) m_current = nullptr;
    m_frames.erase(m_frames.begin() + n);
    SetFrameCount();
    const int32_t count = FrameCount();
    int32_t next = count - 1;
    // Keeps the same picture where it still exists. With 5 frames and 3 current, deleting 1 gives
    // 2, deleting 4 keeps 3, and deleting 3 gives -1. With 4 current, the index no longer fits the
    // new count of 4, so it becomes 3: the shifted picture, or the new last one if 4 itself was
    // deleted.
    if (current < count) next = n < current ? current - 1 : n == current ? -1 : current;
    SetCurrentIndex(next);
}

void TEditableAnimation::InsertFrame(int32_t n, const TSprite& sprite) {
    // An n equal to the count is allowed and appends.
    if (n < 0 || n > FrameCount()) return;
    auto picture = std::make_unique<TPictureIO>(sprite, false);
    picture->EnsureLoaded(false);
    const int32_t current = GetFrameIndex();
    m_frames.insert(m_frames.begin() + n, std::move(picture));
    SetFrameCount();
    // A picture at or after n moves up by one: with 2 current, inserting at 2 gives 3 and
    // inserting at 3 keeps 2. No selection (-1) stays so.
    SetCurrentIndex(current != -1 && n <= current ? current + 1 : current);
}

void TEditableAnimation::ReloadFrame(int32_t n) {
    if (n < 0 || n >= FrameCount()) return;
    TSpriteList sprites;
    m_animation.GetSprites(xn::AnimationSprites, sprites);
    // The stored sprite list may be shorter than m_frames, so n is checked against both.
    if (n >= int32_t(sprites.size())) return;
    const TSprite& sprite = sprites[size_t(n)];
    std::unique_ptr<TPictureIO>& frame = m_frames[size_t(n)];
    if (sprite.PathDiffers(*frame)) {
        // Asked before the assignment below, which destroys the old picture.
        const bool wasCurrent = m_current == frame.get();
        frame = std::make_unique<TPictureIO>(sprite, false);
        if (wasCurrent || GetFrameIndex() == n) m_current = frame.get();
        return;
    }
    // With the same path the loaded picture is kept and only its name, position and pause are
    // taken over.
    frame->SetName(sprite.NameRef());
    frame->SetPosition(sprite.GetPosition());
    frame->SetPause(sprite.GetPause());
}

TPictureIO* TEditableAnimation::PositionFirstFrame() {
    if (m_frames.empty()) return nullptr;
    TPictureIO* first = m_frames.front().get();
    const wxPoint p = m_animation.GetPoint(xn::AnimationPosition);
    const wxPoint c = m_animation.GetPoint(xn::AnimationCenter);
    const wxPoint o = first->GetPosition();
    const float size = m_active.GetFloat(xn::AnimationSize);
    wxPoint at(p.x - c.x + o.x, p.y - c.y + o.y);
    // Scaling keeps the animation's position fixed and shrinks or grows the offset from it. With
    // p.x 100, c.x 10 and o.x 4, size 100 gives 94; size 50 halves the offset -6 to -3 and gives
    // 97.
    if (size != 100.0f) {
        const float scale = size / 100.0f;
        at = wxPoint(p.x + RoundHalfAway(float(o.x - c.x) * scale),
                     p.y + RoundHalfAway(float(o.y - c.y) * scale));
    }
    TActiveStateWrite unmarked(m_active);
    m_active.SetPoint(xn::AnimationCurrentSpritePos, at, kSetQuiet);
    return first;
}
