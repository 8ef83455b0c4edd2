/*
 * Edits a float field as a row of digits, held as an integer scaled by a power of ten so that a
 * step is whole-number arithmetic. Pointer moves choose selectedDigit; presses and the wheel go to
 * StepDigit, which checks the range, stores the new integer and writes it through ApplyToData.
 * UpdateFromData turns the field back into the scaled integer, and Draw splits that into digits.
 */
#include "window/TesFloatCtrlEx.h"

#include "datalayer/TDataLink.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// With 3 integer digits, 2 decimals and cells 15 wide, x = 0 gives digit 5, x = 45 falls on the
// point and gives -1, and x = 60 is cell 4, digit 5 - 4 + 1 = 2.
int32_t FloatDigitAtCell(int32_t x, int32_t cellWidth, int32_t integerDigits, int32_t decimals) {
    if (x < 0 || cellWidth <= 0) return -1;
    const int32_t n = integerDigits + decimals;
    const int32_t cell = x / cellWidth;
    if (cell < integerDigits) return n - cell;
    if (cell == integerDigits || cell > n) return -1;
    return n - cell + 1;
}

int32_t DigitPlaceValue(int32_t digit) {
    int32_t value = 1;
    // Stops at 1000000000, the largest power of ten an int32 holds, so digits above 10 give that
    // value too.
    for (int32_t k = 1; k < digit && value <= INT32_MAX / 10; ++k)
        value *= 10;
    return value;
}

int32_t ScaledFloatValue(double v, int32_t decimals) {
    const double scaled = v * std::pow(10.0, double(decimals));
    if (!std::isfinite(scaled)) return 0;
    const double rounded = scaled > 0 ? std::trunc(scaled + 0.5) : std::trunc(scaled - 0.5);
    // Clamped while still a double, because converting a double outside the int32 range is
    // undefined.
    return int32_t(std::clamp(rounded, double(INT32_MIN), double(INT32_MAX)));
}

int32_t FloatWheelSteps(int32_t& accumulator, int32_t amount) {
    const int32_t threshold = amount == 0 ? 1 : std::abs(amount);
    accumulator += amount;
    int32_t steps = 0;
    while (accumulator >= threshold) {
        accumulator -= threshold;
        ++steps;
    }
    while (accumulator <= -threshold) {
        accumulator += threshold;
        --steps;
    }
    return steps;
}

int32_t TesFloatCtrlEx::wheelAccumulator = 0;

TesFloatCtrlEx::TesFloatCtrlEx() : TesPanelCtrlBase("tesfloatctrl"), CssSkinnedObject(this) {
    SetMinSize(200, 23);
}

// The held value keeps its old scale here: 25 reads as 0.25 with 2 decimals but as 2.5 with 1,
// until the next UpdateFromData.
void TesFloatCtrlEx::SetRange(int32_t low, int32_t high, int32_t digits, int32_t places) {
    const double scale = std::pow(10.0, double(places));
    integerDigits = std::max(digits, 1);
    decimals = std::max(places, 1);
    minimum = int32_t(std::trunc(double(low) * scale));
    maximum = int32_t(std::trunc(double(high) * scale));
}

float TesFloatCtrlEx::GetValue() const {
    return float(double(value) / std::pow(10.0, double(decimals)));
}

void TesFloatCtrlEx::StepDigit(int32_t direction) {
    if (selectedDigit < 0 || direction == 0) return;
    // 64 bits keep the sum from overflowing. A step past a bound is dropped, not shortened: from
    // 95 with a maximum of 100, digit 2 would give 105, so 95 stays.
    const int64_t next = int64_t(value) + int64_t(direction) * DigitPlaceValue(selectedDigit);
    if (next < minimum || next > maximum || next == value) return;
    value = int32_t(next);
    ApplyToData();
}

bool TesFloatCtrlEx::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    if (!event->IsPointerEvent()) return true;
    switch (event->type) {
    case kEventLeave:
        // The accumulator is shared by all controls of this class, so a remainder left here would
        // count in the next one.
        wheelAccumulator = 0;
        selectedDigit = -1;
        break;
    case kEventMove:
        if (event->amount == 0) selectedDigit = FloatDigitAtCell(event->x, cellWidth, integerDigits, decimals);
        break;
    case kEventLeftDown:
    case kEventDoubleClick:
        StepDigit(1);
        break;
    case kEventRightDown:
    case kEventButton11:
        StepDigit(-1);
        break;
    case kEventWheelUp:
    case kEventWheelDown: {
        const int32_t steps = FloatWheelSteps(wheelAccumulator, event->amount);
        if (steps != 0) StepDigit(steps > 0 ? 1 : -1);
        break;
    }
    default:
        break;
    }
    return true;
}

bool TesFloatCtrlEx::ApplyToData() {
    return WriteFrame([this](const TDataLink& bound) { bound.SetFloatValue(GetValue()); });
}

bool TesFloatCtrlEx::UpdateFromData() {
    return RefreshFrame([this] { value = ScaledFloatValue(link->object.GetFloat(link->field), decimals); });
}

void TesFloatCtrlEx::Draw() {
    BeforeDraw();
    const int32_t n = integerDigits + decimals;
    // The digits, the sign and the point need n + 2 cells: 1 + 2 digits at 15 pixels take 75, so
    // nothing is drawn below a width of 77.
    if (width - 2 < float((n + 2) * cellWidth)) return;
    const UiPoint o = DrawOrigin();
    const bool fontReady = font != nullptr && font->IsLoaded();
    const auto write = [&](float x, float y, const std::string& text) {
        if (fontReady)
            font->RenderString_i(x, y, text.data(), text.data() + text.size(), 1.0f, nullptr, 0, nullptr, true,
                                 nullptr, nullptr);
    };
    const float left = o.x + float(cellWidth);
    if (value < 0) write(left - float(cellWidth) + 2, o.y + 2, "-");
    const int64_t magnitude = std::llabs(int64_t(value));
    int32_t cell = 0;
    for (int32_t digit = n; digit >= 1; --digit, ++cell) {
        if (digit == decimals) {
            write(left + float(cell * cellWidth) + 3, o.y + 3, ".");
            ++cell;
        }
        const float x = left + float(cell * cellWidth);
        UiFillRect(int32_t(x), int32_t(o.y), cellWidth - 1, int32_t(height), digit == selectedDigit ? 0 : 0xCCCCCC,
                   1.0f);
        // For -1234 and digit 3, 1234 / 100 = 12 and 12 % 10 shows 2.
        write(x + 2, o.y + 2, std::to_string((magnitude / DigitPlaceValue(digit)) % 10));
    }
}
