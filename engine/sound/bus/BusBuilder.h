#pragma once

// Audio containers from the game's audio objects: a container's object gives
// the root bus, its linked children the child busses, and so on down; the
// settings document of each object (SettingsDocument.h) sets each bus.

#include "data/store/TObjectId.h"

#include <memory>
#include <string>
#include <vector>

class TTesObjRef;

namespace soundengine {

class AudioBus;

// The tree of the object, or null (and a log line naming the object) when
// its settings do not parse or no element names a bus kind. A child that
// yields no bus leaves its entry empty. Empty settings of a bus kind get the
// kind's default document first.
std::unique_ptr<AudioBus> CreateDefaultBus(const TTesObjRef& object);
// The stored form of the bus's document; referenced objects go to ids.
// False (logged, text unchanged) when a value has no JSON form.
bool SerializeBusSettings(const AudioBus& bus, std::string& text, std::vector<TObjectId>& ids);
// The default document of a bus kind, or null for a kind without one.
const char* DefaultBusDocument(int32_t kind);

} // namespace soundengine
