#pragma once

// A vertical (orientation 0) or horizontal (1) bar with a thumb: total is
// the length of the scrolled content, page the visible length and position
// the scroll position from 0 to total - page. Clicks beside the thumb move
// by a page, dragging the thumb follows the pointer; either runs the
// positionChanged callbacks. Setting position directly runs none. The bar
// is 10 × the UI scale thick.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/ItemStyle.h"

#include <functional>
#include <vector>

class ScrollBar : public Component, public CssSkinnedObject {
public:
    static constexpr int32_t kVertical = 0;
    static constexpr int32_t kHorizontal = 1;

    explicit ScrollBar(int32_t orientation);

    // Every event is taken; the handler list is not run.
    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;

    // position = max(0, min(position, total - page)).
    void ClampPosition();
    bool IsDragging() const { return dragging; }
    bool IsThumbHovered() const { return thumbHovered; }
    // The thumb's offset and drawn length along the bar, in pixels.
    void ThumbExtent(int32_t& offset, int32_t& length) const;

    std::vector<std::function<void()>> positionChanged;
    ItemStyle thumb{"scrollbarglyph"};
    int32_t total = 1;
    int32_t position = 0;
    int32_t page = 1;
    int32_t orientation;

private:
    int32_t dragOffset = 0;
    bool thumbHovered = false;
    bool dragging = false;

    float Length() const { return orientation == kVertical ? height : width; }
    // The thumb's span for clicks: offset and length.
    void ThumbSpan(int32_t& offset, int32_t& length) const;
    void PressAt(int32_t coordinate);
    void DragTo(int32_t coordinate);
    void RunPositionChanged();
};
