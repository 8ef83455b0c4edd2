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
class BusVoice;
} // namespace soundengine

// The drawn waveform comes from the audio editor, a library above this one:
// the program registers its maker at start-up. The maker gets the sound's
// path and what a click calls: play from the milliseconds, giving the voice
// it started (null when nothing plays).
using WaveformSeek = std::function<soundengine::BusVoice*(int32_t ms)>;
using WaveformViewFactory = std::function<Component*(const std::string& path, WaveformSeek seek)>;
void SetWaveformViewFactory(WaveformViewFactory factory);

class DlgWaveformPreview : public Dialog {
public:
    DlgWaveformPreview(const std::string& path, BaseContainer* root);
    ~DlgWaveformPreview() override;

    bool HasAudio() const { return hasAudio; }
    // The voice started at the sample frame, or null.
    soundengine::BusVoice* PlayFrom(int64_t frame);
    soundengine::BusVoice* PlayFromMs(int32_t ms);
    // A plain component when no maker is registered.
    Component* GetView() const { return view; }
    PreviewVoices& GetVoices() { return voices; }

private:
    std::unique_ptr<soundengine::AudioSourceBus> source;
    Component* view = nullptr;
    PreviewVoices voices;
    bool hasAudio = false;
};
