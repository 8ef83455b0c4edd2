#pragma once

// A drag-to-pick widget: while the left button is held from a press on it,
// a curve runs from it to the pointer, the row, cell or widget under the
// pointer is highlighted, and the object shown there (a list row or an
// action part's cell, a tree item) becomes the picked object. It keeps the
// last picked object until another one is under the pointer at a draw.

#include "data/store/TTesObjRef.h"
#include "ui/toolkit/Component.h"
#include "ui/toolkit/UiGeometry.h"

class TesLinkPicker : public Component {
public:
    static constexpr float kHeight = 30;

    TesLinkPicker();
    ~TesLinkPicker() override;

    // Never handled: a move with the left button held follows the pointer,
    // a left press captures the mouse, the release lets it go.
    bool HandleEvent(Event* event) override;
    void Draw() override;

    const TTesObjRef& GetPickedObject() const { return pickedObject; }
    // What the last draw highlighted, in root coordinates; empty for nothing.
    const UiRect& GetHighlight() const { return highlight; }
    Component* GetHitComponent() const { return hitComponent; }

private:
    TTesObjRef pickedObject;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    Component* hitComponent = nullptr; // not owned
    UiRect highlight;

    void DrawCachedCurve(float fromX, float fromY) const;
    // Picks from the component under the pointer; the rectangle to show.
    void PickUnderPointer();
};
