/*
 * Takes the page's controls into the live bus or mixer and stores the result. ApplyBusPage copies
 * the controls, has the instance write its settings text and linked ids, and compares both with
 * what the object holds. Only a difference or a new file name leads to commands, which run as one
 * group. The text comes from the instance and not from the controls, so values without a control
 * here are written as the instance holds them.
 */
#include "audioeditor/AudioWorkspace.h"
#include "audioeditor/BusPage.h"
#include "audioeditor/Fader.h"
#include "commands/CommandGroup.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/BusBuilder.h"
#include "sound/bus/Containers.h"
#include "sound/bus/GeneratorBus.h"
#include "ui/toolkit/Buttons.h"
#include "window/ComboBox.h"
#include "window/EntrySpinner.h"

#include <string>
#include <vector>

namespace {

// Works on references so that buses and mixers share it. Pitch and pan are stored as hundredths of
// the spinner value: a pitch of 250 becomes 2.5 and a pan of -100 becomes -1. The other three are
// taken unscaled.
void CopyStrip(const BusPageControls& page, float& volume, float& pitch, float& pan, float& lpf, float& hpf) {
    volume = float(page.fader->value);
    pitch = float(page.pitch->GetValue()) / 100.0f;
    pan = float(page.pan->GetValue()) / 100.0f;
    lpf = float(page.lpf->GetValue());
    hpf = float(page.hpf->GetValue());
}

void CopyRandom(const BusPageControls& page, soundengine::RandomBus& random) {
    // The selections are positions in the radio lists of BuildRandomPanel: Random is 0 in the
    // first, Continuous is 1 in the second.
    random.random = page.playMode->GetSelection() == 0;
    random.continuous = page.stepMode->GetSelection() == 1;
    random.ctype = page.continuousType->GetSelection();
    // The three delays are stored as thousandths of the spinner value, so 1500 becomes 1.5.
    random.cdelay = page.continuousDelay->GetValue() / 1000.0;
    random.delay = page.initialDelay->GetValue() / 1000.0;
    random.jitter = page.delayJitter->GetValue() / 1000.0;
    random.volr = page.volumeRandomization->GetValue();
    random.pitchr = page.pitchRandomization->GetValue() / 100.0;
    random.dontrp = page.dontRepeat->GetValue();
}

void CopySwitch(const BusPageControls& page, soundengine::SwitchBus& switcher) {
    switcher.cfade = page.crossfade->checked;
    // Unlike the random container's delays, this length is stored as entered.
    switcher.cflen = page.crossfadeTime->GetValue();
    switcher.cont = page.continuous->checked;
    switcher.contpo = page.playOnce->checked;
    switcher.contdcfs = page.dontCrossfadeFromSilence->checked;
}

// A new file renames the sound after it; the rename heads the change's
// commands so that one undo takes back the name with the settings.
void AddSoundRename(const BusPageControls& page, soundengine::AudioSourceBus& source,
                    const TTesObjRef& object, std::vector<TEditCommand>& commands) {
    // The comparison must come before the assignment, since source.path still holds the old file.
    // An unchanged path adds no command, and ApplyBusPage then sees no rename.
    const std::string& chosen = page.path->GetPath();
    if (wxString::FromStdString(chosen) == wxString::FromStdString(source.path)) return;
    source.path = chosen;
    commands.push_back(
        TEditCommand::SetName(object, wxFileName::GetNameOnly(wxString::FromStdString(chosen))));
}

void CopyContainer(const BusPageControls& page, soundengine::AudioBus& bus, const TTesObjRef& object,
                   std::vector<TEditCommand>& commands) {
    CopyStrip(page, bus.volume, bus.pitch, bus.pan, bus.lpf, bus.hpf);
    bus.looping = page.looping->checked;
    // The count and Infinite say how a looping bus loops: without Looping
    // they are not shown as the bus's, and its loops stay as stored.
    if (bus.looping) bus.loops = page.infinite->checked ? 0 : page.loopCount->GetValue();
    // The casts are separate tests and not a chain, so a bus that fits several of these classes
    // gets the values of each.
    if (auto* generator = dynamic_cast<soundengine::GeneratorBus*>(&bus)) {
        const ComboBoxItem* item = page.generatorClass->GetSelectedItem();
        // Item 0 and no selection both mean no class and store an empty name.
        generator->className = page.generatorClass->GetSelection() > 0 && item != nullptr ? item->text : "";
    }
    if (auto* random = dynamic_cast<soundengine::RandomBus*>(&bus)) CopyRandom(page, *random);
    if (auto* source = dynamic_cast<soundengine::AudioSourceBus*>(&bus))
        AddSoundRename(page, *source, object, commands);
    if (auto* switcher = dynamic_cast<soundengine::SwitchBus*>(&bus)) CopySwitch(page, *switcher);
}

void CopyEqualizer(const BusPageControls& page, soundengine::AudioMixer& mixer) {
    const ComboBoxItem* item = page.eq->GetSelectedItem();
    // The item data carries an object id as a number; -1 stands for no equalizer, as does an empty
    // selection.
    const intptr_t chosen = item != nullptr ? reinterpret_cast<intptr_t>(item->clientData) : -1;
    if (chosen == -1) {
        mixer.eqEffect = TTesObjRef();
        return;
    }
    TTesObjFilter filter;
    TTessarline* data = GetTessarline();
    // When the data is absent, the filter does not parse or no object has the chosen id, the mixer
    // keeps the equalizer it had.
    if (data == nullptr || !filter.Parse(data, "\\eAudioBusses(VAudioBusType=6)")) return;
    TObjectVector effects;
    filter.CollectObjects(effects, 0, true);
    for (const TTesObjRef& effect : effects)
        if (effect.GetRef().objectId == chosen) mixer.eqEffect = effect;
}

// The objects the stored settings name, as ids.
std::vector<TObjectId> LinkedIds(const TTesObjRef& object) {
    // The order is kept, because the caller compares this list with the new ids element by
    // element.
    TObjectVector linked;
    object.GetLinkObjects(xn::AudioBusLinkedObjects, 0, linked);
    std::vector<TObjectId> ids;
    ids.reserve(linked.size());
    for (const TTesObjRef& entry : linked)
        ids.push_back(entry.GetRef());
    return ids;
}

} // namespace

