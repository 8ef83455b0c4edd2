// The sound system's threads meeting the game's strips: voices stream through
// a strip with a send to an echo on the audio thread while the main thread
// reloads the strips and reroutes the sounds and another thread resolves the
// video's strip, as the video's sound thread does. Run under
// ThreadSanitizer by the test command.

#include "../system/SoundSystemSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"

#include <atomic>
#include <thread>

namespace {

using soundtest::SoundSystemTest;

TEST_F(SoundSystemTest, StripsReloadAndSwapWhileVoicesPlayThroughThem) {
    TTessarlineGame root;
    TTesObjRef echo = root.CreateObject(eAudioBusses, root.GetGameObject(), xn::GameAudioMixLinks, true);
    echo.SetInt(xn::AudioBusType, 6, kSetQuiet);
    echo.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr("[{'type':'effect','effect':4}]"),
                       kSetQuiet);
    TTesObjRef strip = root.CreateObject(eAudioBusses, root.GetGameObject(), xn::GameAudioMixLinks, true);
    strip.SetName(TUtf8String::FromCStr("eSoundVolume"));
    strip.SetInt(xn::AudioBusType, 1, kSetQuiet);
    strip.SetStringUtf8(xn::AudioBusSettings,
                        TUtf8String::FromCStr("[{'type':'mixer','volume':-3,'send':[{'sx':0,'send':0.5}]}]"),
                        kSetQuiet);
    strip.SetLink(xn::AudioBusLinkedObjects, echo, false);
    const wxString tone = Tone("t.wav", 0.5);

    std::atomic<bool> running{true};
    std::thread video([&] {
        while (running)
            sound->ResolveOutputBus(TTesObjRef(), kSoundMovie);
    });
    for (int round = 0; round < 15; ++round) {
        sound->LoadSettings(root);
        for (int i = 0; i < 3; ++i)
            sound->PlaySound(tone, TTesObjRef(), 0, 0, true, kSoundEffect, 0, 0);
        for (int frame = 0; frame < 4; ++frame) {
            sound->Update();
            sound->RefreshOutputBuses();
            sound->UpdateContainers();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }
    running = false;
    video.join();
    ASSERT_FALSE(sound->GetSoundItems().empty());
    EXPECT_NE(sound->GetSoundItems().front()->outputMixer, nullptr);
    // The audio thread reads the strips' objects while voices stream: the
    // sound system stops before the game data it was given goes, not after
    // it as the fixture's order would have it.
    sound.reset();
}

} // namespace
