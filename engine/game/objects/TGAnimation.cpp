/*
 * Turns the frames a running animation reaches into sounds and started actions, and tells the
 * entities showing it when it goes away. The constructor collects the frame properties and the
 * object the animation belongs to; Update compares the frame reached with those properties and
 * hands matches to FireFrameProperty, with models going through UpdateModelFrame. Owners still
 * listed at destruction get their stopped event there. THAnimation listens to its active object,
 * so a write to the frame range or the active flag acts on playback.
 */
#include "game/objects/TGAnimation.h"

#include "animation/BonesSystem.h"
#include "animation/model/T3DModelCache.h"
#include "animation/model/T3DModelInstance.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "debug/TraceFlags.h"
#include "game/objects/RunningAnimations.h"
#include "game/services/TActionStarts.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"
#include "sound/TSoundFFMPEG.h"

#include <algorithm>

TGAnimation::TGAnimation(const TTesObjRef& active, const TTesObjRef& animation) : TCAnimation(active, animation) {
    m_animation.GetLinks(xn::AnimationPropertyFrames, 0, m_frameProperties);
    m_ownerObject = m_animation.GetParent();
    // An outfit's animation counts as belonging to the outfit's parent, so FrameSoundAudible meets
    // the character rather than the outfit.
    if (!m_ownerObject.IsEmpty() && m_ownerObject.GetRef().tableIndex == eOutfits)
        m_ownerObject = m_ownerObject.GetParent();
    // The GPU side of a model is built once, by its first running animation.
    if (m_model != nullptr) T3DModelCache::Get().SetUp(m_model->GetModelName());
}

TGAnimation::~TGAnimation() {
    // Pictures the preloader is decoding become its own and go when it is
    // done with them; the rest are withdrawn and stay ours.
    TPictureHost* host = GetPictureHost();
    if (TPicturePreloadQueue* queue = host != nullptr ? host->PictureRegistry() : nullptr) {
        std::vector<TPictureIO*> frames;
        for (const std::unique_ptr<TPictureIO>& frame : m_frames)
            frames.push_back(frame.get());
        // The call edits the list it is given. The loop below reads a picture missing from it as
        // taken over and must let go of its unique_ptr, or the picture would be deleted twice.
        queue->CancelMany(frames);
        for (std::unique_ptr<TPictureIO>& frame : m_frames)
            if (std::find(frames.begin(), frames.end(), frame.get()) == frames.end()) (void)frame.release();
    }
    NotifyOwnersStopped();
}

void TGAnimation::Start(bool reverse, float size) {
    TCAnimation::Start(reverse, size);
    CallAnimationStartedHandler(*this);
}

bool TGAnimation::IsLastLoop() {
    return !IsPreloaded() && m_active.GetInt(xn::AnimationLoops) == 1 && GetFrameIndex() != -1 &&
           !IsLoopRandom();
}

bool TGAnimation::AddOwner(uint32_t entity) {
    if (std::find(m_owners.begin(), m_owners.end(), entity) != m_owners.end()) return false;
    m_owners.push_back(entity);
    return true;
}

void TGAnimation::RemoveOwner(uint32_t entity) {
    auto found = std::find(m_owners.begin(), m_owners.end(), entity);
    if (found != m_owners.end()) m_owners.erase(found);
}

void TGAnimation::NotifyOwnersStopped() {
    // Handlers may change the list: it is taken first.
    const std::vector<uint32_t> owners = std::move(m_owners);
    // An owner that a handler adds during the loop lands in the emptied list and gets no event
    // from this pass.
    m_owners.clear();
    for (uint32_t owner : owners)
        SendAnimationStopped(owner, this);
}

void TGAnimation::Update() {
    if (m_model != nullptr) {
        UpdateModelFrame();
        return;
    }
    const int32_t index = GetFrameIndex();
    if (index == -1 && UsesFrames()) return;
    // The skeleton's time becomes a frame number at 30 per time unit, cut to a whole number: 1.52
    // gives 45.6 and so frame 45. Without a skeleton the picture index is compared.
    const int32_t skeletonFrame =
        m_skeleton != nullptr ? static_cast<int32_t>(m_skeleton->GetInstanceTime(m_track) * 30.0f) : -1;
    const int32_t reached = m_skeleton != nullptr ? skeletonFrame : index;
    // Copies: a started action may change the list.
    const TObjectVector properties = m_frameProperties;
    for (const TTesObjRef& property : properties)
        if (property.GetInt(xn::AnimationFrameIndex) == reached) FireFrameProperty(property, index);
}

