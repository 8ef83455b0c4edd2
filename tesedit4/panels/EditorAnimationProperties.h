#pragma once

// How one animation plays, beside its editor: the model animation it shows
// and how fast, pause, loops or endless looping, replay mode, random and
// individual pauses, direction (and a turn's end direction), movement, the
// action it runs and its mirror. The rows shown and enabled follow the kind
// of animation. The animation editor fills the three model combo boxes'
// items from the loaded model. UI thread only.

#include "window/TesEditor.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class AlignSizer;
class CheckBox;
class Component;
class GridSizer;
class Label;
class TesCheckBox;
class TesComboBox;
class TesDirectionCtrl;
class TesLinkComboBox;
class TesLinkCtrl;
class TesRadioButton;
class TesSpinCtrl;

// The item whose text equals the text, or -1.
int32_t FindComboItem(const TesComboBox& box, const std::string& text);

class EditorAnimationProperties : public TesEditor {
public:
    EditorAnimationProperties();

    void SetObject(const TTesObjRef& object) override;
    void UpdateControls() override;

    // Filled by the animation editor: the 3D model's animations in the
    // model's order (the index written is the position), the skeleton's
    // files and the chosen file's animation names.
    TesComboBox* modelAnimIndex = nullptr;
    TesComboBox* modelFile = nullptr;
    TesComboBox* modelName = nullptr;

    CheckBox* GetInfiniteBox() const { return infinite; }

private:
    Label* modelAnimIndexLabel = nullptr;
    Label* modelSpeedLabel = nullptr;
    TesSpinCtrl* modelSpeed = nullptr;
    Label* pauseLabel = nullptr;
    TesSpinCtrl* pause = nullptr;
    Label* loopsLabel = nullptr;
    TesSpinCtrl* loops = nullptr;
    CheckBox* infinite = nullptr; // bound to no field: written for
    std::array<TesRadioButton*, 4> replay{};
    TesCheckBox* randomPause = nullptr;
    TesCheckBox* individualPause = nullptr;
    Label* directionLabel = nullptr;
    TesDirectionCtrl* direction = nullptr;
    Label* endDirectionLabel = nullptr;
    TesDirectionCtrl* endDirection = nullptr;
    TesCheckBox* move = nullptr;
    TesLinkCtrl* action = nullptr;
    Label* mirrorLabel = nullptr;
    TesLinkComboBox* mirror = nullptr;
    TesCheckBox* mirrorCopied = nullptr;

    void CreateControls();
    void AddValueRows(GridSizer& grid);
    void AddPlayRows(AlignSizer& column);
    void RegisterControls();
    void WriteInfinite();
};
