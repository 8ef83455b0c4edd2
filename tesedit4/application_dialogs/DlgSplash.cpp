#include "application_dialogs/DlgSplash.h"

#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "tween/Easing.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiDraw.h"

namespace {

enum SplashProperty : int32_t { kOffsetX, kOffsetY, kOpacity };

struct SplashTrack {
    float start;
    float duration;
    int32_t part;
    int32_t property;
    float from;
    float to;
};

// Part 0 drops in from above, part 1 slides in from the lower left, part 2
// from the lower right; all fade in over the first second and out from 1.3.
constexpr SplashTrack kTracks[] = {
    {0, 1, 0, kOffsetY, -200, 0}, {0, 1, 1, kOffsetY, 141, 0},  {0, 1, 2, kOffsetY, 141, 0},
    {0, 1, 1, kOffsetX, -141, 0}, {0, 1, 2, kOffsetX, 141, 0},  {0, 1, 0, kOpacity, 0, 1},
    {0, 1, 1, kOpacity, 0, 1},    {0, 1, 2, kOpacity, 0, 1},    {1.3f, 0.3f, 0, kOpacity, 1, 0},
    {1.3f, 0.3f, 1, kOpacity, 1, 0}, {1.3f, 0.3f, 2, kOpacity, 1, 0},
};

constexpr const char* kPictures[] = {"logo p1.png", "logo p2.png", "logo p3.png"};
constexpr float kSide = 300;
constexpr float kPlace = 400;
constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr uint32_t kUntinted = 0xFFFFFFFF;

float& Property(SplashPart& part, int32_t property) {
    if (property == kOffsetX) return part.x;
    if (property == kOffsetY) return part.y;
    return part.opacity;
}

} // namespace

std::array<SplashPart, 3> SplashPose(float clock) {
    std::array<SplashPart, 3> parts{};
    // In list order: a later track overrides an earlier one.
    for (const SplashTrack& track : kTracks) {
        const float l = (clock - track.start) / track.duration;
        if (l < 0) continue;
        const float eased = l < 1 ? float(EaseCircOut(double(l))) : 1.0f;
        Property(parts[size_t(track.part)], track.property) = track.from + eased * (track.to - track.from);
    }
    return parts;
}

float& SplashClock() {
    static float clock = 0;
    return clock;
}

DlgSplash::DlgSplash() : Dialog("") {
    SetRectScaled(kPlace, kPlace, kSide, kSide);
    // The pointer goes through to the window below: the clock runs by drawn
    // frames, and a window out of focus draws less often, so a splash long
    // faded out still lay over the middle of the window and took the
    // author's clicks there (a tab clicked did not open).
    pointerTransparent = true;
}

namespace {

bool AnyPartShows(const std::array<SplashPart, 3>& parts) {
    for (const SplashPart& part : parts)
        if (part.opacity > 0) return true;
    return false;
}

// The pixels the parts cover at their pose, each the size given, from the
// splash's corner.
UiRect PartsArea(const std::array<SplashPart, 3>& parts, const UiPoint& at, float width, float height) {
    UiRect area{at.x + parts[0].x, at.y + parts[0].y, width, height};
    for (const SplashPart& part : parts)
        area = RectBounds(area, {at.x + part.x, at.y + part.y, width, height});
    return area;
}

bool PicturesExist(const Skin& skin) {
    for (const char* name : kPictures)
        if (!wxFileName::FileExists(wxString::FromStdString(skin.directory + name))) return false;
    return true;
}

} // namespace

void DlgSplash::Draw() {
    Skin* skin = CurrentSkin();
    // The first drawings show every part fully transparent: the pictures
    // are read by the first one that shows them, which is not the first
    // frame of the project the editor opens with.
    if (skin != nullptr && !AnyPartShows(SplashPose(SplashClock()))) {
        if (!PicturesExist(*skin)) {
            Close(0);
            return;
        }
        Step();
        return;
    }
    TPictureIO* pictures[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        pictures[i] = skin != nullptr ? skin->GetPicture(kPictures[i]) : nullptr;
        if (pictures[i] == nullptr) {
            Close(0);
            return;
        }
    }
    const std::array<SplashPart, 3> parts = SplashPose(SplashClock());
    const UiPoint& offset = DrawOrigin();
    // Every part takes the first picture's size, unscaled.
    const int32_t w = pictures[0]->GetWidth();
    const int32_t h = pictures[0]->GetHeight();
    origin = offset;
    partWidth = float(w);
    partHeight = float(h);
    drawn = PartsArea(parts, origin, partWidth, partHeight);
    if (TRenderer* renderer = GetRenderer())
        for (size_t i = 0; i < 3; ++i)
            renderer->DrawSprite(pictures[i]->SpriteHandleRef(), kIdentity, TRect(0, 0, w, h),
                                 TRectF{offset.x + parts[i].x, offset.y + parts[i].y, float(w), float(h)}, false,
                                 parts[i].opacity, kUntinted, nullptr, false);
    Step();
}

// The next drawing covers where the parts were drawn and where they go,
// and nothing else of the window (before the parts were first drawn, the
// window), a sixtieth of a second on: the clock counts drawings, and these
// small ones would run it ahead of its two seconds.
void DlgSplash::Step() {
    SplashClock() += kClockStep;
    if (SplashClock() > kClockEnd) {
        Close(0);
        return;
    }
    if (partWidth <= 0) {
        RequestRedraw();
        return;
    }
    RequestAreaRedraw(RectBounds(drawn, PartsArea(SplashPose(SplashClock()), origin, partWidth, partHeight)),
                      kAnimationFrameMs);
}
