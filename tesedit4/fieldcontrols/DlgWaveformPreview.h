#pragma once

// The waveform preview of a sound path field: a dialog 0.8 of the root wide
// with the sound's waveform, a line describing the audio and a close
// button. A click into the waveform plays the sound from there; every voice
// the dialog starts is its own (PreviewVoices), and closing the dialog stops
// those and nothing else. A file without audio data gives no dialog: the
// creator asks HasAudio and discards it. UI thread only.

#include "fieldcontrols/PreviewVoices.h"
#include "ui/toolkit/Component.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BaseContainer;

namespace soundengine {
class AudioSourceBus;
}

// The drawn waveform: one peak per block of sample frames; a left press
// gives the sample frame under the pointer to its callback.
class AudioWaveformComponent : public Component {
public:
    static constexpr int kFramesPerPeak = 256;

    AudioWaveformComponent() : Component("waveform") {}

    // Reads the whole sound once; false (no peaks) without audio.
    bool Load(soundengine::AudioSourceBus& source, int channels);
    int64_t FrameAt(float x) const;
    int64_t GetFrames() const { return frames; }

    bool HandleEvent(Event* event) override;
    void Draw() override;

    std::function<void(int64_t frame)> playFrom;

private:
    std::vector<float> peaks;
    int64_t frames = 0;
};

class DlgWaveformPreview : public Dialog {
public:
    DlgWaveformPreview(const std::string& path, BaseContainer* root);
    ~DlgWaveformPreview() override;

    bool HasAudio() const { return hasAudio; }
    void PlayFrom(int64_t frame);
    AudioWaveformComponent* GetView() const { return view; }
    PreviewVoices& GetVoices() { return voices; }

private:
    std::unique_ptr<soundengine::AudioSourceBus> source;
    AudioWaveformComponent* view = nullptr;
    PreviewVoices voices;
    bool hasAudio = false;
};
