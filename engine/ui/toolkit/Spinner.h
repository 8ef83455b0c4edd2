#pragma once

// A number field: a text box holding an integer value within a range, shown
// with a fixed number of decimal places (with 2, 150 shows "1.5"). The user
// changes it by typing, the Up and Down keys, the wheel, clicks in the arrow
// area at the right edge, or dragging vertically there. Only the user's
// changes reach valueHandlers.

#include "ui/toolkit/TextBox.h"

#include <cstdint>
#include <functional>
#include <vector>

class Spinner : public TextBox {
public:
    Spinner();
    // The range is the two limits in either order; the value is not clamped.
    Spinner(int32_t a, int32_t b, int32_t initial);

    bool HandleEvent(Event* event) override;
    void Draw() override;

    void SetValue(int32_t v);
    void SetDecimals(int32_t d);
    int32_t GetValue() const { return value; }
    int32_t GetDecimals() const { return decimals; }
    int32_t GetMinimum() const { return minimum; }
    int32_t GetMaximum() const { return maximum; }
    // The two limits in either order; the value is kept as it is.
    void SetRange(int32_t a, int32_t b) {
        minimum = a < b ? a : b;
        maximum = a < b ? b : a;
    }
    // Rewrites the text from the value; without force, not while the user
    // edits it (the spinner has the focus).
    void UpdateText(bool force = false);
    // Reads the typed text into the value, clamped.
    void ParseText();
    // Leaving the field, Return or Tab: the typed text (a trailing point
    // allowed) becomes the value, clamped, and is shown as the value.
    void CommitText();
    // Whether the left button holds the arrows (a click or a drag there).
    bool ArrowsHeld() const { return armed; }
    // The arrows' area at the right edge, 30 pixels times the UI scale wide
    // and as high as the field, in the spinner's coordinates: the skin's
    // checked glyph is drawn over it, and only a press there steps.
    UiRect ArrowArea() const;

    std::vector<std::function<void(int32_t)>> valueHandlers;

private:
    int32_t decimals = 0;
    int32_t maximum = 100;
    int32_t minimum = 0;
    int32_t value = 0;
    float lastY = 0;
    bool armed = false;
    bool dragged = false;

    void Init();
    bool InArrowArea(int32_t px) const;
    // +1 over the upper half of the field, -1 over the lower.
    int32_t ArrowStep(int32_t py) const;
    // The typed number in value units, unclamped; false when none is read.
    bool ReadText(int32_t& v, bool allowTrailingPoint) const;
    int32_t Clamped(int64_t v) const;
    void Store(int32_t v);
    void Step(int32_t direction);
};
