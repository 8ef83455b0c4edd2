#pragma once

// The sound system: the engine's one entry point for everything audible but a
// video's own stream. Every playing sound is an item with a voice that streams
// its file, decoded, into the software mixer; the audio thread ("Tes Audio
// Thread") steps the voices every 2 ms and the main loop's Update retires
// finished sounds, advances fades and applies the volume settings once per
// frame. Sound volumes are levels in dB (0 full, -100 silent), balance runs
// from -100 (left) to 100, times are milliseconds, and the volume settings
// are percentages. A path may carry a suffix from its first '#' on, which
// is ignored when sounds are compared.

#include "sound/TSoundInterface.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TTesObjRef;
class TTessarline;
struct TThreadHandle;

namespace soundengine {
class AudioMixer;
class BusVoice;
} // namespace soundengine

class TSoundFFMPEG final : public TSoundBase {
public:
    TSoundFFMPEG();
    ~TSoundFFMPEG() override;
    TSoundFFMPEG(const TSoundFFMPEG&) = delete;
    TSoundFFMPEG& operator=(const TSoundFFMPEG&) = delete;

    // The requests of texts (their speech) and videos (the mute flag), by
    // code: 0x1000 is the path playing, 0x1001 muted, 0x1002 mute, 0x1003
    // sound off, 0x1004 to 0x1007 the music, speech, movie and global
    // volumes, 0x1008 play, 0x100F stop, 0x1010 update, 0x1012 a device.
    void OnSignal(const SoundSignal& signal, SoundSignalResult& result) override;

    // Starting sounds. PlaySound is the usual way: music (kind 0) of the path
    // already playing goes on (-1), other music fades the old one out; kind 3
    // walk sounds are kept for reuse after they stop. The id, or -1.
    int32_t PlaySound(const wxString& path, const TTesObjRef& owner, float volumeDb, int32_t balance, bool loop,
                      int32_t kind, int32_t fadeMs, int32_t offsetMs);
    int32_t StartTypedSound(const wxString& path, const TTesObjRef& owner, float volumeDb, int32_t balance,
                            bool loop, bool keepLoaded, int32_t fadeInMs, int32_t kind, int32_t offsetMs);
    // Stops the current music, fading it over the time when it is not 0.
    void StopMusic(int32_t fadeMs);

    // Global switches.
    void SetSoundOff() { soundOff = true; }
    bool IsSoundOff() const { return soundOff; }
    void SetMuted(bool on);
    bool IsMuted() const { return muted; }
    bool HasAudioContext() const;

    // Pausing: by kind, by id, or everything (the running audio containers
    // first). A mark makes a later resume without force leave it paused.
    void Pause(int32_t kind, bool mark);
    void Resume(int32_t kind, bool force);
    void PauseSound(int32_t id, bool mark);
    void ResumeSound(int32_t id, bool force);
    bool ToggleSoundPause(int32_t id);
    void PauseAudio(bool mark);
    void ResumeAudio(bool force);
    void PauseAudioBuses(bool mark);
    void ResumeAudioBuses(bool force);

    // Stopping; a kept walk sound stays, stopped, for its next start.
    void StopAllSounds();
    void StopSoundByPath(const wxString& path);
    bool StopSound(int32_t id);

    // Queries and changes of one sound, by id or path.
    int32_t GetSoundId(const wxString& path);
    wxString GetSoundPath(int32_t id);
    bool SetSoundPropertiesByPath(const wxString& path, int32_t volumeDb, int32_t balance, int32_t unused,
                                  bool loop, int32_t offsetFlag);
    bool SetSoundProperties(int32_t id, int32_t volumeDb, int32_t balance, int32_t unused, bool loop,
                            int32_t offsetFlag);
    bool IsSoundPlayingByPath(const wxString& path);
    bool IsSoundPlaying(int32_t id);
    bool IsSoundPaused(int32_t id);
    int32_t GetSoundItemVolume(int32_t id);
    int32_t GetSoundBalance(int32_t id);
    int32_t GetSoundPosition(int32_t id);
    int32_t GetSoundDuration(int32_t id);
    float GetSoundFloat(int32_t id);
    bool GetSoundLoop(int32_t id);

    // Fades: one sound to a level, or every sound but the music to a
    // percentage of its volume. The sound goes when a fade ends in silence.
    void FadeSound(int32_t id, int32_t fadeMs, float levelDb, bool keepVolume);
    void FadeOutSounds(int32_t fadeMs, float targetPercent);

