#pragma once

// A float field edited digit by digit: the pointer selects the digit under
// it, a left press adds its place value, a right press takes it away, the
// wheel steps it. The value is kept scaled by 10 to the power of the
// decimals. Digits count from the right: with n digits the leftmost is n,
// the first decimal is the number of decimals, the last decimal 1.

#include "ui/toolkit/CssSkinnedObject.h"
#include "window/TesControl.h"

#include <cstdint>

// The digit of the cell under x: the cells are the integer digits, the
// point and the decimals from the left; the point and anything outside the
// digits select none (-1).
int32_t FloatDigitAtCell(int32_t x, int32_t cellWidth, int32_t integerDigits, int32_t decimals);
// 10 to the power digit - 1; digit 0 counts like digit 1.
int32_t DigitPlaceValue(int32_t digit);
// v × 10^decimals rounded half away from zero.
int32_t ScaledFloatValue(double v, int32_t decimals);
// The wheel: amounts gather in the accumulator; each full notch either
// way (the amount's own size, 1 when 0) is one step, up for positive
// amounts and down for negative ones alike. Returns the steps (+n / -n).
int32_t FloatWheelSteps(int32_t& accumulator, int32_t amount);

class TesFloatCtrlEx : public TesPanelCtrlBase, public CssSkinnedObject {
public:
    TesFloatCtrlEx();
    ~TesFloatCtrlEx() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    bool ApplyToData() override;
    bool UpdateFromData() override;

    // Digits and decimals at least 1; the bounds scaled like the value.
    void SetRange(int32_t minimum, int32_t maximum, int32_t integerDigits, int32_t decimals);
    float GetValue() const;
    int32_t GetScaledValue() const { return value; }
    int32_t GetSelectedDigit() const { return selectedDigit; }

private:
    int32_t selectedDigit = -1;
    int32_t integerDigits = 1;
    int32_t decimals = 2;
    int32_t value = 0;
    int32_t minimum = 0;
    int32_t maximum = 1;
    int32_t cellWidth = 15;
    static int32_t wheelAccumulator;

    void StepDigit(int32_t direction);
};
