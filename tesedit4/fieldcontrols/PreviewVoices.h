#pragma once

// The voices one preview started. They play in the sound system's running
// list, where the audio thread feeds them; the preview keeps only their
// addresses, so that stopping it (or closing its dialog) ends its own voices
// and leaves every other sound of the editor, the audio editor's among them,
// playing. The list's lock is held while a voice is added or searched for.
// Positions are sample frames of the previewed file. UI thread only.

#include <cstdint>
#include <vector>

namespace soundengine {
class AudioSourceBus;
class BusVoice;
} // namespace soundengine

class PreviewVoices {
public:
    PreviewVoices() = default;
    ~PreviewVoices() { StopAll(); }
    PreviewVoices(const PreviewVoices&) = delete;
    PreviewVoices& operator=(const PreviewVoices&) = delete;

    // A copy of the source, started at the sample frame: the voice, or null
    // when the copy gives nothing to play.
    soundengine::BusVoice* Play(const soundengine::AudioSourceBus& source, int64_t startFrame);
    // Stops and frees those of this preview's voices that still play.
    void StopAll();
    // How many of this preview's voices still play.
    size_t Playing() const;

private:
    // Voices that ended left the running list; their addresses are dropped.
    void Prune();

    std::vector<soundengine::BusVoice*> voices; // owned by the running list
};
