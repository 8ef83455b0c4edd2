#pragma once

// A text box bound to a string field (line breaks stored as "<br/>"), a
// float field (shown "%.2f") or, bound to the whole object, its name. Every
// change the author types is written at once; a run of typing in one field
// is one undo step. A float field takes only a complete finite number: any
// other text writes nothing, gives the box the error look and a message on
// the status line, and losing the focus shows the field's value again.
// The box holds one line unless its owner makes it wrap: there Return and
// Tab show the field's value as losing the focus does.

#include "ui/toolkit/TextBox.h"
#include "window/TesControl.h"

#include <string>

class TesTextCtrl : public TextBox, public TesControl {
public:
    TesTextCtrl();
    ~TesTextCtrl() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;

    bool ShowsError() const { return showsError; }

private:
    bool showsError = false;

    void SetErrorLook(bool on);
    // The field's value in the box, without the error look.
    void ShowField();
    void WriteField(const TDataLink& bound);
};

// The skin class of a field control whose text was refused.
extern const char* const kFieldErrorSkinClass;
// "t_int" and the like, for messages about a field's type.
std::string FieldTypeLabel(int32_t typeCode);
