/*
 * Poses a skeleton from keyed timelines. AnimationState holds the current animation and its clock;
 * its Apply passes the time to Animation::Apply, which wraps it when looping and runs the
 * timelines in list order. Each timeline finds the keys around that time and writes into the
 * skeleton's bones, slots or draw order. Numeric values are mixed from what the skeleton holds
 * now, so with alpha below 1 the result depends on what was applied before.
 */
#include "animation/skeleton/Animation.h"

#include "animation/skeleton/Attachment.h"
#include "animation/skeleton/Skeleton.h"
#include "animation/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace spine {

namespace {

// Mix(10, 30, 0.25) is 15; applying the same again from 15 gives 18.75, so repeated partial mixes
// creep towards the target.
float Mix(float from, float to, float alpha) { return from + (to - from) * alpha; }

} // namespace

// Rotation keys one channel, the angle; the other properties key x and y, which Apply reads as
// channels 0 and 1.
BoneTimeline::BoneTimeline(BoneProperty property, int bone)
    : property(property), bone(bone), frames(property == BoneProperty::Rotate ? 1 : 2) {}

void BoneTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
    Bone& target = skeleton.Bones()[bone];
    const BoneData& setup = target.data;
    // Before the first key the bone goes back to its setup values.
    const bool keyed = frames.FrameAt(time) >= 0;
    // none is the value that leaves the setup unchanged: 0 where keys add, 1 where they multiply.
    const auto value = [&](int channel, float none) { return keyed ? frames.ValueAt(channel, time) : none; };
    switch (property) {
    case BoneProperty::Rotate:
        target.rotation = Mix(target.rotation, setup.rotation + value(0, 0), alpha);
        break;
    case BoneProperty::Translate:
        target.x = Mix(target.x, setup.x + value(0, 0), alpha);
        target.y = Mix(target.y, setup.y + value(1, 0), alpha);
        break;
    case BoneProperty::Scale:
        target.scaleX = Mix(target.scaleX, setup.scaleX * value(0, 1), alpha);
        target.scaleY = Mix(target.scaleY, setup.scaleY * value(1, 1), alpha);
        break;
    case BoneProperty::Shear:
        target.shearX = Mix(target.shearX, setup.shearX + value(0, 0), alpha);
        target.shearY = Mix(target.shearY, setup.shearY + value(1, 0), alpha);
        break;
    }
}

void ColorTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
    Slot& target = skeleton.Slots()[slot];
    const bool keyed = frames.FrameAt(time) >= 0;
    // Channel i of the keys lands in colour first + i, so an alpha-only timeline (3, 1) writes
    // color[3] alone. Keyed colours replace the setup colour, they do not scale it.
    for (int i = 0; i < frames.Channels(); ++i) {
        const int channel = first + i;
        const float value = keyed ? frames.ValueAt(i, time) : target.data.color[channel];
        target.color[channel] = Mix(target.color[channel], value, alpha);
    }
}

void AttachmentTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
    if (alpha < 0.5f) return; // an attachment cannot be half shown
    // The last key at or before time, or -1 before the first. With keys at 0, 0.5 and 1, time 0.5
    // gives frame 1. The times must be in ascending order.
    const int frame = static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    const std::string& name = frame < 0 ? skeleton.Data().slots[slot].attachmentName : names[frame];
    skeleton.Slots()[slot].attachment = name.empty() ? nullptr : skeleton.GetAttachment(slot, name);
}

void DrawOrderTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
    if (alpha < 0.5f) return;
    const int frame = static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    std::vector<Slot*>& drawOrder = skeleton.DrawOrder();
    std::vector<Slot>& slots = skeleton.Slots();
    const std::vector<int>* order = frame < 0 ? nullptr : &orders[frame];
    for (size_t i = 0; i < drawOrder.size(); ++i)
        drawOrder[i] = &slots[order && !order->empty() ? (*order)[i] : i];
}

void DeformTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
    Slot& target = skeleton.Slots()[slot];
    // The offsets fit one mesh only. An attachment timeline earlier in the list has already
    // switched the slot by now; a later one has not.
    if (target.attachment != attachment) return;
    const int frame = frames.FrameAt(time);
    if (frame < 0) {
        // An empty deform makes the mesh draw its undeformed vertices; alpha plays no part here.
        target.deform.clear();
        return;
    }
    const std::vector<float>& from = offsets[frame];
    // The last key has no successor and blends with itself, holding its shape.
    const std::vector<float>& to = frame + 1 < frames.FrameCount() ? offsets[frame + 1] : from;
    const float percent = frames.Percent(frame, 0, time);
    // A deform of another size cannot be blended from, so mixing starts at zero offsets.
    if (target.deform.size() != from.size()) target.deform.assign(from.size(), 0.0f);
    for (size_t i = 0; i < from.size(); ++i)
        target.deform[i] = Mix(target.deform[i], Mix(from[i], to[i], percent), alpha);
}

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines)
    : name(std::move(name)), timelines(std::move(timelines)) {
    // The longest timeline sets the length.
    for (const auto& timeline : this->timelines) duration = std::max(duration, timeline->Duration());
}

void Animation::Apply(Skeleton& skeleton, float time, bool loop, float alpha) const {
    // With duration 2, time 5 plays as 1, and exactly 2 plays as 0. A zero duration is left out
    // because fmod by zero gives NaN.
    if (loop && duration > 0) time = std::fmod(time, duration);
    for (const auto& timeline : timelines) timeline->Apply(skeleton, time, alpha);
}

// Restarts from 0 even if the same animation is set again. The pointer is only borrowed, so the
// animation must outlive its use here.
void AnimationState::SetAnimation(const Animation* newAnimation, bool newLoop) {
    animation = newAnimation;
    loop = newLoop;
    time = 0;
}

void AnimationState::Apply(Skeleton& skeleton, float alpha) const {
    if (animation) animation->Apply(skeleton, time, loop, alpha);
}

} // namespace spine
