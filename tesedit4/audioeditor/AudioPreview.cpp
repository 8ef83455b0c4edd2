/*
 * Creates its four widgets in the constructor, so Show can fill them before any layout has run,
 * and hands them to a horizontal sizer on the first size pass. Whether a sizer is set also tells
 * the destructor who owns the widgets.
 */
#include "audioeditor/AudioPreview.h"

#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"

namespace {

constexpr float kPreviewNameWidth = 200;
constexpr float kPreviewFieldWidth = 100;
constexpr float kPreviewRowHeight = 30;

} // namespace

AudioPreview::AudioPreview() : Container("") {
    label = new Label("");
    volume = new Spinner(0, 0, 0);
    pitch = new Spinner(0, 0, 0);
    lpf = new Spinner(0, 0, 0);
}

// Until the first size pass the fields are only ours.
AudioPreview::~AudioPreview() {
    // Once they are in the sizer the widgets go with the container; deleting them here as well
    // would free them twice.
    if (GetSizer() != nullptr) return;
    delete label;
    delete volume;
    delete pitch;
    delete lpf;
}

void AudioPreview::UpdateSize() {
    // The widgets are added once; later passes only run the base layout.
    if (GetSizer() == nullptr) {
        auto* row = new AlignSizer(0);
        SetSizer(row);
        row->Add(label);
        for (Spinner* field : {volume, pitch, lpf})
            row->Add(field);
    }
    Container::UpdateSize();
}

void AudioPreview::Show(const std::string& name, int32_t volumeValue, int32_t pitchValue, int32_t lpfValue) {
    label->SetText(name);
    label->SetMinSize(kPreviewNameWidth, kPreviewRowHeight);
    volume->SetValue(volumeValue);
    pitch->SetValue(pitchValue);
    lpf->SetValue(lpfValue);
    for (Spinner* field : {volume, pitch, lpf})
        field->SetMinSize(kPreviewFieldWidth, kPreviewRowHeight);
}
