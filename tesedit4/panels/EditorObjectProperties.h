#pragma once

// The panel of one scene object: name, position, centre line, walkability,
// direction, sprite, 3D model, standard animation, visibility condition and
// value comparison. In name-only form (the items page) only the name row
// shows. The two picker buttons let the author point at the scene: the
// point or the height picked is written to the object shown at the click,
// as one command; a cancelled pick, or one that gives no point, writes
// nothing. A menu's objects have no centre row. UI thread only.

#include "datalayer/EditCommand.h"
#include "window/TesEditor.h"

#include <cstdint>
#include <functional>

class Bitmap;
class Component;
class Label;
class TesCheckBox;
class TesComboBox;
class TesDirectionCtrl;
class TesLangTextCtrl;
class TesLinkComboBox;
class TesLinkCtrl;
class TesPathCtrl;
class TesPointCtrl;
class TesSpinCtrl;

// The scene point picker lives in a library above the panels, which
// registers it at start-up. Mode 0 picks a point, 1 a height; the picker
// calls done(true, x, y) when the author confirms a position, done(false,
// ...) otherwise. Without one the buttons do nothing.
using ScenePointPicker =
    std::function<void(Component* over, int32_t mode, const TTesObjRef& scene, const TTesObjRef& object,
                       bool sceneFixed, bool showWays, int32_t x, int32_t y,
                       std::function<void(bool ok, int32_t x, int32_t y)> done)>;
void SetScenePointPicker(ScenePointPicker picker);

// The commands the pickers run for the picked centre and position.
TEditCommand ObjectCenterCommand(const TTesObjRef& object, int32_t y);
TEditCommand ObjectPositionCommand(const TTesObjRef& object, int32_t x, int32_t y);

class EditorObjectProperties : public TesEditor {
public:
    explicit EditorObjectProperties(bool nameOnly);
    void UpdateControls() override;

    void OnSelectCenterClick();
    void OnSelectPositionClick();

    TesPathCtrl* GetSprite() const { return sprite; }
    TesLangTextCtrl* GetName() const { return name; }
    TesComboBox* GetOperator() const { return valueOperator; }
    TesSpinCtrl* GetNumber() const { return number; }
    TesSpinCtrl* GetCenter() const { return center; }
    TesPointCtrl* GetPosition() const { return position; }
    TesLinkCtrl* GetValue() const { return value; }
    Bitmap* GetCenterButton() const { return centerButton; }
    Bitmap* GetPositionButton() const { return positionButton; }
    // The centre label, spin, button and walkable box, which a menu hides.
    std::vector<Component*> CenterRow() const;
    // Every component the name-only form hides.
    const std::vector<Component*>& Hideable() const { return hideable; }

private:
    bool nameOnly = false;
    TesLangTextCtrl* name = nullptr;
    Label* conditionLabel = nullptr;
    TesLinkCtrl* condition = nullptr;
    TesCheckBox* negate = nullptr;
    Label* valueLabel = nullptr;
    TesLinkCtrl* value = nullptr;
    TesComboBox* valueOperator = nullptr;
    TesSpinCtrl* number = nullptr;
    Label* animationLabel = nullptr;
    TesLinkComboBox* animation = nullptr;
    Label* centerLabel = nullptr;
    TesSpinCtrl* center = nullptr;
    Bitmap* centerButton = nullptr;
    TesCheckBox* walkable = nullptr;
    Label* positionLabel = nullptr;
    TesPointCtrl* position = nullptr;
    Bitmap* positionButton = nullptr;
    Label* directionLabel = nullptr;
    TesDirectionCtrl* direction = nullptr;
    TesPathCtrl* model = nullptr;
    TesPathCtrl* sprite = nullptr;
    std::vector<Component*> hideable;

    void Pick(int32_t mode, int32_t x, int32_t y);
};
