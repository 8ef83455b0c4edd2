#include "workspaces/MaskedTextBox.h"

MaskedTextBox::MaskedTextBox() {
    SetSingleLine(true);
}

void MaskedTextBox::Draw() {
    // The same number of bytes: lines and carets stay where they are.
    std::string typed;
    typed.swap(text);
    text.assign(typed.size(), '*');
    TextBox::Draw();
    text.swap(typed);
}
