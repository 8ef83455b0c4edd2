#pragma once

// A component that owns children and an optional sizer (Sizer.h). It routes
// events to its children: keys to the focused child, pointer events to the
// capturing child or else to the child under the pointer (with enter and
// leave), focus requests up the parent chain; it draws its visible children
// in order (later ones on top) with the draw offset advanced by each
// child's position, answers hit tests and lays its children out through
// the sizer. A container whose scrollPane is set is a scroll pane's
// scrolled child: it applies childOffsetX/Y to its children and clips them.

#include "ui/toolkit/Component.h"

#include <vector>

class BaseContainer;
class Sizer;

class Container : public Component {
public:
    explicit Container(const char* skinName);
    // Deletes every child, then the sizer.
    ~Container() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;
    void ApplySkin() override;
    void SetSize(int32_t newWidth, int32_t newHeight) override;
    bool ProcessEvent(Event* event) override;
    void Layout() override;
    void RemoveChild(Component* child) override;
    int32_t GetCursor(const CursorPicture*& picture) override;
    Component* FindComponentAt(float px, float py) override;
    Component* GetFocusedComponent() override;
    void DrawDebug() override;

    // Takes ownership and makes this container the sizer's owner; a previous
    // sizer is neither deleted nor detached.
    void SetSizer(Sizer* newSizer);
    Sizer* GetSizer() const { return sizer; }
    std::vector<Component*>& GetChildren() { return children; }
    bool HasChild(const Component* child) const;
    // Appends a child that the container places itself (no sizer item).
    void AddChild(Component* child);
    // Adds to the container's AlignSizer at the next position, then asks
    // for a layout. Logged and ignored when the sizer is not an AlignSizer.
    void AddToSizer(Component* child, int32_t priority);
    // Takes every occurrence out of the children and forgets the pointers;
    // the component's parent and memory are left alone.
    void Detach(Component* child);
    // Empties the list without deleting anyone.
    void ClearChildren() { children.clear(); }

    Component* GetHovered() const { return hovered; }
    Component* GetFocused() const { return focused; }
    Component* GetCapturing() const { return capturing; }

protected:
    // The routing that follows the container's own handlers, by type.
    bool RouteEvent(Event* event);
    // The event in the child's coordinates (truncated), then back.
    static bool PassTranslated(Component* child, Event* event);
    // Clears hovered, focused and capturing where they point at the child.
    void ForgetPointersTo(const Component* child);
    // The container's own skin and those of its skinned children.
    void ResolveSkins();
    // Leave to the old hovered child, enter to the new one.
    void SwitchHovered(Component* child);
    // Children wholly outside the clip in force on clipped are skipped.
    void DrawChildren(const BaseContainer* clipped = nullptr);
    // UpdateSize after a Layout of its own: the sizer is placed by the
    // measures that Layout took instead of measuring the page again.
    void LayoutThenArrange();

    Sizer* sizer = nullptr;           // owned
    std::vector<Component*> children; // owned, in drawing order
    Component* hovered = nullptr;
    Component* focused = nullptr;
    Component* capturing = nullptr;

private:
    // The last Layout measured the sizer (a fixed minimum measures nothing).
    bool sizerMeasured = false;

    // UpdateSize's work; justMeasured: Layout ran right before.
    void ArrangeSizer(bool justMeasured);

    bool RouteFocusRequest(Event* event);
    bool RouteButton(Event* event);
    bool RouteMove(Event* event);
};
