#pragma once

// Mixer strips and effects from the game's audio objects, and the cache that
// shares one effect among every voice that sends to it and every strip that
// takes its equaliser from it. In the player a cached mixer lives for the
// rest of the process; in the editor the cache holds only the last one built,
// so each request reflects the object's current settings. The cache works
// under the voice mutex.

#include <functional>
#include <memory>

class TTesObjRef;

namespace soundengine {

class AudioMixer;

// The strip or effect of the object with its child strips; null (and a log
// line naming the object) when its settings do not parse or hold no object.
// Empty settings get the default document first.
std::unique_ptr<AudioMixer> CreateDefaultMixer(const TTesObjRef& object);
// The shared mixer of the object, built on first use; the cache owns it.
AudioMixer* GetMixerForObject(const TTesObjRef& object);
void ForEachCachedMixer(const std::function<void(AudioMixer&)>& visit);
// Drops every cached mixer and effect slot (a game's data goes away, and
// the next game's objects may reuse the ids).
void ClearMixerCache();

} // namespace soundengine
