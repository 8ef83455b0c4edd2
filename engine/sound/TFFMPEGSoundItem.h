#pragma once

// One sound of the sound system: its path, id, fade, flags and the voice that
// plays it. The voice's gain is volumePercent / 100 × fadeFactor, or 0 while
// the item is silenced (the sound system is muted).

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"
#include "sound/bus/BusVoice.h"

#include <cstdint>
#include <memory>

class TSoundItem {
public:
    virtual ~TSoundItem() = default;

    wxString path; // without its '#' suffix
    int32_t id = 0;
    int32_t fadeElapsed = 0;
    int32_t fadeDuration = 0;
    float fadeStart = 0;
    float fadeEnd = 0;
    bool paused = false;
    bool stopped = false;    // kept, not playing
    bool keepLoaded = false; // reused by the next start of the same path
    bool removed = false;    // finished; deleted by the next Update
    bool fading = false;
    bool fadeSetsVolume = false;
    int32_t kind = 0;
    bool pausedByGlobal = false;
    std::unique_ptr<soundengine::BusVoice> voice;
    float volumeDb = 0;
    float volumePercent = 100;
    float balance = 0; // -1 to 1
    float fadeFactor = 1.0f;
    soundengine::AudioMixer* outputMixer = nullptr;
    TTesObjRef owner;
    int32_t startOffsetMs = 0;
    bool silenced = false;
};

// Each operation does nothing (or answers its empty value) without a voice.
class TFFMPEGSoundItem final : public TSoundItem {
public:
    ~TFFMPEGSoundItem() override;
    void Play();
    void Stop();
    void ApplyGain();
    void Silence();
    void SetFadeFactor(float factor);
    int32_t GetVolume() const { return static_cast<int32_t>(volumePercent); }
    int32_t GetBalance() const { return static_cast<int32_t>(balance * 100); }
    bool IsPlaying() const { return voice && voice->IsPlaying(); }
    int32_t GetPosition() const { return voice ? voice->GetPosition() : -1; }
    int32_t GetDuration() const { return voice ? voice->GetDuration() : -1; }
    float GetFloat() const { return 0.0f; }
    bool GetLoop() const { return voice && voice->GetLoop(); }
    void Pause();
};
