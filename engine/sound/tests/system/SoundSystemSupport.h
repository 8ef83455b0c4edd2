#pragma once

// The sound system as the tests drive it: sound files written into a scratch
// folder, a sound system over the process's one audio device (SDL's dummy
// driver in the test command), and bounded waits.

#include "../SoundFixtures.h"
#include "data/store/PlayerFlag.h"
#include "platform/wxString.h"
#include "sound/TFFMPEGSoundItem.h"
#include "sound/TSoundFFMPEG.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace soundtest {

class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlayerFlag(true);
        sound = std::make_unique<TSoundFFMPEG>();
    }

    // A mono 1 kHz tone of that length at half of full scale, by name.
    wxString Tone(const std::string& name, double seconds, int hz = 1000) {
        folder.Write(name, SineWave16(hz, 44100, static_cast<int>(44100 * seconds), 1));
        return wxString::FromStdString(folder / name);
    }

    TFFMPEGSoundItem* Item(int32_t id) const {
        for (const auto& item : sound->GetSoundItems())
            if (item->id == id) return item.get();
        return nullptr;
    }

    // Runs Update until the condition holds, for at most the time.
    bool UpdateUntil(const std::function<bool()>& condition, int ms = 5000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            sound->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    ScratchDir folder;
    std::unique_ptr<TSoundFFMPEG> sound;
};

} // namespace soundtest
