/*
 * Maps a horizontal position to a level in decibels and back, under either a plain gain law or a
 * piecewise decibel law chosen by dbScale. Pointer events go through PlaceAt and FaderLevelAt into
 * value, drawing takes value back through FaderPositionOf, and the link exchanges it as an
 * integer. The two mapping functions must stay inverse to each other apart from the rounding to
 * whole decibels, or the knob would not stand where it was dropped. A second control at the end
 * binds an ordinary slider the same way.
 */
#include "window/TesFaderCtrl.h"

#include "datalayer/TDataLink.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A level that lands on a whole decibel by the law must not fall to the
// next lower one through the rounding of the product.
constexpr double kWholeLevelSlack = 1e-9;

// The argument is the distance from the right end, 0 to 1. The three lines meet at their borders,
// -12 at 0.3 and -36 at 0.6, and reach -96 at 1; changing one slope or offset alone would make the
// level jump there.
double DecibelLawLevel(double u) {
    if (u < 0.3) return -40.0 * u;
    if (u < 0.6) return -80.0 * u + 12.0;
    return -150.0 * u + 54.0;
}

constexpr float kFaderMinWidth = 300.0f;
constexpr float kFaderMinHeight = 30.0f;
constexpr uint32_t kFaderTickColour = 0xCCCCCC;

void DrawLabel(TFreetypeFont* font, float x, float y, const std::string& text, bool centred) {
    if (font == nullptr || !font->IsLoaded()) return;
    const float left = centred ? x - float(font->TextWidth(text.c_str())) / 2.0f : x;
    font->RenderString_i(left, y, text.data(), text.data() + text.size(), 1.0f, nullptr, 0, nullptr, true,
                         nullptr, nullptr);
}

} // namespace

double ClampFaderLevel(double level) {
    // Levels above 0 become 0, and minus infinity becomes kFaderMinLevel.
    if (level < 0) return std::max(level, kFaderMinLevel);
    return 0.0;
}

double FaderLevelAt(double p, bool dbScale) {
    // A NaN is replaced first because std::clamp would pass it on, and the floor and the level
    // clamp would then turn it into level 0, the loudest.
    const double place = std::clamp(std::isnan(p) ? 0.0 : p, 0.0, 1.0);
    // At place 0 the logarithm is minus infinity, which the floor keeps and ClampFaderLevel turns
    // into the lowest level. Place 0.5 gives about -6.02 and is floored to -7.
    const double level = dbScale ? DecibelLawLevel(1.0 - place) : 20.0 * std::log10(place);
    return ClampFaderLevel(std::floor(level + kWholeLevelSlack));
}

double FaderPositionOf(double level, bool dbScale) {
    // The position is the gain itself: -20 stands at 0.1 and 0 at the right end.
    if (!dbScale) return std::pow(10.0, level / 20.0);
    // Undoes DecibelLawLevel piece by piece, with the borders now given as levels. For -24 the
    // middle piece gives 0.3 + 0.15 = 0.45, so the position is 0.55; putting 0.45 into the law
    // returns -24.
    double u = 0;
    if (level < -36.0)
        u = -level / 150.0 + 0.36;
    else if (level < -12.0)
        u = -level / 80.0 + 0.15;
    else
        u = -level / 40.0;
    return 1.0 - u;
}

int32_t FaderPercentOf(double level) {
    // Level -6 gives a gain of about 0.501 and so 50 percent.
    return int32_t(std::lround(std::pow(10.0, level / 20.0) * 100.0));
}

TesFaderCtrl::TesFaderCtrl(bool dbScaleLaw)
    : Component("horizontalfader"), CssSkinnedObject(this), dbScale(dbScaleLaw) {
    Attach(this);
    SetMinSize(kFaderMinWidth, kFaderMinHeight);
}

double TesFaderCtrl::PlaceAt(int32_t x) const {
    const double inner = double(width - paddingLeft - paddingRight);
    // Without room between the paddings the division has no meaning, so the left end is answered.
    if (inner <= 0) return 0;
    return (double(x) - paddingLeft) / inner;
}

void TesFaderCtrl::Follow(int32_t x) {
    value = FaderLevelAt(PlaceAt(x), dbScale);
    for (size_t i = 0; i < changeHandlers.size(); ++i)
        changeHandlers[i](value);
}