    // Each 0 to 100; any other value (scripts pass -1) leaves that volume.
    void SetVolumes(uint64_t music, uint64_t sound, uint64_t speech, uint64_t movie, uint64_t global);
    int32_t GetMusicVolume() const { return volumes[1]; }
    int32_t GetSoundVolume() const { return volumes[0]; }
    int32_t GetSpeechVolume() const { return volumes[2]; }
    int32_t GetMovieVolume() const { return volumes[3]; }
    int32_t GetGlobalVolume() const { return volumes[4]; }

    // The game's mixer strips, after a game is loaded: drops every sound.
    void LoadSettings(const TTessarline& dataRoot);
    // After a change of the fields that route sounds to strips.
    void RefreshOutputBuses();
    // The strip a sound of that owner and kind plays through, or none.
    soundengine::AudioMixer* ResolveOutputBus(const TTesObjRef& owner, int32_t kind) const;
    soundengine::AudioMixer* FindMixer(const TTesObjRef& handle) const;

    // Audio containers by their data objects; curve and ms shape the fade
    // (BusVoice::Curve). A container already playing is not started again,
    // except a random container, which may play in several instances.
    void StartBus(const TTesObjRef& container, int32_t curve, int32_t ms);
    // The first running instance fades out; StopAllBusInstances every one.
    void StopBus(const TTesObjRef& container, int32_t curve, int32_t ms);
    void StopAllBusInstances(const TTesObjRef& container, int32_t curve, int32_t ms);
    // A scene's containers: those playing go on, the others fade out over
    // 400 ms and the missing ones fade in over 400 ms.
    void SetSceneContainers(const std::vector<TTesObjRef>& containers);

    // Once per frame (the main loop's "Sound" zone).
    void Update();
    // After the frame is drawn: the finished containers go, and the
    // containers whose graph runs script code are stepped here.
    void UpdateContainers();
    void CollectGeneratorContainers();

    // "Loaded Sounds:" and four lines per sound, for the debug console.
    void ListSounds(std::vector<wxString>& lines);
    // For the debug console's sound rows: runs visit with the items, the
    // running containers' voices and the root strips while the sound lock
    // and the running list's lock are held, so the audio thread frees
    // nothing visit reads.
    using ConsoleVisit = std::function<void(const std::vector<std::unique_ptr<TFFMPEGSoundItem>>& items,
                                            const std::vector<std::unique_ptr<soundengine::BusVoice>>& containers,
                                            const std::vector<std::unique_ptr<soundengine::AudioMixer>>& strips)>;
    void VisitUnderLock(const ConsoleVisit& visit);

private:
    struct AudioThreadRecord {
        TSoundFFMPEG* system = nullptr;
        TMutex* soundLock = nullptr;
        std::atomic<bool> running{true};
    };
    static int AudioThreadMain(void* record);
    void StepItemVoices();

    TFFMPEGSoundItem* FindById(int32_t id) const;
    template <class Answer, class Ask>
    Answer AskById(int32_t id, Answer fallback, Ask ask);
    TFFMPEGSoundItem* FindByPath(const wxString& path) const;
    void SetUpItem(TFFMPEGSoundItem& item, const wxString& itemPath, const TTesObjRef& owner, float volumeDb,
                   int32_t balance, bool keepLoaded, int32_t kind, int32_t offsetMs);
    int32_t PlayItem(TFFMPEGSoundItem& item, bool reused, int32_t balance, bool loop, int32_t fadeInMs,
                     int32_t offsetMs);
    bool ApplySoundProperties(TFFMPEGSoundItem* item, int32_t volumeDb, int32_t balance, int32_t unused, bool loop,
                              int32_t offsetFlag);
    void ApplyVolumes(uint64_t global);
    void RemoveItem(TFFMPEGSoundItem* item);
    void StopOrKeep(TFFMPEGSoundItem* item);
    // Called with the sound lock held.
    void CollectFinishedSoundItems();
    void AdvanceFades(int32_t elapsedMs);
    void UpdateVolumeMixers();
    void ResumeItem(TFFMPEGSoundItem& item);
    void PauseItem(TFFMPEGSoundItem& item, bool mark);

    AudioThreadRecord threadRecord;
    TThreadHandle* thread = nullptr;
    std::vector<soundengine::BusVoice*> finishedVoices;
    const TTessarline* dataRoot = nullptr;
    std::vector<std::unique_ptr<soundengine::AudioMixer>> mixerRoots;
    // Music, sound, speech, movie: strips of the trees, not owned.
    soundengine::AudioMixer* volumeMixers[4] = {};
    float listenerGain = 0;
};

// The one sound system while it lives; null otherwise.
TSoundFFMPEG* GetSoundSystem();

// Told of every audio event a sound bus fires, with the event object; called
// on the audio thread, so entries are added only while no sound plays.
std::vector<std::function<void(const TTesObjRef&)>>& AudioEventCallbacks();
