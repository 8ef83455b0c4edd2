#pragma once

// The nodes of a docking area: DockableContainer, a leaf that shows one of
// its windows behind a row of tabs, and DockingHierarchy, a split node that
// lays its sub-containers out in a row or a column. Each sub-container is
// either static (prefSize is a length in scaled pixels) or proportional
// (prefSize is a share), placed from the start or, with alignment 1, from
// the end; Arrange reports the area no part occupies, where the manager
// puts its content. A split node owns its sub-containers; a leaf owns its
// tab bar and corner component but not its windows (the manager does).
// Both resize by dragging their edge (DockManager.cpp). UI thread only.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DockManager;
class DockingHierarchy;
class TabBar;

// The height a docked panel keeps however small its column: its tab row and
// three field rows, so its fields can still be reached and scrolled.
float DockPanelMinimumHeight();

// The heights of a column's static parts when the column is too short for
// them all: the parts shrink in proportion, but none below its minimum, and
// room is kept for the proportional parts' minimums (proportionalMinimum).
// When not even the minimums fit, they all shrink in proportion.
std::vector<float> FitStaticHeights(float length, const std::vector<float>& wanted,
                                    const std::vector<float>& minimums, float proportionalMinimum);

// The edge zone of a point in a rectangle: axis 0 = left or right edge,
// 1 = top or bottom; side 0 = start, 1 = end. axis -1 tests both (top and
// bottom first). False when the point is in no zone.
bool DockEdgeZone(const UiRect& rect, float px, float py, float margin, int32_t& axis, int32_t& side);

class DockableContainer : public Container, public CssSkinnedObject {
public:
    DockableContainer();
    ~DockableContainer() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void DrawDebug() override;
    // Gives the node its rectangle (parent coordinates) and lays out what
    // is below it; split nodes may overwrite freeArea.
    virtual void Arrange(float ax, float ay, float aw, float ah, UiRect& freeArea);
    // The least height the node can be arranged in at the width and still
    // show every panel below it usably: a leaf keeps all the rows its tabs
    // wrap onto at that width, and three field rows below them.
    virtual float MinimumHeight(float width) const;
    // The least width that shows every tab caption of the node's tab rows.
    virtual float MinimumWidth() const;

    // Adds a tab; spacing is an extra left margin of its button (unscaled).
    void SetContainer(Component* window, const std::string& id, const std::string& title, int32_t spacing);
    // Tells the manager's tab listeners, then shows tab index.
    void SelectTab(int32_t index);
    void SetCornerComponent(Component* corner);

    bool resizing = false;
    bool isHierarchy = false;
    bool staticSizing = false;
    int32_t prefSize = 0;
    Component* cornerComponent = nullptr;
    int32_t currentTab = 0;
    DockManager* manager = nullptr;
    DockingHierarchy* parentHierarchy = nullptr;
    std::vector<Component*> windows;
    std::vector<std::string> ids;
    std::vector<std::string> titles;
    TabBar* tabBar = nullptr; // null in a split node
    int32_t alignment = 0;
    UiPoint pressPoint{0, 0};

protected:
    // The edge drag (DockManager.cpp).
    bool HandleEdgeEvent(Event* event);

private:
    void ResizeTo(float px, float py);
    float TabRowHeight() const;
    // The tab strip's height at the leaf's width: one row, or the rows
    // WrapTabs puts the buttons on when one row would cut them.
    float TabStripHeight(float width) const;
    // Puts the tab buttons on as many rows of the strip's width as they
    // need; the strip's height.
    float WrapTabs(float stripWidth, float rowHeight);
    // Walks the visible tab buttons along the rows of the strip's width,
    // giving each its place (x, y) when place is set; the strip's height.
    float WalkTabRows(float stripWidth, float rowHeight,
                      const std::function<void(Component&, float, float)>& place) const;
};

class DockingHierarchy : public DockableContainer {
public:
    DockingHierarchy();
    ~DockingHierarchy() override;

    void Draw() override;
    void UpdateSize() override {}
    void ApplySkin() override;
    void DrawDebug() override;
    void Arrange(float ax, float ay, float aw, float ah, UiRect& freeArea) override;
    float MinimumHeight(float width) const override;
    float MinimumWidth() const override;

    // Appends c, or puts it in front of before; keeps the list ordered by
    // alignment (start-aligned first, equal ones in their order).
    void AddSubContainer(DockableContainer* c, DockableContainer* before);

    bool vertical = false;
    bool holdsFreeArea = false;
    std::vector<DockableContainer*> subContainers; // owned

private:
    // Where each sub-container lies along the split (start and length) and
    // the stretch between the parts placed from the start and those placed
    // from the end; cross is the split's other dimension.
    struct Span {
        float start = 0, length = 0;
        // A part neither pass reaches is not shown.
        bool placed = false;
    };
    struct Spans {
        std::vector<Span> parts;
        int32_t freeStart = 0, freeEnd = 0;
    };
    Spans PlaceParts(float length, float cross) const;
    // Each sub-container's length along the split when static (0 for the
    // proportional ones).
    std::vector<float> StaticSizes(float length, float cross, float staticSum) const;
    // Widens the parts of a row that are narrower than their tab rows.
    void HoldTabRows(std::vector<float>& forwardSizes, std::vector<float>& backwardSizes,
                     const std::vector<bool>& forward, const std::vector<bool>& backward) const;
    // Whether sub-container i may give width to a neighbour's tab row: a
    // proportional panel placed from the start.
    bool GivesWidth(size_t i, const std::vector<bool>& backward) const;
};
