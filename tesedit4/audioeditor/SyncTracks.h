#pragma once

// The clip lanes of a sync container: each track a box at its start and
// lane, as long as it plays, with the waveform of its child's sound (grey
// when the sound lies deeper in the child) or the child's name. A context
// menu adds a track for a child or removes the one under the pointer; a
// drag moves a track (its start snapped to the grid unless Shift is held)
// or trims it at either edge. After each edit the host's listeners run.

#include "audioeditor/ContextItems.h"
#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <memory>
#include <vector>

namespace soundengine {
class AudioBus;
class AudioSourceBus;
} // namespace soundengine

class Menu;
class SyncBusEditor;
class WaveformData;

class SyncTracks : public Component, public CssSkinnedObject {
public:
    static constexpr int32_t kLaneHeight = 100;

    explicit SyncTracks(SyncBusEditor* host);
    ~SyncTracks() override;

    void ClearTracks();
    // The first sound in the bus, depth first; the bus itself when it is one.
    static soundengine::AudioSourceBus* FindSound(soundengine::AudioBus* bus);
    ContextItems ItemsAt(int32_t x, int32_t y);
    void AddTrack(int32_t child, double t, int32_t lane);
    void RemoveTrack(int32_t index);
    // The box of a track in the area's pixels.
    UiRect BoxOf(int32_t index) const;
    // The peak entry the waveform of a track starts at.
    static int32_t WaveformOffset(const WaveformData& waveform, double sourceOffset);

    bool HandleEvent(Event* event) override;
    void Draw() override;

    std::vector<std::unique_ptr<WaveformData>> waveforms;
    SyncBusEditor* host = nullptr;
    int32_t hovered = -1;
    int32_t dragMode = -1;
    int32_t dragged = -1;
    bool dragging = false;
    int32_t dragX = 0;
    int32_t dragY = 0;
    double dragStart = 0;

private:
    void Hover(int32_t x, int32_t y);
    void Drag(int32_t x, int32_t y, bool exact);
    void CatchUpWaveforms();
    std::unique_ptr<WaveformData> LoadedWaveform(const soundengine::AudioSourceBus& sound, bool grey) const;

    Menu* menu = nullptr;
};
