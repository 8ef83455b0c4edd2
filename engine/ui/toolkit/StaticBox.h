#pragma once

// Small building blocks of panels: StaticBox groups children under a
// caption drawn in the band its top margin leaves; StaticLine takes 5
// pixels of height and nothing else; Slider holds a value in a range for
// controls derived from it; ResizerHandle is a thin grip that changes a
// neighbouring panel's minimum width while dragged. AddPictureToList loads
// an icon into a picture list.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TPictureIO;

class StaticBox : public Container, public CssSkinnedObject {
public:
    explicit StaticBox(const std::string& caption);

    void Draw() override;
    void Layout() override;

    const std::string& GetCaption() const { return caption; }

private:
    std::string caption;
};

class StaticLine : public Component {
public:
    static constexpr float kHeight = 5;

    StaticLine();
    explicit StaticLine(const char* skinName);

    bool HandleEvent(Event*) override { return false; }
    void Draw() override {}
};

class Slider : public StaticLine {
public:
    Slider(int32_t value, int32_t minimum, int32_t maximum);

    int32_t GetValue() const { return value; }
    void SetValue(int32_t v) { value = v; }
    // The value is left as it is, even outside the range.
    void SetRange(int32_t low, int32_t high) {
        minimum = low;
        maximum = high;
    }
    int32_t GetMinimum() const { return minimum; }
    int32_t GetMaximum() const { return maximum; }

protected:
    int32_t value;
    int32_t minimum;
    int32_t maximum;
};

class ResizerHandle : public Component, public CssSkinnedObject {
public:
    static constexpr float kThickness = 3;

    // orientation -1 none, 0 a vertical strip dragged sideways, 1 a
    // horizontal strip.
    ResizerHandle(Component* target, int32_t orientation, bool inverted);

    bool HandleEvent(Event* event) override;
    void Draw() override;

    void SetOrientation(int32_t o);
    int32_t GetOrientation() const { return orientation; }
    bool IsDragging() const { return dragging; }

    // Told the target's new minimum width when a drag ends.
    std::vector<std::function<void(int32_t)>> resizeHandlers;

private:
    int32_t orientation = -1;
    int32_t dragX = 0;
    int32_t direction;
    bool dragging = false;
    Component* target; // not owned

    void ResizeStep();
};

// Appends a picture for the UTF-8 path (normalised) to the list, which owns it.
void AddPictureToList(std::vector<TPictureIO*>& list, const char* path);
