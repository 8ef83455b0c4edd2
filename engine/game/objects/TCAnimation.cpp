/*
 * Plays an animation through its passes by stepping an index over sprite frames, or by checking
 * elapsed time against the length of a skeleton track or 3D model. The constructor picks the frame
 * source, Start resets the playback fields, and NextFrame then either sits out a random wait,
 * compares the elapsed time, or hands over to StepFrameAnimation. Passes end in EndPass, which
 * stops the animation, begins a random wait or calls RestartLoop. The range fields FirstFrame and
 * LastFrame count from 1 while the frame index counts from 0, with -1 meaning that the pass has
 * not opened yet.
 */
#include "game/objects/TCAnimation.h"

#include "animation/BonesSystem.h"
#include "animation/SpineCache.h"
#include "animation/model/T3DModel.h"
#include "animation/model/T3DModelCache.h"
#include "animation/model/T3DModelInstance.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSAnimation.h"
#include "data/store/TTessarline.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"

#include <algorithm>
#include <cstdlib>

namespace {
// One skeleton frame; deliberately not 1/30.
constexpr double kSkeletonFrame = 0.03334;

// Milliseconds, from 5000 to 19999, in the unit of m_elapsed, against which the wait is compared.
int32_t RandomWaitTime() {
    return std::rand() % 15000 + 5000;
}

// A frame's pause in seconds: its own, or one skeleton frame for -1 and
// frames past the list.
double FramePause(const TIntList& pauses, size_t i) {
    // Stored pauses are milliseconds, so 250 gives 0.25 s.
    return i < pauses.size() && pauses[i] != -1 ? pauses[i] / 1000.0 : kSkeletonFrame;
}

} // namespace

TPicturePreloadQueue* RunningPreloader() {
    TPictureHost* host = GetPictureHost();
    TPicturePreloadQueue* queue = host != nullptr ? host->PictureRegistry() : nullptr;
    return queue != nullptr && queue->HasThreads() ? queue : nullptr;
}

TCAnimation::TCAnimation(const TTesObjRef& active, const TTesObjRef& animation)
    : m_active(active), m_animation(animation) {
    m_active.SetName(m_animation.GetName());
    const TTesObjRef parent = m_animation.GetParent();
    // Decides where BuildSkeleton looks for its files and is passed on to each frame picture.
    m_outfitAnimation = !parent.IsEmpty() && parent.GetRef().tableIndex == eOutfits;
    // A 3D model that cannot be loaded leaves neither model nor frames.
    if (m_outfitAnimation && TSAnimation(m_animation).HasOutfitModel()) {
        BuildModel(parent);
        return;
    }
    if (TSAnimation(m_animation).HasModelFiles()) BuildSkeleton(parent);
    // A skeleton that could not be loaded falls through to the sprites, unlike a model, which
    // returns above in either case.
    if (m_skeleton != nullptr) return;
    TSpriteList sprites;
    m_animation.GetSprites(xn::AnimationSprites, sprites);
    for (const TSprite& sprite : sprites)
        m_frames.push_back(std::make_unique<TPictureIO>(sprite, m_outfitAnimation));
}

// Leaves m_skeleton null on failure, which the constructor reads as a request for sprite frames.
// An object names one model file, while an outfit may list several that are combined into one
// system under its object id, so the track must also be chosen by file there.
void TCAnimation::BuildSkeleton(const TTesObjRef& parent) {
    SpineCache& cache = SpineCache::Instance();
    if (!m_outfitAnimation) {
        m_skeleton = cache.Load(parent.GetPathWx(xn::ObjectModel));
        if (m_skeleton != nullptr)
            m_track = m_skeleton->AddInstance(m_animation.GetString(xn::AnimationModelName).c_str(), true);
        return;
    }
    TStringList files;
    parent.GetPaths(xn::OutfitModelFiles, files);
    std::vector<wxString> paths;
    for (const TUtf8String& file : files)
        paths.push_back(PathValueToWx(file));
    m_skeleton = CreateBonesSystem(cache, parent.GetRef().objectId, paths);
    if (m_skeleton == nullptr) return;
    const wxString file = m_animation.GetPathWx(xn::AnimationModelFile);
    m_track = m_skeleton->AddInstanceOf(file.ToUtf8(), m_animation.GetString(xn::AnimationModelName).c_str(), true);
}