bool TesFaderCtrl::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    TooltipHolder::HandleEvent(event);
    switch (event->type) {
    case kEventWheelUp:
        value = ClampFaderLevel(value + 1);
        break;
    case kEventWheelDown:
        value = ClampFaderLevel(value - 1);
        break;
    case kEventLeftDown:
        // Capturing the mouse keeps the drag with this control when the pointer moves off it; the
        // release and the double click give it back.
        CaptureMouse();
        Follow(event->x);
        break;
    case kEventMove:
        if (event->leftDown) Follow(event->x);
        break;
    case kEventDoubleClick:
        value = 0;
        for (size_t i = 0; i < changeHandlers.size(); ++i)
            changeHandlers[i](0.0);
        ReleaseMouse();
        break;
    case kEventLeftUp:
        // Dragging changes value and calls the change handlers, but the data is written here, so a
        // drag makes one undo step and not one for each move.
        if ((flags & kWriteOnChange) != 0) ApplyToData();
        ReleaseMouse();
        break;
    default:
        break;
    }
    return true;
}

bool TesFaderCtrl::ApplyToData() {
    return WriteFrame([this](const TDataLink& bound) { bound.SetIntValue(int32_t(value)); });
}

bool TesFaderCtrl::UpdateFromData() {
    return RefreshFrame([this] { value = double(link->object.GetInt(link->field)); });
}

void TesFaderCtrl::Layout() {
    ResolveSkin();
    const float scale = UiScale();
    minSize.width = kFaderMinWidth * scale + paddingLeft + paddingRight;
    minSize.height = kFaderMinHeight * scale + paddingTop + paddingBottom;
}

void TesFaderCtrl::DrawScale(float left, float top, float innerWidth, float innerBottom) {
    const UiPoint o = DrawOrigin();
    std::vector<std::pair<double, std::string>> ticks;
    char text[32];
    if (dbScale) {
        for (int32_t level : {0, -6, -12, -24, -36, -54, -72, -90}) {
            std::snprintf(text, sizeof text, "%d", level);
            // Ticks use the same function as the knob, so a knob at -12 stands on its tick at 0.7
            // of the width.
            ticks.emplace_back(FaderPositionOf(level, true), text);
        }
    } else {
        for (int32_t percent = 100; percent >= 0; percent -= 20) {
            std::snprintf(text, sizeof text, "%d%%", percent);
            // Under the gain law a percentage is already the position, so no conversion is needed.
            ticks.emplace_back(percent / 100.0, text);
        }
    }
    for (const auto& [place, label] : ticks) {
        const float x = left + float(place) * innerWidth;
        UiFillRect(int32_t(o.x + x), int32_t(o.y), 1, int32_t(innerBottom), kFaderTickColour, 0.3f);
        DrawLabel(font, o.x + x, o.y, label, true);
    }
    (void)top;
}

void TesFaderCtrl::Draw() {
    BeforeDraw();
    Tick();
    const UiPoint o = DrawOrigin();
    DrawBackground(IsEnabledInTree(), IsHovered(), false, false, -1, {o.x, o.y, width, height});
    const float left = std::trunc(paddingLeft), top = std::trunc(paddingTop);
    const float innerWidth = std::trunc(width - paddingLeft - paddingRight);
    const float innerHeight = std::trunc(height - paddingTop - paddingBottom);
    // A stored level above 0 would give a position beyond 1; the clamp keeps the knob on the bar
    // while the label still shows the stored level.
    const double place = std::clamp(FaderPositionOf(value, dbScale), 0.0, 1.0);
    const float barY = top + float(int32_t(innerHeight) / 2);
    if (Skin* skin = CurrentSkin()) {
        skin->DrawPicture(o.x + left, o.y + barY, "faderbgv.png", 0xFFFFFF);
        skin->DrawPicture(o.x + left + float(place) * innerWidth - 6 * UiScale(), o.y + barY, "smallfader.png",
                          0xFFFFFF);
    }
    DrawScale(left, top, innerWidth, top + innerHeight);
    char label[32];
    if (dbScale)
        std::snprintf(label, sizeof label, "%.0fdB", value);
    else
        std::snprintf(label, sizeof label, "%d%%", FaderPercentOf(value));
    DrawLabel(font, o.x + left + innerWidth / 2 - 10, o.y + top + innerHeight + 10, label, false);
}

TesSliderCtrl::TesSliderCtrl() : Slider(100, 0, 100) {
    Attach(this);
}

void TesSliderCtrl::Draw() {
    // Comes before the slider paints, so a slider whose object is gone is already disabled in this
    // frame.
    BeforeDraw();
    Slider::Draw();
}

bool TesSliderCtrl::ApplyToData() {
    return WriteFrame([this](const TDataLink& bound) { bound.SetIntValue(GetValue()); });
}

bool TesSliderCtrl::UpdateFromData() {
    // Runs inside the refresh frame, so a change callback that leads to OnChanged writes nothing
    // back.
    return RefreshFrame([this] { SetValue(link->object.GetInt(link->field)); });
}