// A model's frame fires its properties once, after the draw that reached it.
void TGAnimation::UpdateModelFrame() {
    if (!m_modelFrameDrawn) return;
    // Cleared before the frame test, so further updates do nothing until the next draw, even when
    // the frame has not changed.
    m_modelFrameDrawn = false;
    const int32_t reached = m_model->GetCurrentFrame();
    if (reached == m_model->GetPreviousFrame()) return;
    const TObjectVector properties = m_frameProperties;
    for (const TTesObjRef& property : properties)
        if (property.GetInt(xn::AnimationFrameIndex) == reached) FireFrameProperty(property, reached);
}

// A character off the current scene, or an object of another scene, stays
// silent.
bool TGAnimation::FrameSoundAudible() const {
    if (m_ownerObject.IsEmpty()) return true;
    TTessarline* root = m_ownerObject.GetRoot();
    const TTesObjRef scene = root != nullptr ? root->GetGameObject().GetLink(xn::GameCurrentScene) : TTesObjRef();
    const int32_t table = m_ownerObject.GetRef().tableIndex;
    if (table == eCharacters) return m_ownerObject.GetLink(xn::CharacterScene) == scene;
    if (table != eObjects) return true;
    // An object is silenced only by a parent that is a scene other than the current one; with no
    // parent, or one of another kind, it is heard everywhere.
    const TTesObjRef parent = m_ownerObject.GetParent();
    return parent.IsEmpty() || parent.GetRef().tableIndex != eScenes || parent == scene;
}

// Sound and action are independent: a sound kept silent does not hold back the action. The name
// given to the action counts from 1, so index 4 reads as "Frame #5".
void TGAnimation::FireFrameProperty(const TTesObjRef& property, int32_t index) {
    const wxString sound = property.GetPathWx(xn::AnimationFrameSound);
    if (sound.HasText() && FrameSoundAudible())
        if (TSoundFFMPEG* system = GetSoundSystem())
            system->PlaySound(sound, TTesObjRef(), float(property.GetInt(xn::AnimationFrameSoundVolume)),
                              property.GetInt(xn::AnimationFrameSoundBalance), false, 1, 0, 0);
    TTesObjRef action = property.GetLink(xn::AnimationFrameAction);
    if (action.IsEmpty()) return;
    // The action's log lines tell the frames apart by its name.
    action.SetName(
        TUtf8String(wxString::Format(L"%s: Frame #%d", m_active.GetName().ToWx().wc_str(), index + 1)));
    if (TActionStarts* starts = GetActionStarts()) starts->StartAction(action, false);
}

THAnimation::THAnimation(const TTesObjRef& active, const TTesObjRef& animation) : TGAnimation(active, animation) {
    m_active.AddListener(this, false);
}

THAnimation::~THAnimation() {
    // Runs before the base destructor sends its stopped events, so a write to the active object
    // made by their handlers no longer reaches this half-destroyed listener.
    m_active.RemoveListener(this);
}

void THAnimation::HandleEvent(int32_t fieldId, TTessarlineObject*) {
    if (fieldId == xn::AnimationFirstFrame || fieldId == xn::AnimationLastFrame) {
        // One past the last frame is allowed: the range's end may lie there.
        const int32_t most = static_cast<int32_t>(GetFrameCount()) + 1;
        const int32_t value = m_active.GetInt(fieldId);
        // With 10 frames the range is 1 to 11: 0 becomes 1 and 15 becomes 11. The write is quiet
        // because a notifying one would come back to this handler.
        m_active.SetInt(fieldId, std::clamp(value, 1, std::max(1, most)), kSetQuiet);
        NextFrame(false);
        return;
    }
    if (fieldId != xn::AnimationActive || IsInactive()) return;
    if ((TraceFlags() & kTraceAnimation) != 0 && GetLogLevel() > 1)
        Log(2, L"Activating preloaded animation: \"%s\" (Id: %d)", m_active.GetName().ToWx().wc_str(),
            m_animation.GetRef().objectId);
    Start(false, 100.0f);
    NextFrame(false);
}
