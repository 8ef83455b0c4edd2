#pragma once

// The sound system as the rest of the engine sees it: its switches and
// volumes, the signals through which texts and videos reach it (the text
// library's requests, since texts sit below sound), and the items list with
// its lock. TSoundFFMPEG (TSoundFFMPEG.h) is the one class that is ever made.

#include "platform/Clock.h"
#include "platform/TMutex.h"
#include "platform/wxString.h"
#include "text/TextSoundSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

class TFFMPEGSoundItem;

// Sound kinds.
enum SoundKind : int32_t {
    kSoundMusic = 0,
    kSoundEffect = 1,
    kSoundSpeech = 2,
    kSoundWalk = 3,
    kSoundMovie = 4,
    // Paused and resumed with kinds 1 to 3; no output strip belongs to it.
    kSoundOther = 5,
};

class TSoundInterface : public TTextSoundSystem {
public:
    virtual void OnSignal(const SoundSignal& signal, SoundSignalResult& result) = 0;
    void Message(const SoundSignal& request, SoundSignalResult& reply) override { OnSignal(request, reply); }

protected:
    bool soundOff = false;
    bool muted = false;
    TStopWatch frameWatch;
    int32_t musicId = -1;
    wxString musicPath; // as given, with its '#' suffix
    // Percent: sound, music, speech, movie, global.
    int32_t volumes[5] = {100, 100, 100, 100, 100};
};

class TSoundBase : public TSoundInterface {
public:
    // The items, in the order they started; read by the debug console on the
    // main thread, the only thread that changes the list.
    const std::vector<std::unique_ptr<TFFMPEGSoundItem>>& GetSoundItems() const { return items; }

protected:
    std::vector<std::unique_ptr<TFFMPEGSoundItem>> items;
    // Guards items and every item; the audio thread holds it while it steps
    // the items' voices. Re-entrant.
    TMutex soundLock;
};
