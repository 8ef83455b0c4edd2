#pragma once

// The panel that drops down under the search box with the result tree: it
// shows while the box or the panel itself has the focus, right edges
// aligned with the box, and hides when the focus goes elsewhere, its close
// icon is clicked or Escape is pressed in it or the box. UI thread only.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

class SearchOverlayHandler : public Container, public CssSkinnedObject {
public:
    // The rectangle is unscaled; the anchor is not owned.
    SearchOverlayHandler(Component* content, float px, float py, float w, float h, Component* anchor);

    bool ProcessEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;
    void Layout() override;
    // Lays the content out again after the tree changed.
    void Relayout();

    // Shown right-aligned under the anchor.
    void ShowUnderAnchor();
    bool IsCloseHovered() const { return closeHovered; }
    Component* GetContent() const { return content; }

private:
    Component* content = nullptr; // the only child
    Component* anchor = nullptr;
    bool closeHovered = false;

    bool HideUnlessFocused();
    bool HideOnEscape(const Event& event);
};
