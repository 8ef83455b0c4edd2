#pragma once

// One automation of a live bus: the game value that drives it, what it acts
// on (the bus, or a child or lane of a container), the parameter and the
// mapping, with a curve editor for the drawn mapping. One of three set-ups
// decides what the choosers offer: a mixer bus, a mix container or a sync
// container. Each change is written into the live automation at once and
// then told through onChange (0); storing the bus is the owner's job.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <functional>
#include <vector>

class Bitmap;
class ComboBox;
class FloatCurveEditor;
class Label;
class TTesObjRef;
class TesObjComboBox;

namespace soundengine {
class AudioMixer;
class MixBus;
class SyncBus;
struct AutomationRecord;
} // namespace soundengine

class AutomationEditor : public Container, public CssSkinnedObject {
public:
    static constexpr float kCurveHeight = 200;
    static constexpr float kPlainHeight = 60;

    AutomationEditor();
    ~AutomationEditor() override;

    void UpdateSize() override;

    void SetupMixer(soundengine::AudioMixer* mixer, const TTesObjRef& object, int32_t index);
    void SetupMix(soundengine::MixBus* mix, const TTesObjRef& object, int32_t index);
    void SetupSync(soundengine::SyncBus* sync, const TTesObjRef& object, int32_t index);
    // Shows the automation in the controls and fits the curve editor to its
    // parameter.
    void Refresh();

    TesObjComboBox* GetValueBox() const { return valueBox; }
    ComboBox* GetTargetBox() const { return targetBox; }
    ComboBox* GetTypeBox() const { return typeBox; }
    ComboBox* GetParameterBox() const { return parameterBox; }
    Label* GetTargetLabel() const { return targetLabel; }
    Bitmap* GetRemoveButton() const { return removeButton; }
    FloatCurveEditor* GetCurveEditor() const { return curveEditor; }
    soundengine::AutomationRecord* GetAutomation() const { return automation; }

    std::vector<std::function<void(int32_t)>> onChange;

private:
    void Changed();
    // Takes the record at the index of the list, or none.
    void TakeAutomation(std::vector<soundengine::AutomationRecord>& list, int32_t index);
    void FillParameters(const std::vector<int32_t>& codes);
    // The first listed value for an automation without one, told once.
    void TakeFirstValue();
    void ShowCurve();
    // The curve as the settings text stores it.
    void StoreCurve();

    TesObjComboBox* valueBox = nullptr;
    ComboBox* targetBox = nullptr;
    ComboBox* typeBox = nullptr;
    ComboBox* parameterBox = nullptr;
    Label* targetLabel = nullptr;
    soundengine::AutomationRecord* automation = nullptr;
    Bitmap* removeButton = nullptr;
    soundengine::MixBus* mixOwner = nullptr;
    soundengine::SyncBus* syncOwner = nullptr;
    soundengine::AudioMixer* mixerOwner = nullptr;
    FloatCurveEditor* curveEditor = nullptr;
    bool laidOut = false;
};
