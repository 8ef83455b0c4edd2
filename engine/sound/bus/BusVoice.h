#pragma once

// One playing bus graph streamed into one source of the software mixer
// through two buffers: whenever the mixer has room for a buffer, the voice
// renders its root into it and queues it again. Every playing sound and
// audio container has one. Start and Update (the streaming step) hold the
// voice mutex; the other operations only touch the mixer source, whose calls
// the mixer serialises itself.

#include "data/store/TTesObjRef.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioMixer.h"
#include "sound/mixer/AlMixer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace soundengine {

class BusVoice {
public:
    enum State { kStopped = 0, kPaused = 1, kPlaying = 2 };
    // Fade curves: 0 linear, 1 square root, 2 sixth power, 3 square.
    enum Curve { kLinear = 0, kSquareRoot = 1, kSixthPower = 2, kSquare = 3 };

    explicit BusVoice(std::unique_ptr<AudioBus> root);
    ~BusVoice();
    BusVoice(const BusVoice&) = delete;
    BusVoice& operator=(const BusVoice&) = delete;

    // Renders the next block into the buffer; false when the root gave
    // nothing (3 samples or fewer), which marks the voice ended.
    bool FillBuffer(ALuint buffer);
    // (Re)starts: primes both buffers when nothing is queued, and plays;
    // false when the root gives nothing.
    bool Start();
    // The streaming step: gain, fade and pan onto the source, the buffers
    // refilled as the mixer plays them. False once the voice is finished.
    bool Update();
    void Play();
    void Pause();
    void Stop();
    void SetGain(float value) { gain = value; }
    void SetPan(float value) { pan = value; }
    bool IsPlaying() const;
    // The root's last samples are queued and the source has played them.
    bool HasEnded() const;
    bool GetLoop() const { return root && root->looping; }
    // Looping is endless from the next end on.
    void SetLoop(bool loop);
    // Milliseconds of the root's sound file; 0 for other roots.
    int GetDuration() const;
    int GetPosition() const;
    void Seek(int ms);
    bool HasGenerator() const { return root && root->HasGenerator(); }
    float GetFloat() const { return 0.0f; }
    void StartFadeIn(int ms, int curve) { StartFade(ms, curve, false); }
    void StartFadeOut(int ms, int curve) { StartFade(ms, curve, true); }
    // The next Update plays through the new strip (which may be none).
    void SetOutputMixer(AudioMixer* strip);
    AudioBus* Root() const { return root.get(); }

    int32_t state = kPlaying;
    float pan = 0;
    float gain = 1.0f;
    bool attached = false;
    bool fadingOut = false;
    int32_t fadeCurve = kLinear;
    int64_t fadeStart = -1; // tick of the fade's start
    int32_t fadeDuration = -1;
    bool monoOutput = false;
    bool ended = false;
    bool autoStarted = false;
    TTesObjRef container;
    AudioMixer* mixer = nullptr;
    ALuint source = 0;
    ALuint buffers[2] = {};
    std::vector<TTesObjRef> connectedSends;
    bool pauseMark = false;

private:
    void StartFade(int ms, int curve, bool out);
    // The gain of this step, or a negative value when a fade-out is over.
    float StepGain();
    bool ServeQueue();
    ALint SourceInt(ALenum param) const;

    std::unique_ptr<AudioBus> root;
};

// The shape of a fade at x (0 to 1).
float FadeShape(int curve, float x);

} // namespace soundengine
