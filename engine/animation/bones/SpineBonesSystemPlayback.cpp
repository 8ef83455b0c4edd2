// Instances, time and posing, skins and attachments, placement, bounds and
// durations of the skeleton back ends. Every instance plays on track 0 of
// its own animation state; the shared skeleton starts from its setup pose
// whenever another instance was posed last.
#include "animation/bones/SpineBonesSystem.h"

#include "animation/skeleton/Animation.h"
#include "animation/skeleton/Attachment.h"
#include "animation/skeleton/Skeleton.h"
#include "animation/skeleton/SkeletonData.h"
#include "platform/Log.h"

#include <algorithm>

namespace {

// Taken off an animation's length, in the unit of Duration(), by GetInstanceDuration.
constexpr float kDurationMargin = 0.002f;
constexpr float kShortestDuration = 0.001f;

} // namespace

// Starts an animation on a free instance slot and returns the slot's number, or -1 when either
// index is out of range. The states, times, free flags and skeleton indices are parallel vectors,
// so a new slot grows all four together.
int32_t SpineBonesSystem::CreateInstance(int32_t skeletonIndex, int32_t animationIndex, bool loop) {
    if (skeletonIndex < 0 || skeletonIndex >= SkeletonCount()) {
        if (GetLogLevel() >= 0) Log(0, L"Id %d is not in container", skeletonIndex);
        return -1;
    }
    currentSkeleton = skeletons[size_t(skeletonIndex)].get();
    const auto& animations = skeletonData[size_t(skeletonIndex)].data->animations;
    if (animationIndex < 0 || size_t(animationIndex) >= animations.size()) {
        if (GetLogLevel() >= 0) Log(0, L"Animation %d is not in spine file", animationIndex);
        return -1;
    }
    // The lowest free slot is taken: flags {false, true, false} give instance 1. With none free,
    // the distance to end() is the old size, here 3, which is the index the push_backs below
    // create.
    const auto reused = std::find(freeInstances.begin(), freeInstances.end(), true);
    int32_t instance = int32_t(reused - freeInstances.begin());
    if (reused == freeInstances.end()) {
        states.push_back(std::make_unique<spine::AnimationState>());
        instanceTimes.push_back(0.0f);
        freeInstances.push_back(false);
        instanceSkeletons.push_back(skeletonIndex);
    }
    currentSkeleton->SetToSetupPose();
    // A reused slot keeps its AnimationState object; its new animation, time, skeleton and flag
    // are set here, for new and reused slots alike.
    states[size_t(instance)]->SetAnimation(animations[size_t(animationIndex)].get(), loop);
    instanceTimes[size_t(instance)] = 0.0f;
    instanceSkeletons[size_t(instance)] = skeletonIndex;
    freeInstances[size_t(instance)] = false;
    return instance;
}

int32_t SpineBonesSystem::AddInstanceOf(const std::string& file, const std::string& animation, bool loop) {
    // Without a '#', find returns npos and substr keeps the whole name. If a name occurs twice in
    // files, the first entry wins.
    const std::string key = file.substr(0, file.find('#'));
    const wxString wideKey = wxString::FromStdString(key);
    const auto found = std::find(files.begin(), files.end(), wideKey);
    const int32_t index = int32_t(found - files.begin());
    if (found == files.end() || index >= SkeletonCount()) {
        if (GetLogLevel() >= 0) Log(0, L"File %s is not in container", wxString::FromStdString(file).wc_str());
        return -1;
    }
    const auto& animations = skeletonData[size_t(index)].data->animations;
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i]->Name() == animation) return CreateInstance(index, int32_t(i), loop);
    if (GetLogLevel() >= 0) Log(0, L"Animation %s is not in spine file", wxString::FromStdString(animation).wc_str());
    return -1;
}

// The name is looked up on the skeleton the instance plays on: an index
// found on another skeleton would start an unrelated animation.
int32_t SpineBonesSystem::AddInstance(const std::string& animation, bool loop) {
    // A name that isn't found returns -1 without a log line, unlike in AddInstanceOf.
    if (currentSkeleton == nullptr) return -1;
    const auto& animations = skeletonData.front().data->animations;
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i]->Name() == animation) return CreateInstance(0, int32_t(i), loop);
    return -1;
}

