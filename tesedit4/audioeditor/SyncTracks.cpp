/*
 * Shows a sync container's tracks as boxes in lanes and lets the mouse add, remove, move and trim
 * them. The waveforms list runs parallel to the container's tracks, so both must be changed at the
 * same index; CatchUpWaveforms appends the entries still lacking before Draw or AddTrack relies on
 * that. Hover decides which track and which part of it is under the pointer, a left press freezes
 * that choice, and Drag then edits the track in place. Listeners hear of a drag once, when the
 * button is released.
 */
#include "audioeditor/SyncTracks.h"

#include "audioeditor/AudioDrawing.h"
#include "audioeditor/SyncBusEditor.h"
#include "audioeditor/SyncMarkerBar.h"
#include "audioeditor/WaveformData.h"
#include "datalayer/EditorTranslation.h"
#include "platform/wxString.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/SyncBus.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using soundengine::AudioBus;
using soundengine::AudioSourceBus;
using soundengine::SyncTrack;

namespace {

// An edge is grabbed from less than this many pixels away on either side.
constexpr int32_t kEdgeReach = 3;
// Length in seconds of a new track whose child is not a plain sound source.
constexpr double kContainerTrackLength = 4;

bool IsContainer(const AudioBus& bus) {
    return bus.kind == soundengine::kMixBus || bus.kind == soundengine::kSyncBus ||
           bus.kind == soundengine::kRandomBus || bus.kind == soundengine::kSwitchBus;
}

} // namespace

SyncTracks::SyncTracks(SyncBusEditor* owner) : Component("synctracks"), CssSkinnedObject(this), host(owner) {}

SyncTracks::~SyncTracks() = default;

// Dropping the waveforms makes the next CatchUpWaveforms load them all again, which is needed when
// tracks were replaced, since that method only looks at the count.
void SyncTracks::ClearTracks() { waveforms.clear(); }

// Searches depth first and returns the first source, in child order. Null children and buses of
// other kinds end their branch.
AudioSourceBus* SyncTracks::FindSound(AudioBus* bus) {
    if (bus == nullptr) return nullptr;
    if (bus->kind == soundengine::kSourceBus) return static_cast<AudioSourceBus*>(bus);
    if (!IsContainer(*bus)) return nullptr;
    for (const auto& child : bus->children)
        if (AudioSourceBus* sound = FindSound(child.get())) return sound;
    return nullptr;
}

std::unique_ptr<WaveformData> SyncTracks::LoadedWaveform(const AudioSourceBus& sound, bool grey) const {
    auto waveform = std::make_unique<WaveformData>();
    waveform->grey = grey;
    waveform->Load(wxString::FromUtf8(sound.path.data(), sound.path.size()));
    waveform->Reduce(0, int32_t(width), 0);
    return waveform;
}

// Converts an offset in seconds into a position in the reduced data, where the channels are
// interleaved. It has to use the same sampleRate / 64 as the zoom in Draw. For 44100 Hz stereo,
// perSecond is 689 after integer division, and 2 s give 2 * 689 * 2 = 2756.
int32_t SyncTracks::WaveformOffset(const WaveformData& waveform, double sourceOffset) {
    const int32_t perSecond = waveform.sampleRate / 64;
    return int32_t(sourceOffset * perSecond * waveform.channels);
}

// Needs a container; the callers check for it.
void SyncTracks::CatchUpWaveforms() {
    soundengine::SyncBus* bus = host->GetContainer();
    for (size_t i = waveforms.size(); i < bus->tracks.size(); ++i) {
        const int32_t child = bus->tracks[i].i;
        AudioBus* owner = child >= 0 && child < int32_t(bus->children.size()) ? bus->children[size_t(child)].get()
                                                                              : nullptr;
        AudioSourceBus* sound = FindSound(owner);
        // A null entry is stored when the child has no source, to keep later indices aligned. A
        // sound found inside a container child is drawn grey, as it only stands in for the whole
        // child.
        waveforms.push_back(sound != nullptr ? LoadedWaveform(*sound, sound != owner) : nullptr);
    }
}

