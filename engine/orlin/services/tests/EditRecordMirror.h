#pragma once

// A copy of an editor's text kept only from its edit records, as the
// editor's text command keeps the stored field: an insert's record must
// carry the inserted bytes and a removal's the bytes it takes, or the copy
// drifts from what the author sees.

#include "ui/toolkit/TextBox.h"

#include <cstdlib>
#include <string>

class EditRecordMirror {
public:
    explicit EditRecordMirror(TextBox* box) : text(box->GetText()) {
        box->editListeners.push_back([this](TextEdit* edit) { Apply(*edit); });
    }

    std::string text;
    // Records whose bytes were not the edit's size, or fell outside the copy.
    int faults = 0;

private:
    void Apply(const TextEdit& edit) {
        const size_t count = size_t(std::abs(edit.delta));
        if (edit.position < 0 || size_t(edit.position) > text.size() || edit.text.size() != count) {
            ++faults;
            return;
        }
        if (edit.removed) {
            if (text.compare(size_t(edit.position), count, edit.text) != 0) ++faults;
            text.erase(size_t(edit.position), count);
        } else {
            text.insert(size_t(edit.position), edit.text);
        }
    }
};
