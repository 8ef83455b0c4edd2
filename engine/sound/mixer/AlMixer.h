#pragma once

// The engine's own software mixer behind a subset of the OpenAL 1.1 call
// interface and its effects extension: sources, buffers, effects and effect
// slots named by 1-based ids, with the published entry-point names and enum
// values. There is no 3D: a source has a gain, a linear stereo pan (the x of
// its position) and four auxiliary sends. Everything mixes into one 48000 Hz
// stereo float stream that an SDL audio device pulls in blocks of 256 frames.
//
// No OpenAL library is involved: these are C++ functions of this library, so
// they cannot meet a system OpenAL's C symbols. Every call is serialised by
// AudioMutex; ids that name nothing are ignored and queries then write 0.

#include <cstdint>

using ALuint = uint32_t;
using ALint = int32_t;
using ALenum = int32_t;
using ALsizei = int32_t;
using ALfloat = float;

constexpr ALenum AL_SOURCE_RELATIVE = 0x202;
constexpr ALenum AL_PITCH = 0x1003;
constexpr ALenum AL_POSITION = 0x1004;
constexpr ALenum AL_DIRECTION = 0x1005;
constexpr ALenum AL_VELOCITY = 0x1006;
constexpr ALenum AL_LOOPING = 0x1007;
constexpr ALenum AL_GAIN = 0x100A;
constexpr ALenum AL_ORIENTATION = 0x100F;
constexpr ALenum AL_SOURCE_STATE = 0x1010;
constexpr ALenum AL_INITIAL = 0x1011;
constexpr ALenum AL_PLAYING = 0x1012;
constexpr ALenum AL_STOPPED = 0x1014;
constexpr ALenum AL_BUFFERS_QUEUED = 0x1015;
constexpr ALenum AL_BUFFERS_PROCESSED = 0x1016;
constexpr ALenum AL_REFERENCE_DISTANCE = 0x1020;
constexpr ALenum AL_ROLLOFF_FACTOR = 0x1021;
constexpr ALenum AL_FORMAT_MONO16 = 0x1101;
constexpr ALenum AL_FORMAT_STEREO16 = 0x1103;
constexpr ALenum AL_FORMAT_MONO_FLOAT32 = 0x10010;
constexpr ALenum AL_FORMAT_STEREO_FLOAT32 = 0x10011;
constexpr ALenum AL_AUXILIARY_SEND_FILTER = 0x20006;
// Our own: the gain of one send, in millionths.
constexpr ALenum AL_AUXILIARY_SEND_GAIN = 0x2000D;
constexpr ALenum AL_EFFECTSLOT_EFFECT = 0x0001;
constexpr ALenum AL_EFFECT_TYPE = 0x8001;
constexpr ALenum AL_EFFECT_NULL = 0;

// The output stream's shape.
constexpr int kMixerRate = 48000;
constexpr int kMixBlockFrames = 256;
constexpr int kMixBlockBytes = kMixBlockFrames * 2 * 4;

// Device and context: the device is a formality (handle 1); the context is
// the SDL audio device (48000 Hz, stereo float, our callback), 0 when it
// could not be opened.
int32_t alcOpenDevice(const char* name);
int32_t alcCreateContext(int32_t device, const int32_t* attributes);
bool alcMakeContextCurrent(int32_t context);
void alcDestroyContext(int32_t context);
bool alcCloseDevice(int32_t device);
ALenum alGetError();
ALenum alGetEnumValue(const char* name);

// Only AL_GAIN counts (the gain every source is multiplied with).
void alListenerf(ALenum param, ALfloat value);
void alListener3f(ALenum param, ALfloat x, ALfloat y, ALfloat z);
void alListenerfv(ALenum param, const ALfloat* values);

void alGenSources(ALsizei n, ALuint* ids);
// The source fades out over the next block, then goes.
void alDeleteSources(ALsizei n, const ALuint* ids);
void alSourcef(ALuint id, ALenum param, ALfloat value);
void alSource3f(ALuint id, ALenum param, ALfloat x, ALfloat y, ALfloat z);
void alSourcei(ALuint id, ALenum param, ALint value);
void alSource3i(ALuint id, ALenum param, ALint a, ALint b, ALint c);
void alGetSourcei(ALuint id, ALenum param, ALint* value);
// Play ramps in from silence over one block; stop and pause (the same) ramp
// out and keep what is queued.
void alSourcePlay(ALuint id);
void alSourceStop(ALuint id);
void alSourcePause(ALuint id);
// Converts each buffer's samples to 48000 Hz float into the source's ring;
// the caller's memory may be reused right after the call.
void alSourceQueueBuffers(ALuint id, ALsizei n, const ALuint* buffers);
void alSourceUnqueueBuffers(ALuint id, ALsizei n, ALuint* buffers);
// The sound a source holds that no block has mixed yet, in seconds (0 for an
// unknown source). A queued buffer goes into the ring at once, and a buffer
// counts as processed whenever the ring has room for another, so the queue
// says nothing of how far the output is behind what was queued: a stream
// that times pictures by its sound asks here.
double SourceWaitingSeconds(ALuint id);
// How long a mixed block waits in the device before it is heard: one device
// buffer; 0 without a device.
double MixerOutputSeconds();

void alGenBuffers(ALsizei n, ALuint* ids);
void alDeleteBuffers(ALsizei n, const ALuint* ids);
// Keeps the pointer, not a copy: the samples must live until queued.
void alBufferData(ALuint id, ALenum format, const void* data, ALsizei size, ALsizei frequency);

void alGenEffects(ALsizei n, ALuint* ids);
void alDeleteEffects(ALsizei n, const ALuint* ids);
void alGenAuxiliaryEffectSlots(ALsizei n, ALuint* ids);
void alDeleteAuxiliaryEffectSlots(ALsizei n, const ALuint* ids);
// AL_EFFECT_TYPE makes the effect one of that type with its defaults; every
// other integer parameter (waveforms, phase, decay HF limit, compressor
// on/off) and every float parameter goes to the effect, which ignores values
// out of range. The parameter ids are in EfxParams.h.
void alEffecti(ALuint id, ALenum param, ALint value);
void alEffectf(ALuint id, ALenum param, ALfloat value);
void alEffectfv(ALuint id, ALenum param, const ALfloat* values);
// AL_EFFECTSLOT_EFFECT copies the effect's parameters into the slot; a slot
// of another type gets a new state at once, one of the same type updates it
// before the next block.
void alAuxiliaryEffectSloti(ALuint slot, ALenum param, ALint effect);

// Renders the next 256 stereo frames of every playing source and effect slot
// into out (512 floats), each sample within +-0.98.
void MixAudioBlock(float* out);

// The SDL device's callback: fills len bytes from whole mixed blocks, carrying
// the rest of a block that the request ends inside to the next call.
void AudioStreamCallback(void* userData, uint8_t* stream, int len);

// Sees every block the device takes, on the device's thread, right after it
// is mixed (a capture for tests and tools); null stops it.
using MixerOutputTap = void (*)(const float* block, int frames, void* user);
void SetMixerOutputTap(MixerOutputTap tap, void* user);
