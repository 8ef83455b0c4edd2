#pragma once

// The mixer's objects and its one global state, shared by the call layer and
// the block mix. Everything here is used under AudioMutex only; a source's
// ring has its own lock inside that one.

#include "platform/TMutex.h"
#include "sound/mixer/ALeffect.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct SwrContext;

struct SourceSend {
    float gain = 0;
    float previousGain = 0;
    int32_t slot = 0; // 0: no slot
};

class AudioSource {
public:
    AudioSource() = default;
    virtual ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Converted samples: 32-bit float, the source's channels, 48000 Hz.
    std::mutex ringMutex;
    std::vector<uint8_t> ring;
    uint32_t writePosition = 0;
    uint32_t readPosition = 0;
    int32_t available = 0;
    int32_t capacity = 0;
    int32_t channels = 0; // fixed by the first buffer with data
    int32_t bufferSize48k = 0;
    bool playing = false;
    float gain = 0;
    float currentGain = 0; // reached at the end of the last block
    float pan = 0;
    std::vector<int32_t> queue; // buffer ids minus one, oldest first
    int32_t rate = 0;
    int32_t inputBytesPerSample = 0; // of the converter's input
    SwrContext* converter = nullptr;
    bool fadeOutRequested = false;
    bool fadeInRequested = false;
    bool deleteRequested = false;
    SourceSend sends[4];
};

class AudioBuffer {
public:
    virtual ~AudioBuffer() = default;
    const void* data = nullptr; // the caller's, not copied
    int32_t size = 0;
    int32_t channels = 0;
    int32_t frequency = 0;
    int32_t bytesPerSample = 0;
};

struct EffectSlot {
    int32_t effectType = 0;
    EffectParams params;
    float gain = 1.0f;
    bool sendAuto = true; // kept for the effect units; the mix does not read it
    int32_t needsUpdate = 0;
    std::unique_ptr<ALeffectState> state = std::make_unique<ALnullState>();
    float wet[256] = {};
};

// Objects by id: place id - 1 holds the object or is empty. Ids stay stable;
// a new object takes the first empty place.
template <class T>
class MixerTable {
public:
    uint32_t Add(std::unique_ptr<T> object);
    T* Find(uint32_t id) const {
        return id >= 1 && id <= places.size() ? places[id - 1].get() : nullptr;
    }
    void Remove(uint32_t id) {
        if (Find(id) != nullptr) places[id - 1].reset();
    }
    std::vector<std::unique_ptr<T>> places;
};

template <class T>
uint32_t MixerTable<T>::Add(std::unique_ptr<T> object) {
    for (size_t i = 0; i < places.size(); ++i)
        if (!places[i]) {
            places[i] = std::move(object);
            return static_cast<uint32_t>(i + 1);
        }
    places.push_back(std::move(object));
    return static_cast<uint32_t>(places.size());
}

struct MixerTables {
    MixerTable<AudioSource> sources;
    MixerTable<AudioBuffer> buffers;
    MixerTable<ALeffect> effects;
    MixerTable<EffectSlot> slots;
};

MixerTables& Mixer();
// Serialises every call of the mixer and the block mix.
extern TMutex AudioMutex;
float& ListenerGain();
// The converted samples of one queued buffer, before they enter a ring.
constexpr int kConversionBytes = 262144;
uint8_t* ConversionBuffer();

// Appends the buffer to the source's queue and its converted samples to the
// ring ("EEROR" on standard output and the samples dropped when it is full).
void QueueBuffer(AudioSource& source, int32_t bufferId);
