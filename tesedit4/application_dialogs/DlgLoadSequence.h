#pragma once

// The confirmation of a numbered picture sequence before the animation
// editor loads it: the first file name, the word for "to" and the last one,
// with OK and Cancel. It changes no data and hands back only its result;
// the animation editor keeps its own list. UI thread only.

#include "canvas/AnimationDialogs.h"

#include <cstdint>
#include <vector>

class Button;
class Label;

// One file of the sequence: its project-relative path and its number.
struct SequenceFile {
    wxString path;
    int32_t number = 0;
};

class DlgLoadSequence : public LoadSequenceDialog {
public:
    DlgLoadSequence();
    void SetFiles(const std::vector<SequenceFile>& files);
    void SetSequence(const std::vector<std::pair<wxString, int32_t>>& entries) override;

    Label* GetFirstLabel() const { return firstLabel; }
    Label* GetToLabel() const { return toLabel; }
    Label* GetLastLabel() const { return lastLabel; }
    Button* GetOkButton() const { return okButton; }

private:
    Label* firstLabel = nullptr;
    Label* toLabel = nullptr;
    Label* lastLabel = nullptr;
    Button* okButton = nullptr;
};
