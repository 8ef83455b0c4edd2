#pragma once

// Named animations made of timelines, each keying one property of one bone
// or slot (or the draw order) over time, and the state that plays one of
// them on track 0.

#include "animation/skeleton/CurveFrames.h"

#include <memory>
#include <string>
#include <vector>

namespace spine {

class Attachment;
class Skeleton;

class Timeline {
public:
    virtual ~Timeline() = default;
    // Poses the skeleton for time; alpha 1 replaces the current values,
    // less blends towards the keyed ones.
    virtual void Apply(Skeleton& skeleton, float time, float alpha) const = 0;
    virtual float Duration() const = 0;
};

enum class BoneProperty { Rotate, Translate, Scale, Shear };

// Keyed values relative to the bone's setup: rotation and shear add to it,
// translation adds, scale multiplies.
class BoneTimeline : public Timeline {
public:
    BoneTimeline(BoneProperty property, int bone);
    void Apply(Skeleton& skeleton, float time, float alpha) const override;
    float Duration() const override { return frames.LastTime(); }

    BoneProperty property;
    int bone;
    CurveFrames frames;
};

// Slot colour channels: first and count pick rgba (0, 4), rgb (0, 3) or
// alpha alone (3, 1).
class ColorTimeline : public Timeline {
public:
    ColorTimeline(int slot, int first, int count) : slot(slot), first(first), frames(count) {}
    void Apply(Skeleton& skeleton, float time, float alpha) const override;
    float Duration() const override { return frames.LastTime(); }

    int slot;
    int first;
    CurveFrames frames;
};

class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slot) : slot(slot) {}
    void Apply(Skeleton& skeleton, float time, float alpha) const override;
    float Duration() const override { return times.empty() ? 0.0f : times.back(); }

    int slot;
    std::vector<float> times;
    std::vector<std::string> names; // empty: no attachment
};

class DrawOrderTimeline : public Timeline {
public:
    void Apply(Skeleton& skeleton, float time, float alpha) const override;
    float Duration() const override { return times.empty() ? 0.0f : times.back(); }

    std::vector<float> times;
    // Per key the slot indexes in drawing order; empty: the setup order.
    std::vector<std::vector<int>> orders;
};

// Mesh vertex offsets of one attachment in one slot; the curve runs from 0
// to 1 between two keys' offset lists.
class DeformTimeline : public Timeline {
public:
    DeformTimeline(int slot, const Attachment* attachment) : slot(slot), attachment(attachment) {}
    void Apply(Skeleton& skeleton, float time, float alpha) const override;
    float Duration() const override { return frames.LastTime(); }

    int slot;
    const Attachment* attachment;
    // One channel: the curve between two keys is one percent for all of
    // the offsets, which are kept apart; its value stays 0.
    CurveFrames frames{1};
    std::vector<std::vector<float>> offsets;
};

class Animation {
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines);

    const std::string& Name() const { return name; }
    float Duration() const { return duration; }
    // Looping wraps time into the duration.
    void Apply(Skeleton& skeleton, float time, bool loop, float alpha) const;

private:
    std::string name;
    std::vector<std::unique_ptr<Timeline>> timelines;
    float duration = 0;
};

// Plays one animation on track 0; time advances by the deltas given.
class AnimationState {
public:
    void SetAnimation(const Animation* animation, bool loop);
    void Update(float delta) { time += delta; }
    void Apply(Skeleton& skeleton, float alpha = 1.0f) const;

    const Animation* Current() const { return animation; }
    float Time() const { return time; }

private:
    const Animation* animation = nullptr;
    bool loop = false;
    float time = 0;
};

} // namespace spine
