#pragma once

// A mixer strip: the volume, pan, pitch, low-pass, high-pass and equaliser a
// sound plays through, inherited down the game's tree of strips, with sends
// to effect strips and automation by game values. The per-frame update
// computes the effective values that the voices and busses read.
// AudioEffect is a strip that also stands for one effect of the software
// mixer; voices reach it as their strip or through a send and share one
// effect slot per effect (EffectSlots.h).

#include "data/store/TTesObjRef.h"
#include "sound/bus/Automation.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TTessarline;
class TObjectVector;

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

struct MixerSend {
    TTesObjRef target; // the effect object that receives the send
    float level = 1.0f;
    float scale = 1.0f; // the direct signal's factor while the send plays
};

class AudioEffect;

class AudioMixer {
public:
    AudioMixer() = default;
    virtual ~AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Standard JSON of one object; referenced objects go by their index in ids.
    // False (logged, text unchanged) when a value has no JSON form.
    virtual bool WriteSettings(std::string& text, std::vector<TObjectId>& ids) const;
    virtual void ReadSettings(const rapidjson::Value& element, const TObjectVector& linked, const TTessarline* root);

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
    std::vector<MixerSend> sends;
    std::vector<AutomationRecord> automations;
    TTesObjRef eqEffect;
    AudioEffect* eqEffectStrip = nullptr;
    EqualizerBlock eq;

private:
    void Automate(const AutomationRecord& record);
};

// The effect kinds as authors number them: 0 reverb, 1 EAX reverb, 2 chorus,
// 3 distortion, 4 echo, 5 flanger, 6 ring modulator, 7 autowah, 8 compressor,
// 9 equaliser.
class AudioEffect final : public AudioMixer {
public:
    AudioEffect();
    ~AudioEffect() override;

    bool WriteSettings(std::string& text, std::vector<TObjectId>& ids) const override;
    void ReadSettings(const rapidjson::Value& element, const TObjectVector& linked, const TTessarline* root) override;

    // Loads the kind and parameters into the mixer's effect and, with a slot,
    // attaches the effect to it.
    void Apply();
    // The first value of the parameter number, else the default.
    float GetParameter(int32_t number, float fallback) const;
    // The slot this effect's voices share, made on first use (EffectSlots.h).
    int32_t AcquireEffectSlot();

    int32_t effectSlot = -1;
    uint32_t effect = 0; // the software mixer's effect id
    int32_t kind = 0;
    int32_t loadedKind = -1; // the kind the mixer's effect was last given
    std::vector<std::pair<int32_t, float>> parameters; // author's number, value
};

// The mixer's effect type of an author's kind; 0 for an unknown kind.
int32_t MixerEffectType(int32_t kind);

} // namespace soundengine
