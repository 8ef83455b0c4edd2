#include "audioeditor/Knob.h"

#include "audioeditor/AudioDrawing.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kKnobWidth = 50;
constexpr float kKnobHeight = 90;
// Between a knob's widest text and the next knob.
constexpr float kTextGap = 10;
constexpr float kCentre = 20;
constexpr float kDial = 43;
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kPointerColour = 0xFFFFFF;

} // namespace

Knob::Knob() : Component("knob"), CssSkinnedObject(this) { SetMinSize(kKnobWidth, kKnobHeight); }

double Knob::TravelAt(float x, float y) {
    const double centre = kCentre * UiScale();
    const double angle = std::atan2(double(y) - centre, double(x) - centre) * 180.0 / kPi;
    double fromDown = angle - 90;
    if (fromDown < 0) fromDown += 360;
    return std::clamp((fromDown - 20) / 320, 0.0, 1.0);
}

double Knob::Travel() const {
    const double range = maxValue - minValue;
    if (range == 0) return 0;
    return (value - minValue) / range;
}

std::string Knob::ValueText() const { return FormatNumber(maxValue - 1 < 0.001 ? "%.3f" : "%.1f", value); }

void Knob::Change(double candidate) {
    value = std::clamp(candidate, std::min(minValue, maxValue), std::max(minValue, maxValue));
    CallEach(onChange, value);
}

bool Knob::HandleEvent(Event* event) {
    switch (event->type) {
    case kEventWheelUp:
        Change(value + 0.1);
        break;
    case kEventWheelDown:
        Change(value - 0.1);
        break;
    case kEventLeftDown:
        CaptureMouse();
        Change(TravelAt(float(event->x), float(event->y)) * (maxValue - minValue) + minValue);
        break;
    case kEventMove:
        if (event->leftDown) Change(TravelAt(float(event->x), float(event->y)) * (maxValue - minValue) + minValue);
        break;
    case kEventLeftUp:
        ReleaseMouse();
        break;
    default:
        break;
    }
    return true;
}

void Knob::Draw() {
    const UiPoint origin = DrawOrigin();
    const float s = UiScale();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    if (Skin* skin = CurrentSkin()) skin->DrawPicture(origin.x, origin.y, "knob.png", 0xFFFFFF);
    // The pointer stands where the input angle puts the value: 200 degrees
    // of rotation from straight up is 20 degrees past straight down.
    const double turn = (Travel() * 320 + 200) * kPi / 180;
    const float centre = kDial * s / 2;
    const float reach = centre * 0.8f;
    AudioLine(origin.x + centre, origin.y + centre, origin.x + centre + float(std::sin(turn)) * reach,
              origin.y + centre - float(std::cos(turn)) * reach, kPointerColour, 1.0f);
    AudioText(font, origin.x, origin.y + 53 * s, caption);
    AudioText(font, origin.x, origin.y + 70 * s, ValueText());
}

// Measured in the layout pass, once the skin has given the knob its font:
// the caption and the read-out are drawn from the left edge and must stay
// inside the knob, or they run into the next knob's.
void Knob::Layout() {
    ResolveSkin();
    if (font == nullptr) return;
    const float textWidth = float(std::max(font->TextWidth(caption), font->TextWidth(ValueText())));
    const float s = UiScale();
    minSize = {std::max(kKnobWidth * s, textWidth + kTextGap * s), kKnobHeight * s};
}