// The first animation naming a model file loads it with the outfit's
// textures; every animation takes the instance of its model animation index.
void TCAnimation::BuildModel(const TTesObjRef& outfit) {
    T3DModelCache& cache = T3DModelCache::Get();
    const wxString path = outfit.GetPathWx(xn::OutfitModel);
    if (!cache.Contains(path))
        if (T3DModel* model = cache.GetOrLoad(path, outfit, false)) {
            TStringList textures;
            outfit.GetPaths(xn::OutfitModelTextures, textures);
            model->SetTexturePaths(std::vector<TPathString>(textures.begin(), textures.end()));
        }
    // Asked for even when loading failed; a null instance ends the set-up below, before m_model is
    // used.
    SetModelAnimation(cache.GetInstance(path, m_animation.GetInt(xn::AnimationModelAnimIndex)));
    if (m_model == nullptr) return;
    // The cast drops the fraction, so a rate of 29.97 becomes 29. The result is written back when
    // it differs, because GetModelSpeed reads this field for every later duration and draw.
    const auto rate = static_cast<int32_t>(m_model->GetEffectiveTicksPerSecond(GetModelSpeed()));
    if (rate != m_animation.GetInt(xn::AnimationModelAnimSpeed))
        m_animation.SetInt(xn::AnimationModelAnimSpeed, rate, kSetChanged);
    m_modelFrame = 0;
}

// Null keeps the previous m_modelPicture. The new picture becomes m_current only when DrawModel
// next runs.
void TCAnimation::SetModelAnimation(T3DModelInstance* model) {
    m_model = model;
    if (m_model != nullptr) m_modelPicture = m_model->GetPicture();
}

double TCAnimation::GetModelSpeed() const {
    return double(m_animation.GetInt(xn::AnimationModelAnimSpeed));
}

void TCAnimation::SetModelFrame(int32_t frame) {
    m_modelFrame = m_model != nullptr && frame >= 0 && frame < m_model->GetDuration() ? frame : 0;
}

// m_current may point into m_frames, so it is cleared along with them. The track is released while
// the skeleton is still held, and only then does the skeleton go back to the cache.
TCAnimation::~TCAnimation() {
    m_frames.clear();
    m_current = nullptr;
    m_active.DeleteOwnObject();
    if (m_model != nullptr) T3DModelCache::Get().ReleaseInstance(m_model);
    if (m_skeleton == nullptr) return;
    m_skeleton->ReleaseInstance(m_track);
    SpineCache::Instance().Release(m_skeleton);
}

int32_t TCAnimation::FirstFrame() const {
    return m_active.GetInt(xn::AnimationFirstFrame);
}

int32_t TCAnimation::LastFrame() const {
    return m_active.GetInt(xn::AnimationLastFrame);
}

void TCAnimation::SetIndex(int32_t index) {
    m_active.SetInt(xn::AnimationCurrentSpriteIndex, index, kSetQuiet);
}