// Hands the runtime the time since the instance's last one, or the whole
// time when posing starts from the setup pose for another instance.
void SpineBonesSystem::Advance(int32_t instance, float time, bool fromSetupPose) {
    // Poses currentSkeleton, so the caller must have made it the instance's own skeleton and
    // checked the instance number.
    float& stored = instanceTimes[size_t(instance)];
    // With 1.0 stored, a time of 1.25 advances by 0.25, or by the whole 1.25 from the setup pose;
    // an earlier time gives a negative step.
    const float advance = fromSetupPose ? time : time - stored;
    stored = time;
    spine::AnimationState& state = *states[size_t(instance)];
    // Only the step is scaled. The stored time stays in the caller's unscaled clock, so changing
    // timeScale doesn't distort the next difference.
    state.Update(advance * timeScale);
    state.Apply(*currentSkeleton);
}

// Moves an instance to an absolute time by handing over the difference from its last one, even
// when the pose is reset first.
void SpineBonesSystem::Update(int32_t instance, bool resetPose, float time) {
    if (!IsInstance(instance)) return;
    currentSkeleton = skeletons[size_t(instanceSkeletons[size_t(instance)])].get();
    // An animation moves only the bones and slots it has keys for, so without the reset the rest
    // would keep what another instance left on the shared skeleton.
    if (instance != posedInstance || resetPose) {
        currentSkeleton->SetToSetupPose();
        posedInstance = instance;
    }
    Advance(instance, time, false);
}

// Like Update, but a switch from another instance hands over the whole time instead of the
// difference.
void SpineBonesSystem::SetTime(int32_t instance, float time) {
    if (!IsInstance(instance)) return;
    currentSkeleton = skeletons[size_t(instanceSkeletons[size_t(instance)])].get();
    const bool other = instance != posedInstance;
    if (other) {
        currentSkeleton->SetToSetupPose();
        posedInstance = instance;
    }
    Advance(instance, time, other);
}

// Applies an instance on top of the pose already there, without a reset. posedInstance isn't
// changed, so the instance posed before still counts as the posed one and its next Update keeps
// the pose.
void SpineBonesSystem::MixIn(int32_t instance, float time) {
    if (!IsInstance(instance)) return;
    if (skeletons[size_t(instanceSkeletons[size_t(instance)])].get() != currentSkeleton) {
        if (GetLogLevel() >= 0) Log(0, L"Cannot mix in spine animation because it's not the same skeleton");
        return;
    }
    Advance(instance, time, false);
}

void SpineBonesSystem::SetSkin(const std::string& skin) {
    if (currentSkeleton == nullptr) return;
    // An unknown name leaves the present skin on.
    if (spine::Skin* found = currentSkeleton->Data().FindSkin(skin)) currentSkeleton->SetSkin(found);
}

void SpineBonesSystem::SetAttachment(const std::string& slot, const std::string& attachment) {
    if (currentSkeleton != nullptr) currentSkeleton->SetAttachment(slot, attachment);
}

// The offset belongs to the skeleton, so instances made from the same file share it.
void SpineBonesSystem::SetPosition(int32_t instance, float x, float y) {
    if (!IsInstance(instance)) return;
    spine::Skeleton& skeleton = *skeletons[size_t(instanceSkeletons[size_t(instance)])];
    skeleton.x = x;
    skeleton.y = y;
}

// Written to the first bone, the root, from which the others inherit. The setup pose restores that
// bone's own scale, so the value lasts only until the next reset.
void SpineBonesSystem::SetScale(int32_t instance, float scaleX, float scaleY) {
    if (!IsInstance(instance)) return;
    spine::Skeleton& skeleton = *skeletons[size_t(instanceSkeletons[size_t(instance)])];
    if (skeleton.Bones().empty()) return;
    skeleton.Bones().front().scaleX = scaleX;
    skeleton.Bones().front().scaleY = scaleY;
}

