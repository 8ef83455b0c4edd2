/*
 * Builds the row for one mixer send and binds its controls straight to the live MixerSend. SetSend
 * picks the send and loads its values into the controls; from then on each handler writes its own
 * field and calls Changed, which tells the listeners.
 */
#include "audioeditor/SendsEditor.h"

#include "application/EditorUiScale.h"
#include "audioeditor/AudioDrawing.h"
#include "audioeditor/Knob.h"
#include "audioeditor/ObjectBoxes.h"
#include "datalayer/EditorTranslation.h"
#include "sound/bus/AudioMixer.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Label.h"
#include "window/TesObjComboBox.h"

namespace {

constexpr int32_t kEffectBoxWidth = 150;
constexpr float kRowHeight = 50;

} // namespace

SendsEditor::SendsEditor() : CssContainer("blendcontainer") {
    SetMinSize(kUnsetSize, kRowHeight);
    effectBox = new TesObjComboBox;
    effectBox->SetWidth(kEffectBoxWidth);
    gainKnob = new Knob;
    scaleKnob = new Knob;
    for (Knob* knob : {gainKnob, scaleKnob}) {
        knob->minValue = 0;
        knob->maxValue = 1;
        knob->value = 1;
    }
    removeButton = new Bitmap(SkinImagePath() + "toolbar/delete.png", "");
    auto* row = new AlignSizer(0);
    SetSizer(row);
    row->Add(new Label(tr("Source")), -1, 0);
    row->Add(effectBox, -1, 0);
    row->Add(new Label(tr("Gain")), -1, 0);
    row->Add(gainKnob, -1, 0);
    row->Add(new Label(tr("ScaleSource")), -1, 0);
    row->Add(scaleKnob, -1, 0);
    row->Add(removeButton, -1, 0);
    effectBox->selectionHandlers.push_back([this](int32_t) {
        // The controls exist before SetSend has found a send, so each handler has to allow for
        // null.
        if (send == nullptr) return;
        send->target = ChosenObject(*effectBox);
        Changed();
    });
    gainKnob->onChange.push_back([this](double value) {
        if (send == nullptr) return;
        send->level = float(value);
        Changed();
    });
    scaleKnob->onChange.push_back([this](double value) {
        if (send == nullptr) return;
        send->scale = float(value);
        Changed();
    });
}

void SendsEditor::Changed() { CallEach(onChange, 0); }

void SendsEditor::SetSend(soundengine::AudioMixer* live, int32_t index) {
    // The list is filled before the send is looked at, because the default target below is taken
    // from it.
    ListObjects(*effectBox, "\\eAudioBusses(VAudioBusType=6)");
    mixer = live;
    // This points into the mixer's vector, so SetSend must be called again after sends are added
    // or removed.
    send = live != nullptr && index >= 0 && index < int32_t(live->sends.size()) ? &live->sends[size_t(index)] : nullptr;
    if (send == nullptr) return;
    // A send without a target takes the box's selection or else its first object. Merely showing
    // such a send therefore changes it and calls onChange.
    if (send->target.IsEmpty()) {
        send->target = ChosenObject(*effectBox);
        Changed();
    }
    ChooseObject(*effectBox, send->target);
    gainKnob->value = send->level;
    scaleKnob->value = send->scale;
}

