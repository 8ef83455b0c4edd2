#pragma once

// The property panel of one action part: its command in a box (grouped by
// the action-part definitions) and the parameter rows the command's
// definition asks for. The controls are built once; binding a part only
// shows, hides, labels, fills and registers them, and writes nothing. Every
// parameter edit and the part's new generated name are one undo step; a
// command change resets the parameters to the new command's initial values
// in one undo step too. UI thread only.

#include "window/TesEditor.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Bitmap;
class Component;
class Label;
class ScrollPane;
class TDefinitionNode;
class TesCheckBox;
class TesComboBox;
class TesDirectionCtrl;
class TesFaderCtrl;
class TesLangTextCtrlEx;
class TesColorCtrl;
class TesLinkComboBox;
class TesLinkCtrl;
class TesPathCtrl;
class TesRadioButton;
class TesSpinCtrl;
class TesScriptCtrl;
class TesTextCtrl;

// Hooks for the pickers that live in higher libraries; without one the
// button does nothing.
struct TActionPartPickers {
    // Lets the author choose a command; calls done with it (0: none chosen).
    std::function<void(Component* over, std::function<void(int32_t)> done)> selectCommand;
    // Lets the author pick a point on the scene; calls done(true, x, y) on OK
    // with a position, done(false, ...) otherwise.
    std::function<void(Component* over, const TTesObjRef& scene, const TTesObjRef& object, bool sceneFixed,
                       bool hideWays, int32_t x, int32_t y, std::function<void(bool, int32_t, int32_t)> done)>
        pickPoint;
};
void SetActionPartPickers(TActionPartPickers pickers);
const TActionPartPickers& ActionPartPickers();

// The editor of a script part's block container (the first link's control
// kind 3) lives in a higher library; panels built without a maker hold a
// plain link box in its place. The control made must be attached to its
// widget.
using ActionPartBlocksMaker = std::function<TesControl*()>;
void SetActionPartBlocksMaker(ActionPartBlocksMaker maker);

// The separator item of the command box.
constexpr int32_t kCommandSeparator = 999999999;

class EditorActionPartProperties : public TesEditor {
public:
    EditorActionPartProperties();
    ~EditorActionPartProperties() override = default;

    void SetObject(const TTesObjRef& part) override;
    void UpdateControls() override;
    void UpdateSize() override;
    void ShowParameters(const TTesObjRef& part);
    void SetWriteOnChange(bool on);
    // Gives the part the command and its initial parameters, one undo step
    // (or part of the caller's open scope).
    void SetActionPartCommand(const TTesObjRef& part, int32_t command);
    void DoSelectActionCommand();
    void OnSelectPointClick();
    // The point picker's answer.
    void ApplyPickedPoint(bool ok, int32_t x, int32_t y);
    // The command box's choice of the item at index.
    void OnCommandChosen(int32_t index);

    struct IntRow {
        Label* label = nullptr;
        TesSpinCtrl* spin1 = nullptr;
        TesSpinCtrl* spin2 = nullptr;
        TesCheckBox* check = nullptr;
        TesFaderCtrl* fader = nullptr; // first row only
        TesComboBox* combo = nullptr;
        TesDirectionCtrl* direction = nullptr;
        TesColorCtrl* color = nullptr; // third row only
        std::vector<TesRadioButton*> radios;
        int32_t field = -1;
    };

    TesComboBox* GetCommandBox() const { return commandBox; }
    Bitmap* GetSelectButton() const { return selectButton; }
    Bitmap* GetZoomButton() const { return zoomButton; }
    Label* GetPathLabel() const { return pathLabel; }
    TesPathCtrl* GetPath() const { return path; }
    Label* GetLink1Label() const { return link1Label; }
    Label* GetLink1TextLabel() const { return link1TextLabel; }
    TesLinkCtrl* GetLink1Field() const { return link1Field; }
    TesLinkComboBox* GetLink1Combo() const { return link1Combo; }
    TesControl* GetLink1Blocks() const { return link1Blocks; }
    TesLangTextCtrlEx* GetLink1Text() const { return link1Text; }
    Label* GetLink2Label() const { return link2Label; }
    TesLinkCtrl* GetLink2Field() const { return link2Field; }
    TesLinkComboBox* GetLink2Combo() const { return link2Combo; }
    TesLangTextCtrlEx* GetLink2Text() const { return link2Text; }
    const IntRow& GetIntRow(int32_t i) const { return ints[size_t(i)]; }
    Label* GetPointLabel() const { return pointLabel; }
    TesSpinCtrl* GetPointX() const { return pointX; }
    TesSpinCtrl* GetPointY() const { return pointY; }
    Label* GetStringLabel(int32_t i) const { return stringLabels[size_t(i)]; }
    TesTextCtrl* GetLineText() const { return lineText; }
    TesTextCtrl* GetWrappedText() const { return wrappedText; }
    TesScriptCtrl* GetScriptText() const { return scriptText; }
    TesLinkComboBox* GetStringCombo() const { return stringLinkCombo; }
    TesLinkCtrl* GetStringLinkField() const { return stringLinkField; }
    TesComboBox* GetStringChoice() const { return stringChoice; }
    int32_t GetPointFlags() const { return pointFlags; }
    bool IsRegistered(const TesControl* control) const;

private:
    void CreateControls();
    void FillCommandBox();
    void BuildIntRow(IntRow& row, int32_t field, int32_t which, int32_t radioCount, class GridSizer* grid, int32_t gridRow,
                     const char* key);
    void HideAllParameters();
    void Show(Component* c, bool visible);
    void Bind(TesControl* control, bool on, int32_t field);
    void ShowIntRow(IntRow& row, bool shown, TDefinitionNode* element);
    void AfterParameterWrite(const TTesObjRef& part);
    std::vector<TesControl*> ParameterControls() const;
    std::vector<Component*> ParameterComponents() const;

    TesComboBox* commandBox = nullptr;
    Bitmap* selectButton = nullptr;
    Bitmap* zoomButton = nullptr;
    Label* pathLabel = nullptr;
    TesPathCtrl* path = nullptr;
    Label* link1Label = nullptr;
    TesLinkCtrl* link1Field = nullptr;
    TesLinkComboBox* link1Combo = nullptr;
    // The block container's editor, from the maker.
    TesControl* link1Blocks = nullptr;
    Label* link2Label = nullptr;
    TesLinkCtrl* link2Field = nullptr;
    TesLinkComboBox* link2Combo = nullptr;
    TesLangTextCtrlEx* link2Text = nullptr;
    Label* link1TextLabel = nullptr;
    TesLangTextCtrlEx* link1Text = nullptr;
    std::array<IntRow, 3> ints;
    Label* pointLabel = nullptr;
    TesSpinCtrl* pointX = nullptr;
    TesSpinCtrl* pointY = nullptr;
    Bitmap* pointButton = nullptr;
    std::array<Label*, 3> stringLabels{};
    ScrollPane* linePane = nullptr;
    TesTextCtrl* lineText = nullptr;
    TesLinkComboBox* stringLinkCombo = nullptr;
    TesLinkCtrl* stringLinkField = nullptr;
    TesComboBox* stringChoice = nullptr;
    ScrollPane* wrappedPane = nullptr;
    TesTextCtrl* wrappedText = nullptr;
    ScrollPane* scriptPane = nullptr;
    TesScriptCtrl* scriptText = nullptr;
    int32_t pointFlags = 0;
};
