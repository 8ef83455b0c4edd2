#pragma once

// The file-name question until the desktop's file dialogs are reached: a
// dialog with one path box, OK (1) and Cancel (0).

#include "platform/wxString.h"
#include "ui/toolkit/Dialog.h"

class TextBox;

class PathBoxDialog : public Dialog {
public:
    PathBoxDialog(const std::string& title, const wxString& startPath);
    // 700 × 200 × the UI scale, the path box focused.
    void ShowModal(BaseContainer* root, std::function<void(char)> handler);
    // The path in the box when the dialog closed with OK (set by then).
    const wxString& GetPath() const { return path; }
    TextBox* GetBox() const { return box; }

private:
    TextBox* box;
    wxString path;

    void Confirm();
};
