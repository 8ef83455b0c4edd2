// The call layer of the mixer: sources, buffers, effects and effect slots by
// id. Calls that take several ids walk the caller's array from its last
// element to its first.

#include "platform/Log.h"
#include "sound/mixer/AlMixer.h"
#include "sound/mixer/MixerState.h"

#include <algorithm>

namespace {

// Add takes the first empty place, so the order of the walk shows in the ids: on an empty table n
// = 2 gives ids[1] = 1 and ids[0] = 2. With n of zero or less nothing is made.
template <class T, class Make>
void Generate(MixerTable<T>& table, ALsizei n, ALuint* ids, Make make) {
    TMutexLocker lock(&AudioMutex);
    for (ALsizei i = n - 1; i >= 0; --i)
        ids[i] = table.Add(make());
}

// Unknown ids and 0 are skipped by Remove. A freed place goes to a later Add, so an id can come
// back for another object.
template <class T>
void Delete(MixerTable<T>& table, ALsizei n, const ALuint* ids) {
    TMutexLocker lock(&AudioMutex);
    for (ALsizei i = n - 1; i >= 0; --i)
        table.Remove(ids[i]);
}

// Runs f on the live source with that id, under the mixer's lock.
template <class F>
void WithSource(ALuint id, F f) {
    TMutexLocker lock(&AudioMutex);
    if (AudioSource* source = Mixer().sources.Find(id)) f(*source);
}

// A playing source whose ring has run dry reads as stopped although its flag stays set. An idle
// one with an empty queue reads as initial, even if it has played before.
ALint SourceState(const AudioSource& source) {
    if (source.playing) return source.available > 0 ? AL_PLAYING : AL_STOPPED;
    return source.queue.empty() ? AL_INITIAL : AL_STOPPED;
}

} // namespace

ALenum alGetError() {
    return 0;
}

ALenum alGetEnumValue(const char*) {
    return 0;
}

void alListenerf(ALenum param, ALfloat value) {
    TMutexLocker lock(&AudioMutex);
    if (param == AL_GAIN) ListenerGain() = value;
}

void alListener3f(ALenum, ALfloat, ALfloat, ALfloat) {}

void alListenerfv(ALenum, const ALfloat*) {}

void alGenSources(ALsizei n, ALuint* ids) {
    Generate(Mixer().sources, n, ids, [] { return std::make_unique<AudioSource>(); });
}

// Only marks the source: it keeps its place here, and Find still returns it.
void alDeleteSources(ALsizei n, const ALuint* ids) {
    TMutexLocker lock(&AudioMutex);
    for (ALsizei i = n - 1; i >= 0; --i)
        if (AudioSource* source = Mixer().sources.Find(ids[i])) source->deleteRequested = true;
}

void alSourcef(ALuint id, ALenum param, ALfloat value) {
    if (param != AL_GAIN) return;
    WithSource(id, [value](AudioSource& source) { source.gain = value; });
}

// Only x counts, as the pan; y and z are dropped.
void alSource3f(ALuint id, ALenum param, ALfloat x, ALfloat, ALfloat) {
    if (param != AL_POSITION) return;
    WithSource(id, [x](AudioSource& source) { source.pan = x; });
}

void alSourcei(ALuint, ALenum, ALint) {}

// The meaning of a and b depends on param: slot and send index for the filter, send index and gain
// in millionths for the gain, so b = 500000 gives 0.5. The index must be 0 to 3 to fit sends.
void alSource3i(ALuint id, ALenum param, ALint a, ALint b, ALint) {
    WithSource(id, [=](AudioSource& source) {
        if (param == AL_AUXILIARY_SEND_FILTER && b >= 0 && b < 4) source.sends[b].slot = a;
        if (param == AL_AUXILIARY_SEND_GAIN && a >= 0 && a < 4)
            source.sends[a].gain = static_cast<float>(b) / 1000000.0f;
    });
}

void alGetSourcei(ALuint id, ALenum param, ALint* value) {
    *value = 0;
    WithSource(id, [=](AudioSource& source) {
        switch (param) {
        case AL_SOURCE_STATE:
            *value = SourceState(source);
            break;
        case AL_BUFFERS_QUEUED:
            *value = static_cast<ALint>(source.queue.size());
            break;
        // Answers 0 or 1, and 1 means the ring has room for another buffer of the first one's
        // converted size, not that one was heard. With 4096 bytes at 22050 Hz that size is 8916
        // and the capacity 89164, so it holds up to 80248 waiting bytes.
        case AL_BUFFERS_PROCESSED:
            *value = !source.queue.empty() && source.capacity - source.available >= source.bufferSize48k;
            break;
        default:
            break;
        }
    });
}

