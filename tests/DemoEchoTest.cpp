// The garden's scene container as the player's audio device plays it: the
// scene plays its one container when it is shown, a click 2.5 s into it, and
// the strip it plays into sends the click to an echo, whose two taps are
// heard 4801 and 9601 samples after the click. SDL's disk driver writes the
// mixed stream (48 kHz stereo float) into a file.

#include "AudioCapture.h"
#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

namespace {

using namespace audiocapture;

TEST(DemoGame, TheGardensClickIsHeardWithItsEchoes) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.environment = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", home / "capture.raw"}};
    run.stopWhenLogged = "Time needed for loading game: ";
    run.stopDelayMs = 4000;
    playertest::RunPlayer(run);
    ASSERT_TRUE(run.stopped) << run.output;
    ExpectClickWithEchoes(playertest::FileText(home / "capture.raw"));
}

} // namespace
