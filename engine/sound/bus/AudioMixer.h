#pragma once

// A mixer strip: the volume, pan, pitch, low-pass, high-pass and equaliser a
// sound plays through, inherited down the game's tree of strips. The per-frame
// update computes the effective values that the voices and busses read. The
// strips' settings, sends, automation and effects join with the effect units.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace soundengine {

// eqMid1Gain, eqMid1Center, eqMid1Width, eqMid2Gain, eqMid2Center, eqMid2Width,
// eqLowGain, eqLowCutoff, eqHighGain, eqHighCutoff: gains linear, centres and
// cut-offs in Hz, widths in octaves.
struct EqualizerBlock {
    float mid1Gain = 1.0f, mid1Center = 500, mid1Width = 200;
    float mid2Gain = 1.0f, mid2Center = 3000, mid2Width = 200;
    float lowGain = 1.0f, lowCutoff = 200;
    float highGain = 1.0f, highCutoff = 6000;
};

class AudioMixer {
public:
    AudioMixer() = default;
    virtual ~AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Takes the child and becomes its parent.
    void AddChild(std::unique_ptr<AudioMixer> child);
    // The effective values of this strip and, after it, of its children.
    void UpdateParameters();
    // Reads the game values the strip is bound to, then the children's.
    void RefreshValues();

    AudioMixer* parent = nullptr;
    std::vector<std::unique_ptr<AudioMixer>> children;
    std::string name;
    int32_t objectId = 0;
    float volume = 0; // dB
    float pan = 0;
    float pitch = 0; // semitones
    float lpf = 0;   // 0 (off) to 100
    float hpf = 0;
    float effectiveGain = 1.0f;
    float effectivePitch = 0;
    float effectiveLowPass = 0;
    float effectiveHighPass = 0;
    EqualizerBlock eq;
};

} // namespace soundengine
