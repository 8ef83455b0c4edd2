#pragma once

// The plain container: it mixes all its children, with automation of its own
// and its children's parameters and blend tracks that crossfade children
// along a game value's range.

#include "sound/bus/AudioBus.h"
#include "sound/bus/Automation.h"

namespace soundengine {

class MixBus final : public AudioBus {
public:
    MixBus() : AudioBus(kMixBus) {}
    int Render(float* out, int count, int unused) override;
    void RefreshValues() override;
    std::unique_ptr<AudioBus> Clone() const override;

    std::vector<AutomationRecord> automations;
    std::vector<BlendTrack> blendTracks;

private:
    void Automate();
    void ApplyBlendTrack(const BlendTrack& track);
    float scratch[kMaxRenderSamples];
};

// The blend factor of a child's point at position k of a track; previous and
// next are the neighbouring points (null at the ends).
float BlendFactor(const BlendPoint& point, const BlendPoint* previous, const BlendPoint* next, float k);

} // namespace soundengine
