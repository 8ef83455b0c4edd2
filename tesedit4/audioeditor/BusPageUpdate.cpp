/*
 * Fills the audio bus page for the selected object and shows the controls that fit its kind.
 * UpdateBusPage is the entry: it resets what the last selection left, then calls UpdateMixer if
 * the workspace holds a mixer instance, or else UpdateContainer if it holds a bus instance. Both
 * hide the special controls first, then show and load groups of them by type. Rows are only ever
 * added there, so the lists must be emptied before. Values flow from the instance to the controls,
 * though LoadSwitch may also store a default.
 */
#include "application/EditorUiScale.h"
#include "audioeditor/AudioPreview.h"
#include "audioeditor/AudioWaveformComponent.h"
#include "audioeditor/AudioWorkspace.h"
#include "audioeditor/BusPage.h"
#include "audioeditor/EffectKnobs.h"
#include "audioeditor/Fader.h"
#include "audioeditor/MixTracksEditor.h"
#include "audioeditor/SendsEditor.h"
#include "audioeditor/SyncBusEditor.h"
#include "audioeditor/SyncTracks.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "orlin/codegen/ScriptClassConstruction.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/Containers.h"
#include "sound/bus/GeneratorBus.h"
#include "sound/bus/MixBus.h"
#include "sound/bus/SettingsDocument.h"
#include "sound/bus/SyncBus.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/UiScale.h"
#include "window/ComboBox.h"
#include "window/EntrySpinner.h"
#include "window/ObjectComboItems.h"
#include "window/TCallbackLink.h"
#include "window/TesObjComboBox.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

constexpr int32_t kEqualizerKind = 9;
constexpr int32_t kSwitchListWidth = 250;
constexpr float kChildNameWidth = 200;
constexpr float kChildFieldWidth = 100;
constexpr float kChildRowHeight = 30;

// The caption is found by position, so the table must follow the bus type numbers: 1 gives "Bus",
// 6 gives "Effect". A type outside 0 to 7 gives an empty caption instead of a read past the table.
const char* KindCaption(int32_t kind) {
    static const char* const captions[] = {"MixContainer",    "Bus",    "RandomContainer", "Sound",
                                           "SyncContainer",   "SwitchContainer", "Effect", "Generator"};
    return kind >= 0 && kind < 8 ? captions[kind] : "";
}

// The match is exact and minds case. UpdateMixer shows no controls for these four names.
bool IsVolumeBus(const std::string& name) {
    for (const char* builtIn : {"eSoundVolume", "eMusicVolume", "eSpeechVolume", "eMovieVolume"})
        if (name == builtIn) return true;
    return false;
}

void Show(std::initializer_list<Component*> components, bool shown) {
    for (Component* component : components)
        if (component != nullptr) component->SetVisible(shown);
}

// Rows of the previous selection go to deferred deletion.
void EmptyList(Container& list) {
    // The sizer is cleared first, so it keeps no entries for rows that are about to go.
    if (auto* column = static_cast<AlignSizer*>(list.GetSizer())) column->Clear();
    // A copy, because RemoveChild changes the container's own list while the loop runs.
    const std::vector<Component*> rows = list.GetChildren();
    for (Component* row : rows) {
        list.RemoveChild(row);
        row->SetParent(nullptr);
        DeleteLater(row);
    }
}

void AddRow(Container& list, Component* row) { static_cast<AlignSizer*>(list.GetSizer())->Add(row); }

void ShowSpinnerRows(BusPageControls& page, bool shown) {
    Show({page.fader, page.pitchLabel, page.pitch, page.panLabel, page.pan, page.lpfLabel, page.lpf, page.hpfLabel,
          page.hpf},
         shown);
}

void ShowLoopRow(BusPageControls& page, bool shown) { Show({page.looping, page.loopCount, page.infinite}, shown); }

void ShowSwitchRows(BusPageControls& page, bool shown) {
    Show({page.crossfade, page.crossfadeTime, page.continuous, page.playOnce, page.dontCrossfadeFromSilence,
          page.switchLabel, page.switchLink},
         shown);
}

// Pitch and pan are fractions in the bus and hundredths in the spinners: pitch 1.25 shows as 125,
// pan -0.5 as -50. The filters are cut to whole numbers, so 37.9 shows as 37. BindLiveFields
// divides pitch and pan by the same 100, so both sides must change together.
void LoadStrip(BusPageControls& page, float volume, float pitch, float pan, float lpf, float hpf) {
    page.fader->value = volume;
    page.pitch->ShowValue(int32_t(std::lround(pitch * 100)));
    page.pan->ShowValue(int32_t(std::lround(pan * 100)));
    page.lpf->ShowValue(int32_t(lpf));
    page.hpf->ShowValue(int32_t(hpf));
}

