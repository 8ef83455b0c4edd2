#pragma once

// The bus graph: every bus produces blocks of interleaved stereo floats at
// 44100 Hz, from its children (the containers) or from a source (sound and
// generator busses). Volume, pan, pitch and the filters pass down the tree:
// a child takes its filters, pitch and equaliser from its mixer strip or
// else from its parent, and containers scale their children while mixing.
// The bus classes take no lock: a graph renders only inside its voice's
// streaming step, which holds the voice mutex.

#include "data/store/TObjectId.h"
#include "sound/bus/AudioMixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace soundengine {

// The bus kinds, as the data's AudioBusType numbers them.
enum AudioBusKind { kMixBus = 0, kRandomBus = 2, kSourceBus = 3, kSyncBus = 4, kSwitchBus = 5, kGeneratorBus = 7 };

// The largest block a bus is asked for (1024 stereo frames).
constexpr int kMaxRenderSamples = 2048;
constexpr int kBusRate = 44100;

class AudioBus {
public:
    explicit AudioBus(int32_t kind) : kind(kind) {}
    virtual ~AudioBus() = default;
    AudioBus(const AudioBus&) = delete;
    AudioBus& operator=(const AudioBus&) = delete;

    // Adds the next block of count floats (2 per frame) to out, which the
    // caller cleared; fewer than asked means the bus has come to its end.
    virtual int Render(float* out, int count, int unused) = 0;
    // Reads the game values the bus is bound to, and its children's.
    virtual void RefreshValues() = 0;
    // A new playing instance of the bus and its subtree, owned by the caller.
    virtual std::unique_ptr<AudioBus> Clone() const { return nullptr; }
    // Sets the playing position of a fresh instance.
    virtual void Start(double) {}
    virtual std::string GetInfo() const { return std::string(); }
    virtual bool HasGenerator() const;

    // The effective filters, pitch factor and equaliser, from the strip or
    // the parent; every Render calls it first.
    void UpdateParameters();
    // Takes the child and becomes its parent.
    void AddChild(std::unique_ptr<AudioBus> child);

    int32_t kind;
    EqualizerBlock eq;
    std::vector<std::unique_ptr<AudioBus>> children; // entries may be empty
    float pitch = 0;  // semitones
    float volume = 0; // dB
    float pan = 0;
    float lpf = 0;
    float hpf = 0;
    int32_t loops = 0; // repetitions when looping; 0 endless
    bool looping = false;
    TObjectId objectId;
    std::string name;
    float effectiveHighPass = 0;
    float effectiveLowPass = 0;
    float pitchFactor = 1.0f;
    float gain = 1.0f;     // overwritten by the parent while it mixes
    float lastGain = 0;    // where the parent's next gain ramp starts
    int32_t loopsDone = 0;
    AudioBus* parent = nullptr;
    AudioMixer* mixer = nullptr; // the strip the root plays through
    int32_t sampleRate = 1;
    int32_t resamplePhase = 0; // 0 to 4095

protected:
    // What every clone takes from its original, and clones of the children.
    void CopyBaseTo(AudioBus& copy) const;
    // Adds one child's block to out with its pan and a gain ramp over the
    // first 64 frames; scratch is the container's own buffer.
    void MixChild(AudioBus& child, float* out, int count, float* scratch) const;
};

} // namespace soundengine
