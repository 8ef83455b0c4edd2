#pragma once

// The animation studio: the edited animation and another animation of the
// same character on one zoomable canvas, each with its own playback bar and
// opacity. The compared one stands with its own centre on the cross-hair,
// which marks the edited animation's centre; in centre mode the pointer
// places the cross-hair until the two figures line up. The dialog changes
// no data: OK hands GetCentre to the opener, which writes it as one
// command. Restore stops the edited animation on the frame it had, lets go
// of it and drops the compared one. UI thread only.

#include "canvas/AnimationDialogs.h"

#include <memory>
#include <vector>

class ComboBox;
class Event;
class Label;
class Spinner;
class TScrolledPaintBox;
class Toolbar;

class DlgAnimationStudio : public AnimationStudioDialog {
public:
    DlgAnimationStudio();
    ~DlgAnimationStudio() override;

    // Lists the character's other animations, outfit by outfit, and takes
    // the animation's centre and frame.
    void SetAnimation(TEditableAnimation* shown) override;
    void Restore() override;
    void GetCentre(float& x, float& y) const override;
    void MoveCentre(int32_t dx, int32_t dy);

    void OnCompareSelected();
    void OnPlayEdited();
    void OnPlayCompared();
    void OnCentreModeToggled();
    void OnVisibilityChanged(int32_t which, int32_t value);
    // Pointer events of the canvas, in the inner paint box's pixels.
    void OnPointerDown(int32_t x, int32_t y);
    void OnPointerMove(int32_t x, int32_t y);
    void OnPointerUp();

    ComboBox* GetCompareChooser() const { return compareChooser; }
    // The entry's animation; empty for the first entry and the headers.
    const TTesObjRef& EntryObject(int32_t index) const;
    TEditableAnimation* GetComparedAnimation() const { return comparedAnimation.get(); }
    TScrolledPaintBox* GetCanvas() const { return canvas; }
    Toolbar* GetEditedBar() const { return editedBar; }
    Toolbar* GetComparedBar() const { return comparedBar; }
    int32_t EditedTool(int32_t index) const { return editedTools[index]; }
    int32_t ComparedTool(int32_t index) const { return comparedTools[index]; }
    Spinner* GetVisibility(int32_t which) const { return which == 0 ? editedVisibility : comparedVisibility; }
    Label* GetVisibilityLabel(int32_t which) const { return which == 0 ? editedVisibilityLabel : comparedVisibilityLabel; }

    // The tools of a playback bar, in their order; the edited bar adds the
    // centre toggle.
    enum Tool : int32_t { kFirst, kPrevious, kPlay, kNext, kLast, kCentre };

private:
    static void DrawCanvas(void* context);
    void DrawScene(TScrolledPaintBox& box);
    void CreateControls();
    void AddPlaybackBar(Toolbar& bar, int32_t* ids, bool edited);
    void Step(bool edited, int32_t tool);
    void AppendEntry(const std::string& text, const TTesObjRef& object);
    void Compare(const TTesObjRef& animation);
    void Play(TEditableAnimation* animation, bool pressed, bool& paused);

    TEditableAnimation* editedAnimation = nullptr; // not owned
    std::unique_ptr<TEditableAnimation> comparedAnimation;
    bool editedPaused = false;
    bool comparedPaused = false;
    int32_t savedFrameIndex = 0;
    bool dragging = false;
    bool centreMode = false;
    float centreX = 0;
    float centreY = 0;
    int32_t lastCompareSelection = -1;
    std::vector<TTesObjRef> entries;
    TScrolledPaintBox* canvas = nullptr;
    Toolbar* editedBar = nullptr;
    ComboBox* compareChooser = nullptr;
    Toolbar* comparedBar = nullptr;
    Spinner* editedVisibility = nullptr;
    Label* editedVisibilityLabel = nullptr;
    Spinner* comparedVisibility = nullptr;
    Label* comparedVisibilityLabel = nullptr;
    int32_t editedTools[6] = {-1, -1, -1, -1, -1, -1};
    int32_t comparedTools[5] = {-1, -1, -1, -1, -1};
};
