// The sound system's items: starting, finding, pausing, stopping and querying
// sounds, and the signals of texts and videos.

#include "sound/TSoundFFMPEG.h"

#include "files/TMemoryFile.h"
#include "platform/Log.h"
#include "platform/wxThread.h"
#include "sound/AudioDevice.h"
#include "sound/RunningContainers.h"
#include "sound/TFFMPEGSoundItem.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/SoundCache.h"

#include <algorithm>
#include <cmath>

namespace {

TSoundFFMPEG* soundSystem = nullptr;
// Counts on for the whole process, so ids are not reused by a later sound system. Ids start at 0,
// which leaves -1 free to mean no sound.
int32_t nextSoundId = 0;

// Everything from the first '#' on is not part of the sound's name.
wxString WithoutSuffix(const wxString& path) {
    // "step.ogg#2" becomes "step.ogg"; a path without '#' comes back unchanged.
    const int hash = path.Find(wxString(L"#"));
    return hash < 0 ? path : path.Mid(0, hash);
}

float PercentOfDb(float db) {
    // 0 dB gives 100, -20 dB gives 10 and -100 dB gives 0.001, so the result gets tiny but does
    // not reach 0.
    return 100.0f * std::pow(10.0f, db / 20.0f);
}

} // namespace

TSoundFFMPEG::TSoundFFMPEG() {
    soundSystem = this;
    GetAudioDevice();
    // The record is filled in before the thread starts, because the thread is handed its address
    // and may read it at once.
    threadRecord.system = this;
    threadRecord.soundLock = &soundLock;
    thread = StartThread(AudioThreadMain, "Tes Audio Thread", &threadRecord);
}

TSoundFFMPEG::~TSoundFFMPEG() {
    // The flag is cleared before the wake-up so that the woken thread sees it and ends. Only after
    // the wait can items and voices be destroyed without the audio thread stepping them.
    threadRecord.running = false;
    WakeAudioThread();
    WaitThread(thread);
    StopAllSounds();
    {
        TMutexLocker lock(&FinishedContainers().lock);
        FinishedContainers().voices.clear();
    }
    // Items hold plain pointers to their output mixers, so the sounds go first and the mixers
    // after them.
    mixerRoots.clear();
    // A newer sound system may have taken the global pointer in the meantime; it is then left
    // alone.
    if (soundSystem == this) soundSystem = nullptr;
}

TSoundFFMPEG* GetSoundSystem() {
    return soundSystem;
}

std::vector<std::function<void(const TTesObjRef&)>>& AudioEventCallbacks() {
    static std::vector<std::function<void(const TTesObjRef&)>> callbacks;
    return callbacks;
}

bool TSoundFFMPEG::HasAudioContext() const {
    return GetAudioDevice().context != 0;
}

// Takes no lock itself: the caller holds soundLock and uses the pointer only while holding it,
// since items can be deleted afterwards. Finished items and those kept after a stop count as
// absent, so queries and commands by id do not reach them.
TFFMPEGSoundItem* TSoundFFMPEG::FindById(int32_t id) const {
    for (const auto& item : items)
        if (item->id == id && !item->removed && !item->stopped) return item.get();
    return nullptr;
}

// Ignores case, unlike the comparisons for the current music and for kept items. When several
// items share a path, the one listed first is answered. The locking rule of FindById applies here
// too.
TFFMPEGSoundItem* TSoundFFMPEG::FindByPath(const wxString& path) const {
    const wxString wanted = WithoutSuffix(path);
    for (const auto& item : items)
        if (!item->removed && !item->stopped && item->path.CmpNoCase(wanted) == 0) return item.get();
    return nullptr;
}

void TSoundFFMPEG::RemoveItem(TFFMPEGSoundItem* item) {
    const auto found = std::find_if(items.begin(), items.end(), [item](const auto& i) { return i.get() == item; });
    if (found != items.end()) items.erase(found);
}