double SourceWaitingSeconds(ALuint id) {
    double seconds = 0;
    WithSource(id, [&seconds](const AudioSource& source) {
        // Channels stay 0 until a buffer with data is queued, so this also guards the division. In
        // stereo a second is 384000 bytes: 192000 waiting give 0.5.
        if (source.channels > 0)
            seconds = double(source.available) / (double(kMixerRate) * source.channels * 4);
    });
    return seconds;
}

void alSourcePlay(ALuint id) {
    WithSource(id, [](AudioSource& source) {
        // Playing a source again that merely ran dry starts no new fade, since its flag is still
        // set.
        if (!source.playing) source.fadeInRequested = true;
        source.playing = true;
    });
}

// Nothing queued is dropped, so a later play goes on where the mix stopped.
void alSourceStop(ALuint id) {
    WithSource(id, [](AudioSource& source) {
        if (source.playing) source.fadeOutRequested = true;
        source.playing = false;
    });
}

void alSourcePause(ALuint id) {
    alSourceStop(id);
}

void alSourceQueueBuffers(ALuint id, ALsizei n, const ALuint* buffers) {
    WithSource(id, [=](AudioSource& source) {
        // Walks forwards, since the ring is heard in the order it is written. The samples are
        // copied or converted here, so the caller may refill its memory afterwards.
        for (ALsizei i = 0; i < n; ++i)
            QueueBuffer(source, static_cast<int32_t>(buffers[i]));
    });
}

void alSourceUnqueueBuffers(ALuint id, ALsizei n, ALuint* buffers) {
    WithSource(id, [=](AudioSource& source) {
        if (source.queue.empty()) {
            // Only the first entry is cleared; the others keep what the caller had in them.
            if (n > 0) buffers[0] = 0;
            return;
        }
        // A negative n becomes 0 before the cast, which would otherwise make it huge.
        const size_t count = std::min(static_cast<size_t>(std::max(n, 0)), source.queue.size());
        for (size_t i = 0; i < count; ++i)
            buffers[i] = static_cast<ALuint>(source.queue[i] + 1);
        // Only ids leave the queue; their samples stay in the ring and are still heard.
        source.queue.erase(source.queue.begin(), source.queue.begin() + static_cast<ptrdiff_t>(count));
    });
}

void alGenBuffers(ALsizei n, ALuint* ids) {
    Generate(Mixer().buffers, n, ids, [] { return std::make_unique<AudioBuffer>(); });
}

void alDeleteBuffers(ALsizei n, const ALuint* ids) {
    Delete(Mixer().buffers, n, ids);
}

void alBufferData(ALuint id, ALenum format, const void* data, ALsizei size, ALsizei frequency) {
    TMutexLocker lock(&AudioMutex);
    AudioBuffer* buffer = Mixer().buffers.Find(id);
    if (buffer == nullptr) return;
    buffer->frequency = frequency;
    switch (format) {
    case AL_FORMAT_MONO16:
        buffer->channels = 1, buffer->bytesPerSample = 2;
        break;
    case AL_FORMAT_STEREO16:
        buffer->channels = 2, buffer->bytesPerSample = 2;
        break;
    case AL_FORMAT_MONO_FLOAT32:
        buffer->channels = 1, buffer->bytesPerSample = 4;
        break;
    case AL_FORMAT_STEREO_FLOAT32:
        buffer->channels = 2, buffer->bytesPerSample = 4;
        break;
    // The shape stays as it was: on a new buffer it is zero, and QueueBuffer then queues the id
    // without samples.
    default:
        if (GetLogLevel() >= 0) Log(0, L"wrong channel number %d", format);
        break;
    }
    buffer->data = data;
    buffer->size = size;
}

void alGenEffects(ALsizei n, ALuint* ids) {
    Generate(Mixer().effects, n, ids, [] {
        std::unique_ptr<ALeffect> effect;
        SetEffectType(effect, AL_EFFECT_NULL);
        return effect;
    });
}

void alDeleteEffects(ALsizei n, const ALuint* ids) {
    Delete(Mixer().effects, n, ids);
}

// Ids start at 1, which leaves 0 free for a send without a slot.
void alGenAuxiliaryEffectSlots(ALsizei n, ALuint* ids) {
    Generate(Mixer().slots, n, ids, [] { return std::make_unique<EffectSlot>(); });
}

void alDeleteAuxiliaryEffectSlots(ALsizei n, const ALuint* ids) {
    Delete(Mixer().slots, n, ids);
}
