#pragma once

// The animation editor's timeline: the frame strip followed by number
// fields for the current frame's position, the animation's centre, the
// frame's pause and walk step, and a button that resets the walk cycle. It
// keeps no data: the owner pushes values in through the setters (which
// raise nothing) and hears every user change as an event raised on the
// timeline (the strip's 39, 40, 45, 46 passed on, and the types below).
// UI thread only.

#include "fieldcontrols/TimelineFramesCtrl.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>

class Bitmap;
class Label;
class Spinner;
class TimelineOwner;

// Payload in x; the position texts "x,y" (UTF-8) in the payload text.
constexpr int32_t kEventPauseChanged = 41;
constexpr int32_t kEventWalkStepChanged = 42;
constexpr int32_t kEventFramePositionChanged = 43;
constexpr int32_t kEventCenterChanged = 44;

class TimelineCtrl : public Container, public CssSkinnedObject {
public:
    // The owner is not owned; null leaves the reset without effect.
    explicit TimelineCtrl(TimelineOwner* owner);

    bool HandleEvent(Event* event) override;

    void SetFrameCount(int32_t count) { frames->SetFrameCount(count); }
    void SetActionFrames(const TObjectVector& list) { frames->SetActionFrames(list); }
    void SetMirrored(bool on) { frames->SetMirrored(on); }
    bool IsMirrored() const { return frames->IsMirrored(); }
    void SetFramesLocked(bool on) { frames->SetFramesLocked(on); }
    bool IsFramesLocked() const { return frames->IsFramesLocked(); }
    int32_t GetFrameCount() const { return frames->GetFrameCount(); }
    void SetCurrentFrame(int32_t frame) { frames->SetCurrentFrame(frame, false); }
    void RedrawFrames(uint32_t withinMs) { frames->RedrawShown(withinMs); }
    int32_t GetCurrentFrame() const { return frames->GetCurrentFrame(); }
    int32_t GetOnionFrame() const { return frames->GetOnionFrame(); }
    void SetOnionSkin(bool on) { frames->SetOnionSkin(on); }
    bool IsOnionSkin() const { return frames->IsOnionSkin(); }
    const std::vector<int32_t>& GetSelectedFrames() const { return frames->selection; }
    void ShowFramePosition(bool show);
    void ShowCenter(bool show);
    void SetPause(int32_t value);
    void SetFramePosition(int32_t x, int32_t y);
    void SetCenter(int32_t x, int32_t y);
    void SetWalkStep(int32_t value);

    TimelineFramesCtrl* GetFrames() const { return frames; }
    Spinner* PauseField() const { return pause; }
    Spinner* WalkStepField() const { return walkStep; }
    Spinner* FramePosXField() const { return framePosX; }
    Spinner* FramePosYField() const { return framePosY; }
    Spinner* CenterXField() const { return centerX; }
    Spinner* CenterYField() const { return centerY; }
    Bitmap* WalkCycleResetButton() const { return walkCycleReset; }

    // The reset button's click: asks first, then the owner resets.
    void OnWalkcycleResetClick();

private:
    bool updatingPause = false;
    bool updatingPosition = false;
    bool updatingWalkStep = false;
    TimelineFramesCtrl* frames = nullptr; // children from here on
    Label* framePosXLabel = nullptr;
    Label* framePosYLabel = nullptr;
    Spinner* framePosX = nullptr;
    Spinner* framePosY = nullptr;
    Label* centerYLabel = nullptr;
    Label* centerXLabel = nullptr;
    Spinner* centerX = nullptr;
    Spinner* centerY = nullptr;
    Spinner* pause = nullptr;
    Spinner* walkStep = nullptr;
    Bitmap* walkCycleReset = nullptr;
    TimelineOwner* owner;

    void CreateControls();
    Spinner* AddSpinner(int32_t low, int32_t high, int32_t initial, float minWidth, const char* tooltip,
                        int32_t position, bool visible);
    void RaiseNumber(int32_t type, const Spinner& field);
    void RaisePair(int32_t type, const Spinner& changed, const Spinner& x, const Spinner& y);
    bool OnCenterKey(const Event& event);
};

// True when the text is exactly two integers joined by a comma.
bool ParseIntPair(const std::string& text, int32_t& x, int32_t& y);
