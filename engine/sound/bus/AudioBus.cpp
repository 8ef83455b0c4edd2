/*
 * Turns a bus's own volume, pitch and filters into the values used for rendering, copies a bus
 * into a new instance, and sums a child's block into its container's output. Filters, pitch and
 * equaliser are inherited in UpdateParameters, while gain and pan are applied in MixChild, so a
 * parent must be updated before its children render.
 */
#include "sound/bus/AudioBus.h"

#include <algorithm>
#include <cmath>

namespace soundengine {

bool AudioBus::HasGenerator() const {
    for (const auto& child : children)
        if (child && child->HasGenerator()) return true;
    return false;
}

// The gain is the bus's own: strips and parents scale it while mixing and in
// the voice, not here.
void AudioBus::UpdateParameters() {
    effectiveLowPass = lpf;
    effectiveHighPass = hpf;
    gain = static_cast<float>(std::pow(10.0, double(volume) / 20.0));
    // A strip takes precedence: with both set, the parent is ignored here. Strip pitch adds in
    // semitones, whereas the parent's is already a factor and multiplies; 12 semitones give a
    // factor of 2.
    if (mixer != nullptr) {
        effectiveLowPass = std::max(effectiveLowPass, mixer->effectiveLowPass);
        effectiveHighPass = std::max(effectiveHighPass, mixer->effectiveHighPass);
        pitchFactor = std::pow(1.0594603f, pitch + mixer->effectivePitch);
        eq = mixer->eq;
    } else if (parent != nullptr) {
        effectiveLowPass = std::max(effectiveLowPass, parent->effectiveLowPass);
        effectiveHighPass = std::max(effectiveHighPass, parent->effectiveHighPass);
        pitchFactor = std::pow(1.0594603f, pitch) * parent->pitchFactor;
        eq = parent->eq;
    } else {
        pitchFactor = static_cast<float>(std::pow(1.059460309435929, double(pitch)));
    }
}

void AudioBus::AddChild(std::unique_ptr<AudioBus> child) {
    // An empty child is stored as well, so later entries keep their index.
    if (child) child->parent = this;
    children.push_back(std::move(child));
}

void AudioBus::CopyBaseTo(AudioBus& copy) const {
    copy.pitch = pitch;
    copy.volume = volume;
    copy.pan = pan;
    copy.lpf = lpf;
    copy.hpf = hpf;
    copy.pitchFactor = pitchFactor;
    copy.gain = gain;
    copy.lastGain = lastGain;
    copy.loops = loops;
    copy.looping = looping;
    copy.objectId = objectId;
    copy.name = name;
    for (const auto& child : children)
        copy.AddChild(child ? child->Clone() : nullptr);
}

void AudioBus::MixChild(AudioBus& child, float* out, int count, float* scratch) const {
    std::fill(scratch, scratch + count, 0.0f);
    // The product is written back to the child, so it would compound from block to block if the
    // child's UpdateParameters did not recompute gain from volume.
    const float target = child.gain * gain;
    child.gain = target;
    const int n = child.Render(scratch, count, 0);
    if (n <= 2) return;
    // Pan only attenuates the opposite side: 0.5 gives left 0.5 and right 1.
    const float left = std::clamp(1.0f - child.pan, 0.0f, 1.0f);
    const float right = std::clamp(1.0f + child.pan, 0.0f, 1.0f);
    const int ramp = std::min(n, 128);
    const float step = (target - child.lastGain) / 128.0f;
    float running = child.lastGain;
    for (int i = 0; i < ramp; ++i, running += step)
        out[i] += scratch[i] * (i % 2 == 0 ? left : right) * running;
    for (int i = ramp; i < n; ++i)
        out[i] += scratch[i] * (i % 2 == 0 ? left : right) * target;
    child.lastGain = target;
}

} // namespace soundengine