int32_t RunCommandGroup(const std::vector<TEditCommand>& commands, const wxString& caption) {
    // The group object lives until the function returns and so encloses every command of the loop.
    CommandGroup group(caption);
    int32_t ran = 0;
    for (const TEditCommand& command : commands)
        if (command.Run()) ++ran;
    return ran;
}

void ApplyBusPage(BusPageControls& page, AudioWorkspaceState& state, const char* label) {
    // A copy, so that all steps below work on the object the change began with, even if the
    // selection moves meanwhile.
    const TTesObjRef object = state.selectedObject;
    if (object.IsEmpty()) return;
    std::vector<TEditCommand> commands;
    std::string settings;
    std::vector<TObjectId> ids;
    if (state.busInstance) {
        CopyContainer(page, *state.busInstance, object, commands);
        soundengine::SerializeBusSettings(*state.busInstance, settings, ids);
    }
    if (state.mixerInstance) {
        soundengine::AudioMixer& mixer = *state.mixerInstance;
        CopyStrip(page, mixer.volume, mixer.pitch, mixer.pan, mixer.lpf, mixer.hpf);
        // A hidden list says nothing about this mixer, so its equalizer is left alone.
        if (page.eq->IsVisible()) CopyEqualizer(page, mixer);
        mixer.WriteSettings(settings, ids);
    }
    // Must be read here: up to this point only a rename can have added a command, while the
    // settings commands follow below.
    const bool renamed = !commands.empty();
    // Controls that leave the object as it is stored make no step.
    if (!renamed && settings == object.GetString(xn::AudioBusSettings).c_str() && ids == LinkedIds(object))
        return;
    commands.push_back(TEditCommand::SetValue(object, xn::AudioBusSettings,
                                              TCommandValue::Text(wxString::FromStdString(settings))));
    // The text and the ids it was written with are stored together, so one undo takes back both.
    commands.push_back(TEditCommand::SetValue(object, xn::AudioBusLinkedObjects,
                                              TCommandValue::ListOf(ids, TCommandValue::LinkId)));
    // Stays set through the commands and the delivery of their link events, so that code called in
    // between can tell the page's own store from a foreign change.
    state.applying = true;
    RunCommandGroup(commands, label != nullptr
                                  ? SetValueCaption(wxString::FromStdString(tr(label)), ObjectCaption(object))
                                  : wxString());
    DispatchLinkEvents();
    state.applying = false;
    // Only a rename alters a name in the tree; other changes keep it as it stands.
    if (renamed && page.tree != nullptr) page.tree->Rebuild();
}
