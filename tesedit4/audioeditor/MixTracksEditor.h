#pragma once

// One blend track of a live mix container: the strip of its segments laid
// along the value's range (MixTracksMover), where segments are moved,
// resized and given fade ramps with the mouse and added or removed by a
// context menu, and the row around it with the value chooser and a remove
// button (MixTracksEditor). Every change ends in onChange (0); storing the
// container is the owner's job.

#include "audioeditor/ContextItems.h"
#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <functional>
#include <vector>

namespace soundengine {
class MixBus;
struct BlendTrack;
struct BlendPoint;
} // namespace soundengine

class Bitmap;
class Menu;
class TesObjComboBox;

// Keeps segment b of the list (sorted by start) overlapping only its direct
// neighbours, 0.01 after the previous one's start and end, and inside 0..1;
// with resizing an edge past 0 or 1 shortens the segment instead.
void ConstrainSegment(std::vector<soundengine::BlendPoint>& points, size_t b, bool resizing);
// A segment for the child at f, 0.2 long or up to the end, sorted in.
void AddSegment(std::vector<soundengine::BlendPoint>& points, int32_t child, float f);

class MixTracksMover : public Component, public CssSkinnedObject {
public:
    static constexpr float kHeight = 100; // scaled
    static constexpr float kNoPlayPosition = -1000;

    MixTracksMover();

    ContextItems ItemsAt(int32_t x);
    // The automatic fade-in end and fade-out start of a segment, in pixels.
    float AutoFadeIn(size_t i) const;
    float AutoFadeOut(size_t i) const;
    // The range labels: the value's minimum, its maximum and the value at a
    // fraction of the range.
    std::string MinimumLabel() const;
    std::string MaximumLabel() const;
    std::string ValueLabel(double fraction) const;
    void ReadRange();

    bool HandleEvent(Event* event) override;
    void Draw() override;

    soundengine::MixBus* container = nullptr;
    soundengine::BlendTrack* track = nullptr;
    double valueRange = 1;
    double valueMin = 0;
    int32_t dragged = -1;
    int32_t hovered = -1;
    int32_t hoverMode = -1;
    bool dragging = false;
    int32_t lastX = 0;
    int32_t lastY = 0;
    std::vector<std::function<void(int32_t)>> onChange;
    float playPosition = kNoPlayPosition;

private:
    void Changed();
    void Hover(int32_t x, int32_t y);
    void Drag(int32_t x, int32_t y);
    // Removes the first segment whose child is gone; true when one was.
    bool DropOrphan();

    Menu* menu = nullptr;
};

class MixTracksEditor : public CssContainer {
public:
    MixTracksEditor();

    void SetBlendTrack(soundengine::MixBus* container, int32_t index);
    MixTracksMover* GetMover() const { return mover; }
    Bitmap* GetRemoveButton() const { return removeButton; }
    TesObjComboBox* GetValueBox() const { return valueBox; }

    std::vector<std::function<void(int32_t)>> onChange;

private:
    TesObjComboBox* valueBox = nullptr;
    MixTracksMover* mover = nullptr;
    Bitmap* removeButton = nullptr;
    class Label* heading = nullptr;
    int32_t trackIndex = 0;
};
