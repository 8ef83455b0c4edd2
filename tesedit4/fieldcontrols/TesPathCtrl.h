#pragma once

// The single-path field: the chosen file's name in a text box (the stored
// path as its tooltip) and a browse button that opens the desktop's chooser.
// A chosen file is stored relative to the project's folder as one setValue
// command; a file outside the project, or a project not saved yet, is
// refused with a message and changes nothing. Bound through a panel's
// registration to a path field, or through SetElement to the sound path of
// one record of a text-record list. UI thread only.

#include "window/TesControl.h"

#include <cstdint>
#include <functional>
#include <string>

class Bitmap;
class TextBox;

class TesPathCtrl : public TesPanelCtrlBase {
public:
    // Kind of file: 0 picture, 1 sound, 2 video, 3 model.
    explicit TesPathCtrl(int32_t kind = 0);
    ~TesPathCtrl() override = default;

    void SetKind(int32_t kind);
    int32_t GetKind() const { return kind; }
    // Binds to a field of any object; for a text-record list the record at
    // the element index is shown and written (index -1: neither).
    void SetElement(const TTesObjRef& object, int32_t elementIndex, int32_t field);
    // The two int fields of the edited object a sound preview plays with
    // (-1: none).
    void SetPreviewFields(int32_t first, int32_t second);
    int32_t PreviewField(int32_t which) const { return which == 0 ? previewFirst : previewSecond; }
    // Paths have no tooltip holder of their own.
    void SetTooltip(const std::string&) {}

    bool UpdateFromData() override;
    bool ApplyToData() override;

    // The browse button's work without the chooser: the chosen path (as
    // the chooser gives it) stored when it lies in the project.
    void ChoosePath(const std::string& chosen);
    const std::string& GetPath() const { return path; }
    TextBox* GetTextBox() const { return text; }
    Bitmap* GetBrowseButton() const { return browse; }

    // The chooser's filter text of a kind.
    static std::string KindFilter(int32_t kind);

private:
    void Browse();
    void Show();
    bool IsRecordField() const;

    TextBox* text = nullptr;
    Bitmap* browse = nullptr;
    std::string path;
    int32_t kind = 0;
    int32_t element = -1;
    int32_t previewFirst = -1;
    int32_t previewSecond = -1;
};
