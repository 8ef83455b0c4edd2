// The audio thread rests while no sound plays, steps every few milliseconds
// again as soon as one starts, and rests again once the sounds are gone.

#include "SoundSystemSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using soundtest::SoundSystemTest;

// The times the process's audio thread has gone to sleep so far (its
// voluntary context switches), -1 when there is no such thread.
long AudioThreadSleeps() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // The kernel keeps the first 15 bytes of a thread's name.
        if (!std::getline(comm, name) || name != "Tes Audio Threa") continue;
        std::ifstream status(task.path() / "status");
        const std::string key = "voluntary_ctxt_switches:";
        for (std::string line; std::getline(status, line);)
            if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    }
    return -1;
}

long SleepsOver(std::chrono::milliseconds time) {
    const long before = AudioThreadSleeps();
    std::this_thread::sleep_for(time);
    return AudioThreadSleeps() - before;
}

TEST_F(SoundSystemTest, TheAudioThreadRestsWhileNothingPlaysAndStepsWhileASoundDoes) {
    using namespace std::chrono_literals;
    std::this_thread::sleep_for(100ms);
    ASSERT_GE(AudioThreadSleeps(), 0);
    // Steps of 2 ms would sleep about 500 times a second.
    EXPECT_LT(SleepsOver(1000ms), 25) << "resting with nothing to play";
    const int32_t id = sound->PlaySound(Tone("long.wav", 3.0), TTesObjRef(), 0, 0, false, kSoundEffect, 0, 0);
    ASSERT_GE(id, 0);
    // About 100 steps; a rest would sleep once or twice.
    EXPECT_GT(SleepsOver(200ms), 15) << "stepping the sound's voice";
    sound->StopAllSounds();
    ASSERT_TRUE(UpdateUntil([&] { return sound->GetSoundItems().empty(); }));
    std::this_thread::sleep_for(100ms);
    EXPECT_LT(SleepsOver(1000ms), 25) << "resting again once the sound is gone";
}

} // namespace
