/*
 * Streams a rendered bus tree through one mixer source. Start fills and queues two buffers;
 * repeated Update calls then set gain and position and replace played buffers with newly rendered
 * ones. FillBuffer sets ended when the root runs short, and from then on played buffers are only
 * taken off the queue, until an Update finds it empty and returns false. state records what was
 * asked of the voice, while the source reports what it is really doing, and several decisions need
 * both.
 */
#include "sound/bus/BusVoice.h"

#include "platform/Clock.h"
#include "platform/TMutex.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/VoiceMutex.h"

#include <algorithm>
#include <cmath>

namespace soundengine {

namespace {

constexpr int kFillFloats = 2048;

// Every voice renders into this one buffer, under the voice mutex; the mixer
// converts what is queued at once, so the next voice may overwrite it.
alignas(16) float fillBuffer[kFillFloats];

// Null for a root that is not a sound file and for a null root, so duration and position fall back
// to 0.
AudioDataSource* DecoderOf(AudioBus* root) {
    auto* sound = dynamic_cast<AudioSourceBus*>(root);
    return sound != nullptr ? sound->decoder.get() : nullptr;
}

} // namespace

// Halfway through, at x = 0.5, the linear curve gives 0.5, the square root about 0.71, the square
// 0.25 and the sixth power about 0.016.
float FadeShape(int curve, float x) {
    switch (curve) {
    case BusVoice::kSquareRoot:
        return std::sqrt(x);
    case BusVoice::kSixthPower:
        return std::pow(x, 6.0f);
    case BusVoice::kSquare:
        return x * x;
    default:
        return x;
    }
}

BusVoice::BusVoice(std::unique_ptr<AudioBus> rootBus) : root(std::move(rootBus)) {
    alGenBuffers(2, buffers);
    alGenSources(1, &source);
    const ALfloat orientation[] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    alSourcef(source, AL_PITCH, 1.0f);
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSource3f(source, AL_POSITION, 0, -0.1f, 0);
    alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
    // With no rolloff, distance does not change loudness, so the position set in Update serves for
    // panning alone.
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    // Looping is the root's work; a source that looped would repeat the queued blocks instead.
    alSourcei(source, AL_LOOPING, 0);
}

// Under the voice mutex, so no streaming step meets a voice half gone.
BusVoice::~BusVoice() {
    TMutexLocker lock(&VoiceMutex());
    if (source != 0) {
        // Stopping marks the queued buffers as played, and only played buffers can be unqueued.
        // They must leave the queue before they can be deleted.
        alSourceStop(source);
        const ALint queued = SourceInt(AL_BUFFERS_QUEUED);
        for (ALint i = 0; i >= 0 && i < queued && queued <= 100; ++i) {
            ALuint id = 0;
            alSourceUnqueueBuffers(source, 1, &id);
        }
        alDeleteSources(1, &source);
    }
    alDeleteBuffers(2, buffers);
    root.reset();
}

ALint BusVoice::SourceInt(ALenum param) const {
    ALint value = 0;
    alGetSourcei(source, param, &value);
    return value;
}

// Needs the voice mutex held. The last, short block also sets ended but returns true, since it
// still has to be queued and heard.
bool BusVoice::FillBuffer(ALuint buffer) {
    std::fill(std::begin(fillBuffer), std::end(fillBuffer), 0.0f);
    int n = root->Render(fillBuffer, kFillFloats, 0);
    if (n <= 3) {
        ended = true;
        return false;
    }
    AudioDataSource* decoder = DecoderOf(root.get());
    ALenum format = AL_FORMAT_STEREO_FLOAT32;
    if (monoOutput && decoder != nullptr && decoder->channels == 1) {
        format = AL_FORMAT_MONO_FLOAT32;
        if (n < kFillFloats / 2) ended = true;
    } else if (n < kFillFloats) {
        ended = true;
        // Whole frames only: the zero after the last sample completes one.
        if (n % 2 != 0) ++n;
    }
    alBufferData(buffer, format, fillBuffer, n * 4, kBusRate);
    return true;
}

bool BusVoice::Start() {
    // Update reaches this through ServeQueue with the mutex already held, so the mutex must allow
    // the same thread to lock it again.
    TMutexLocker lock(&VoiceMutex());
    if (source == 0) return false;
    if (state != kPaused && SourceInt(AL_SOURCE_STATE) == AL_PLAYING) return true;
    // A source that has run before and still holds played buffers is just set going; the next
    // Update refills them.
    if (SourceInt(AL_SOURCE_STATE) != AL_INITIAL && SourceInt(AL_BUFFERS_QUEUED) > 0 &&
        SourceInt(AL_BUFFERS_PROCESSED) > 0) {
        alSourcePlay(source);
        return true;
    }
    if (!FillBuffer(buffers[0])) return false;
    alSourceQueueBuffers(source, 1, &buffers[0]);
    // A very short sound may fill only the first buffer, which is still a successful start.
    if (FillBuffer(buffers[1])) alSourceQueueBuffers(source, 1, &buffers[1]);
    alSourcePlay(source);
    state = kPlaying;
    return true;
}

void BusVoice::Play() {
    if (source == 0) return;
    state = kPlaying;
    // This resumes a paused source, so that Start then finds it playing and does not prime buffers
    // that are still queued.
    alSourcePlay(source);
    Start();
    alSourcePlay(source);
}

void BusVoice::Pause() {
    if (source == 0) return;
    alSourcePause(source);
    state = kPaused;
}

void BusVoice::Stop() {
    if (source == 0) return;
    alSourceStop(source);
    state = kStopped;
}

bool BusVoice::IsPlaying() const {
    return source != 0 && state != kPaused && SourceInt(AL_SOURCE_STATE) == AL_PLAYING;
}

bool BusVoice::HasEnded() const {
    // ended alone only says that the root has no more to render; the last queued blocks may still
    // be sounding.
    return ended && (state == kPaused || SourceInt(AL_SOURCE_STATE) != AL_PLAYING);
}

void BusVoice::SetLoop(bool loop) {
    if (!root) return;
    root->looping = loop;
    // A count of 0 lifts the limit on repeats.
    root->loops = 0;
}

int BusVoice::GetDuration() const {
    TMutexLocker lock(&VoiceMutex());
    AudioDataSource* decoder = DecoderOf(root.get());
    return source != 0 && decoder != nullptr ? decoder->GetDuration() : 0;
}

int BusVoice::GetPosition() const {
    TMutexLocker lock(&VoiceMutex());
    AudioDataSource* decoder = DecoderOf(root.get());
    return source != 0 && decoder != nullptr ? decoder->GetPosition() : 0;
}

void BusVoice::Seek(int ms) {
    TMutexLocker lock(&VoiceMutex());
    // Blocks already queued still play before the new position is heard.
    if (source != 0 && root) root->Start(ms / 1000.0);
}

void BusVoice::StartFade(int ms, int curve, bool out) {
    fadeDuration = ms;
    fadeCurve = curve;
    fadeStart = static_cast<int64_t>(GetTicksMs());
    fadingOut = out;
}

void BusVoice::SetOutputMixer(AudioMixer* strip) {
    TMutexLocker lock(&VoiceMutex());
    connectedSends.clear();
    mixer = strip;
    attached = false;
}

float BusVoice::StepGain() {
    const float strip = mixer != nullptr ? mixer->effectiveGain : 1.0f;
    if (fadeDuration < 1) return gain * strip * root->gain;
    // 250 ms into a 1000 ms fade this is 0.25, so a linear fade-out scales the gain by 0.75.
    const double elapsed = double(static_cast<int64_t>(GetTicksMs()) - fadeStart) / fadeDuration;
    const float x = FadeShape(fadeCurve, static_cast<float>(std::min(elapsed, 1.0)));
    const float g = (fadingOut ? 1.0f - x : x) * root->gain * gain * strip;
    // The fade stays set, so later steps give the same answer. A finished fade-in is cleared below
    // instead.
    if (fadingOut && elapsed >= 1.0) return -1.0f;
    if (elapsed >= 1.0) fadeStart = fadeDuration = -1;
    return g;
}

// Refills what the mixer has played; a source that ran dry while the root
// still has samples plays again.
bool BusVoice::ServeQueue() {
    const ALint sourceState = SourceInt(AL_SOURCE_STATE);
    if (sourceState == AL_INITIAL) return Start();
    const ALint queued = SourceInt(AL_BUFFERS_QUEUED);
    const ALint processed = SourceInt(AL_BUFFERS_PROCESSED);
    // The voice owns two buffers, so a count this high cannot be real and ends the voice.
    if (processed > 100) return false;
    if (processed == 0 && queued == 0 && state == kPlaying) return false;
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        // Once ended, a buffer is taken off and not put back, which drains the queue.
        if (!ended && buffer != 0 && FillBuffer(buffer)) alSourceQueueBuffers(source, 1, &buffer);
    }
    if (!ended && sourceState == AL_STOPPED) alSourcePlay(source);
    return true;
}

// Sends and effect strips join with the effect units; until then a voice
// plays straight into the mix with its strip's gain and pan.
bool BusVoice::Update() {
    TMutexLocker lock(&VoiceMutex());
    if (!root || source == 0) return false;
    // A paused or stopped voice renders nothing but still returns true, so it does not count as
    // finished.
    if (state != kPlaying) return true;
    if (mixer != nullptr) {
        attached = true;
        root->mixer = mixer;
    }
    const float g = StepGain();
    if (g < 0) {
        alSourcef(source, AL_GAIN, 0.0f);
        return false;
    }
    alSourcef(source, AL_GAIN, g);
    const float p = pan + (mixer != nullptr ? mixer->pan : 0.0f) + root->pan;
    // The three pans add up before the limit applies: 0.5, 0.3 and 0.4 make 1.2, which is held at
    // 1.
    alSource3f(source, AL_POSITION, std::clamp(p, -1.0f, 1.0f), 0, 0);
    return ServeQueue();
}

} // namespace soundengine