// Answers the new sound's id, or -1 when sound is off, the file cannot be loaded or the music
// asked for is already current. The fade time counts for music only; other kinds start at their
// level. Walk sounds are the ones kept loaded for reuse.
int32_t TSoundFFMPEG::PlaySound(const wxString& path, const TTesObjRef& owner, float volumeDb, int32_t balance,
                                bool loop, int32_t kind, int32_t fadeMs, int32_t offsetMs) {
    if (soundOff) return -1;
    if (kind != kSoundMusic)
        return StartTypedSound(path, owner, volumeDb, balance, loop, kind == kSoundWalk, 0, kind, offsetMs);
    // Suffixes are ignored, so asking for "theme.ogg#b" while "theme.ogg" is current does not
    // restart the track.
    if (WithoutSuffix(path).Cmp(WithoutSuffix(musicPath)) == 0) return -1;
    // The old track fades down to -100 dB over the same time in which the new one fades in, so the
    // two overlap. An id whose item is already gone is ignored by FadeSound.
    if (musicId != -1) FadeSound(musicId, fadeMs, -100, false);
    musicPath = path;
    // Music loops whatever the caller passed.
    musicId = StartTypedSound(path, owner, volumeDb, balance, true, false, fadeMs, kSoundMusic, offsetMs);
    return musicId;
}

namespace {

// A plain sound: one sound bus over the cached file, mono where the file is.
std::unique_ptr<soundengine::BusVoice> MakeVoice(TMemoryFile* entry, const wxString& path, bool loop) {
    auto bus = std::make_unique<soundengine::AudioSourceBus>();
    bus->cacheEntry = entry;
    bus->decoder = soundengine::CreateAudioDataSource(entry->GetBuffer(), entry->GetSize());
    // If no decoder could be created, the rate is 0 instead of being read through a null pointer.
    bus->sampleRate = bus->decoder ? bus->decoder->sampleRate : 0;
    bus->looping = loop;
    bus->path = path.ToUtf8();
    bus->monoOutput = true;
    // The bus moves into the voice here, so everything that is set on it directly has to be set
    // before.
    auto voice = std::make_unique<soundengine::BusVoice>(std::move(bus));
    voice->monoOutput = true;
    return voice;
}

} // namespace

void TSoundFFMPEG::SetUpItem(TFFMPEGSoundItem& item, const wxString& itemPath, const TTesObjRef& owner,
                             float volumeDb, int32_t balance, bool keepLoaded, int32_t kind, int32_t offsetMs) {
    // Runs for new items and for kept ones being reused, so the state left from the previous
    // playing has to be cleared. The id is left alone, and a reused item therefore answers to its
    // old id again.
    item.paused = item.stopped = item.removed = item.fading = false;
    item.keepLoaded = keepLoaded;
    item.path = itemPath;
    item.volumeDb = volumeDb;
    item.volumePercent = PercentOfDb(volumeDb);
    item.kind = kind;
    item.startOffsetMs = offsetMs;
    // Balance arrives as -100 to 100 and is stored as -1 to 1, so 50 becomes 0.5.
    item.balance = static_cast<float>(balance) / 100.0f;
    item.owner = owner;
    item.outputMixer = ResolveOutputBus(owner, kind);
    // While the system is muted, a new sound starts silent too.
    item.silenced = muted;
}

int32_t TSoundFFMPEG::PlayItem(TFFMPEGSoundItem& item, bool reused, int32_t balance, bool loop, int32_t fadeInMs,
                               int32_t offsetMs) {
    // With an offset the voice is not started from the beginning; ApplySoundProperties seeks to
    // startOffsetMs instead.
    if (offsetMs == 0) item.voice->Start();
    // The level passes through an integer, so -6.5 dB is applied as -6, about 50.1 percent. This
    // call also limits level and balance, which SetUpItem stored as given.
    ApplySoundProperties(&item, static_cast<int32_t>(item.volumeDb), balance, item.kind, loop, offsetMs);
    if (fadeInMs <= 0) {
        item.ApplyGain();
        if (reused) item.Play();
    } else {
        item.fadeSetsVolume = false;
        item.fadeElapsed = 0;
        item.fading = true;
        item.fadeDuration = fadeInMs;
        // Start and end are factors on volumePercent, not levels: an item at 50 percent rises from
        // 0 to 50.
        item.fadeStart = 0.0f;
        item.fadeEnd = 1.0f;
        // Overrides the gain that ApplySoundProperties has just set; without it the sound would be
        // heard at full level before the fade begins.
        item.voice->SetGain(0);
        item.voice->Play();
    }
    item.voice->Update();
    return item.id;
}

