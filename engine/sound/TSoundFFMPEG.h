#pragma once

// The sound system as far as the player's start-up, shut-down and settings
// file reach it. It plays nothing yet: it keeps the five general volumes and
// the switched-off state, which start-up sets from the settings and the
// settings file writes back. The mixer, its audio thread and the sound items
// join this class.

#include <cstdint>

class TSoundFFMPEG {
public:
    TSoundFFMPEG();
    ~TSoundFFMPEG();
    TSoundFFMPEG(const TSoundFFMPEG&) = delete;
    TSoundFFMPEG& operator=(const TSoundFFMPEG&) = delete;

    void SetSoundOff() { m_soundOff = true; }
    bool IsSoundOff() const { return m_soundOff; }

    // Each 0 to 100; a larger value leaves that volume as it is (scripts pass
    // -1 read as unsigned for "unchanged").
    void SetVolumes(uint64_t music, uint64_t sound, uint64_t speech, uint64_t movie, uint64_t global);
    uint64_t GetMusicVolume() const { return m_volumes[0]; }
    uint64_t GetSoundVolume() const { return m_volumes[1]; }
    uint64_t GetSpeechVolume() const { return m_volumes[2]; }
    uint64_t GetMovieVolume() const { return m_volumes[3]; }
    uint64_t GetGlobalVolume() const { return m_volumes[4]; }

private:
    uint64_t m_volumes[5] = {100, 100, 100, 100, 100};
    bool m_soundOff = false;
};

// The one sound system while it lives; null otherwise.
TSoundFFMPEG* GetSoundSystem();
