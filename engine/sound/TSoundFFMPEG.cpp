#include "sound/TSoundFFMPEG.h"

namespace {

TSoundFFMPEG* soundSystem = nullptr;

} // namespace

TSoundFFMPEG::TSoundFFMPEG() {
    soundSystem = this;
}

TSoundFFMPEG::~TSoundFFMPEG() {
    if (soundSystem == this) soundSystem = nullptr;
}

void TSoundFFMPEG::SetVolumes(uint64_t music, uint64_t sound, uint64_t speech, uint64_t movie,
                              uint64_t global) {
    const uint64_t given[5] = {music, sound, speech, movie, global};
    for (int i = 0; i < 5; ++i)
        if (given[i] <= 100) m_volumes[i] = given[i];
}

TSoundFFMPEG* GetSoundSystem() {
    return soundSystem;
}
