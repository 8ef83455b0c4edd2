/*
 * Plays the selected bus or container as a preview and lets its values be changed while it sounds.
 * StartPreview stops earlier previews, clones or builds a graph, hands it as a voice to the
 * running list, then walks the graph to make one spinner row per value. The spinners' handlers
 * write to the playing graph or mixers under the lock of the running voices. PreviewPlays sends
 * the current numbers again on each call, and StopPreview ends playback and removes the rows.
 */
#include "audioeditor/AudioWaveformComponent.h"
#include "audioeditor/AudioWorkspace.h"
#include "audioeditor/BusPage.h"
#include "audioeditor/MixTracksEditor.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "platform/TMutex.h"
#include "sound/RunningContainers.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/BusBuilder.h"
#include "sound/bus/BusVoice.h"
#include "sound/bus/Containers.h"
#include "sound/bus/MixBus.h"
#include "sound/bus/SyncBus.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace {

constexpr size_t kRowMapBuckets = 128;

using soundengine::AudioBus;
using soundengine::BusVoice;

// Working data for one walk: the spinner made for each value's object id, the target grid and the
// next free row. It is a local of StartPreview, so handlers copy what they need from it.
struct ValueRows {
    std::unordered_map<int32_t, Spinner*> byValue{kRowMapBuckets};
    GridSizer* grid = nullptr;
    Container* gridOwner = nullptr;
    Container* blendTracks = nullptr;
    AudioBus* root = nullptr;
    int32_t row = 0;
};

// One row per value; a value met again keeps its first row.
Spinner* AddValueRow(ValueRows& rows, const TTesObjRef& value, int32_t scale) {
    if (value.IsEmpty() || rows.byValue.count(value.GetRef().objectId) != 0) return nullptr;
    auto* label = new Label(value.GetName().c_str());
    // The spinner counts in steps of 1/scale: a value from 0 to 1 holding 0.5 gives, at scale 100,
    // a range of 0 to 100 that starts at 50.
    auto* spinner = new Spinner(value.GetInt(xn::ValueRandomMin) * scale, value.GetInt(xn::ValueRandomMax) * scale,
                                int32_t(value.GetFloat(xn::ValueFloat) * float(scale)));
    if (scale == 100) spinner->SetDecimals(2);
    rows.grid->AddAt(label, rows.row, 0);
    rows.grid->AddAt(spinner, rows.row, 1);
    ++rows.row;
    rows.byValue[value.GetRef().objectId] = spinner;
    return spinner;
}

// A maximum of 10 or less is edited in hundredths, a larger one such as 50 in whole steps.
int32_t ScaleOf(const TTesObjRef& value) { return value.GetInt(xn::ValueRandomMax) > 10 ? 1 : 100; }

// The value's changes reach the playing graph under the voice lock.
void FeedGraph(Spinner* spinner, AudioBus* root, int32_t valueId, float scale) {
    // Null means AddValueRow made no new row. For a repeated value the first row's handler already
    // walks the graph from its root.
    if (spinner == nullptr) return;
    spinner->valueHandlers.push_back([root, valueId, scale](int32_t value) {
        ContainerVoices& running = RunningContainers();
        TMutexLocker hold(&running.lock);
        SetValueInGraph(root, valueId, float(value) / scale);
    });
}

void MoveTrackPositions(Container& list, const TTesObjRef& value, float position) {
    for (Component* child : list.GetChildren()) {
        auto* editor = dynamic_cast<MixTracksEditor*>(child);
        // Children that are no track editors, and editors without a track, are passed over.
        if (editor == nullptr || editor->GetMover()->track == nullptr) continue;
        if (editor->GetMover()->track->value == value) editor->GetMover()->playPosition = position;
    }
}

void SearchMix(ValueRows& rows, soundengine::MixBus& mix, int32_t depth) {
    for (soundengine::BlendTrack& track : mix.blendTracks) {
        const TTesObjRef value = track.value;
        if (value.IsEmpty()) continue;
        const int32_t scale = ScaleOf(value);
        // The range is set before the row test, so a second track with the same value gets it too.
        track.minimum = float(value.GetInt(xn::ValueRandomMin));
        track.maximum = float(value.GetInt(xn::ValueRandomMax));
        Spinner* spinner = AddValueRow(rows, value, scale);
        if (spinner == nullptr) continue;
        Container* list = rows.blendTracks;
        // Nested mixes have no tracks on the page, so only values of the top mix move the
        // positions there.
        if (depth == 0 && list != nullptr)
            spinner->valueHandlers.push_back([list, value, scale](int32_t v) {
                MoveTrackPositions(*list, value, float(v) / float(scale));
            });
        FeedGraph(spinner, rows.root, value.GetRef().objectId, float(scale));
    }
    for (const soundengine::AutomationRecord& automation : mix.automations)
        FeedGraph(AddValueRow(rows, automation.value, 100), rows.root, automation.value.GetRef().objectId, 100);
}

