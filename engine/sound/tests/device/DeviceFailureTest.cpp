// A machine without a usable audio device: three attempts 200 ms apart, a
// line for each, and a game that runs silent. A process of its own, since the
// device is opened once per process.

#include "../SoundFixtures.h"
#include "data/store/PlayerFlag.h"
#include "data/store/TTesObjRef.h"
#include "platform/Clock.h"
#include "platform/tests/LogCapture.h"
#include "sound/TSoundFFMPEG.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

size_t Count(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

TEST(AudioDeviceFailure, ThreeFailedOpensLogThreeLinesAndTheGameRunsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SetPlayerFlag(true);
    LogCapture log;
    const uint64_t start = GetTicksMs();
    TSoundFFMPEG sound;
    EXPECT_GE(GetTicksMs() - start, 600u);
    EXPECT_EQ(Count(log.Text(), "Failed to create the audio context"), 3u) << log.Text();
    EXPECT_FALSE(sound.HasAudioContext());
    ScratchDir folder;
    folder.Write("tone.wav", soundtest::SineWave16(440, 44100, 4410, 1));
    const int32_t id = sound.PlaySound(wxString::FromStdString(folder / "tone.wav"), TTesObjRef(), 0, 0, false,
                                       kSoundEffect, 0, 0);
    EXPECT_GE(id, 0) << "sounds are still made and stepped";
    sound.SetVolumes(-1, -1, -1, -1, 50);
    sound.Update();
}

} // namespace