// The first buffers of a new sound are decoded without the lock, so the
// audio thread goes on stepping the others meanwhile.
int32_t TSoundFFMPEG::StartTypedSound(const wxString& path, const TTesObjRef& owner, float volumeDb,
                                      int32_t balance, bool loop, bool keepLoaded, int32_t fadeInMs, int32_t kind,
                                      int32_t offsetMs) {
    const wxString itemPath = WithoutSuffix(path);
    if (keepLoaded) {
        // A kept item is already in the list and visible to the audio thread, so it is set up and
        // restarted entirely under the lock. A new item needs none until it is added below.
        TMutexLocker lock(&soundLock);
        for (const auto& kept : items)
            if (kept->stopped && !kept->removed && kept->path.Cmp(itemPath) == 0) {
                SetUpItem(*kept, itemPath, owner, volumeDb, balance, keepLoaded, kind, offsetMs);
                return PlayItem(*kept, true, balance, loop, fadeInMs, offsetMs);
            }
    }
    auto item = std::make_unique<TFFMPEGSoundItem>();
    SetUpItem(*item, itemPath, owner, volumeDb, balance, keepLoaded, kind, offsetMs);
    // The cache is asked with the full path, suffix included, while the item carries the shortened
    // one.
    TMemoryFile* entry = soundengine::SoundCache::Instance().Get(path.ToUtf8());
    if (entry == nullptr) {
        if (GetLogLevel() >= 0)
            Log(0, L"Failed to open soundfile '%s'. Audio format is probably not supported or file is corrupt.",
                itemPath.wc_str());
        return -1;
    }
    // The id is drawn only once the file is loaded, so a failed start uses none up.
    item->id = nextSoundId++;
    item->voice = MakeVoice(entry, path, loop);
    item->voice->SetOutputMixer(item->outputMixer);
    const int32_t id = PlayItem(*item, false, balance, loop, fadeInMs, offsetMs);
    // The item joins the list fully set up, and the thread is woken after that so that it finds
    // the new sound.
    TMutexLocker lock(&soundLock);
    items.push_back(std::move(item));
    WakeAudioThread();
    return id;
}

// The caller holds soundLock if the item is already listed. A null item answers false, which lets
// the callers pass a search result straight in.
bool TSoundFFMPEG::ApplySoundProperties(TFFMPEGSoundItem* item, int32_t volumeDb, int32_t balance, int32_t, bool loop,
                                        int32_t offsetFlag) {
    if (item == nullptr) return false;
    // Levels are limited to -100 to 0 dB, so sounds can be lowered but not amplified: 6 becomes 0
    // and plays at 100 percent.
    item->volumeDb = static_cast<float>(std::clamp(volumeDb, -100, 0));
    item->volumePercent = PercentOfDb(item->volumeDb);
    item->balance = static_cast<float>(std::clamp(balance, -100, 100)) / 100.0f;
    // Without a voice the values are still stored and the call counts as successful.
    if (!item->voice) return true;
    item->ApplyGain();
    item->voice->SetPan(item->balance);
    if (loop != item->voice->GetLoop()) item->voice->SetLoop(loop);
    // The argument only says whether to seek; the position comes from the item. Passing 5000 for
    // an item with startOffsetMs 0 seeks to 0.
    if (offsetFlag != 0) item->voice->Seek(item->startOffsetMs);
    return true;
}

