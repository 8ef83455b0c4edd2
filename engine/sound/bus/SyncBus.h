#pragma once

// The timeline container: children placed on tracks at positions in seconds,
// and markers that jump, loop, set the tempo, change section on the next beat
// or measure while a game value allows it, or tell the game that the play
// position passed them. A jump splits the block: the part before it fades out
// over its last 16 samples and the cut instances' next 128 samples follow it.

#include "data/store/TTesObjRef.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/Automation.h"

#include <functional>

namespace soundengine {

struct SyncTrack {
    double p = 0, l = 0, s = 0; // start, length, offset into the child (s)
    int32_t t = 0;              // lane: the automation target of its instances
    int32_t i = 0;              // child index
};

struct SyncMarker {
    enum Kind { kMark = 0, kJump = 1, kLoopToStart = 2, kTempo = 3, kTransition = 4, kEvent = 5 };
    enum Transition { Instantly = 0, NextBeat = 1, NextMeasure = 2, NextBeatToMatchingBeat = 3 };
    // How a condition compares the game value with v (the marker's o).
    enum Comparison { OperatorEQ = 0, OperatorNEQ = 1, OperatorLE = 2, OperatorL = 3, OperatorGE = 4, OperatorG = 5 };
    int32_t typ = 0;
    double p = 0, len = 0;
    std::string n;
    int32_t bi = 0, id = 0, tar = 0, tem = 0;
    int32_t beat = 0; // beats per measure of a tempo mark; a transition's kind
    int32_t bar = 0;  // note value of the beat
    TTesObjRef value;
    int32_t o = 0, v = 0;
    int32_t currentValue = 0;
    // True without a value object; otherwise the value compared with v by o.
    bool Holds() const;
};

class SyncBus final : public AudioBus {
public:
    SyncBus() : AudioBus(kSyncBus) {}
    int Render(float* out, int count, int unused) override;
    void RefreshValues() override;
    std::unique_ptr<AudioBus> Clone() const override;
    void Start(double seconds) override;
    void ReadSettings(const rapidjson::Value& element, const TObjectVector& linked, const TTessarline* root) override;
    void WriteSettings(rapidjson::Value& object, std::vector<TObjectId>& ids,
                       JsonWriteAllocator& allocator) const override;

    struct Running {
        bool reseek = false;
        int32_t lane = 0;
        int32_t track = 0;
        std::unique_ptr<AudioBus> instance;
    };

    std::vector<AutomationRecord> automations;
    std::vector<SyncTrack> tracks;
    std::vector<SyncMarker> markers;
    std::vector<Running> running;
    double nextJump = -1;
    double jumpTarget = -1;
    double position = 0;
    float tail[128] = {};
    bool tailPending = false;

private:
    bool TimelineEnded() const;
    void StartTrack(size_t track, double at);
    void FindJump(double dt);
    void Transition(const SyncMarker& area, double dt);
    double TargetOf(int32_t id, double fallback) const;
    void Automate();
    void RenderInstances(float* out, int part);
    float scratch[kMaxRenderSamples];
};

// The game's listeners of event markers; called inside streaming steps.
using AudioEventListener = std::function<void(const TTesObjRef&)>;
void AddAudioEventListener(AudioEventListener listener);

} // namespace soundengine
