// Audio containers in the sound system: started once (a random container as
// often as asked), and a scene's list that fades out what it does not name.

#include "SoundSystemSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "sound/RunningContainers.h"

namespace {

using soundtest::SoundSystemTest;

// A container of that kind with one endless mix child, so it plays on.
struct GameWithContainers {
    // The type number and the settings text are passed separately and nothing here checks that
    // they agree: callers pair 0 with 'mix' and 2 with 'random'.
    TTesObjRef Container(int32_t type, const char* settings) {
        TTesObjRef object = root.CreateObject(eAudioBusses, root.GetGameObject(), xn::GameAudioMixLinks, true);
        object.SetInt(xn::AudioBusType, type, kSetQuiet);
        object.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr(settings), kSetQuiet);
        // The child hangs off the container through AudioBusLinks, not off the game object, and
        // gets a type but no settings.
        TTesObjRef child = root.CreateObject(eAudioBusses, object, xn::AudioBusLinks, true);
        child.SetInt(xn::AudioBusType, 0, kSetQuiet);
        return object;
    }
    TTessarlineGame root;
};

// Counts the voices whose container has the same ref, including those still fading out. It takes
// the lock itself, so the tests call it only while they do not hold that lock.
size_t Running(const TTesObjRef& container) {
    TMutexLocker lock(&RunningContainers().lock);
    return static_cast<size_t>(std::count_if(RunningContainers().voices.begin(), RunningContainers().voices.end(),
                                             [&](const auto& voice) { return voice->container.GetRef() == container.GetRef(); }));
}

TEST_F(SoundSystemTest, StartBusTwiceStartsAMixOnceAndARandomTwice) {
    GameWithContainers game;
    sound->LoadSettings(game.root);
    const TTesObjRef mix = game.Container(0, "[{'type':'mix'}]");
    const TTesObjRef random = game.Container(2, "[{'type':'random','random':1,'continuous':1,'ctype':2}]");
    // After two rounds the mix still has its one voice, while the random container has gained one
    // per round.
    for (int i = 0; i < 2; ++i) {
        sound->StartBus(mix, 0, 100);
        sound->StartBus(random, 0, 100);
    }
    EXPECT_EQ(Running(mix), 1u);
    EXPECT_EQ(Running(random), 2u);
    sound->StopAllBusInstances(random, 1, 50);
    TMutexLocker lock(&RunningContainers().lock);
    // Checks both directions: the random container's voices must be fading and the mix's must not,
    // so a stop that reached other containers fails too.
    for (const auto& voice : RunningContainers().voices)
        EXPECT_EQ(voice->fadingOut, voice->container.GetRef() == random.GetRef());
}

TEST_F(SoundSystemTest, AScenesListKeepsWhatItNamesAndAnEmptyListFadesAllOut) {
    GameWithContainers game;
    sound->LoadSettings(game.root);
    const TTesObjRef first = game.Container(0, "[{'type':'mix'}]");
    const TTesObjRef second = game.Container(0, "[{'type':'mix'}]");
    sound->SetSceneContainers({first, second});
    // Naming the same containers again must leave their voices alone, so each count stays at 1 and
    // not 2.
    sound->SetSceneContainers({first, second});
    EXPECT_EQ(Running(first), 1u);
    EXPECT_EQ(Running(second), 1u);
    sound->SetSceneContainers({});
    TMutexLocker lock(&RunningContainers().lock);
    // Fading voices stay in the list. Without this size check, the loop below would pass on an
    // empty list.
    ASSERT_EQ(RunningContainers().voices.size(), 2u);
    for (const auto& voice : RunningContainers().voices) {
        EXPECT_TRUE(voice->fadingOut);
        EXPECT_EQ(voice->fadeDuration, 400);
    }
}

TEST_F(SoundSystemTest, ContainersPlayIntoTheirOutputStripsAndEndAfterTheirFade) {
    GameWithContainers game;
    // The strip joins the game before LoadSettings, and FindMixer is later asked for its mixer.
    TTesObjRef strip = game.root.CreateObject(eAudioBusses, game.root.GetGameObject(), xn::GameAudioMixLinks, true);
    strip.SetInt(xn::AudioBusType, 1, kSetQuiet);
    sound->LoadSettings(game.root);
    TTesObjRef mix = game.Container(0, "[{'type':'mix'}]");
    mix.SetLink(xn::AudioBusOutputBus, strip, false);
    sound->StartBus(mix, 0, 10);
    {
        // Held only in this block, so that it is released before StopBus and before Running locks
        // again.
        TMutexLocker lock(&RunningContainers().lock);
        ASSERT_EQ(RunningContainers().voices.size(), 1u);
        EXPECT_EQ(RunningContainers().voices[0]->mixer, sound->FindMixer(strip));
    }
    sound->StopBus(mix, 0, 20);
    // The condition advances the containers before it counts, and UpdateUntil gives up after its
    // default 5000 ms, far beyond the fade of 20.
    EXPECT_TRUE(UpdateUntil([&] {
        sound->UpdateContainers();
        return Running(mix) == 0;
    }));
}

} // namespace