void TSoundFFMPEG::StopMusic(int32_t fadeMs) {
    // Clearing the path at the end is what allows the same track to be started again, since
    // PlaySound refuses the current one.
    if (musicPath.IsEmpty()) return;
    if (fadeMs > 0)
        FadeSound(GetSoundId(musicPath), fadeMs, -100, false);
    else
        StopSoundByPath(musicPath);
    musicPath.Clear();
}

void TSoundFFMPEG::SetMuted(bool on) {
    TMutexLocker lock(&soundLock);
    muted = on;
    for (auto& item : items) {
        if (on) {
            item->Silence();
            continue;
        }
        // The flag has to fall before ApplyGain, which answers gain 0 while it is set. The gain is
        // worked out afresh, so volume changes made while muted show now.
        item->silenced = false;
        item->ApplyGain();
    }
}

void TSoundFFMPEG::ResumeItem(TFFMPEGSoundItem& item) {
    item.paused = false;
    item.pausedByGlobal = false;
    // An item kept after a stop loses its pause marks but must not begin to sound again.
    if (item.stopped) return;
    // Silenced before playing, so that nothing is heard while the system is muted.
    if (muted) item.Silence();
    item.Play();
}

// The mark records a pause that an ordinary resume must not undo: Resume, ResumeSound and
// ResumeAudio skip marked items unless forced. The group pauses pass over items already paused, so
// a sound paused earlier without a mark stays unmarked. The caller holds soundLock.
void TSoundFFMPEG::PauseItem(TFFMPEGSoundItem& item, bool mark) {
    item.paused = true;
    item.Pause();
    if (mark) item.pausedByGlobal = true;
}

void TSoundFFMPEG::Resume(int32_t kind, bool force) {
    TMutexLocker lock(&soundLock);
    for (auto& item : items)
        if (item->paused && item->kind == kind && (!item->pausedByGlobal || force)) ResumeItem(*item);
}

void TSoundFFMPEG::Pause(int32_t kind, bool mark) {
    TMutexLocker lock(&soundLock);
    for (auto& item : items)
        if (!item->paused && item->kind == kind) PauseItem(*item, mark);
}

void TSoundFFMPEG::ResumeSound(int32_t id, bool force) {
    TMutexLocker lock(&soundLock);
    TFFMPEGSoundItem* item = FindById(id);
    if (item == nullptr || (item->pausedByGlobal && !force)) return;
    item->paused = false;
    if (muted) item->Silence();
    item->Play();
    item->pausedByGlobal = false;
}

void TSoundFFMPEG::PauseSound(int32_t id, bool mark) {
    TMutexLocker lock(&soundLock);
    if (TFFMPEGSoundItem* item = FindById(id)) PauseItem(*item, mark);
}

// The answer tells whether the sound was found, not whether it is now paused. Unlike ResumeSound,
// this also resumes a marked item.
bool TSoundFFMPEG::ToggleSoundPause(int32_t id) {
    TMutexLocker lock(&soundLock);
    TFFMPEGSoundItem* item = FindById(id);
    if (item == nullptr) return false;
    if (!item->paused) {
        PauseItem(*item, false);
        return true;
    }
    item->paused = false;
    if (muted) item->Silence();
    item->Play();
    return true;
}

// Bus voices have their own lock and their own mark, with the same rule as items: a marked voice
// resumes only when forced.
void TSoundFFMPEG::ResumeAudioBuses(bool force) {
    TMutexLocker lock(&RunningContainers().lock);
    for (auto& voice : RunningContainers().voices)
        if (!voice->pauseMark || force) {
            voice->Play();
            voice->pauseMark = false;
        }
}

void TSoundFFMPEG::PauseAudioBuses(bool mark) {
    TMutexLocker lock(&RunningContainers().lock);
    for (auto& voice : RunningContainers().voices) {
        voice->Pause();
        if (mark) voice->pauseMark = true;
    }
}

