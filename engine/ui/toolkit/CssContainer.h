#pragma once

// A container with a skin: its background behind the children, and the
// skin's paddings as its sizer's padding.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

class CssContainer : public Container, public CssSkinnedObject {
public:
    explicit CssContainer(const char* skinName) : Container(skinName), CssSkinnedObject(this) {}

    void Draw() override;
    void UpdateSize() override;
    void Layout() override;

    // The minimum width after every layout: w × the UI scale, truncated.
    void SetFixedMinWidth(int32_t w);

private:
    int32_t fixedMinWidth = -1; // -1 = none
};
