#pragma once

// One display row of a mix container's child: its name and its volume,
// pitch and low-pass value. The owner fills the four fields; the row lays
// them out on its first size pass and takes no input of its own.

#include "ui/toolkit/Container.h"

#include <cstdint>
#include <string>

class Label;
class Spinner;

class AudioPreview : public Container {
public:
    AudioPreview();
    ~AudioPreview() override;

    void UpdateSize() override;

    // The child's name and its three values, each field at its minimum size.
    void Show(const std::string& name, int32_t volume, int32_t pitch, int32_t lpf);

    Label* label = nullptr;
    Spinner* volume = nullptr;
    Spinner* pitch = nullptr;
    Spinner* lpf = nullptr;
};