void TCAnimation::Start(bool reverse, float size) {
    int32_t loops = m_animation.GetInt(xn::AnimationNumberOfLoops);
    // A negative count would match neither the last-pass nor the countdown test in EndPass, so it
    // is stored as 0, which plays endlessly.
    if (loops < 0) {
        if (GetLogLevel() >= 1)
            Log(1, L"Animation \"%s\" (data id: %d) has an invalid number of loops (%d).",
                m_animation.GetName().ToWx().wc_str(), m_animation.GetRef().objectId, loops);
        loops = 0;
    }
    m_active.SetInt(xn::AnimationLoops, loops, kSetQuiet);
    const int32_t replay = m_animation.GetInt(xn::AnimationReplay);
    // The replay modes 1 and 3 invert the requested direction. For mode 1 with reverse false the
    // flag becomes true and sprite frames run backward. For mode 3 it also becomes true, but
    // RestartLoop flips it before the first pass, which therefore runs forward.
    m_active.SetBool(xn::PlayOppositeDirection, reverse != (replay == 1 || replay == 3), kSetQuiet);
    m_active.SetPoint(xn::AnimationCurrentPosition, m_animation.GetPoint(xn::AnimationPosition), kSetQuiet);
    m_active.SetFloat(xn::AnimationSize, size, kSetQuiet);
    // An index of -1 makes the next StepFrameAnimation due at once, whatever the pause, and sends
    // it to RestartLoop.
    SetIndex(-1);
    m_current = nullptr;
    m_suspended = false;
    m_active.SetBool(xn::AnimationActive, true, kSetQuiet);
    if (IsLoopRandom()) {
        m_active.SetInt(xn::AnimationWaitingTime, RandomWaitTime(), kSetQuiet);
        m_active.SetBool(xn::AnimationWaiting, true, kSetQuiet);
    } else {
        m_active.SetBool(xn::AnimationWaiting, false, kSetQuiet);
    }
    m_active.SetInt(xn::FrameCount, 0, kSetQuiet);
    m_active.SetInt(xn::AnimationFirstFrame, 1, kSetQuiet);
    m_active.SetInt(xn::AnimationLastFrame, static_cast<int32_t>(m_frames.size()), kSetQuiet);
    // A model already playing this animation goes on where it is.
    if (m_model != nullptr && m_model->IsCurrent()) return;
    m_elapsed = 0;
    if (m_model != nullptr) m_model->MakeCurrent();
}

void TCAnimation::NextFrame(bool force) {
    if (IsInactive()) return;
    if (IsLoopRandom() && IsPlayable() && IsWaiting()) {
        if (m_elapsed < m_active.GetInt(xn::AnimationWaitingTime)) {
            m_current = nullptr;
            return;
        }
        m_active.SetBool(xn::AnimationWaiting, false, kSetQuiet);
        // The time spent waiting must not count towards the pass that opens now.
        m_elapsed = 0;
    }
    if (m_model != nullptr) {
        // EndPass sets the elapsed time to 0, so any overshoot is dropped. Update follows even
        // when that pass was the last and the animation has just become inactive.
        if (m_model->GetDurationMs(GetModelSpeed()) < m_elapsed) EndPass(GetLoops());
        Update();
        return;
    }
    if (m_skeleton == nullptr) {
        StepFrameAnimation(force);
        return;
    }
    const float duration = m_skeleton->GetInstanceDuration(m_track);
    // The track's length is first stretched by the per-frame pauses, since m_elapsed measures
    // playing time and not skeleton time.
    if (float(m_elapsed) / 1000.0f > SkeletonToPlayTime(duration)) EndPass(GetLoops());
    Update();
}

// Repeats the decisions of NextFrame without changing state, so the two must be kept in step. A
// wait of 7000 with 2500 elapsed gives 4500; a pause of 100 with 40 elapsed gives 60.
int32_t TCAnimation::MsToNextFrame() {
    if (IsInactive()) return -1;
    if (IsLoopRandom() && IsPlayable() && IsWaiting())
        return std::max(0, m_active.GetInt(xn::AnimationWaitingTime) - m_elapsed);
    if (m_model != nullptr || m_skeleton != nullptr) return 0;
    const int32_t pause = GetCurrentPause();
    if (FrameStepDue(pause, GetFrameIndex(), false)) return 0;
    return pause < 0 ? -1 : pause - m_elapsed;
}

// A pause below 0 holds the frame until it is forced or its index leaves the range. With a range
// of 3 to 6 the indexes 2 to 5 are inside, so 1 and 6 are due at once.
bool TCAnimation::FrameStepDue(int32_t pause, int32_t index, bool force) const {
    return index == -1 || (pause >= 0 && m_elapsed >= pause) || force || index < FirstFrame() - 1 ||
           index >= LastFrame();
}

