// One block of the output: every playing source's next 256 frames with its
// gain ramp and pan, its sends into the effect slots' wet buffers, the slots'
// effects on top, and a clamp. Nothing here allocates.

#include "sound/mixer/AlMixer.h"
#include "sound/mixer/MixerState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kBlockSamples = kMixBlockFrames * 2;
constexpr float kClamp = 0.98f;

void PrepareSlots(MixerTables& tables) {
    for (auto& place : tables.slots.places) {
        if (!place) continue;
        EffectSlot& slot = *place;
        if (slot.needsUpdate != 0) {
            if (!slot.state->IsNull()) slot.state->Update(slot);
            slot.needsUpdate = 0;
        }
        std::fill(std::begin(slot.wet), std::end(slot.wet), 0.0f);
    }
}

// The source's next block of whole samples, read where it lies in the ring
// when it does not wrap (copying a kilobyte per source and block cost more
// than the mix itself), else gathered into `spare`. Nothing writes a ring
// outside AudioMutex, which the mix holds, so the block stays as it is until
// it is mixed. `samples` gets the count of floats.
const float* TakeBlock(AudioSource& source, float* spare, int& samples) {
    const int32_t n = std::min(source.available, source.channels * kMixBlockFrames * 4) & ~3;
    samples = std::max(n, 0) / 4;
    if (n <= 0) return nullptr;
    std::lock_guard<std::mutex> lock(source.ringMutex);
    const uint8_t* at = source.ring.data() + source.readPosition;
    const uint32_t first = std::min<uint32_t>(n, source.capacity - source.readPosition);
    const float* block = reinterpret_cast<const float*>(at);
    if (first < static_cast<uint32_t>(n) || source.readPosition % alignof(float) != 0) {
        auto* bytes = reinterpret_cast<uint8_t*>(spare);
        std::memcpy(bytes, at, first);
        std::memcpy(bytes + first, source.ring.data(), n - first);
        block = spare;
    }
    source.available -= n;
    source.readPosition = (source.readPosition + n) % source.capacity;
    return block;
}

struct Ramp {
    float start = 0;
    float step = 0;
};

// The gain runs from where the last block ended (or from 0 after a play) to
// the target over the block; a stop or delete ramps to silence.
Ramp DirectRamp(AudioSource& source, int samples) {
    Ramp ramp{source.currentGain, 0};
    if (source.fadeInRequested) {
        ramp.start = 0;
        source.fadeInRequested = false;
    }
    const float target = source.fadeOutRequested || source.deleteRequested ? 0.0f : source.gain;
    source.fadeOutRequested = false;
    if (target != ramp.start) {
        ramp.step = (target - ramp.start) / static_cast<float>(samples);
        source.currentGain = source.gain;
    }
    return ramp;
}

// The running gain of sample i is start + i * step: no sample waits for the
// one before it, so the loops vectorise.
void MixDirect(const AudioSource& source, const float* block, int samples, Ramp ramp, float listener,
               float* out) {
    const float left = std::clamp(1.0f - source.pan, 0.0f, 1.0f) * listener;
    const float right = std::clamp(1.0f + source.pan, 0.0f, 1.0f) * listener;
    if (source.channels == 1) {
        for (int i = 0; i < samples; ++i) {
            const float v = block[i] * (ramp.start + static_cast<float>(i) * ramp.step);
            out[2 * i] += v * left;
            out[2 * i + 1] += v * right;
        }
        return;
    }
    int j = 0;
    for (; j + 1 < samples; j += 2) {
        out[j] += block[j] * (ramp.start + static_cast<float>(j) * ramp.step) * left;
        out[j + 1] += block[j + 1] * (ramp.start + static_cast<float>(j + 1) * ramp.step) * right;
    }
    if (j < samples) out[j] += block[j] * (ramp.start + static_cast<float>(j) * ramp.step) * left;
}

// The wet signal is mono: a stereo block is folded into it frame by frame.
void MixSends(AudioSource& source, const float* block, int samples, float listener, MixerTables& tables) {
    for (SourceSend& send : source.sends) {
        if (send.slot <= 0) continue;
        EffectSlot* slot = tables.slots.Find(static_cast<uint32_t>(send.slot));
        if (slot == nullptr) continue;
        const int steps = source.channels == 1 ? samples : samples / 2;
        float gain = send.previousGain;
        float step = 0;
        if (send.gain != send.previousGain) {
            step = steps > 0 ? (send.gain - send.previousGain) / static_cast<float>(steps) : 0.0f;
            send.previousGain = send.gain;
        }
        for (int f = 0; f < steps; ++f) {
            const float dry = source.channels == 1 ? block[f] : (block[2 * f] + block[2 * f + 1]) * 0.5f;
            slot->wet[f] += dry * gain * listener;
            gain += step;
        }
    }
}

void MixSource(AudioSource& source, float listener, MixerTables& tables, float* out) {
    if (source.available <= 0) return;
    alignas(16) float spare[kBlockSamples];
    int samples = 0;
    const float* block = TakeBlock(source, spare, samples);
    if (samples == 0) {
        source.playing = false;
        return;
    }
    const float before = source.currentGain;
    const Ramp ramp = DirectRamp(source, samples);
    if (source.gain > 0.0001f || before > 0.0001f) MixDirect(source, block, samples, ramp, listener, out);
    MixSends(source, block, samples, listener, tables);
}

void RunSlots(MixerTables& tables, float* out) {
    for (auto& place : tables.slots.places)
        if (place && !place->state->IsNull()) place->state->Process(kMixBlockFrames, place->wet, out, 2);
}

void Clamp(float* out) {
    for (int i = 0; i < kBlockSamples; ++i)
        out[i] = std::isnan(out[i]) ? -kClamp : std::clamp(out[i], -kClamp, kClamp);
}

} // namespace

void MixAudioBlock(float* out) {
    TMutexLocker lock(&AudioMutex);
    MixerTables& tables = Mixer();
    std::fill(out, out + kBlockSamples, 0.0f);
    PrepareSlots(tables);
    const float listener = ListenerGain();
    for (auto& place : tables.sources.places)
        if (place && (place->playing || place->fadeOutRequested || place->deleteRequested))
            MixSource(*place, listener, tables, out);
    RunSlots(tables, out);
    Clamp(out);
    for (auto& place : tables.sources.places)
        if (place && place->deleteRequested) place.reset();
}
