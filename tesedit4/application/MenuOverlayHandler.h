#pragma once

// The main frame's drop-down panel: an overlay of the root that wraps one
// content component with a margin of 10, hidden until it is opened under an
// anchor, closed when it loses the focus or, after the pointer has left its
// opener, at the next draw unless the pointer is over it. UI thread only.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>

class MenuOverlayHandler : public Container, public CssSkinnedObject {
public:
    // The size is unscaled.
    MenuOverlayHandler(Component* content, float px, float py, float w, float h);

    bool ProcessEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;
    void Layout() override;

    void SetContent(Component* component);
    Component* GetContent() const { return content; }
    // Hides a visible overlay; otherwise opens it below the anchor.
    void ToggleBelow(Component& anchor);
    // Opens it below the anchor: shown, the focus, no close pending.
    void OpenBelow(Component& anchor);
    void Close();
    void CloseWhenLeft();
    bool IsClosePending() const { return closePending; }

private:
    Component* content = nullptr; // the only child
    bool closePending = false;
};
