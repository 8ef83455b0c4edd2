#pragma once

// A skinned drawing surface: its skin background, then its draw function
// at the draw offset (DrawOrigin) with the viewport's own size.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"

class Viewport;

using ViewportDrawFunction = void (*)(Viewport* viewport);

class Viewport : public Component, public CssSkinnedObject {
public:
    Viewport() : Component("paintbox"), CssSkinnedObject(this) {}

    void Draw() override;
    void SetDrawFunction(ViewportDrawFunction function) { drawFunction = function; }

private:
    ViewportDrawFunction drawFunction = nullptr;
};