// The containers' lock is let go before the sound lock is taken.
void TSoundFFMPEG::ResumeAudio(bool force) {
    ResumeAudioBuses(force);
    TMutexLocker lock(&soundLock);
    for (auto& item : items)
        if (item->paused && (!item->pausedByGlobal || force)) ResumeItem(*item);
}

void TSoundFFMPEG::PauseAudio(bool mark) {
    PauseAudioBuses(mark);
    TMutexLocker lock(&soundLock);
    for (auto& item : items)
        if (!item->paused) PauseItem(*item, mark);
}

void TSoundFFMPEG::StopAllSounds() {
    TMutexLocker lock(&soundLock);
    // Voices are stopped before the list is cleared. Kept items go as well, so a later start has
    // to load them anew.
    for (auto& item : items)
        item->Stop();
    items.clear();
    finishedVoices.clear();
}

// A kept item stays in the list with its voice, hidden from the searches, until StartTypedSound
// takes it up again. Any other item is deleted here, so the pointer must not be used after this
// call. The caller holds soundLock.
void TSoundFFMPEG::StopOrKeep(TFFMPEGSoundItem* item) {
    item->Stop();
    if (item->keepLoaded) {
        item->stopped = true;
        return;
    }
    RemoveItem(item);
}

void TSoundFFMPEG::StopSoundByPath(const wxString& path) {
    TMutexLocker lock(&soundLock);
    if (TFFMPEGSoundItem* item = FindByPath(path)) StopOrKeep(item);
}

bool TSoundFFMPEG::StopSound(int32_t id) {
    TMutexLocker lock(&soundLock);
    TFFMPEGSoundItem* item = FindById(id);
    if (item == nullptr) return false;
    StopOrKeep(item);
    return true;
}

int32_t TSoundFFMPEG::GetSoundId(const wxString& path) {
    TMutexLocker lock(&soundLock);
    TFFMPEGSoundItem* item = FindByPath(path);
    // An item that exists but whose voice is not playing answers -1, just like an unknown path.
    return item != nullptr && item->IsPlaying() ? item->id : -1;
}

// A paused sound still answers its path; an unknown one, or one neither playing nor paused, gives
// an empty string.
wxString TSoundFFMPEG::GetSoundPath(int32_t id) {
    return AskById(id, wxString(), [](const TFFMPEGSoundItem& item) {
        return item.IsPlaying() || item.paused ? item.path : wxString();
    });
}

bool TSoundFFMPEG::SetSoundPropertiesByPath(const wxString& path, int32_t volumeDb, int32_t balance, int32_t unused,
                                            bool loop, int32_t offsetFlag) {
    TMutexLocker lock(&soundLock);
    return ApplySoundProperties(FindByPath(path), volumeDb, balance, unused, loop, offsetFlag);
}

bool TSoundFFMPEG::SetSoundProperties(int32_t id, int32_t volumeDb, int32_t balance, int32_t unused, bool loop,
                                      int32_t offsetFlag) {
    TMutexLocker lock(&soundLock);
    return ApplySoundProperties(FindById(id), volumeDb, balance, unused, loop, offsetFlag);
}

template <class Answer, class Ask>
Answer TSoundFFMPEG::AskById(int32_t id, Answer fallback, Ask ask) {
    // The question is answered while the lock is held and only its result leaves, so no item
    // pointer escapes. The fallback's type decides the type of the answer.
    TMutexLocker lock(&soundLock);
    const TFFMPEGSoundItem* item = FindById(id);
    return item != nullptr ? ask(*item) : fallback;
}

bool TSoundFFMPEG::IsSoundPlayingByPath(const wxString& path) {
    TMutexLocker lock(&soundLock);
    TFFMPEGSoundItem* item = FindByPath(path);
    return item != nullptr && !item->paused && item->IsPlaying();
}

bool TSoundFFMPEG::IsSoundPlaying(int32_t id) {
    return AskById(id, false, [](const TFFMPEGSoundItem& item) { return !item.paused && item.IsPlaying(); });
}

bool TSoundFFMPEG::IsSoundPaused(int32_t id) {
    return AskById(id, false, [](const TFFMPEGSoundItem& item) { return item.paused; });
}