// A node comes before its children, so a value read at several levels takes its range and scale
// from the first node met.
void RecursiveSearchValues(ValueRows& rows, AudioBus* node, int32_t depth) {
    if (node == nullptr) return;
    if (auto* mix = dynamic_cast<soundengine::MixBus*>(node)) SearchMix(rows, *mix, depth);
    if (auto* sync = dynamic_cast<soundengine::SyncBus*>(node)) {
        for (const soundengine::AutomationRecord& automation : sync->automations)
            FeedGraph(AddValueRow(rows, automation.value, 100), rows.root, automation.value.GetRef().objectId, 100);
        // Markers may refer to other tables; only values get a row, in whole steps because a
        // marker keeps an integer.
        for (const soundengine::SyncMarker& marker : sync->markers)
            if (!marker.value.IsEmpty() && marker.value.GetRef().tableIndex == eValues)
                FeedGraph(AddValueRow(rows, marker.value, 1), rows.root, marker.value.GetRef().objectId, 1);
    }
    // The map is asked first because AddValueRow returns null for a known value, and the spinner
    // is used here without a test. The child count replaces the value's own limits: three children
    // give 0 to 3.
    if (auto* switcher = dynamic_cast<soundengine::SwitchBus*>(node); switcher != nullptr && !switcher->value.IsEmpty())
        if (rows.byValue.count(switcher->value.GetRef().objectId) == 0) {
            Spinner* spinner = AddValueRow(rows, switcher->value, 1);
            spinner->SetRange(0, int32_t(switcher->children.size()));
            spinner->SetValue(switcher->value.GetInt(xn::ValueInt));
            FeedGraph(spinner, rows.root, switcher->value.GetRef().objectId, 1);
        }
    for (const auto& child : node->children)
        RecursiveSearchValues(rows, child.get(), depth + 1);
}

// Climbs from the mixer through its parents. A handler sets the value along the whole chain, so a
// value shared by two mixers needs just one row.
void RecursiveSearchValues(ValueRows& rows, soundengine::AudioMixer* root) {
    for (soundengine::AudioMixer* mixer = root; mixer != nullptr; mixer = mixer->parent)
        for (const soundengine::AutomationRecord& automation : mixer->automations) {
            const TTesObjRef value = automation.value;
            if (value.IsEmpty()) continue;
            const int32_t scale = ScaleOf(value);
            Spinner* spinner = AddValueRow(rows, value, scale);
            if (spinner == nullptr) continue;
            spinner->valueHandlers.push_back([root, value, scale](int32_t v) {
                ContainerVoices& running = RunningContainers();
                TMutexLocker hold(&running.lock);
                for (soundengine::AudioMixer* at = root; at != nullptr; at = at->parent) {
                    for (soundengine::AutomationRecord& record : at->automations)
                        if (record.value == value) record.currentValue = float(v) / float(scale);
                    at->UpdateParameters();
                }
            });
        }
}

// The page's strip spinners act on the voice while it plays, after storing.
void BindLiveFields(BusPageControls& page, AudioWorkspaceState& state, BusVoice* voice) {
    // The voice may have ended when a spinner moves. Its pointer is only compared with the running
    // list, and used after a match while the lock is held.
    const auto live = [voice](std::function<void(AudioBus&, int32_t)> set) {
        return [voice, set](int32_t value) {
            ContainerVoices& running = RunningContainers();
            TMutexLocker hold(&running.lock);
            for (const auto& playing : running.voices)
                if (playing.get() == voice && voice->Root() != nullptr) set(*voice->Root(), value);
        };
    };
    const std::pair<Spinner*, std::function<void(AudioBus&, int32_t)>> fields[] = {
        {page.pan, [](AudioBus& bus, int32_t v) { bus.pan = float(v) / 100.0f; }},
        {page.lpf, [](AudioBus& bus, int32_t v) { bus.lpf = float(v); }},
        {page.hpf, [](AudioBus& bus, int32_t v) { bus.hpf = float(v); }},
        {page.pitch, [](AudioBus& bus, int32_t v) { bus.pitch = float(v) / 100.0f; }},
    };
    for (const auto& [spinner, set] : fields) {
        // Clearing drops the setters of the previous preview but also applyPage, which is
        // therefore added again, ahead of the live setter.
        spinner->valueHandlers.clear();
        spinner->valueHandlers.push_back(state.applyPage);
        spinner->valueHandlers.push_back(live(set));
    }
}

} // namespace

// Rows taken out of the grid are no longer reached by PreviewPlays, so their handlers stop feeding
// the earlier graph.
void EmptyValueGrid(BusPageControls& page) {
    Container& grid = *page.valueGrid;
    static_cast<GridSizer*>(grid.GetSizer())->Clear();
    const std::vector<Component*> rows = grid.GetChildren();
    for (Component* row : rows) {
        grid.RemoveChild(row);
        row->SetParent(nullptr);
        DeleteLater(row);
    }
}

