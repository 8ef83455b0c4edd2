#pragma once

// The panel of one interface: its background picture, class, standard
// command, action text and font, where it stands on the screen (docked to an
// edge with a size, or at an offset), the scroll step of its items and the
// action run when the pointer leaves it. UI thread only.

#include "window/TesEditor.h"

class TesActionLinkCtrl;
class TesCheckBox;
class TesComboBox;
class TesLinkComboBox;
class TesPathCtrl;
class TesPointCtrl;
class TesSpinCtrl;

class EditorInterfaceProperties : public TesEditor {
public:
    EditorInterfaceProperties();
    // The font follows the action-text box; the size goes with the docked
    // placements (0-3), the offset with the absolute and relative ones.
    void UpdateControls() override;

    TesLinkComboBox* GetInterfaceClass() const { return interfaceClass; }
    TesLinkComboBox* GetStandardCommand() const { return standardCommand; }
    TesCheckBox* GetDrawActionText() const { return drawActionText; }
    TesLinkComboBox* GetFont() const { return font; }
    TesComboBox* GetDisplacement() const { return displacement; }
    TesPointCtrl* GetOffset() const { return offset; }
    TesSpinCtrl* GetSize() const { return size; }
    TesSpinCtrl* GetScrollStep() const { return scrollStep; }

private:
    TesPathCtrl* sprite = nullptr;
    TesLinkComboBox* interfaceClass = nullptr;
    TesCheckBox* showAlways = nullptr;
    TesLinkComboBox* standardCommand = nullptr;
    TesCheckBox* drawActionText = nullptr;
    TesLinkComboBox* font = nullptr;
    TesComboBox* displacement = nullptr;
    TesPointCtrl* offset = nullptr;
    TesSpinCtrl* size = nullptr;
    TesSpinCtrl* scrollStep = nullptr;
    TesActionLinkCtrl* leaveAction = nullptr;
};
