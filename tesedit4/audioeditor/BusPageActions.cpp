#include "audioeditor/AudioWaveformComponent.h"
#include "audioeditor/AudioWorkspace.h"
#include "audioeditor/BusPage.h"
#include "audioeditor/MixTracksEditor.h"
#include "audioeditor/SendsEditor.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/MixBus.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/ScrollPane.h"

namespace {

// Removes element index of the live list, then stores and rebuilds the page.
template <class List>
std::function<void()> RemoveRow(AudioWorkspaceState& state, List& list, size_t index) {
    AudioWorkspaceState* shared = &state;
    return [shared, &list, index] {
        if (index >= list.size()) return;
        list.erase(list.begin() + std::ptrdiff_t(index));
        if (shared->applyPage) shared->applyPage(0);
        if (shared->updatePage) shared->updatePage();
    };
}

void AppendRow(Container& list, Component* row) { static_cast<AlignSizer*>(list.GetSizer())->Add(row); }

void Relayout(BusPageControls& page) {
    page.pageArea->SetNeedsLayout();
    page.pagePane->SetNeedsLayout();
}

void NewBlendTrack(BusPageControls& page, AudioWorkspaceState& state) {
    auto* mix = dynamic_cast<soundengine::MixBus*>(state.busInstance.get());
    if (mix == nullptr) return;
    mix->blendTracks.emplace_back();
    AddBlendTrackRow(page, state, *mix, mix->blendTracks.size() - 1);
    Relayout(page);
    if (state.applyPage) state.applyPage(0);
}

void NewSend(BusPageControls& page, AudioWorkspaceState& state) {
    if (!state.mixerInstance) return;
    state.mixerInstance->sends.emplace_back();
    AddSendRow(page, state, *state.mixerInstance, state.mixerInstance->sends.size() - 1);
    Relayout(page);
    if (state.applyPage) state.applyPage(0);
}

} // namespace

void AddSendRow(BusPageControls& page, AudioWorkspaceState& state, soundengine::AudioMixer& mixer, size_t index) {
    auto* row = new SendsEditor;
    AppendRow(*page.sends, row);
    row->SetSend(&mixer, int32_t(index));
    row->onChange.push_back(state.applyPage);
    row->GetRemoveButton()->clickHandlers.push_back(RemoveRow(state, mixer.sends, index));
}

void AddBlendTrackRow(BusPageControls& page, AudioWorkspaceState& state, soundengine::MixBus& mix, size_t index) {
    auto* row = new MixTracksEditor;
    AppendRow(*page.blendTracks, row);
    row->SetBlendTrack(&mix, int32_t(index));
    row->onChange.push_back(state.applyPage);
    row->GetRemoveButton()->clickHandlers.push_back(RemoveRow(state, mix.blendTracks, index));
}

void ConnectPageActions(std::shared_ptr<BusPageControls> page, AudioWorkspaceState& state) {
    AudioWorkspaceState* shared = &state;
    BusPageControls* controls = page.get();
    page->newBlendTrack->clickHandlers.push_back([controls, shared] { NewBlendTrack(*controls, *shared); });
    page->newSend->clickHandlers.push_back([controls, shared] { NewSend(*controls, *shared); });
    state.startPreview = [page, shared](int32_t ms) { StartPreview(*page, *shared, ms); };
    page->waveform->seekHandler = [controls, shared](int32_t ms) { return StartPreview(*controls, *shared, ms); };
    Bitmap* play = page->transport[1];
    Bitmap* pause = page->transport[2];
    play->clickHandlers.push_back([shared] {
        if (shared->startPreview) shared->startPreview(0);
    });
    pause->clickHandlers.push_back([controls] { StopPreview(*controls); });
    pause->enableCondition = [controls] { return PreviewPlays(*controls); };
}
