#pragma once

// A label beside a canvas that shows one kind of its changes, chosen by an
// event name: "ZoomChanged" (the zoom in per cent), "CursorPositionChanged"
// (the pointer over the canvas) or "PositionChanged" (a position the canvas
// announces, empty for none); "None" shows nothing. The label listens to
// the canvas while both live: destroyed first it leaves the canvas's
// listeners, and a canvas destroyed first leaves it detached.
// UI thread only.

#include "ui/toolkit/Label.h"

#include <cstdint>
#include <string>
#include <vector>

class IPaintBox;

class EventLabelCtrl : public Label {
public:
    enum Mode : int32_t { kModeNone = 0, kModeZoom = 1, kModeCursorPosition = 2, kModePosition = 3 };

    EventLabelCtrl(IPaintBox& canvas, const std::string& eventName);
    ~EventLabelCtrl() override;

    bool HandleEvent(Event* event) override;

    int32_t GetMode() const { return mode; }
    bool IsAttached() const { return canvas != nullptr; }

private:
    IPaintBox* canvas;
    int32_t mode = kModeNone;

    void Show(int32_t type, int32_t a, int32_t b);
};

// The format with each "%d" replaced by the next value and "%%" by "%";
// anything else stands as it is, so a translated text cannot ask for
// arguments that are not there.
std::string FormatIntegers(const std::string& format, const std::vector<int32_t>& values);
