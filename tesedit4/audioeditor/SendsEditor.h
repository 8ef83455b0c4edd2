#pragma once

// One send of a live mixer: the effect bus it feeds, its gain and the scale
// of the direct signal while it plays, and a remove button. Each change is
// written into the live send at once and then told through onChange (0);
// storing the mixer is the owner's job.

#include "ui/toolkit/CssContainer.h"

#include <functional>
#include <vector>

namespace soundengine {
class AudioMixer;
struct MixerSend;
} // namespace soundengine

class Bitmap;
class Knob;
class TesObjComboBox;

class SendsEditor : public CssContainer {
public:
    SendsEditor();

    void SetSend(soundengine::AudioMixer* mixer, int32_t index);

    Knob* GetGainKnob() const { return gainKnob; }
    Knob* GetScaleKnob() const { return scaleKnob; }
    TesObjComboBox* GetEffectBox() const { return effectBox; }
    Bitmap* GetRemoveButton() const { return removeButton; }

    std::vector<std::function<void(int32_t)>> onChange;

private:
    void Changed();

    TesObjComboBox* effectBox = nullptr;
    Knob* gainKnob = nullptr;
    Knob* scaleKnob = nullptr;
    soundengine::MixerSend* send = nullptr;
    Bitmap* removeButton = nullptr;
    soundengine::AudioMixer* mixer = nullptr;
};
