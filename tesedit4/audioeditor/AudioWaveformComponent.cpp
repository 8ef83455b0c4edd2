/*
 * Shows a sound's peaks and controls one preview voice. SetSound only notes the path and drops the
 * old peaks; the next Draw reads the file, when the width needed for the zoom is known. The voice
 * belongs to the shared running list and can vanish from it between calls, so previewVoice serves
 * only as an address to look up there under the lock, and calls go through the entry found.
 */
#include "audioeditor/AudioWaveformComponent.h"

#include "audioeditor/AudioDrawing.h"
#include "platform/TMutex.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "sound/RunningContainers.h"
#include "sound/bus/BusVoice.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

constexpr float kWaveformHeight = 200;
constexpr float kCompactHeight = 30;
constexpr uint32_t kHeadColour = 0xFFFFFF;

// Compares addresses without following the pointer, so a voice that is already gone is simply not
// found. The caller must hold the list's lock.
auto FindVoice(ContainerVoices& running, const soundengine::BusVoice* voice) {
    return std::find_if(running.voices.begin(), running.voices.end(),
                        [voice](const auto& other) { return other.get() == voice; });
}

} // namespace

AudioWaveformComponent::AudioWaveformComponent() : Component("audio"), CssSkinnedObject(this) {}

AudioWaveformComponent::~AudioWaveformComponent() { StopOwnVoice(); }

void AudioWaveformComponent::SetSound(const std::string& utf8Path) {
    wxString path = wxString::FromUtf8(utf8Path.data(), utf8Path.size());
    NormalizePath(path);
    soundPath = std::wstring(path.wc_str(), path.Len());
    loaded = false;
    waveform.peaks.clear();
    waveform.levels.clear();
}

float AudioWaveformComponent::FitZoom(size_t entries, float innerWidth) {
    // Avoids a division by zero before the widget has a width.
    if (innerWidth <= 0) return 1.0f;
    // The extra 1 rounds generously so that the whole file fits: 900 entries over 300 pixels give
    // a zoom of 4, where 3 would just do.
    const float zoom = float(entries) / innerWidth + 1;
    return zoom > 1 ? zoom : 1.0f;
}

void AudioWaveformComponent::LoadNow() {
    // Set before the read, so a file that fails to load is not tried again at each draw.
    loaded = true;
    waveform.Load(wxString(soundPath.data(), soundPath.size()));
    waveform.zoom = FitZoom(waveform.peaks.size(), InnerWidth());
    waveform.Reduce(0, int32_t(width), 0);
}

void AudioWaveformComponent::Rezoom(float factor) {
    waveform.zoom *= factor;
    waveform.Reduce(0, int32_t(width), 0);
}

bool AudioWaveformComponent::OwnVoicePlays() const {
    if (previewVoice == nullptr) return false;
    ContainerVoices& running = RunningContainers();
    TMutexLocker hold(&running.lock);
    return FindVoice(running, previewVoice) != running.voices.end();
}

// The voice is stopped before erase drops it from the list. If it has already left the list, only
// the pointer is cleared.
void AudioWaveformComponent::StopOwnVoice() {
    ContainerVoices& running = RunningContainers();
    TMutexLocker hold(&running.lock);
    const auto found = FindVoice(running, previewVoice);
    if (previewVoice != nullptr && found != running.voices.end()) {
        (*found)->Stop();
        running.voices.erase(found);
    }
    previewVoice = nullptr;
}

void AudioWaveformComponent::Click(int32_t x) {
    ContainerVoices& running = RunningContainers();
    bool idle = false;
    {
        // The lock covers just this test, because StopOwnVoice and the seek handler each take it
        // again.
        TMutexLocker hold(&running.lock);
        idle = running.voices.empty();
    }
    // While any voice runs, the click can only stop. If the voice belongs to someone else,
    // StopOwnVoice finds no match and leaves it playing.
    if (!idle) {
        StopOwnVoice();
        return;
    }
    previewVoice = nullptr;
    // The handler takes the lock itself to add its voice.
    if (seekHandler) previewVoice = seekHandler(waveform.PixelToMilliseconds(x - int32_t(paddingLeft)));
}

bool AudioWaveformComponent::HandleEvent(Event* event) {
    if (event->type == kEventWheelUp) Rezoom(2.0f);
    // Zooming in halves from 1 or more only, so 4 goes to 2, 1 and 0.5 and stays there.
    if (event->type == kEventWheelDown && waveform.zoom >= 1) Rezoom(0.5f);
    if (event->type == kEventLeftDown) Click(event->x);
    return true;
}

void AudioWaveformComponent::Draw() {
    const UiPoint origin = DrawOrigin();
    DrawBackground(false, false, false, false, -1, {origin.x, origin.y, width, height});
    if (!loaded) LoadNow();
    const float innerHeight = height - paddingTop - paddingBottom;
    waveform.Draw(int32_t(paddingLeft), int32_t(paddingTop), int32_t(InnerWidth()), int32_t(innerHeight), true, 0);
    int32_t position = -1;
    {
        ContainerVoices& running = RunningContainers();
        TMutexLocker hold(&running.lock);
        const auto found = FindVoice(running, previewVoice);
        // A voice that has ended, or whose root is not a source, is forgotten here and the
        // position stays -1, so no play head is drawn.
        if (previewVoice != nullptr && found != running.voices.end() && (*found)->Root() != nullptr &&
            (*found)->Root()->kind == soundengine::kSourceBus)
            position = (*found)->GetPosition();
        else
            previewVoice = nullptr;
    }
    if (position < 0) return;
    // Whole samples per millisecond: 44100 Hz gives 44. At 1000 ms, with 2 channels and zoom 4,
    // the head stands at 88000 / 256, cut to 343 pixels right of the padding.
    const int32_t perMs = waveform.sampleRate / 1000;
    const float x = paddingLeft +
                    float(int32_t(float(perMs * position * waveform.channels) / (64 * waveform.zoom)));
    AudioLine(origin.x + x, origin.y + paddingTop, origin.x + x, origin.y + paddingTop + innerHeight, kHeadColour,
              1.0f);
    AudioText(font, origin.x + paddingLeft, origin.y + paddingTop, std::to_string(position));
}

void AudioWaveformComponent::UpdateSize() {
    Component::UpdateSize();
    // The width is left to the layout; only the height is fixed, at 200 or, when compact, 30, plus
    // the paddings.
    minSize.width = kUnsetSize;
    minSize.height = paddingTop + (compact ? kCompactHeight : kWaveformHeight) + paddingBottom;
}
