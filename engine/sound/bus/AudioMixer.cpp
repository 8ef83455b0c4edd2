#include "sound/bus/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace soundengine {

void AudioMixer::AddChild(std::unique_ptr<AudioMixer> child) {
    child->parent = this;
    children.push_back(std::move(child));
}

// Pan is the strip's own; gain multiplies, pitch adds and the filters take the
// strongest setting on the way down.
void AudioMixer::UpdateParameters() {
    effectiveGain = std::pow(10.0f, volume / 20.0f);
    effectivePitch = pitch;
    effectiveLowPass = lpf;
    effectiveHighPass = hpf;
    if (parent != nullptr) {
        effectiveGain *= parent->effectiveGain;
        effectivePitch += parent->effectivePitch;
        effectiveLowPass = std::max(effectiveLowPass, parent->effectiveLowPass);
        effectiveHighPass = std::max(effectiveHighPass, parent->effectiveHighPass);
    }
    for (auto& child : children)
        child->UpdateParameters();
}

void AudioMixer::RefreshValues() {
    for (auto& child : children)
        child->RefreshValues();
}

} // namespace soundengine
