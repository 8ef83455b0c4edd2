#pragma once

// Files of three to eight channels play as stereo: the bus graph renders one
// or two channels only. A layout names each channel of a frame, in the file's
// order: L R front, C centre, X low-frequency (dropped), l r back or side, B
// back centre, - none (dropped).

#include <cstdint>

namespace soundengine {

// The layouts of that channel count in WAV and in Vorbis order; null for
// counts outside 3 to 8.
const char* WaveChannelLayout(int channels);
const char* VorbisChannelLayout(int channels);

// Frames of the layout into stereo frames; out may be in (it trails it).
void DownmixToStereo(const int16_t* in, int frames, const char* layout, int16_t* out);

} // namespace soundengine
