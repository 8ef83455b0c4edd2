/*
 * Lets the author grow and shrink the lists of the selected live object and runs its preview. A
 * New button appends an element to the live vector, adds its row editor, asks for a new layout and
 * then stores through applyPage. A row's remove button erases the element, stores, and has
 * updatePage load the page again. Both ways change the live instance first, because the stored
 * text is written from it.
 */
#include "audioeditor/AudioWaveformComponent.h"
#include "audioeditor/AudioWorkspace.h"
#include "audioeditor/AutomationEditor.h"
#include "audioeditor/BusPage.h"
#include "audioeditor/MixTracksEditor.h"
#include "audioeditor/SendsEditor.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/MixBus.h"
#include "sound/bus/SyncBus.h"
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
    // The handler keeps the state's address and a reference to the list, so both must outlive the
    // row that owns the handler.
    AudioWorkspaceState* shared = &state;
    return [shared, &list, index] {
        // The index is fixed when the row is made. Erasing element 1 of three moves element 2 down
        // to 1, so the rows behind it need the update below to match the list again.
        if (index >= list.size()) return;
        list.erase(list.begin() + std::ptrdiff_t(index));
        if (shared->applyPage) shared->applyPage(0);
        if (shared->updatePage) shared->updatePage();
    };
}

// The cast is unchecked: a list container must have an AlignSizer, which ColumnContainer gives the
// page's lists.
void AppendRow(Container& list, Component* row) { static_cast<AlignSizer*>(list.GetSizer())->Add(row); }

void Relayout(BusPageControls& page) {
    page.pageArea->SetNeedsLayout();
    page.pagePane->SetNeedsLayout();
}

void NewBlendTrack(BusPageControls& page, AudioWorkspaceState& state) {
    // A missing instance and one of another kind both give null here, so the button does nothing
    // for them.
    auto* mix = dynamic_cast<soundengine::MixBus*>(state.busInstance.get());
    if (mix == nullptr) return;
    mix->blendTracks.emplace_back();
    AddBlendTrackRow(page, state, *mix, mix->blendTracks.size() - 1);
    Relayout(page);
    // Stored last, so that the new element is already part of the text.
    if (state.applyPage) state.applyPage(0);
}

// The automation list of the selection: the bus's, or a mix or sync container's.
std::vector<soundengine::AutomationRecord>* AutomationList(AudioWorkspaceState& state) {
    // The mixer is asked first, and AddAutomationRow chooses its set-up in the same order. The
    // pointer leads into the live instance and is good only as long as that instance.
    if (state.mixerInstance) return &state.mixerInstance->automations;
    if (auto* mix = dynamic_cast<soundengine::MixBus*>(state.busInstance.get())) return &mix->automations;
    if (auto* sync = dynamic_cast<soundengine::SyncBus*>(state.busInstance.get())) return &sync->automations;
    return nullptr;
}

void NewAutomation(BusPageControls& page, AudioWorkspaceState& state) {
    std::vector<soundengine::AutomationRecord>* list = AutomationList(state);
    if (list == nullptr) return;
    list->emplace_back();
    AddAutomationRow(page, state, list->size() - 1);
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
    // The row is loaded before applyPage is attached, so loading it cannot store the page through
    // that handler. applyPage is copied as it stands now and must therefore be bound before rows
    // are made.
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

void AddAutomationRow(BusPageControls& page, AudioWorkspaceState& state, size_t index) {
    std::vector<soundengine::AutomationRecord>* list = AutomationList(state);
    if (list == nullptr) return;
    auto* row = new AutomationEditor;
    AppendRow(*page.automations, row);
    const int32_t at = int32_t(index);
    // The last branch needs no check: AutomationList gave a list, and with the mixer and the mix
    // container ruled out only a sync container remains.
    if (state.mixerInstance)
        row->SetupMixer(state.mixerInstance.get(), state.selectedObject, at);
    else if (auto* mix = dynamic_cast<soundengine::MixBus*>(state.busInstance.get()))
        row->SetupMix(mix, state.selectedObject, at);
    else
        row->SetupSync(static_cast<soundengine::SyncBus*>(state.busInstance.get()), state.selectedObject, at);
    row->onChange.push_back(state.applyPage);
    row->GetRemoveButton()->clickHandlers.push_back(RemoveRow(state, *list, index));
}

void ConnectPageActions(std::shared_ptr<BusPageControls> page, AudioWorkspaceState& state) {
    AudioWorkspaceState* shared = &state;
    // Most handlers here hold the plain pointer; the shared one kept in startPreview keeps the
    // controls alive for them.
    BusPageControls* controls = page.get();
    page->newBlendTrack->clickHandlers.push_back([controls, shared] { NewBlendTrack(*controls, *shared); });
    page->newAutomation->clickHandlers.push_back([controls, shared] { NewAutomation(*controls, *shared); });
    page->newSend->clickHandlers.push_back([controls, shared] { NewSend(*controls, *shared); });
    state.startPreview = [page, shared](int32_t ms) { StartPreview(*page, *shared, ms); };
    page->waveform->seekHandler = [controls, shared](int32_t ms) { return StartPreview(*controls, *shared, ms); };
    // Positions follow the order in which BuildValueSide adds the images: 0 backward, 1 play, 2
    // pause, 3 forward.
    Bitmap* play = page->transport[1];
    Bitmap* pause = page->transport[2];
    play->clickHandlers.push_back([shared] {
        // Looked up at the click, so a later startPreview is used; playing begins at 0 ms.
        if (shared->startPreview) shared->startPreview(0);
    });
    pause->clickHandlers.push_back([controls] { StopPreview(*controls); });
    pause->enableCondition = [controls] { return PreviewPlays(*controls); };
}
