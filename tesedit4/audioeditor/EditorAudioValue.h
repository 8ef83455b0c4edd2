#pragma once

// The editor of one game value that an audio bus reads: its name as a
// heading and its start, minimum and maximum. A value never edited (all
// three -1) gets 0, 0 and 1 when it is first shown, written straight into
// the object (not undoable); edits in the fields are undoable commands of
// the fields' own bindings.

#include "window/TesEditor.h"

class Label;
class TesSpinCtrl;

class EditorAudioValue : public TesEditor {
public:
    EditorAudioValue();

    void UpdateControls() override;

    Label* GetHeading() const { return heading; }
    TesSpinCtrl* GetInitialField() const { return initialValue; }

private:
    TesSpinCtrl* initialValue = nullptr;
    TesSpinCtrl* minimumValue = nullptr;
    TesSpinCtrl* maximumValue = nullptr;
    Label* heading = nullptr;
};
