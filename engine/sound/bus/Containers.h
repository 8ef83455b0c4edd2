#pragma once

// The containers that play one child at a time, each child a fresh clone
// that is rendered and then deleted. RandomBus picks its next child at random
// or in sequence and may keep starting children with delays, overlaps and
// randomised pitch and volume; SwitchBus plays the child a game value
// selects and, with a crossfade, follows the value as it changes. Neither
// multiplies its children by its own gain: the parent or the voice does.

#include "data/store/TTesObjRef.h"
#include "sound/bus/AudioBus.h"

namespace soundengine {

// x times a uniform value in [0, 1) from a generator of the calling thread,
// so the audio thread never races another thread's draws.
float ContainerRandom(float x);

class RandomBus final : public AudioBus {
public:
    RandomBus() : AudioBus(kRandomBus) {}
    int Render(float* out, int count, int unused) override;
    void RefreshValues() override;
    std::unique_ptr<AudioBus> Clone() const override;
    void ReadSettings(const rapidjson::Value& element, const TObjectVector& linked, const TTessarline* root) override;
    void WriteSettings(rapidjson::Value& object, std::vector<TObjectId>& ids,
                       JsonWriteAllocator& allocator) const override;
    // Starts the next child; with stopOthers the running ones are cut.
    void PlayNext(bool stopOthers);

    bool random = true;
    bool continuous = false;
    bool startPending = true;
    int32_t ctype = 1;
    double cdelay = 1.0;
    double delay = 1.0;
    double jitter = 0;
    int32_t dontrp = 0;
    double pitchr = 0;
    double volr = 0;
    double elapsed = 0;
    double jitterOffset = 0;
    std::vector<std::unique_ptr<AudioBus>> instances; // oldest first
    float crossfadeTime = 0;

private:
    void StartOrContinue(double dt);
    void Restart() {
        PlayNext(true);
        elapsed = 0;
        jitterOffset = ContainerRandom(1) * jitter;
    }
    // Mixes an older instance fading out; false once its fade has run out.
    bool MixFading(float* out, int n, float gain, const float pans[2], double dt);
    float scratch[kMaxRenderSamples];
};

// The children a random container played lately, by its object id; shared
// by every instance of it and kept while the program runs. Used only inside
// streaming steps.
std::vector<int32_t>& PlayHistory(int32_t objectId);

class SwitchBus final : public AudioBus {
public:
    SwitchBus() : AudioBus(kSwitchBus) {}
    int Render(float* out, int count, int unused) override;
    void RefreshValues() override;
    std::unique_ptr<AudioBus> Clone() const override;
    void ReadSettings(const rapidjson::Value& element, const TObjectVector& linked, const TTessarline* root) override;
    void WriteSettings(rapidjson::Value& object, std::vector<TObjectId>& ids,
                       JsonWriteAllocator& allocator) const override;
    void Start(double seconds) override;
    // The current instance becomes a new one of the child the value selects.
    void SwitchTo();

    bool cont = false;
    bool contpo = false;
    bool contdcfs = false;
    bool cfade = false;
    int32_t cflen = 0; // ms
    bool switchPending = true;
    bool started = false;
    int32_t currentIndex = -1;
    double switchTime = 0;
    double playTime = 0;
    float switchValue = 0;
    TTesObjRef value;
    bool crossfading = false;
    std::unique_ptr<AudioBus> current;
    std::unique_ptr<AudioBus> next;

private:
    std::unique_ptr<AudioBus> Instance(int32_t index) const;
    void SelectWithFade();
    void FillFrom(std::unique_ptr<AudioBus>& instance, int count);
    void MixFaded(std::unique_ptr<AudioBus>& instance, float* out, int count, float share);
    float scratch[kMaxRenderSamples];
};

} // namespace soundengine
