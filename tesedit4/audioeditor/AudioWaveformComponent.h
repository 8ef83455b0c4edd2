#pragma once

// A sound file's waveform inside the skin margins: the wheel zooms (never
// below half a peak entry per column), a play head follows the voice this
// widget started, and a click starts the preview at the clicked time (the
// owner's seekHandler plays it) or, while this widget's voice plays, stops
// it. A click while only other voices play does nothing. The file is read
// at the first draw after SetSound. UI thread; the running voices are
// touched only under their list's lock.

#include "audioeditor/WaveformData.h"
#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <functional>
#include <string>

class wxString;

namespace soundengine {
class BusVoice;
}

class AudioWaveformComponent : public Component, public CssSkinnedObject {
public:
    // Starts the preview at the milliseconds; the voice it started, or null.
    using SeekHandler = std::function<soundengine::BusVoice*(int32_t ms)>;

    AudioWaveformComponent();
    ~AudioWaveformComponent() override;

    void SetSound(const std::string& utf8Path);
    // Reads the file now (the first draw does it otherwise) and fits the
    // zoom to the inner width.
    void LoadNow();
    // Peak entries per column that fit `entries` into the inner width.
    static float FitZoom(size_t entries, float innerWidth);
    WaveformData& GetWaveform() { return waveform; }
    // Whether the widget's own voice is among the playing ones.
    bool OwnVoicePlays() const;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;

    bool loaded = false;
    bool compact = false;
    std::wstring soundPath;
    SeekHandler seekHandler;
    soundengine::BusVoice* previewVoice = nullptr;

private:
    void Click(int32_t x);
    void Rezoom(float factor);
    void StopOwnVoice();
    float InnerWidth() const { return width - paddingLeft - paddingRight; }

    WaveformData waveform;
};