// A bus loops only with looping on: its loops 0 is endless then, and no
// loop at all without it.
void LoadLoops(BusPageControls& page, const soundengine::AudioBus& bus) {
    page.infinite->checked = bus.looping && bus.loops == 0;
    // The counter shows at least 1: loops 0 with looping on shows 1 and checks the endless box,
    // loops 3 shows 3 and leaves it clear.
    page.loopCount->ShowValue(bus.loops < 1 ? 1 : bus.loops);
    page.looping->checked = bus.looping;
}

// The entry for no link is selected up front, so it stays chosen when the mixer's effect is not
// found or the data cannot be read.
void FillEqList(BusPageControls& page, const soundengine::AudioMixer& mixer) {
    page.eq->Clear();
    // Item data is an object id carried in the pointer, not an address; -1 stands for no object.
    page.eq->Append(tr("EmptyLink"), reinterpret_cast<void*>(intptr_t(-1)));
    page.eq->SetSelection(0);
    TTesObjFilter filter;
    TTessarline* data = GetTessarline();
    if (data == nullptr || !filter.Parse(data, "\\eAudioBusses(VAudioBusType=6)")) return;
    TObjectVector effects;
    filter.CollectObjects(effects, 0, true);
    for (const TTesObjRef& effect : effects) {
        // The filter picks by bus type alone, so the stored settings decide which effects are
        // equalizers.
        if (!IsEqualizerSettings(effect.GetString(xn::AudioBusSettings).c_str())) continue;
        page.eq->Append(effect.GetName().c_str(), reinterpret_cast<void*>(intptr_t(effect.GetRef().objectId)));
        if (mixer.eqEffect == effect) page.eq->SetSelection(page.eq->GetCount() - 1);
    }
}

// Each row is given an index into mixer.sends, so rows stand in the order of the vector.
void AddSendRows(BusPageControls& page, AudioWorkspaceState& state, soundengine::AudioMixer& mixer) {
    for (size_t i = 0; i < mixer.sends.size(); ++i)
        AddSendRow(page, state, mixer, i);
}

void AddBlendTrackRows(BusPageControls& page, AudioWorkspaceState& state, soundengine::MixBus& mix) {
    for (size_t i = 0; i < mix.blendTracks.size(); ++i)
        AddBlendTrackRow(page, state, mix, i);
}

void AddAutomationRows(BusPageControls& page, AudioWorkspaceState& state, size_t count) {
    for (size_t i = 0; i < count; ++i)
        AddAutomationRow(page, state, i);
}

// The header goes in even when the mix has no children. Its blank first cell takes the width of
// the name column and moves the three titles past it.
void AddChildRows(BusPageControls& page, const soundengine::MixBus& mix) {
    auto* header = new Container("");
    auto* headerRow = new AlignSizer(0);
    header->SetSizer(headerRow);
    auto* blank = new Label("");
    blank->SetMinSize(kChildNameWidth, kChildRowHeight);
    headerRow->Add(blank);
    for (const char* title : {"Volume", "Pitch", "LPF"}) {
        auto* label = new Label(tr(title));
        label->SetMinSize(kChildFieldWidth, kChildRowHeight);
        headerRow->Add(label);
    }
    AddRow(*page.childRows, header);
    for (const auto& child : mix.children) {
        if (!child) continue;
        auto* row = new AudioPreview;
        row->SetMinSize(10000, kChildRowHeight * UiScale());
        row->Show(child->name, int32_t(child->volume), int32_t(child->pitch), int32_t(child->lpf));
        AddRow(*page.childRows, row);
    }
}

void FillGeneratorList(BusPageControls& page, const soundengine::GeneratorBus& generator) {
    page.generatorClass->Clear();
    // This blank entry stays selected when className matches none of the compiled classes.
    page.generatorClass->Append("", nullptr);
    page.generatorClass->SetSelection(0);
    for (const TScriptClassInfo& info : LastCompiledClassesDerivedFrom("AudioSource", 0)) {
        page.generatorClass->Append(info.name, info.owner);
        if (info.name == generator.className) page.generatorClass->SetSelection(page.generatorClass->GetCount() - 1);
    }
}

// Flags become list positions: random picks entry 0 of the play mode, continuous picks entry 1 of
// the step mode. ctype is used as a position directly, so that list must keep the order of its
// numbers. Delays and jitter are multiplied by 1000, so 0.25 shows as 250.
void LoadRandom(BusPageControls& page, const soundengine::RandomBus& random) {
    page.playMode->SetSelection(random.random ? 0 : 1);
    page.stepMode->SetSelection(random.continuous ? 1 : 0);
    page.continuousType->SetSelection(random.ctype);
    page.continuousDelay->ShowValue(int32_t(std::lround(random.cdelay * 1000)));
    page.initialDelay->ShowValue(int32_t(std::lround(random.delay * 1000)));
    page.delayJitter->ShowValue(int32_t(std::lround(random.jitter * 1000)));
    page.pitchRandomization->ShowValue(int32_t(std::lround(random.pitchr * 100)));
    page.volumeRandomization->ShowValue(int32_t(random.volr));
    page.dontRepeat->ShowValue(random.dontrp);
}

