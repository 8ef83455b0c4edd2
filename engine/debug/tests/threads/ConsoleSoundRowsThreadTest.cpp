// The console's Sounds view formats its rows while the audio thread steps
// the voices it reads (positions, play state, the strips' gains): every read
// happens under the sound system's locks. Run under ThreadSanitizer by the
// test command.

#include "../../../sound/tests/system/SoundSystemSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/SoundRowsUnderLock.h"

#include <thread>

namespace {

using soundtest::SoundSystemTest;

TEST_F(SoundSystemTest, ConsoleSoundRowsAreFormattedWhileVoicesPlay) {
    TTessarlineGame root;
    TTesObjRef strip = root.CreateObject(eAudioBusses, root.GetGameObject(), xn::GameAudioMixLinks, true);
    strip.SetName(TUtf8String::FromCStr("eSoundVolume"));
    strip.SetInt(xn::AudioBusType, 1, kSetQuiet);
    strip.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr("[{'type':'mixer','volume':-3}]"),
                        kSetQuiet);
    sound->LoadSettings(root);
    const wxString tone = Tone("t.wav", 0.3);
    size_t rows = 0;
    for (int frame = 0; frame < 60; ++frame) {
        if (frame % 10 == 0) sound->PlaySound(tone, TTesObjRef(), 0, 0, frame % 20 == 0, kSoundEffect, 0, 0);
        sound->Update();
        std::vector<SoundRow> formatted;
        FormatSoundRowsUnderLock(*sound, formatted);
        rows = std::max(rows, formatted.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    EXPECT_GE(rows, 2u) << "a sound and the strip";
    sound.reset();
}

} // namespace
