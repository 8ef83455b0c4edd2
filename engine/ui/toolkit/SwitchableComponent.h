#pragma once

// Shows one of several components in its place: events, drawing, sizing
// and hit tests go to the current one, which takes the switchable's
// rectangle and, as its parent, the switchable's parent (so focus and
// capture requests from inside go past the switchable). With ownsCurrent
// it deletes what it shows and hands what it replaces to deferred deletion.

#include "ui/toolkit/Component.h"

class SwitchableComponent : public Component {
public:
    SwitchableComponent(Component* first, bool ownsCurrent);
    ~SwitchableComponent() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;
    void ApplySkin() override;
    void SetSize(int32_t newWidth, int32_t newHeight) override;
    bool ProcessEvent(Event* event) override;
    int32_t GetCursor(const CursorPicture*& picture) override;
    Component* FindComponentAt(float px, float py) override;
    void DrawDebug() override;

    // The parent loses its focused pointer, the shared transition restarts,
    // and the parent sizes the new component at its next update.
    void SwitchTo(Component* c);
    Component* GetCurrent() const { return current; }

private:
    Component* current;
    bool ownsCurrent;
};