int32_t TSoundFFMPEG::GetSoundItemVolume(int32_t id) {
    // The percentage is cut to a whole number: a sound at -6 dB, about 50.1 percent, answers 50.
    return AskById(id, -1, [](const TFFMPEGSoundItem& item) { return item.GetVolume(); });
}

int32_t TSoundFFMPEG::GetSoundBalance(int32_t id) {
    return AskById(id, 0, [](const TFFMPEGSoundItem& item) { return item.GetBalance(); });
}

int32_t TSoundFFMPEG::GetSoundPosition(int32_t id) {
    return AskById(id, -1, [](const TFFMPEGSoundItem& item) { return item.GetPosition(); });
}

int32_t TSoundFFMPEG::GetSoundDuration(int32_t id) {
    return AskById(id, -1, [](const TFFMPEGSoundItem& item) { return item.GetDuration(); });
}

float TSoundFFMPEG::GetSoundFloat(int32_t id) {
    return AskById(id, 0.0f, [](const TFFMPEGSoundItem& item) { return item.GetFloat(); });
}

bool TSoundFFMPEG::GetSoundLoop(int32_t id) {
    return AskById(id, false, [](const TFFMPEGSoundItem& item) { return item.GetLoop(); });
}

// The factor runs from the item's present level to the target, relative to
// the volume it multiplies, so a fade starts where the sound is.
void TSoundFFMPEG::FadeSound(int32_t id, int32_t fadeMs, float levelDb, bool keepVolume) {
    TFFMPEGSoundItem* item = nullptr;
    // Searches by id alone, so it also reaches items that FindById hides. An unknown id changes
    // nothing.
    for (const auto& candidate : items)
        if (candidate->id == id) {
            item = candidate.get();
            break;
        }
    if (item == nullptr) return;
    item->fading = true;
    // Starting over from 0 replaces any fade still running on the item.
    item->fadeElapsed = 0;
    item->fadeDuration = fadeMs;
    item->fadeSetsVolume = keepVolume;
    const float target = PercentOfDb(levelDb);
    const float volume = static_cast<float>(item->GetVolume());
    if (!keepVolume || target <= volume) {
        item->volumePercent = volume;
        item->fadeStart = 1.0f;
        // At 80 percent a fade to -20 dB, which is 10 percent, ends at factor 0.125. A volume of 0
        // would divide by zero, so its end factor is 0.
        item->fadeEnd = volume > 0 ? target / volume : 0.0f;
        return;
    }
    // To rise and keep the new level, the volume takes the target at once and the factor makes up
    // the difference. From 25 percent to 0 dB the volume becomes 100 and the factor runs from 0.25
    // to 1, so the level still begins at 25. The target exceeds the volume here and cannot be 0.
    item->volumePercent = target;
    item->fadeEnd = 1.0f;
    item->fadeStart = volume / target;
}

void TSoundFFMPEG::FadeOutSounds(int32_t fadeMs, float targetPercent) {
    for (auto& item : items) {
        // Sounds already fading keep their own fade, and music is left to PlaySound and StopMusic.
        if (item->fading || item->kind == kSoundMusic) continue;
        const float volume = static_cast<float>(item->GetVolume());
        item->fading = true;
        item->fadeSetsVolume = false;
        item->fadeElapsed = 0;
        item->fadeDuration = fadeMs;
        item->volumePercent = volume;
        item->fadeStart = 1.0f;
        // The target is a percentage here, not decibels as in FadeSound: from 80 to 20 the factor
        // ends at 0.25.
        item->fadeEnd = volume > 0 ? targetPercent / volume : 0.0f;
    }
}

void TSoundFFMPEG::SetVolumes(uint64_t music, uint64_t sound, uint64_t speech, uint64_t movie, uint64_t global) {
    // The stored order puts sound before music, the reverse of the parameters, so the two must not
    // be swapped back.
    const uint64_t given[5] = {sound, music, speech, movie, global};
    for (int i = 0; i < 5; ++i)
        if (given[i] <= 100) volumes[i] = static_cast<int32_t>(given[i]);
    ApplyVolumes(global);
}