// Lists the animations of all skeletons under combined ids, skeleton * 1000 + animation: the
// fourth animation of the third skeleton is 2003. Ids stay distinct while no skeleton has more
// than 1000 animations.
std::vector<std::pair<int32_t, std::string>> SpineBonesSystem::GetAnimations() {
    std::vector<std::pair<int32_t, std::string>> result;
    if (currentSkeleton == nullptr) return result;
    for (size_t k = 0; k < skeletonData.size(); ++k) {
        const auto& animations = skeletonData[k].data->animations;
        for (size_t j = 0; j < animations.size(); ++j)
            result.emplace_back(int32_t(k * 1000 + j), animations[j]->Name());
    }
    return result;
}

// The index counts within the current skeleton's animations; without a skeleton or in case of a
// bad index the result is 0.
float SpineBonesSystem::GetAnimationDuration(int32_t animationIndex) {
    if (currentSkeleton == nullptr) return 0.0f;
    const auto& animations = currentSkeleton->Data().animations;
    if (animationIndex < 0 || size_t(animationIndex) >= animations.size()) return 0.0f;
    return animations[size_t(animationIndex)]->Duration();
}

// Slightly shorter than the animation and never below kShortestDuration: 0.5 gives 0.498, while
// 0.002 leaves 0 and so gives 0.001. An unknown instance or one with no current animation gets the
// same minimum.
float SpineBonesSystem::GetInstanceDuration(int32_t instance) {
    if (!IsInstance(instance) || states[size_t(instance)]->Current() == nullptr) return kShortestDuration;
    const float duration = states[size_t(instance)]->Current()->Duration() - kDurationMargin;
    return duration > kShortestDuration ? duration : kShortestDuration;
}

const spine::AnimationState* SpineBonesSystem::StateOf(int32_t instance) const {
    return IsInstance(instance) ? states[size_t(instance)].get() : nullptr;
}

// Measures the skeleton as posed now; it doesn't advance time. -1 gives an empty rectangle, while
// any other unknown number measures the current skeleton.
TRect SpineBonesSystem::GetBounds(int32_t instance) {
    if (instance == -1) return TRect();
    if (IsInstance(instance)) currentSkeleton = skeletons[size_t(instanceSkeletons[size_t(instance)])].get();
    if (currentSkeleton == nullptr || worldVertices == nullptr) return TRect();
    // Vertices are computed from the bones' world transforms, which have to catch up with the
    // latest pose, position and scale first.
    currentSkeleton->UpdateWorldTransform();
    bool first = true;
    int32_t box[4] = {0, 0, 0, 0}; // min x, min y, max x, max y
    for (const spine::Slot* slot : currentSkeleton->DrawOrder())
        ExtendBounds(*slot, first, box);
    // Still true when no slot contributed a vertex.
    if (first) return TRect();
    // From corners to size: a box of {-10, 5, 30, 25} becomes x -10, y 5, width 40, height 20.
    return TRect(box[0], box[1], box[2] - box[0], box[3] - box[1]);
}

// Widens the box by one slot's vertices, using worldVertices as scratch space that the next slot
// overwrites.
void SpineBonesSystem::ExtendBounds(const spine::Slot& slot, bool& first, int32_t box[4]) const {
    const spine::Attachment* attachment = slot.attachment;
    if (attachment == nullptr) return;
    int32_t count = 0;
    if (attachment->Type() == spine::AttachmentType::Region) {
        static_cast<const spine::RegionAttachment*>(attachment)->ComputeWorldVertices(slot.bone, worldVertices.get());
        // Four corners of x and y each.
        count = 8;
    } else {
        const auto* mesh = static_cast<const spine::MeshAttachment*>(attachment);
        // The buffer has a fixed size, so a larger mesh is left out of the bounds rather than
        // written past its end.
        if (mesh->worldVerticesLength > kWorldVertexCapacity) return;
        mesh->ComputeWorldVertices(*currentSkeleton, slot, worldVertices.get());
        count = mesh->worldVerticesLength;
    }
    for (int32_t i = 0; i + 1 < count; i += 2) {
        // The cast cuts toward zero: -3.7 counts as -3, and 3.7 as 3.
        const int32_t x = int32_t(worldVertices[size_t(i)]), y = int32_t(worldVertices[size_t(i) + 1]);
        // The first vertex sets all four sides; starting from the zeros would pull the origin into
        // every box.
        if (first) {
            box[0] = box[2] = x;
            box[1] = box[3] = y;
            first = false;
        }
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
    }
}
