// What the data upgrade needs of the sound system: the settings of an audio
// bus as its runtime object writes them. The sound system fills this in when
// it starts; without it (no sound system in the program) audio-bus settings
// are left as they were loaded.
#pragma once

#include <string>
#include <vector>

#include "data/store/TObjectId.h"

class TTesObjRef;

class TAudioBusDefaults {
public:
    virtual ~TAudioBusDefaults() = default;
    // Builds the bus's runtime object (a mixer when mixer is set, else the
    // bus of its AudioBusType, the default template when its settings are
    // empty) and gives what its writer writes: the JSON text and the objects
    // it refers to. False when no runtime object can be made for the bus.
    virtual bool WriteSettings(const TTesObjRef& bus, bool mixer, std::string& json,
                               std::vector<TObjectId>& linked) = 0;
};

// Borrows the provider; null (the default) leaves bus settings alone.
void SetAudioBusDefaults(TAudioBusDefaults* provider);
TAudioBusDefaults* GetAudioBusDefaults();
