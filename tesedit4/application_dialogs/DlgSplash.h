#pragma once

// The logo animation shown over the main window at start-up: three logo
// parts of the skin drop and slide in, fade in, stay, fade out, and the
// window closes itself. The clock counts drawn frames, not wall time, and is
// shared by every splash of one run: a second one closes at its first
// drawing. It takes no input of its own and changes no data.

#include "ui/toolkit/Dialog.h"

#include <array>

struct SplashPart {
    float x = 0;
    float y = 0;
    float opacity = 0;
};

// The three parts at a clock value (seconds of animation), offsets in
// pixels from the window's top left corner.
std::array<SplashPart, 3> SplashPose(float clock);
// The run's splash clock; it starts at 0 and is never reset by the editor.
float& SplashClock();

class DlgSplash : public Dialog {
public:
    static constexpr float kClockStep = 0.016f;
    static constexpr float kClockEnd = 2.0f;

    DlgSplash();
    // Only the logo parts: no frame, shadow, title or children.
    void Draw() override;

private:
    // Where the last drawing drew the parts (root coordinates), and the
    // size they take, once one has drawn them.
    UiPoint origin;
    UiRect drawn;
    float partWidth = 0;
    float partHeight = 0;

    // Advances the clock by one drawing; closes after its end.
    void Step();
};