// Sets x wherever a reached node reads the value, with the fields chosen by node type. It takes no
// lock itself, so the caller must hold the one of the running voices. A null node is accepted, so
// empty slots can be passed straight in.
void SetValueInGraph(AudioBus* node, int32_t valueId, float x) {
    if (node == nullptr) return;
    const auto reads = [valueId](const TTesObjRef& value) {
        return !value.IsEmpty() && value.GetRef().objectId == valueId;
    };
    if (auto* mix = dynamic_cast<soundengine::MixBus*>(node)) {
        for (soundengine::BlendTrack& track : mix->blendTracks)
            if (reads(track.value)) track.currentValue = x;
        for (soundengine::AutomationRecord& automation : mix->automations)
            if (reads(automation.value)) automation.currentValue = x;
        // The grid offers the values of the children too: they follow.
        for (const auto& child : mix->children)
            SetValueInGraph(child.get(), valueId, x);
        return;
    }
    if (auto* sync = dynamic_cast<soundengine::SyncBus*>(node)) {
        for (soundengine::AutomationRecord& automation : sync->automations)
            if (reads(automation.value)) automation.currentValue = x;
        // A marker takes the whole part only: 2.7 arrives as 2.
        for (soundengine::SyncMarker& marker : sync->markers)
            if (reads(marker.value)) marker.v = int32_t(x);
        for (const auto& running : sync->running)
            SetValueInGraph(running.instance.get(), valueId, x);
        for (const auto& child : sync->children)
            SetValueInGraph(child.get(), valueId, x);
        return;
    }
    if (auto* switcher = dynamic_cast<soundengine::SwitchBus*>(node)) {
        if (reads(switcher->value)) switcher->switchValue = x;
        // A switch is followed through its current and next bus, not its children.
        SetValueInGraph(switcher->current.get(), valueId, x);
        SetValueInGraph(switcher->next.get(), valueId, x);
        return;
    }
    if (auto* random = dynamic_cast<soundengine::RandomBus*>(node))
        for (const auto& instance : random->instances)
            SetValueInGraph(instance.get(), valueId, x);
}

// Returns null when there is nothing to play. The voice belongs to the running list, so the
// returned pointer is good only while the voice is there.
BusVoice* StartPreview(BusPageControls& page, AudioWorkspaceState& state, int32_t ms) {
    if (!state.busInstance && state.selectedContainer.IsEmpty()) return nullptr;
    StopAudioPreviews();
    // An edited bus is cloned, so live changes go to the copy. Earlier previews have stopped by
    // now, even if no graph comes out.
    std::unique_ptr<AudioBus> graph =
        state.busInstance ? state.busInstance->Clone() : soundengine::CreateDefaultBus(state.selectedContainer);
    if (!graph) return nullptr;
    // The voice's own seek needs a source, which the audio thread attaches
    // later: a fresh graph starts at the position itself.
    if (ms > 0) graph->Start(ms / 1000.0);
    auto owned = std::make_unique<BusVoice>(std::move(graph));
    // Taken before the move into the running list, which leaves owned empty.
    BusVoice* voice = owned.get();
    if (state.mixerInstance) {
        // The mixer is updated and attached before the voice joins the running list, so it is in
        // place once playback can begin.
        state.mixerInstance->RefreshValues();
        state.mixerInstance->UpdateParameters();
        voice->SetOutputMixer(state.mixerInstance.get());
    }
    {
        TMutexLocker hold(&RunningContainers().lock);
        AddRunningContainer(std::move(owned));
    }
    page.waveform->previewVoice = voice;
    EmptyValueGrid(page);
    ValueRows rows;
    rows.grid = static_cast<GridSizer*>(page.valueGrid->GetSizer());
    rows.gridOwner = page.valueGrid;
    rows.blendTracks = page.blendTracks;
    rows.root = voice->Root();
    RecursiveSearchValues(rows, voice->Root(), 0);
    // Mixer values get rows only when no bus instance is loaded; a null mixer adds none.
    if (!state.busInstance) RecursiveSearchValues(rows, state.mixerInstance.get());
    page.valueGrid->SetNeedsLayout();
    BindLiveFields(page, state, voice);
    return voice;
}

void StopPreview(BusPageControls& page) {
    StopAudioPreviews();
    // The tracks outlive the preview, so their positions are reset by hand.
    for (Component* child : page.blendTracks->GetChildren())
        if (auto* editor = dynamic_cast<MixTracksEditor*>(child); editor != nullptr && editor->GetMover()->track)
            editor->GetMover()->playPosition = MixTracksMover::kNoPlayPosition;
    EmptyValueGrid(page);
    page.valueGrid->SetNeedsLayout();
}

// Besides telling whether a voice runs, each call sends the rows' numbers again, so instances
// added to the graph since the last call get them too. The handlers take the lock already held
// here, so it must be one the same thread can take twice.
bool PreviewPlays(BusPageControls& page) {
    ContainerVoices& running = RunningContainers();
    TMutexLocker hold(&running.lock);
    if (running.voices.empty()) return false;
    // The running graph follows the value rows.
    for (Component* child : page.valueGrid->GetChildren())
        if (auto* spinner = dynamic_cast<Spinner*>(child))
            for (const auto& handler : spinner->valueHandlers)
                handler(spinner->GetValue());
    return true;
}
