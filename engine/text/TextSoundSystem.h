#pragma once

// What a running text asks of the sound system, as the message records the
// sound system answers. The sound library sits above this one: it registers
// an implementation with each running text; without one a text plays no
// speech and counts sound as on.

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"

#include <cstdint>

enum TTextSoundCode : int32_t {
    kSoundIsPlaying = 4096,
    kSoundIsSwitchedOff = 4099,
    kSoundPlay = 4104,
    kSoundStop = 4111,
    kSoundOutputOpen = 4114,
};

struct SoundSignal {
    int32_t code = 0;
    wxString path;
    int32_t volume = 100;
    int32_t balance = 0;
    bool loop = false;
    int32_t type = 2; // speech
    TTesObjRef owner;
};

struct SoundSignalResult {
    int32_t code = 0;
    int32_t value = 0;
};

class TTextSoundSystem {
public:
    virtual ~TTextSoundSystem();
    virtual void Message(const SoundSignal& request, SoundSignalResult& reply) = 0;
};
