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

int32_t TSoundFFMPEG::PlaySound(const wxString&, const TTesObjRef&, float, int32_t, bool, int32_t, int32_t,
                                int32_t) {
    return -1;
}

TSoundFFMPEG* GetSoundSystem() {
    return soundSystem;
}

std::vector<std::function<void(const TTesObjRef&)>>& AudioEventCallbacks() {
    static std::vector<std::function<void(const TTesObjRef&)>> callbacks;
    return callbacks;
}
