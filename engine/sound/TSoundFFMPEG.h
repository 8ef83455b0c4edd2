#pragma once

// The sound system as far as the player's start-up, shut-down, settings file
// and game control reach it. It plays nothing yet: it keeps the five general
// volumes and the switched-off state, which start-up sets from the settings
// and the settings file writes back, and takes the game control's per-frame
// and scene calls without effect. The mixer, its audio thread and the sound
// items join this class.

#include <cstdint>
#include <functional>
#include <vector>

class TTesObjRef;
class TTessarline;
class wxString;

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

    // The per-frame update of the playing items.
    void Update() {}
    void StopAllSounds() {}
    // Starts a sound file (type 0 music, 1 sound); its id, or -1 when nothing
    // started, which is always so until the mixer exists.
    int32_t PlaySound(const wxString& path, const TTesObjRef& owner, float volume, int32_t balance, bool loop,
                      int32_t type, int32_t fadeMs, int32_t offsetMs);
    void StopSoundByPath(const wxString&) {}
    // The playing music fades to silence over the time, or stops after it.
    void FadeOutMusic(int32_t) {}
    void StopMusic(int32_t) {}
    // The game's volume classes and audio settings.
    void LoadSettings(const TTessarline&) {}
    // After a change of the game's default bus fields.
    void ReadDefaultBusses() {}

private:
    uint64_t m_volumes[5] = {100, 100, 100, 100, 100};
    bool m_soundOff = false;
};

// The one sound system while it lives; null otherwise.
TSoundFFMPEG* GetSoundSystem();

// Told of every audio event a sound bus fires, with the event object; called
// on the audio thread, so entries are added only while no sound plays.
std::vector<std::function<void(const TTesObjRef&)>>& AudioEventCallbacks();
