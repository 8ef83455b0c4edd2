#pragma once

// The panel of one outfit: its random-animation times, walking speed and
// sliding walk, and for outfits drawn as a 3D model the model with its bone
// files, scale, camera, lighting, shadow and outline. The model rows show
// only while the outfit names a model; writing a model also stores the
// model's texture list in the same undo step. UI thread only.

#include "window/TesEditor.h"

#include <array>

class ComboBox;
class Label;
class RadioButton;
class TesCheckBox;
class TesColorCtrl;
class TesPathCtrl;
class TesPathsCtrl;
class TesRadioButton;
class TesSpinCtrl;

class EditorOutfitProperties : public TesEditor {
public:
    enum Lighting { kLightingNone, kLightingRealistic, kLightingCartoon };

    EditorOutfitProperties();
    void UpdateControls() override;

    // The lighting button's command group on the shown outfit.
    void WriteLighting(Lighting lighting);
    // After the model path was written: the texture list, in the write's step.
    void StoreModelTextures(const TTesObjRef& outfit);

    TesPathCtrl* GetModel() const { return model; }
    RadioButton* GetLightingButton(Lighting lighting) const { return lightingButtons[size_t(lighting)]; }
    ComboBox* GetLightPosition(int32_t axis) const { return lightPositions[size_t(axis)]; }
    TesSpinCtrl* GetToonNuances() const { return toonNuances; }
    TesColorCtrl* GetLightColor() const { return lightColor; }
    TesColorCtrl* GetAmbientColor() const { return ambientColor; }
    TesSpinCtrl* GetAmbientOcclusion() const { return ambientOcclusion; }
    TesSpinCtrl* GetTurnSpeed() const { return turnSpeed; }
    TesPathsCtrl* GetBoneFiles() const { return boneFiles; }
    TesSpinCtrl* GetRandomMin() const { return randomMin; }

private:
    void AddModelRows(class GridSizer& grid);
    void AddLightingRows(class GridSizer& grid);
    void AddShadowRows(class GridSizer& grid);
    void WriteLightPosition(int32_t axis);
    void ShowModelRows(bool shown);

    TesSpinCtrl* randomMin = nullptr;
    TesSpinCtrl* randomMax = nullptr;
    TesPathsCtrl* boneFiles = nullptr;
    TesSpinCtrl* speed = nullptr;
    TesCheckBox* slideWalk = nullptr;
    TesPathCtrl* model = nullptr;
    TesSpinCtrl* scale = nullptr;
    TesSpinCtrl* cameraHeight = nullptr;
    TesSpinCtrl* cameraAngle = nullptr;
    std::array<RadioButton*, 3> lightingButtons{};
    TesSpinCtrl* toonNuances = nullptr;
    TesColorCtrl* lightColor = nullptr;
    std::array<ComboBox*, 3> lightPositions{};
    TesColorCtrl* ambientColor = nullptr;
    TesSpinCtrl* ambientOcclusion = nullptr;
    std::array<TesRadioButton*, 3> shadowButtons{};
    TesSpinCtrl* shadowVisibility = nullptr;
    TesCheckBox* outline = nullptr;
    TesSpinCtrl* outlineWidth = nullptr;
    TesColorCtrl* outlineColor = nullptr;
    TesSpinCtrl* turnSpeed = nullptr;
    std::vector<Label*> modelLabels;
    Label* toonNuancesLabel = nullptr;
};