// In content pixels, without the drawing origin. At 100 pixels per second a track at 2 s, 3 s
// long, in lane 1 starts at x = 200, one lane down, and is 300 wide.
UiRect SyncTracks::BoxOf(int32_t index) const {
    const SyncTrack& track = host->GetContainer()->tracks[size_t(index)];
    const double pps = host->pixelsPerSecond;
    return {float(track.p * pps), float(track.t * kLaneHeight), float(track.l * pps), float(kLaneHeight)};
}

void SyncTracks::AddTrack(int32_t child, double t, int32_t lane) {
    soundengine::SyncBus* bus = host->GetContainer();
    if (bus == nullptr || child < 0 || child >= int32_t(bus->children.size())) return;
    // Fills any gap first, so that the waveform pushed below gets the same index as the new track.
    CatchUpWaveforms();
    AudioBus* owner = bus->children[size_t(child)].get();
    SyncTrack track;
    track.p = t;
    track.l = kContainerTrackLength;
    track.t = lane;
    track.i = child;
    // A source gives the track its own length, 2500 ms becoming 2.5 s. For other children no
    // waveform is pushed here, and the next CatchUpWaveforms sees one track too many and adds the
    // entry.
    if (owner != nullptr && owner->kind == soundengine::kSourceBus) {
        waveforms.push_back(LoadedWaveform(*static_cast<AudioSourceBus*>(owner), false));
        track.l = waveforms.back()->durationMs / 1000.0;
    }
    bus->tracks.push_back(track);
    host->CallListeners();
}

void SyncTracks::RemoveTrack(int32_t index) {
    soundengine::SyncBus* bus = host->GetContainer();
    if (bus == nullptr || index < 0 || index >= int32_t(bus->tracks.size())) return;
    bus->tracks.erase(bus->tracks.begin() + index);
    // The waveform may not be loaded yet if the track has not been drawn since it was added.
    if (index < int32_t(waveforms.size())) waveforms.erase(waveforms.begin() + index);
    // The indices after the removed track have shifted, so the old hover no longer holds.
    hovered = -1;
    host->CallListeners();
}

ContextItems SyncTracks::ItemsAt(int32_t x, int32_t y) {
    soundengine::SyncBus* bus = host->GetContainer();
    if (bus == nullptr) return {};
    if (hovered >= 0) {
        // Copied because hovered can change, for example when the pointer leaves, before the menu
        // entry is chosen.
        const int32_t index = hovered;
        return {{tr("Remove"), [this, index] { RemoveTrack(index); }}};
    }
    ContextItems items;
    const double t = double(x) / host->pixelsPerSecond;
    const int32_t lane = std::max(y, 0) / kLaneHeight;
    for (size_t c = 0; c < bus->children.size(); ++c) {
        const std::string name = bus->children[c] ? bus->children[c]->name : std::string();
        items.push_back({name, [this, c, t, lane] { AddTrack(int32_t(c), t, lane); }});
    }
    return items;
}

// Sets dragMode to 0 for the left edge, 1 for the right edge and 2 for the body, or -1 with no
// track under the pointer. Later tracks override earlier ones, as they are drawn on top.
void SyncTracks::Hover(int32_t x, int32_t y) {
    const soundengine::SyncBus* bus = host->GetContainer();
    SetCursor(kArrowCursor);
    hovered = -1;
    dragMode = -1;
    const int32_t lane = y / kLaneHeight;
    const double pps = host->pixelsPerSecond;
    for (size_t i = 0; i < bus->tracks.size(); ++i) {
        const SyncTrack& track = bus->tracks[i];
        if (track.t != lane) continue;
        const double a = track.p * pps;
        const double b = a + track.l * pps;
        if (std::fabs(x - a) < kEdgeReach) {
            dragMode = 0;
            SetCursor(kResizeCursor);
        } else if (std::fabs(x - b) < kEdgeReach) {
            dragMode = 1;
            SetCursor(kResizeCursor);
            hovered = int32_t(i);
            // A right edge ends the search and so wins over other hits. Where one track ends
            // exactly at the start of another, the pointer takes the end of the first, whatever
            // their order in the list.
            return;
        } else if (x > a && x < b) {
            dragMode = 2;
            SetCursor(kMoveCursor);
        } else {
            continue;
        }
        hovered = int32_t(i);
    }
}