void LoadSwitch(BusPageControls& page, AudioWorkspaceState& state, soundengine::SwitchBus& switcher) {
    page.crossfade->checked = switcher.cfade;
    page.crossfadeTime->ShowValue(switcher.cflen);
    page.continuous->checked = switcher.cont;
    page.playOnce->checked = switcher.contpo;
    page.dontCrossfadeFromSilence->checked = switcher.contdcfs;
    TesObjComboBox& list = *page.switchLink;
    list.SetWidth(kSwitchListWidth);
    AudioWorkspaceState* shared = &state;
    soundengine::SwitchBus* live = &switcher;
    // Older handlers hold a pointer to the switch of an earlier load. They are dropped before the
    // new one is added, so a choice writes to this bus alone.
    list.selectionHandlers.clear();
    list.selectionHandlers.push_back([shared, live, &list](int32_t) {
        live->value = list.GetSelection() >= 0 ? ComboBoxGetSelectedObject(list) : TTesObjRef();
        if (shared->applyPage) shared->applyPage(0);
    });
    TTesObjFilter filter;
    if (GetTessarline() != nullptr && filter.Parse(GetTessarline(), "\\eAudioBusses\\VAudioBusValues\\eValues"))
        list.SetObjFilter(&filter, 1, TTesObjRef(), false, false, false, std::string());
    if (!switcher.value.IsEmpty()) {
        ComboBoxSelectRef(list, switcher.value);
        return;
    }
    // With no value stored, an entry the list has already selected would show without being in the
    // bus. It is copied into the bus and applied; if nothing is selected, the value stays empty.
    if (list.GetSelection() < 0) return;
    switcher.value = ComboBoxGetSelectedObject(list);
    if (state.applyPage) state.applyPage(0);
}

// Everything is hidden first, since the last page may have been a container's. The early return
// for a built-in volume bus therefore leaves these controls hidden.
void UpdateMixer(BusPageControls& page, AudioWorkspaceState& state, const TTesObjRef& object) {
    soundengine::AudioMixer& mixer = *state.mixerInstance;
    Show({page.pagePane, page.randomPanel, page.outputLabel, page.outputBus, page.eqLabel, page.eq,
          page.filenameLabel, page.path, page.generatorClass, page.effectTypeLabel, page.effectType,
          page.presetsLabel, page.presets, page.newBlendTrack, page.newAutomation, page.newSend, page.childRows,
          page.syncPane},
         false);
    ShowSpinnerRows(page, false);
    ShowLoopRow(page, false);
    ShowSwitchRows(page, false);
    const int32_t kind = object.GetInt(xn::AudioBusType);
    if (kind == 1) {
        if (IsVolumeBus(object.GetName().c_str())) return;
        Show({page.pagePane, page.newAutomation, page.newSend}, true);
        AddAutomationRows(page, state, mixer.automations.size());
        AddSendRows(page, state, mixer);
        LoadStrip(page, mixer.volume, mixer.pitch, mixer.pan, mixer.lpf, mixer.hpf);
        ShowSpinnerRows(page, true);
        Show({page.eqLabel, page.eq}, true);
        FillEqList(page, mixer);
        return;
    }
    Show({page.effectTypeLabel, page.effectType}, true);
    if (auto* effect = dynamic_cast<soundengine::AudioEffect*>(&mixer)) {
        page.effectType->SetSelection(effect->kind);
        const bool reverb = effect->kind == 0 || effect->kind == 1;
        Show({page.presetsLabel, page.presets}, reverb);
        // A new reverb starts from the first preset, which rebuilds the page.
        if (reverb && effect->parameters.empty() && page.presets->GetCount() > 0) {
            // The handlers are copied because running them rebuilds the page and may change the
            // list being walked. The return matters too: the nested pass has done the work, and
            // effect may no longer be the current instance. The preset has to fill the parameters,
            // or each rebuild would end up here again.
            const auto handlers = page.presets->selectionHandlers;
            for (const auto& handler : handlers)
                handler(0);
            return;
        }
        // The knobs share the container of the blend track rows, so emptying that list removes
        // them as well.
        BuildEffectKnobs(*page.blendTracks, *effect, state.applyPage);
    }
    Show({page.pagePane}, true);
}