// Update runs inside RestartLoop and StepFrame, before m_current is assigned at the end, so an
// override still sees the previous picture there beside the new index.
void TCAnimation::StepFrameAnimation(bool force) {
    const int32_t index = GetFrameIndex();
    if (!FrameStepDue(GetCurrentPause(), index, force)) return;
    // Read before the step, so that EndPass judges the pass by the count it was played with, even
    // if Update changes it.
    const int32_t loops = GetLoops();
    // Frames left behind in the last pass are not shown again.
    if (IsLastLoop() && m_current != nullptr) m_current->ReleaseSprite();
    m_elapsed = 0;
    if (index == -1)
        RestartLoop();
    else
        StepFrame();
    // The end is noticed only once the index has run past the range. EndPass then reopens the pass
    // within the same call, so no empty frame appears between two passes unless a random wait
    // begins.
    if (IsAtEnd()) EndPass(loops);
    m_current = !IsInactive() && HasValidFrame() ? m_frames[size_t(GetFrameIndex())].get() : nullptr;
}

// Takes the count from before the pass ended: 3 stores 2 and plays on, 1 stops, and 0 plays on
// without counting. The new count is written after RestartLoop, so an Update called from there
// still reads the old one.
void TCAnimation::EndPass(int32_t loops) {
    m_elapsed = 0;
    if (loops == 1) {
        m_active.SetBool(xn::AnimationActive, false, kSetQuiet);
        return;
    }
    if (IsLoopRandom())
        BeginRandomWait();
    else
        RestartLoop();
    if (loops > 1) m_active.SetInt(xn::AnimationLoops, loops - 1, kSetQuiet);
}

// Relies on EndPass having zeroed m_elapsed, from which the wait is measured. The index of -1
// makes the pass open through RestartLoop once the wait is over.
void TCAnimation::BeginRandomWait() {
    SetIndex(-1);
    m_active.SetInt(xn::AnimationWaitingTime, RandomWaitTime(), kSetQuiet);
    m_active.SetBool(xn::AnimationWaiting, true, kSetQuiet);
}

// A skeleton's pass has no frames: its index stays -1 and NextFrame updates
// it. A model's pass has no index at all; NextFrame updates it once.
void TCAnimation::RestartLoop() {
    if (m_model != nullptr) return;
    const int32_t first = FirstFrame(), last = LastFrame();
    const int32_t replay = m_animation.GetInt(xn::AnimationReplay);
    int32_t index;
    if (replay == 3) {
        // Mode 3 turns round at each restart. In a range of 1 to 5, a turn to backward starts at
        // index 3 because 4 was just shown, and a turn to forward starts at 1 because 0 was.
        const bool backward = !m_active.GetBool(xn::PlayOppositeDirection);
        m_active.SetBool(xn::PlayOppositeDirection, backward, kSetChanged);
        // The turning frame is not shown twice.
        index = first <= last && last - first > 1 && backward ? last - 2 : first;
    } else {
        // Without frames the range is 1 to 0, so start becomes 0 and the plain modes arrive at -1.
        const int32_t start = first <= last ? first : last;
        if (replay == 2) {
            m_active.SetInt(xn::FrameCount, 0, kSetQuiet);
            // The last frame of the range never opens a random pass.
            index = m_frames.empty() ? -1 : start == last ? start - 1 : start - 1 + std::rand() % (last - start);
        } else {
            index = m_active.GetBool(xn::PlayOppositeDirection) ? last - 1 : start - 1;
        }
    }
    SetIndex(index < 0 ? -1 : index);
    if (UsesFrames()) Update();
}

