#pragma once

// The root of a widget tree and of one window. Besides the ordinary
// children it keeps overlays (popups, menus, dialogs, tooltips) drawn above
// them and seen first by events, modal blocking, the components of closing
// dialogs, deferred deletion, the clip-rectangle stack that widgets push
// while they draw, the pointer cursor and callbacks run at drawing time.
// The host makes one per window, feeds it the window's events through
// ProcessEvent, sets its size when the window changes and draws it once per
// frame inside the renderer's frame. The last root made is the process-wide
// root (GlobalRootContainer).
//
// References: a non-modal overlay, a closing component and a component
// handed to DeferDelete each hold one refCount; a modal overlay takes over
// the creator's reference, so removing it deletes it.

#include "ui/toolkit/Container.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class PositionedPopup;

class BaseContainer : public Container {
public:
    BaseContainer();
    ~BaseContainer() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;
    void SetSize(int32_t newWidth, int32_t newHeight) override;
    // Root coordinates are screen coordinates.
    void LocalToScreen(int32_t&, int32_t&, bool) override {}
    bool ProcessEvent(Event* event) override;
    void RemoveChild(Component* child) override;
    void PushClipRect(UiRect rect) override;
    Component* FindComponentAt(float px, float py) override;
    BaseContainer* GetBaseContainer() override { return this; }
    void SetNeedsLayout() override { needsLayout = true; }
    void DrawDebug() override;

    // --- Overlays ---
    // Non-modal, with a reference; kept inside the root on the right and
    // bottom. Adding an overlay again does nothing.
    void AddOverlay(Component* c);
    // Modal: takes over the creator's reference and the focus. Adding an
    // overlay again does nothing.
    void AddModalOverlay(Component* c);
    // Drops the overlay's reference (a modal one is deleted by it); a popup
    // whose panel this was goes to deletion at the next event. The focus it
    // held goes to the topmost dialog still shown, if any (a question's back
    // to the dialog that asked it).
    void RemoveOverlay(Component* c);
    bool HasOverlay(const Component* c) const;
    // A visible overlay is modal.
    bool HasModalOverlay() const;
    const std::vector<Component*>& GetOverlays() const { return overlays; }

    // --- Closing dialogs: drawn above the overlays, no events ---
    void AddClosing(Component* c);
    void RemoveClosing(Component* c);

    // --- Deletion and popups ---
    // Deleted at the next event that goes through the overlays; a
    // component already scheduled is left alone.
    void DeferDelete(Component* c);
    void AddPositioned(PositionedPopup* popup);
    void CloseAllPositioned();

    // --- Drawing callbacks ---
    // After the overlays on every draw; one entry per key.
    void AddDrawCallback(const void* key, std::function<void()> callback);
    void RemoveDrawCallback(const void* key);
    // Once, at the next draw, the latest first. Any thread: the progress
    // dialog's worker schedules its end with it.
    void CallAfter(std::function<void()> callback);
    // Whether the root still lives, for a thread that posts to it later: the
    // root's destructor clears it under the lock a post holds.
    struct TLife {
        std::mutex mutex;
        BaseContainer* root = nullptr;
    };
    std::shared_ptr<TLife> GetLife() const { return life; }
    // CallAfter on the root the life names; false, and nothing done, when the
    // root is gone.
    static bool CallAfterIfAlive(const std::shared_ptr<TLife>& life, std::function<void()> callback);

    // --- One area drawn again ---
    // Whether areas can be drawn again alone over the last drawing: no
    // drawing callback may draw elsewhere, the layout is clean and no call
    // waits for the next drawing.
    bool CanDrawAreas() const;
    // Draws again what lies in each area (root coordinates, which the host
    // has cleared): the components, then the overlays and closing dialogs,
    // whose rectangles meet it, clipped to it.
    void DrawAreas(const std::vector<UiRect>& areas);

    // --- Clip stack (root coordinates) ---
    void PopClipRect();
    // The clip in force; false while the stack is empty.
    bool TopClip(UiRect& rect) const;
    // The top of the stack in the renderer's bottom-left window
    // coordinates, or the whole root when the stack is empty.
    void GetScissorRect(int32_t& sx, int32_t& sy, int32_t& sw, int32_t& sh) const;
    // Sets the scissor again after a host drew something that changed it.
    void ReapplyScissor();
    size_t ClipDepth() const { return clipStack.size(); }
    // Whether anything drawn inside rect (root coordinates) can show under
    // the clip in force: false once the clip is empty or lies wholly apart.
    bool ClipShows(const UiRect& rect) const;

    // --- The host's band at the top ---
    // The rows at the root's top the host keeps for itself (the editor's
    // top bar, with the title path drawn over it after the overlays):
    // dialogs open below them and drop-downs keep off them. 0 by default.
    void SetReservedTop(float rows) { reservedTop = rows; }
    float GetReservedTop() const { return reservedTop; }
    // Where dialogs stand: the root below the reserved rows.
    UiRect DialogArea() const;
    // Whether a shown modal overlay stands above the component's layer (an
    // ordinary child, or an overlay added before it): input does not reach
    // the component, nor should its tooltip show.
    bool IsBelowModal(const Component* c) const;

    int32_t GetCurrentCursor() const { return currentCursor; }
    UiPoint GetPointerPosition() const { return pointerPosition; }

private:
    std::vector<Component*> overlays;
    std::vector<Component*> closing;
    std::vector<Component*> toDelete;
    std::vector<bool> modal; // one per overlay
    std::vector<PositionedPopup*> positioned;
    std::vector<PositionedPopup*> popupsToDelete;
    bool overlaysChanged = false;
    CursorPicture currentCursorPicture; // a copy: its component may go
    int32_t currentCursor = kCursorNone;
    UiPoint pointerPosition{-1e9f, -1e9f};
    float reservedTop = 0;
    std::vector<std::pair<const void*, std::function<void()>>> drawCallbacks;
    std::vector<UiRect> clipStack;
    std::shared_ptr<TLife> life = std::make_shared<TLife>();
    mutable std::mutex runOnceMutex; // CallAfter comes from workers too
    std::vector<std::function<void()>> runOnce;

    // Forgets the root's pointers to c (hovered, focused, capturing).
    void ForgetRootPointers(const Component* c) { ForgetPointersTo(c); }
    void FinishPendingDeletions();
    // What one overlay's turn at an event leaves to do: nothing more, the
    // next overlay below, the after-turn checks, or the ordinary children.
    enum class OverlayOutcome { Handled, Next, AfterTurn, Children };
    OverlayOutcome OverlayTurn(Event* event, size_t index);
    OverlayOutcome PointerTurn(Event* event, size_t index);
    void HoverOverlay(Component* c);
    void FocusTopDialog();
    // A move to the point (the root's coordinates), in c's.
    void SendMoveAt(Component* c, const UiPoint& point);
    void DrawListed(const std::vector<Component*>& list);
    void RunDrawCallbacks();
    void RunOnceCallbacks();
    void UpdateCursor();
    void ApplyScissor(const UiRect& rect) const;
    size_t OverlayIndex(const Component* c) const;
};

// Pops what was pushed on the root's clip stack during its lifetime, and
// nothing when the push never reached a root.
class ClipScope {
public:
    explicit ClipScope(Component& component);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    BaseContainer* m_root;
    size_t m_depth;
};

// The process-wide root: the last root made that still lives, or null.
BaseContainer* GlobalRootContainer();

// Applies a cursor kind 0 to 12 to the platform; other kinds only ask it to
// redraw the current cursor. Nothing without a video subsystem.
void SetSystemCursor(int32_t kind);