// Starts from what containers share: strip, loops and output bus. The casts below then adjust this
// for each type, so order counts: the loop row is shown first and hidden again for random and
// switch buses.
void UpdateContainer(BusPageControls& page, AudioWorkspaceState& state, const TTesObjRef& object) {
    soundengine::AudioBus& bus = *state.busInstance;
    Show({page.pagePane, page.syncPane, page.newBlendTrack, page.newAutomation, page.newSend, page.effectTypeLabel,
          page.effectType, page.presetsLabel, page.presets, page.eqLabel, page.eq, page.childRows,
          page.filenameLabel, page.path},
         false);
    ShowSwitchRows(page, false);
    ShowSpinnerRows(page, true);
    ShowLoopRow(page, true);
    Show({page.outputLabel, page.outputBus}, true);
    page.outputBus->SetObject(object, xn::AudioBusOutputBus);
    LoadStrip(page, bus.volume, bus.pitch, bus.pan, bus.lpf, bus.hpf);
    LoadLoops(page, bus);
    auto* generator = dynamic_cast<soundengine::GeneratorBus*>(&bus);
    Show({page.generatorClass}, generator != nullptr);
    if (generator != nullptr) FillGeneratorList(page, *generator);
    Show({page.randomPanel}, false);
    if (auto* random = dynamic_cast<soundengine::RandomBus*>(&bus)) {
        ShowLoopRow(page, false);
        Show({page.randomPanel}, true);
        LoadRandom(page, *random);
    }
    if (auto* source = dynamic_cast<soundengine::AudioSourceBus*>(&bus)) {
        Show({page.filenameLabel, page.path, page.waveform}, true);
        page.path->SetEnabled(true);
        page.path->SetPath(source->path);
        page.waveform->SetSound(source->path);
    }
    if (auto* sync = dynamic_cast<soundengine::SyncBus*>(&bus)) {
        Show({page.syncPane}, true);
        // The editor gets a plain pointer to the bus; the next UpdateBusPage replaces it with null
        // before anything else is loaded.
        page.syncEditor->SetContainer(sync);
        // The views are made on the editor's first size pass.
        if (SyncTracks* tracks = page.syncEditor->GetTracks()) tracks->ClearTracks();
    }
    if (auto* switcher = dynamic_cast<soundengine::SwitchBus*>(&bus)) {
        ShowSwitchRows(page, true);
        Show({page.pagePane}, true);
        ShowLoopRow(page, false);
        LoadSwitch(page, state, *switcher);
    }
    if (auto* sync = dynamic_cast<soundengine::SyncBus*>(&bus)) {
        AddAutomationRows(page, state, sync->automations.size());
        Show({page.newAutomation, page.pagePane}, true);
    }
    if (auto* mix = dynamic_cast<soundengine::MixBus*>(&bus)) {
        Show({page.childRows, page.newBlendTrack, page.newAutomation, page.pagePane}, true);
        AddBlendTrackRows(page, state, *mix);
        AddAutomationRows(page, state, mix->automations.size());
        AddChildRows(page, *mix);
    }
    page.pageArea->SetNeedsLayout();
}

} // namespace

// True when the settings parse to an array with at least one object whose type is "effect" and
// whose effect number is 9. Text that does not parse, or a top-level object, gives false. Elements
// that are not objects are passed over before their fields are read.
bool IsEqualizerSettings(const std::string& stored) {
    rapidjson::Document document;
    if (!soundengine::ParseStoredSettings(stored, document) || !document.IsArray()) return false;
    for (const auto& element : document.GetArray())
        if (element.IsObject() && soundengine::JsonString(element, "type") == "effect" &&
            soundengine::JsonInt(element, "effect") == kEqualizerKind)
            return true;
    return false;
}

void UpdateBusPage(BusPageControls& page, AudioWorkspaceState& state) {
    // A copy, since the preset handlers run by UpdateMixer can rebuild the page while this pass
    // still needs the object for the data link.
    const TTesObjRef object = state.selectedObject;
    const int32_t kind = object.GetInt(xn::AudioBusType);
    page.waveform->SetVisible(false);
    page.waveform->SetSound("");
    page.path->SetPath("");
    page.path->SetEnabled(false);
    std::string caption = tr(KindCaption(kind)) + ": " + object.GetName().c_str();
    if (kind == soundengine::kSourceBus && state.busInstance) caption += " / " + state.busInstance->GetInfo();
    page.caption->SetText(caption);
    page.syncEditor->SetContainer(nullptr);
    // The cast gives the braced list a single element type, which the loop needs.
    for (Container* list : {page.blendTracks, page.automations, page.sends, static_cast<Container*>(page.childRows)})
        EmptyList(*list);
    // A mixer instance wins when both are set. With neither, the lists stay empty and the other
    // controls keep the visibility they had.
    if (state.mixerInstance)
        UpdateMixer(page, state, object);
    else if (state.busInstance)
        UpdateContainer(page, state, object);
    page.pagePane->SetNeedsLayout();
    if (state.dataLink && state.dataLink->link) state.dataLink->link->SetObject(object, -1);
}
