/*
 * Maps between a vertical position and a level in decibels, and draws the result as a handle on a
 * marked scale. Wheel, double click, press and drag all go through Change, which clamps the level
 * and then calls the onChange handlers. TravelOf places the handle and the marks, and DecibelsAt
 * reads the pointer, so the two must stay inverse to each other apart from rounding.
 */
#include "audioeditor/Fader.h"

#include "audioeditor/AudioDrawing.h"
#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFaderWidth = 80;
constexpr float kFaderHeight = 300;
constexpr uint32_t kMarkColour = 0xCCCCCC;

} // namespace

Fader::Fader() : Component("fader"), CssSkinnedObject(this) { SetMinSize(kFaderWidth, kFaderHeight); }

// The pieces meet at their borders: -12 gives 0.125 + 0.375 = 0.5 and -36 gives 0.15 + 0.6 = 0.75,
// so the handle doesn't jump there.
double Fader::TravelOf(double decibels) {
    if (decibels > -12) return decibels * -0.02083333333 + 0.25;
    if (decibels > -36) return decibels * -0.0104166666 + 0.375;
    return decibels * -0.0041666666666667 + 0.6;
}

double Fader::DecibelsAt(double travel) {
    double decibels = 0;
    if (travel < 0.5)
        decibels = travel * -48 + 12;
    else if (travel < 0.75)
        decibels = travel * -96 + 36;
    else
        decibels = travel * -240 + 144;
    // Floor rounds towards minus infinity: travel 0.6 gives -21.6, which becomes -21.75 and not
    // -21.5.
    return std::floor(decibels * 4) / 4;
}

std::vector<int32_t> Fader::Marks() {
    std::vector<int32_t> marks;
    // The step depends on the mark just stored: -30 still steps by 6 to -36, and from there it
    // goes -54, -72, -90.
    for (int32_t mark = 12; mark > -96; mark -= mark >= -35 ? 6 : 18)
        marks.push_back(mark);
    return marks;
}

void Fader::Change(double decibels) {
    value = std::clamp(decibels, kMinimum, kMaximum);
    CallEach(onChange, value);
}

bool Fader::HandleEvent(Event* event) {
    const float inner = height - paddingTop - paddingBottom;
    switch (event->type) {
    case kEventWheelUp:
        Change(value + 1);
        break;
    case kEventWheelDown:
        Change(value - 1);
        break;
    case kEventDoubleClick:
        Change(0);
        ReleaseMouse();
        break;
    case kEventLeftDown:
        CaptureMouse();
        // The padding is taken off first, so 0 is the top of the track; a pointer beyond the ends
        // gives a level that Change clamps.
        if (inner > 0) Change(DecibelsAt((float(event->y) - paddingTop) / inner));
        break;
    case kEventMove:
        if (event->leftDown && inner > 0) Change(DecibelsAt((float(event->y) - paddingTop) / inner));
        break;
    case kEventLeftUp:
        ReleaseMouse();
        break;
    default:
        break;
    }
    // Also pulls in an out-of-range value that the owner assigned directly; this runs no handlers.
    value = std::clamp(value, kMinimum, kMaximum);
    return true;
}

void Fader::Draw() {
    const UiPoint origin = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    const float pl = std::trunc(paddingLeft);
    const float pt = std::trunc(paddingTop);
    const int32_t iw = int32_t(width - paddingLeft - paddingRight);
    const int32_t ih = int32_t(height - paddingTop - paddingBottom);
    AudioText(font, origin.x + width / 2 - 30, origin.y + 10, tr("Volume"));
    if (Skin* skin = CurrentSkin()) {
        skin->DrawPicture(origin.x + pl + float(iw / 2), origin.y + pt, "faderbg.png", 0xFFFFFF);
        const float handleTop = origin.y + pt + float(TravelOf(value)) * float(ih) - 7 * UiScale() / 2;
        skin->DrawPicture(origin.x + pl + float(iw / 2) - 10 * UiScale(), handleTop, "fader.png", 0xFFFFFF);
    }
    for (int32_t mark : Marks()) {
        const float y = origin.y + pt + float(ih) * float(TravelOf(mark));
        AudioLine(std::trunc(origin.x + pl), std::trunc(y), std::trunc(origin.x + pl + float(iw)), std::trunc(y),
                  kMarkColour, 0.1f);
        AudioText(font, origin.x + pl, y, std::to_string(mark));
    }
    AudioText(font, origin.x + pl + float(iw / 2) - 10, origin.y + pt + float(ih) + 10,
              FormatNumber("%.2fdB", value));
}

void Fader::UpdateSize() {
    Component::UpdateSize();
    minSize.width = kFaderWidth * UiScale() + paddingLeft + paddingRight;
    minSize.height = kFaderHeight * UiScale() + paddingTop + paddingBottom;
}
