#pragma once

// A one-line text box for a secret: it holds and hands out the text as
// typed but draws one '*' for each of its bytes. UI thread only.

#include "ui/toolkit/TextBox.h"

class MaskedTextBox : public TextBox {
public:
    MaskedTextBox();
    void Draw() override;
};