void TCAnimation::StepFrame() {
    if (m_model != nullptr) {
        Update();
        return;
    }
    const int32_t first = FirstFrame(), last = LastFrame();
    const int32_t current = GetFrameIndex();
    int32_t index;
    if (IsRandomOrder()) {
        if (last < first || last == first) {
            index = last - 1;
        } else {
            // Draws again until the frame changes. This ends because the range holds at least two
            // frames here; a single frame is handled above.
            do
                index = first - 1 + std::rand() % (last - first + 1);
            while (index == current);
        }
        // Counts steps, not distinct frames. With five frames the opening one and four steps are
        // shown, and the fifth step brings the count to 5, which IsAtEnd takes as the end; some
        // frames may repeat and others be left out.
        m_active.SetInt(xn::FrameCount, m_active.GetInt(xn::FrameCount) + 1, kSetQuiet);
    } else {
        index = m_active.GetBool(xn::PlayOppositeDirection) ? current - 1 : current + 1;
    }
    SetIndex(index);
    // The index may already be one past either end here, for example 5 or -1 with five frames, so
    // an override of Update needs HasValidFrame before it uses the index.
    Update();
}

bool TCAnimation::IsAtEnd() const {
    const int32_t first = FirstFrame(), last = LastFrame();
    const int32_t low = std::min(first, last);
    if (IsRandomOrder()) return last - low + 1 == m_active.GetInt(xn::FrameCount);
    const int32_t index = GetFrameIndex();
    // In a range of 1 to 5, forward play ends at index 5 and backward play at -1.
    return index >= last || index < low - 1;
}

// Random order is excluded because a frame being left can still be drawn again in the same pass.
bool TCAnimation::IsLastLoop() {
    return m_current != nullptr && GetLoops() == 1 && GetFrameIndex() != -1 && !IsRandomOrder();
}

int32_t TCAnimation::GetLoops() {
    return m_active.GetInt(xn::AnimationLoops);
}

void TCAnimation::SeekFrame(int32_t frame) {
    if (frame >= 0 && frame < GetDuration()) {
        if (m_model != nullptr) {
            SetModelFrame(frame);
        } else {
            // Stores the neighbour that comes before the wanted frame in playing direction, and
            // the forced step below moves onto it. For frame 4 that is 3 when playing forward and
            // 5 when playing in the opposite direction. A frame outside the duration skips this
            // and simply forces a step.
            const int32_t index = m_active.GetBool(xn::PlayOppositeDirection) ? frame + 1 : frame - 1;
            m_active.SetInt(xn::AnimationCurrentSpriteIndex, index, kSetChanged);
        }
    }
    NextFrame(true);
}

void TCAnimation::SetStartedByUser(bool byUser) {
    m_active.SetBool(xn::AnimationStartedByUser, byUser, kSetQuiet);
}

void TCAnimation::SetPositionAndSize(const wxPoint& position, float size) {
    m_active.SetPoint(xn::AnimationCurrentPosition, position, kSetQuiet);
    if (size != -1.0f) m_active.SetFloat(xn::AnimationSize, size, kSetQuiet);
}

void TCAnimation::QueueFramesForPreload(bool lowPriority) {
    TPicturePreloadQueue* queue = RunningPreloader();
    if (queue == nullptr) return;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        TPictureIO* frame = m_frames[i].get();
        queue->SetQueuedPriority(frame, lowPriority ? 999 : static_cast<int32_t>(i));
        // Pictures that already have a sprite handle are not queued again.
        if (!frame->SpriteHandleRef()) queue->Queue(frame);
    }
}

void TCAnimation::LoadAllFrames() {
    for (const std::unique_ptr<TPictureIO>& frame : m_frames)
        frame->EnsureLoaded(false);
}

// Gives up the sprites but keeps the picture objects, so m_current stays a valid pointer.
void TCAnimation::ReleaseAllFrames() {
    for (const std::unique_ptr<TPictureIO>& frame : m_frames)
        frame->ReleaseSprite();
}

int32_t TCAnimation::GetFrameIndex() const {
    return m_active.GetInt(xn::AnimationCurrentSpriteIndex);
}

