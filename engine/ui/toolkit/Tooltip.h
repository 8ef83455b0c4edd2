#pragma once

// Tooltips: Tooltip is the skinned box of wrapped text shown as an overlay
// of the root; TooltipHolder is the mix-in of widgets that show one after
// the pointer has rested over them for half a second. The inheriting
// widget passes every event to TooltipHolder::HandleEvent and calls
// TooltipHolder::Tick once per draw; a box whose widget was not drawn
// before it (a page put away) goes with it.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/TextLines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GLCharBuffer;
class TooltipHolder;

// Pointer-transparent: it stands where the pointer rests.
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
    friend class TooltipHolder;
    // The holder that owns the box, and whether its widget drew since the
    // box last did.
    TooltipHolder* holder = nullptr;
    bool ownerDrawn = false;
    std::string text;
    std::vector<LabelLine> lines;
    std::vector<std::unique_ptr<GLCharBuffer>> lineCaches;
};

class TooltipHolder {
public:
    static constexpr float kRestTolerance = 4.0f;
    static constexpr uint64_t kRestMs = 500;
    // The clock the rest is measured on; tests set their own.
    static uint64_t (*clock)();

    TooltipHolder() = default;
    TooltipHolder(const TooltipHolder&) = delete;
    TooltipHolder& operator=(const TooltipHolder&) = delete;
    virtual ~TooltipHolder();

    void SetTooltip(std::string newText);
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
    friend class Tooltip;
    std::string tooltipText;
    // Most widgets never show their tooltip: the box, a skinned widget of
    // its own, is made when it is first shown or asked for.
    std::unique_ptr<Tooltip> tooltip;
    float lastX = 0;
    float lastY = 0;
    uint64_t restStart = 0;
    bool shown = false;
    bool hovered = false;

    Component* Owner();
    void RemoveFromRoot();
    void RestartRest();
    // The widget was not drawn under its shown box: the box hides.
    void OwnerGone();
    // Adds the tooltip to the owner's root at the rest point.
    void Present(Component& owner);
};