// Music, sound, speech and movie act through the volume strips every Update;
// the global volume is the mixer's listener gain.
void TSoundFFMPEG::ApplyVolumes(uint64_t global) {
    TMutexLocker lock(&soundLock);
    // The gain is remembered even when the return below skips OpenAL. An AL call needs a current
    // context, hence the check; 80 is passed on as 0.8.
    if (global <= 100) listenerGain = static_cast<float>(global);
    if (muted || GetAudioDevice().context == 0) return;
    alListenerf(AL_GAIN, 0.01f * listenerGain);
}

void TSoundFFMPEG::ListSounds(std::vector<wxString>& lines) {
    TMutexLocker lock(&soundLock);
    if (items.empty()) {
        lines.push_back(wxString(L"No Loaded Sounds"));
        return;
    }
    lines.push_back(wxString(L"Loaded Sounds:"));
    for (const auto& item : items) {
        // Finished items are skipped, but kept ones are listed as stopped although the searches
        // hide them. If all items are finished, only the heading appears.
        if (item->removed) continue;
        lines.push_back(wxString::Format(L"Sound File: %s", item->path.wc_str()));
        lines.push_back(wxString::Format(L"Volume: %ld, Balance: %ld, Paused: %s, Stopped: %s",
                                         long(item->GetVolume()), long(item->GetBalance()),
                                         item->paused ? L"True" : L"False", item->stopped ? L"True" : L"False"));
        lines.push_back(wxString::Format(L"Streamed: %s", item->keepLoaded ? L"False" : L"True"));
        lines.push_back(wxString());
    }
}

void TSoundFFMPEG::OnSignal(const SoundSignal& signal, SoundSignalResult& result) {
    // Code 0 means no answer. Muting, stopping and unknown signals leave it so; the other cases
    // overwrite it.
    result.code = 0;
    switch (signal.code) {
    case 0x1000:
        result = {0x1000, IsSoundPlayingByPath(signal.path)};
        break;
    case 0x1001:
        result = {0x1001, muted};
        break;
    case 0x1002:
        // The volume field serves as a switch here, any value but 0 muting, while the play signal
        // below reads it as decibels.
        SetMuted(signal.volume != 0);
        break;
    case 0x1003:
        result = {0x1003, soundOff};
        break;
    case 0x1004:
        result = {0x1004, GetMusicVolume()};
        break;
    case 0x1005:
        result = {0x1005, GetSpeechVolume()};
        break;
    case 0x1006:
        result = {0x1006, GetMovieVolume()};
        break;
    case 0x1007:
        result = {0x1007, GetGlobalVolume()};
        break;
    case 0x1008:
        // The answer carries code 0x1000 with the new sound's id or -1, so the receiver cannot
        // expect the signal's own code back.
        result = {0x1000, PlaySound(signal.path, signal.owner, static_cast<float>(signal.volume), signal.balance,
                                    signal.loop, signal.type, 0, 0)};
        break;
    case 0x100F:
        StopSoundByPath(signal.path);
        break;
    case 0x1010:
        Update();
        // One step of the system runs first, and the answer then takes the same form as for
        // 0x1012.
        result = {0x1012, HasAudioContext()};
        break;
    case 0x1012:
        result = {0x1012, HasAudioContext()};
        break;
    default:
        break;
    }
}

void TSoundFFMPEG::VisitUnderLock(const ConsoleVisit& visit) {
    // The sound lock comes first and the containers' lock second. Code that holds the containers'
    // lock must not wait for the sound lock, or two threads could block each other; ResumeAudio
    // and PauseAudio therefore take them one after the other. The visitor sees the live
    // collections and must not keep references to them after it returns.
    TMutexLocker lock(&soundLock);
    TMutexLocker containers(&RunningContainers().lock);
    visit(items, RunningContainers().voices, mixerRoots);
}