void SyncTracks::Drag(int32_t x, int32_t y, bool exact) {
    soundengine::SyncBus* bus = host->GetContainer();
    if (dragged < 0 || dragged >= int32_t(bus->tracks.size())) return;
    x = std::max(x, 0);
    double dt = double(x - dragX) / host->pixelsPerSecond;
    // Stores the clamped x, so that moving beyond the left border adds no distance to later steps.
    dragX = x;
    dragY = y;
    SyncTrack& track = bus->tracks[size_t(dragged)];
    if (dragMode == 0) {
        // A trim past the other edge or before the sound's start stops
        // there: neither the length nor the offset into the sound goes below 0.
        dt = std::clamp(dt, -track.s, track.l);
        // All three change together to keep the right edge in place. With s = 0.5, p = 2 and l =
        // 3, a pull of -1 s is cut to -0.5 and gives s = 0, p = 1.5 and l = 3.5, still ending at 5
        // s.
        track.s += dt;
        track.p += dt;
        track.l -= dt;
    } else if (dragMode == 1) {
        track.l = std::max(0.0, track.l + dt);
    } else if (dragMode == 2) {
        // Collects the unsnapped position across events. Adding small steps to the snapped track.p
        // instead could lose each of them to the grid again.
        dragStart += dt;
        track.p = exact ? dragStart : host->GetMarkerBar()->Snap(dragStart);
        track.t = std::max(y, 0) / kLaneHeight;
    }
    if (track.p < 0) track.p = 0;
}

bool SyncTracks::HandleEvent(Event* event) {
    if (host->GetContainer() == nullptr) return true;
    switch (event->type) {
    case kEventMove:
        if (dragging)
            Drag(event->x, event->y, event->shift);
        else
            Hover(event->x, event->y);
        break;
    case kEventLeftDown:
        RequestFocus();
        // Relies on the last Hover: a press over empty space starts no drag.
        if (dragMode < 0 || hovered < 0) break;
        dragged = hovered;
        dragStart = host->GetContainer()->tracks[size_t(dragged)].p;
        dragX = event->x;
        dragY = event->y;
        dragging = true;
        CaptureMouse();
        break;
    case kEventLeftUp:
        if (dragging) host->CallListeners();
        dragging = false;
        dragged = -1;
        ReleaseMouse();
        break;
    case kEventRightUp:
        ShowContextItems(*this, ItemsAt(event->x, event->y), event->x, event->y, menu);
        break;
    case kEventLeave:
        // A running drag is not affected, since it works with dragged and not with hovered.
        hovered = -1;
        break;
    default:
        break;
    }
    return true;
}

void SyncTracks::Draw() {
    soundengine::SyncBus* bus = host->GetContainer();
    if (bus == nullptr) return;
    // Must come before the loop, which indexes waveforms by track number.
    CatchUpWaveforms();
    const UiPoint origin = DrawOrigin();
    for (size_t i = 0; i < bus->tracks.size(); ++i) {
        const SyncTrack& track = bus->tracks[i];
        const UiRect box = BoxOf(int32_t(i));
        DrawBackground(true, int32_t(i) == hovered, false, false, -1,
                       {origin.x + box.x, origin.y + box.y, box.width, box.height});
        WaveformData* waveform = waveforms[i].get();
        if (waveform != nullptr) {
            const int32_t perSecond = waveform->sampleRate / 64;
            // Reduced values per pixel, over all channels: 689 per second at 100 pixels per second
            // in stereo is 13.78.
            waveform->zoom = float(double(perSecond) / host->pixelsPerSecond * waveform->channels);
            waveform->Draw(int32_t(box.x), int32_t(box.y), int32_t(std::min(box.width, host->width - box.x)),
                           kLaneHeight, false, WaveformOffset(*waveform, track.s));
        } else if (track.i >= 0 && track.i < int32_t(bus->children.size()) && bus->children[size_t(track.i)]) {
            AudioText(font, origin.x + box.x + 5, origin.y + box.y + 5, bus->children[size_t(track.i)]->name);
        }
    }
}