bool TCAnimation::HasValidFrame() const {
    const int32_t index = GetFrameIndex();
    // The sign is tested first because -1 cast to size_t would be a huge number.
    return index >= 0 && static_cast<size_t>(index) < m_frames.size();
}

int32_t TCAnimation::GetDuration() const {
    if (m_model != nullptr) return static_cast<int32_t>(m_model->GetDuration());
    // A track of 2.5 seconds gives 75.
    if (m_skeleton != nullptr) return static_cast<int32_t>(m_skeleton->GetInstanceDuration(m_track) * 30.0f);
    return static_cast<int32_t>(m_frames.size());
}

// A picture's own pause of -1 means the shared one applies. Other negative values are returned as
// they are and hold the frame.
int32_t TCAnimation::GetCurrentPause() const {
    if (m_animation.GetBool(xn::AnimationUseIndividualPause) && HasValidFrame()) {
        const int32_t own = m_frames[size_t(GetFrameIndex())]->GetPause();
        if (own != -1) return own;
    }
    return m_animation.GetInt(xn::AnimationPause);
}

float TCAnimation::GetFrameProgress(int32_t& pause) const {
    pause = GetCurrentPause();
    // Avoids the division by zero. With a pause of 200 and 50 elapsed the result is 0.25.
    if (pause == 0) return 0.0f;
    if (m_elapsed >= pause) return 1.0f;
    return float(m_elapsed) / float(pause);
}

bool TCAnimation::IsInactive() const {
    return !m_active.GetBool(xn::AnimationActive);
}

bool TCAnimation::IsWaiting() const {
    return m_active.GetBool(xn::AnimationWaiting);
}

// Reads the stored count directly, so an override of GetLoops has no influence here.
bool TCAnimation::IsEndless() const {
    return m_active.GetInt(xn::AnimationLoops) == 0;
}

bool TCAnimation::IsLoopRandom() const {
    return m_animation.GetBool(xn::AnimationLoopRandom);
}

bool TCAnimation::IsRandomOrder() const {
    return m_animation.GetInt(xn::AnimationReplay) == 2;
}

bool TCAnimation::HasMove() const {
    return m_animation.GetBool(xn::AnimationMove);
}

bool TCAnimation::IsPreloaded() const {
    return m_active.GetBool(xn::AnimationPreloaded);
}

// A percentage: the drawing code divides it by 100 to get the scale.
float TCAnimation::GetSize() const {
    return m_active.GetFloat(xn::AnimationSize);
}

// The remaining time is single precision, the frame constant double, as the
// stored pauses were measured.
float TCAnimation::SkeletonToPlayTime(float seconds) const {
    if (seconds == 0.0f) return 0.01f;
    TIntList pauses;
    if (m_animation.GetInts(xn::AnimationPauses, pauses) == 0) return seconds;
    double sum = 0.0;
    float remaining = float(double(seconds) - kSkeletonFrame);
    // Adds the pause of each whole skeleton frame; a remainder shorter than a frame adds nothing.
    // With pauses of 100 and -1, a track of 0.1 s holds two whole frames and plays for 0.1 +
    // 0.03334 = 0.13334 s.
    for (size_t i = 0; remaining >= 0.0f; ++i) {
        sum += FramePause(pauses, i);
        remaining = float(double(remaining) - kSkeletonFrame);
    }
    return float(sum);
}

// Advances by whole skeleton frames whose pauses have fully passed, so the pose stands still
// during a long pause. With pauses of 100 and -1, a playing time of 0.15 s covers both and returns
// 0.06668.
float TCAnimation::PlayToSkeletonTime(float seconds) const {
    TIntList pauses;
    if (m_animation.GetInts(xn::AnimationPauses, pauses) == 0) return seconds;
    double result = 0.0;
    double remaining = seconds;
    // Needs no bound on the index: past the end of the list FramePause returns a positive
    // constant, so the remaining time runs out.
    for (size_t i = 0;; ++i) {
        remaining -= FramePause(pauses, i);
        if (remaining < 0.0) break;
        result += kSkeletonFrame;
    }
    return float(result);
}
