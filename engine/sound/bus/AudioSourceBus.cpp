/*
 * Plays one sound file from bytes held in the shared cache. SetSource or Clone takes a cache entry
 * and opens a decoder over its bytes, and the destructor gives the entry back. Both readers go
 * through ReadLooping, which pulls 16-bit data from the decoder, rewinds it while looping permits
 * and hands each piece to a callback that converts or copies it. Without a decoder the readers
 * deliver nothing.
 */
#include "sound/bus/AudioSourceBus.h"

#include "files/TMemoryFile.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "sound/bus/SoundCache.h"

#include <algorithm>

namespace soundengine {

namespace {

void LogPath(const wchar_t* format, const std::string& path) {
    if (GetLogLevel() >= 0) Log(0, format, wxString::FromStdString(path).wc_str());
}

} // namespace

AudioSourceBus::~AudioSourceBus() {
    // The decoder reads from the entry's bytes, so it has to go before the entry is released.
    decoder.reset();
    if (cacheEntry != nullptr) SoundCache::Instance().Release(cacheEntry);
}

int AudioSourceBus::SetSource(const std::string& sourcePath) {
    path = sourcePath;
    cacheEntry = SoundCache::Instance().Get(path);
    if (cacheEntry != nullptr) decoder = CreateAudioDataSource(cacheEntry->GetBuffer(), cacheEntry->GetSize());
    sampleRate = decoder ? decoder->sampleRate : 0;
    return sampleRate;
}

// Each instance has its own decoder over the shared bytes, so instances play
// independently.
std::unique_ptr<AudioBus> AudioSourceBus::Clone() const {
    auto copy = std::make_unique<AudioSourceBus>();
    copy->path = path;
    copy->cacheEntry = SoundCache::Instance().Get(path);
    // A failed load or decode is only logged; the caller still gets a bus, but one without a
    // decoder, which reports no input.
    if (copy->cacheEntry == nullptr) {
        LogPath(L"File not loaded '%s'", path);
    } else {
        copy->decoder = CreateAudioDataSource(copy->cacheEntry->GetBuffer(), copy->cacheEntry->GetSize());
        if (!copy->decoder) LogPath(L"Failed to decode '%s'", path);
    }
    if (copy->decoder) copy->sampleRate = copy->decoder->sampleRate;
    CopyBaseTo(*copy);
    return copy;
}

void AudioSourceBus::Start(double seconds) {
    // Whole milliseconds: 1.5 seconds seeks to 1500, and any finer fraction is cut off.
    if (decoder) decoder->Seek(static_cast<int>(seconds * 1000));
}

std::string AudioSourceBus::GetInfo() const {
    return decoder ? decoder->GetInfo() : std::string();
}

void AudioSourceBus::Rewind() {
    decoder->Seek(0);
    ++loopsDone;
}

// After the end of the data the sound goes on from its start while it may
// loop; a read that brings nothing right after a rewind ends it, so an empty
// sound cannot loop forever.
template <class Take>
bool AudioSourceBus::ReadLooping(int bytes, Take take) {
    int16_t local[2060];
    bool rewound = false;
    for (int done = 0; done < bytes;) {
        // Both counts are bytes, so one pass takes at most 4120; a request for 8192 is read as
        // 4120 and then 4072.
        const int want = std::min<int>(bytes - done, sizeof(local));
        const int got = decoder->Read(local, want);
        if (got < 0) {
            if (GetLogLevel() >= 0)
                Log(0, L"got error %x while decoding %s", got, wxString::FromStdString(path).wc_str());
            return false;
        }
        if (got == 0) {
            if (rewound || !MayLoop()) break;
            Rewind();
            rewound = true;
            continue;
        }
        take(local, got);
        done += got;
        rewound = false;
        // A short read means the end was reached. With 1000 bytes left of a 4096-byte request, the
        // decoder is rewound here and the next pass asks for the other 3096.
        if (got < want && MayLoop()) {
            Rewind();
            rewound = true;
        }
    }
    return true;
}

int AudioSourceBus::ReadSamples(float* dst, int n) {
    int delivered = 0;
    const bool read = decoder && ReadLooping(n * 2, [&](const int16_t* samples, int bytes) {
        for (int i = 0; i < bytes / 2; ++i)
            dst[delivered++] = samples[i] * (1.0f / 32767.0f);
    });
    // An error discards what was already converted, so the whole block becomes silence.
    if (!read) delivered = 0;
    std::fill(dst + delivered, dst + n, 0.0f);
    return delivered;
}

int AudioSourceBus::ReadSamples16(void* dst, int bytes) {
    auto* out = static_cast<uint8_t*>(dst);
    int delivered = 0;
    const bool read = decoder && ReadLooping(bytes, [&](const int16_t* samples, int got) {
        std::copy_n(reinterpret_cast<const uint8_t*>(samples), got, out + delivered);
        delivered += got;
    });
    return read ? delivered : 0;
}

} // namespace soundengine
