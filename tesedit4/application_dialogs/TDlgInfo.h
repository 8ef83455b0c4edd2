#pragma once

// The about box: the splash picture, the version line and the credits in a
// text box that can be read but not edited, and OK. UI thread only.

#include "ui/toolkit/Dialog.h"

#include <string>

class Bitmap;
class TextBox;

class TDlgInfo : public Dialog {
public:
    TDlgInfo();
    ~TDlgInfo() override;

    TextBox* GetTextBox() const { return text; }

private:
    Bitmap* picture = nullptr;
    TextBox* text = nullptr;
};

// "Tessarline 5.3.7 (Build 1251) Powered by Lua 5.4.0", a blank line, the credits.
std::string AboutText();
