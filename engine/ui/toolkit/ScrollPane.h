#pragma once

// Shows one child that may be larger than the pane and scrolls it with a
// vertical and a horizontal ScrollBar, each shown only while the child's
// minimum size exceeds the pane in that direction. The child keeps its own
// size; scrolling only changes the child's childOffsetX/Y, which the child
// (a container) applies to its own children.
//
// The pane's children (the bars first, then the scrolled child) share the
// pane's parent's coordinates: the child is given the pane's own
// rectangle, the bars lie along its right and bottom edges.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

class ScrollBar;

class ScrollPane : public Container, public CssSkinnedObject {
public:
    ScrollPane();
    explicit ScrollPane(Component* child);
    // Deletes the bars that are not shown; the rest go with the children.
    ~ScrollPane() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;
    void LocalToScreen(int32_t& px, int32_t& py, bool flag) override;
    void Layout() override;
    void PushClipRect(UiRect rect) override;
    Component* FindComponentAt(float px, float py) override;
    void DrawDebug() override;

    // Replaces the scrolled child (the previous one is dropped from the
    // list, not deleted) and makes new bars.
    void SetChild(Component* c);
    Component* GetChild() const { return child; }
    // -1 leaves an axis alone; runs no position callbacks.
    void ScrollTo(int32_t px, int32_t py);
    void GetScrollOffset(int32_t& px, int32_t& py) const;
    // The child's offsets from the bars' positions.
    void SyncOffsets();

    ScrollBar* GetVerticalBar() const { return verticalBar; }
    ScrollBar* GetHorizontalBar() const { return horizontalBar; }
    bool IsVerticalShown() const { return verticalShown; }
    bool IsHorizontalShown() const { return horizontalShown; }

    int32_t wheelStep = 50; // pixels per wheel unit, not scaled

protected:
    // For a pane that decides and places its bars itself (the editor's
    // scrolled canvas): puts the bar into the children or takes it out,
    // keeping the record of which bars the pane owns through its children.
    void SetVerticalShown(bool show) {
        show ? ShowBar(verticalBar, verticalShown) : HideBar(verticalBar, verticalShown);
    }
    void SetHorizontalShown(bool show) {
        show ? ShowBar(horizontalBar, horizontalShown) : HideBar(horizontalBar, horizontalShown);
    }

private:
    Component* child = nullptr;
    bool horizontalShown = false;
    bool verticalShown = false;
    ScrollBar* horizontalBar = nullptr;
    ScrollBar* verticalBar = nullptr;

    void DeleteBars();
    void ScrollAxis(ScrollBar& bar, int32_t target, float page, float total, int32_t& childOffset);
    void LayOutChild(Event* event);
    void ShowBar(ScrollBar* bar, bool& shown);
    void HideBar(ScrollBar* bar, bool& shown);
    void Wheel(Event* event);
    bool RouteInParentSpace(Event* event);
};
