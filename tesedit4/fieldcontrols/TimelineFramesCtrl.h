#pragma once

// The frame strip of the animation timeline: one narrow cell per frame,
// the current frame, a selection, a frame dragged to a new place, the onion
// skin's reference frame and the frame commands of a context menu and the
// keys. It changes no data: every request leaves it as an event raised on
// itself (the types below), which the timeline passes on to its owner.
// UI thread only.

#include "data/store/TTesObjRef.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bitmap;
class ScrollBar;
struct StripPalette;
class GLCharBuffer;

// Events the strip raises; the payload stands in x, a command in amount.
constexpr int32_t kEventFrameDragged = 39;
constexpr int32_t kEventCurrentFrameChanged = 40;
constexpr int32_t kEventOnionFrameChanged = 45;
constexpr int32_t kEventFrameCommand = 46;

// The frame commands of event 46.
enum FrameCommand : int32_t {
    kFrameAdd = 0,
    kFrameDelete = 1,
    kFrameEditLoad = 2,
    kFrameLoadSequence = 3,
    kFrameCopy = 4,
    kFramePaste = 5,
};

class TimelineFramesCtrl : public Container, public CssSkinnedObject {
public:
    TimelineFramesCtrl();
    ~TimelineFramesCtrl() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;

    void SetFrameCount(int32_t count);
    void SetCurrentFrame(int32_t frame, bool keepSelection);
    // The strip drawn again alone, as it stands, within the milliseconds.
    void RedrawShown(uint32_t withinMs = 0);
    // The frames the objects' AnimationFrameIndex name, -1 skipped.
    void SetActionFrames(const TObjectVector& frames);
    void ToggleSelected(int32_t frame);

    void SetMirrored(bool on) { mirrored = on; }
    bool IsMirrored() const { return mirrored; }
    void SetFramesLocked(bool on) { framesLocked = on; }
    bool IsFramesLocked() const { return framesLocked; }
    void SetOnionSkin(bool on) { onionSkin = on; }
    bool IsOnionSkin() const { return onionSkin; }
    int32_t GetFrameCount() const { return frameCount; }
    int32_t GetCurrentFrame() const { return currentFrame; }
    int32_t GetOnionFrame() const { return onionFrame; }
    int32_t GetDropPosition() const { return dropPosition; }
    int32_t GetScrollOffset() const { return scrollOffset; }
    const std::vector<int32_t>& GetActionFrames() const { return actionFrames; }
    bool IsScrollBarShown() const;

    // Frames 1, 5, 10, 15 … (indices 0, 4, 9 …) carry their number.
    static bool IsMajorFrame(int32_t i) { return i == 0 || i % 5 == 4; }
    // Frame under a strip x, clamped into the frames (-1 without any).
    int32_t FrameAt(int32_t px) const;
    // Left edge of cell i in strip coordinates.
    int32_t CellX(int32_t i) const;

    // Sorted, distinct; read by the owner when it carries out a command.
    std::vector<int32_t> selection;

private:
    std::unique_ptr<Bitmap> marker;
    std::unique_ptr<Bitmap> onionMarker;
    ScrollBar* scrollBar = nullptr; // a child
    int32_t scrollOffset = 0;
    bool mirrored = false;
    bool framesLocked = false;
    bool pressed = false;
    bool draggingFrame = false;
    bool draggingOnion = false;
    int32_t frameCount = 0;
    int32_t currentFrame = -1;
    int32_t hoveredFrame = -1;
    // Starts at the current frame, so that it stays within the frames.
    int32_t onionFrame = -1;
    bool onionSkin = false;
    UiRect lastShown;
    int32_t dropPosition = -1;
    std::vector<int32_t> actionFrames;
    // The laid-out number of each numbered frame drawn so far, by frame:
    // a strip of many frames draws them all on every frame.
    std::vector<std::unique_ptr<GLCharBuffer>> numbers;

    void UpdateScrollBar();
    void Raise(int32_t type, int32_t x, int32_t amount = 0);
    bool IsActionFrame(int32_t i) const;
    bool IsSelected(int32_t i) const;
    void OnMove(int32_t f);
    void OnLeftDown(const Event& event, int32_t f);
    void OnLeftUp();
    void OnRightDown(const Event& event, int32_t f);
    void OnKeyUp(const Event& event);
    void DrawCell(int32_t i, int32_t top, int32_t inner, int32_t bottom, int32_t half,
                  const StripPalette& palette);
    void DrawNumber(int32_t i, int32_t x, int32_t y);
    void DrawCaret(int32_t x, int32_t top, int32_t bottom);
    void DrawMirroredLabel(int32_t top, int32_t half);
};
