#pragma once

// Tooltips: Tooltip is the skinned box of wrapped text shown as an overlay
// of the root; TooltipHolder is the mix-in of widgets that show one after
// the pointer has rested over them for 30 drawn frames. The inheriting
// widget passes every event to TooltipHolder::HandleEvent and calls
// TooltipHolder::Tick once per draw.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/TextLines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GLCharBuffer;

class Tooltip : public Component, public CssSkinnedObject {
public:
    static constexpr int32_t kWrapWidth = 500;

    Tooltip();
    ~Tooltip() override;

    void Draw() override;

    void SetText(const std::string& newText);
    const std::string& GetText() const { return text; }
    void WrapLines();
    // The box size from the lines, kept inside the root.
    void UpdateTooltipSize();
    const std::vector<LabelLine>& GetLines() const { return lines; }

    int32_t boxWidth = 0;
    int32_t boxHeight = 0;

private:
    std::string text;
    std::vector<LabelLine> lines;
    std::vector<std::unique_ptr<GLCharBuffer>> lineCaches;
};

class TooltipHolder {
public:
    static constexpr float kRestTolerance = 4.0f;
    static constexpr int32_t kRestFrames = 30;

    TooltipHolder() = default;
    TooltipHolder(const TooltipHolder&) = delete;
    TooltipHolder& operator=(const TooltipHolder&) = delete;
    virtual ~TooltipHolder();

    void SetTooltip(const std::string& newText);
    const std::string& GetTooltipText() const { return tooltipText; }
    // Sees every event of the widget; consumes none.
    void HandleEvent(Event* event);
    // Once per drawn frame.
    void Tick();
    void ShowTooltip();
    void HideTooltip();
    bool IsTooltipShown() const { return shown; }
    // Made on first use, with the holder's text.
    Tooltip& GetTooltip();

private:
    std::string tooltipText;
    // Most widgets never show their tooltip: the box, a skinned widget of
    // its own, is made when it is first shown or asked for.
    std::unique_ptr<Tooltip> tooltip;
    float lastX = 0;
    float lastY = 0;
    int32_t hoverTicks = 0;
    bool shown = false;
    bool hovered = false;

    Component* Owner();
    void RemoveFromRoot();
    // Adds the tooltip to the owner's root at the rest point.
    void Present(Component& owner);
};
