// The parameter classes of the effect units: which id sets which word, as an
// integer or a float, within which range, from which default.

#include "sound/mixer/ALeffect.h"
#include "sound/mixer/EfxParams.h"

#include <bit>
#include <cmath>
#include <iterator>

namespace {

// ALreverbState::Update reads the words by number, and words 0 to 12 mean the same in kEaxReverb
// so that one state class serves both. The maxima bound the lines laid out in its DeviceUpdate:
// delays of 0.3 and 0.1 s make up the 0.4 s of initialDelay.
constexpr EffectParamSpec kReverb[] = {
    {AL_REVERB_DENSITY, 0, false, 0, 1, 1.0f},
    {AL_REVERB_DIFFUSION, 1, false, 0, 1, 1.0f},
    {AL_REVERB_GAIN, 2, false, 0, 1, 0.32f},
    {AL_REVERB_GAINHF, 3, false, 0, 1, 0.89f},
    {AL_REVERB_DECAY_TIME, 4, false, 0.1f, 20, 1.49f},
    {AL_REVERB_DECAY_HFRATIO, 5, false, 0.1f, 2, 0.83f},
    {AL_REVERB_REFLECTIONS_GAIN, 6, false, 0, 3.16f, 0.05f},
    {AL_REVERB_REFLECTIONS_DELAY, 7, false, 0, 0.3f, 0.007f},
    {AL_REVERB_LATE_REVERB_GAIN, 8, false, 0, 10, 1.26f},
    {AL_REVERB_LATE_REVERB_DELAY, 9, false, 0, 0.1f, 0.011f},
    {AL_REVERB_AIR_ABSORPTION_GAINHF, 10, false, 0.892f, 1, 0.994f},
    {AL_REVERB_ROOM_ROLLOFF_FACTOR, 11, false, 0, 10, 0},
    {AL_REVERB_DECAY_HFLIMIT, 12, true, 0, 1, 1},
};

// The pan vectors (ids 11 and 14) are set only as vectors.
constexpr EffectParamSpec kEaxReverb[] = {
    {AL_EAXREVERB_DENSITY, 0, false, 0, 1, 1.0f},
    {AL_EAXREVERB_DIFFUSION, 1, false, 0, 1, 1.0f},
    {AL_EAXREVERB_GAIN, 2, false, 0, 1, 0.32f},
    {AL_EAXREVERB_GAINHF, 3, false, 0, 1, 0.89f},
    {AL_EAXREVERB_DECAY_TIME, 4, false, 0.1f, 20, 1.49f},
    {AL_EAXREVERB_DECAY_HFRATIO, 5, false, 0.1f, 2, 0.83f},
    {AL_EAXREVERB_REFLECTIONS_GAIN, 6, false, 0, 3.16f, 0.05f},
    {AL_EAXREVERB_REFLECTIONS_DELAY, 7, false, 0, 0.3f, 0.007f},
    {AL_EAXREVERB_LATE_REVERB_GAIN, 8, false, 0, 10, 1.26f},
    {AL_EAXREVERB_LATE_REVERB_DELAY, 9, false, 0, 0.1f, 0.011f},
    {AL_EAXREVERB_AIR_ABSORPTION_GAINHF, 10, false, 0.892f, 1, 0.994f},
    {AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, 11, false, 0, 10, 0},
    {AL_EAXREVERB_DECAY_HFLIMIT, 12, true, 0, 1, 1},
    {AL_EAXREVERB_GAINLF, 13, false, 0, 1, 1.0f},
    {AL_EAXREVERB_DECAY_LFRATIO, 14, false, 0.1f, 2, 1.0f},
    {AL_EAXREVERB_ECHO_TIME, 21, false, 0.075f, 0.25f, 0.25f},
    {AL_EAXREVERB_ECHO_DEPTH, 22, false, 0, 1, 0},
    {AL_EAXREVERB_MODULATION_TIME, 23, false, 0.04f, 4, 0.25f},
    {AL_EAXREVERB_MODULATION_DEPTH, 24, false, 0, 1, 0},
    {AL_EAXREVERB_HFREFERENCE, 25, false, 1000, 20000, 5000},
    {AL_EAXREVERB_LFREFERENCE, 26, false, 20, 1000, 250},
};

// Shares its word order with kFlanger because ALmodulatedDelayState::Update reads both. The
// longest delay has to match the 0.016f that ALchorusState passes to its base, from which the
// lines are sized.
constexpr EffectParamSpec kChorus[] = {
    {AL_CHORUS_WAVEFORM, 0, true, 0, 1, 1},   {AL_CHORUS_PHASE, 1, true, -180, 180, 90},
    {AL_CHORUS_RATE, 2, false, 0, 10, 1.1f},  {AL_CHORUS_DEPTH, 3, false, 0, 1, 0.1f},
    {AL_CHORUS_FEEDBACK, 4, false, -1, 1, 0.25f}, {AL_CHORUS_DELAY, 5, false, 0, 0.016f, 0.016f},
};

constexpr EffectParamSpec kFlanger[] = {
    {AL_FLANGER_WAVEFORM, 0, true, 0, 1, 1},    {AL_FLANGER_PHASE, 1, true, -180, 180, 0},
    {AL_FLANGER_RATE, 2, false, 0, 10, 0.27f},  {AL_FLANGER_DEPTH, 3, false, 0, 1, 1.0f},
    {AL_FLANGER_FEEDBACK, 4, false, -1, 1, -0.5f}, {AL_FLANGER_DELAY, 5, false, 0, 0.004f, 0.002f},
};

// The delay maxima reappear in ALechoState::DeviceUpdate as the line size; raising one here means
// raising it there, or a tap could wrap round the mask.
constexpr EffectParamSpec kEcho[] = {
    {AL_ECHO_DELAY, 0, false, 0, 0.207f, 0.1f},    {AL_ECHO_LRDELAY, 1, false, 0, 0.404f, 0.1f},
    {AL_ECHO_DAMPING, 2, false, 0, 0.99f, 0.5f},   {AL_ECHO_FEEDBACK, 3, false, 0, 1, 0.5f},
    {AL_ECHO_SPREAD, 4, false, -1, 1, -1},
};

// The cutoff and centre need minima above 0 because ALdistortionState::Update divides by both.
constexpr EffectParamSpec kDistortion[] = {
    {AL_DISTORTION_EDGE, 0, false, 0, 1, 0.2f},
    {AL_DISTORTION_GAIN, 1, false, 0.01f, 1, 0.05f},
    {AL_DISTORTION_LOWPASS_CUTOFF, 2, false, 80, 24000, 8000},
    {AL_DISTORTION_EQCENTER, 3, false, 80, 24000, 3600},
    {AL_DISTORTION_EQBANDWIDTH, 4, false, 80, 24000, 3600},
};

// Each mid band takes three consecutive words, centre, gain and width, since
// ALequalizerState::Update finds them from the first (2 or 5). The gain limits are about -18 and
// +18 dB.
constexpr EffectParamSpec kEqualizer[] = {
    {AL_EQUALIZER_LOW_CUTOFF, 0, false, 50, 800, 200},      {AL_EQUALIZER_LOW_GAIN, 1, false, 0.126f, 7.943f, 1},
    {AL_EQUALIZER_MID1_CENTER, 2, false, 200, 3000, 500},   {AL_EQUALIZER_MID1_GAIN, 3, false, 0.126f, 7.943f, 1},
    {AL_EQUALIZER_MID1_WIDTH, 4, false, 0.01f, 1, 1},       {AL_EQUALIZER_MID2_CENTER, 5, false, 1000, 8000, 3000},
    {AL_EQUALIZER_MID2_GAIN, 6, false, 0.126f, 7.943f, 1},  {AL_EQUALIZER_MID2_WIDTH, 7, false, 0.01f, 1, 1},
    {AL_EQUALIZER_HIGH_CUTOFF, 8, false, 4000, 16000, 6000}, {AL_EQUALIZER_HIGH_GAIN, 9, false, 0.126f, 7.943f, 1},
};

// No minimum is 0, because ALautowahState divides by the times, the peak gain and the resonance.
constexpr EffectParamSpec kAutowah[] = {
    {AL_AUTOWAH_ATTACK_TIME, 0, false, 0.0001f, 1, 0.06f},
    {AL_AUTOWAH_RELEASE_TIME, 1, false, 0.0001f, 1, 0.06f},
    {AL_AUTOWAH_PEAK_GAIN, 2, false, 0.00003f, 31621, 11.22f},
    {AL_AUTOWAH_RESONANCE, 3, false, 2, 1000, 1000},
};

constexpr EffectParamSpec kCompressor[] = {{AL_COMPRESSOR_ONOFF, 0, true, 0, 1, 1}};

// At 8000 Hz the phase step of ALmodulatorState is 2796203 of 16777216, well below one cycle.
constexpr EffectParamSpec kModulator[] = {
    {AL_RING_MODULATOR_FREQUENCY, 0, false, 0, 8000, 440},
    {AL_RING_MODULATOR_HIGHPASS_CUTOFF, 1, false, 0, 24000, 800},
    {AL_RING_MODULATOR_WAVEFORM, 2, true, 0, 2, 0},
};

bool InRange(const EffectParamSpec& spec, float value) {
    return value >= spec.min && value <= spec.max; // NaN is refused too
}

template <const auto& Table>
class ALtableEffect : public ALeffect {
protected:
    std::span<const EffectParamSpec> Specs() const override { return Table; }
};

// Drops scalar writes without a lookup; MakeOfType hands it out for types it has no case for.
class ALnull final : public ALeffect {
public:
    void SetParami(int32_t, int32_t) override {}
    void SetParamf(int32_t, float) override {}
};

class ALreverb final : public ALtableEffect<kReverb> {};
class ALchorus final : public ALtableEffect<kChorus> {};
class ALflanger final : public ALtableEffect<kFlanger> {};
class ALecho final : public ALtableEffect<kEcho> {};
class ALdistortion final : public ALtableEffect<kDistortion> {};
class ALequalizer final : public ALtableEffect<kEqualizer> {};
class ALautowah final : public ALtableEffect<kAutowah> {};
class ALcompressor final : public ALtableEffect<kCompressor> {};

// The pan vectors live in words 15 to 17 and 18 to 20, where ALreverbState::Update passes them to
// LinePanGains. They are not in the table, so the vector methods address them directly and forward
// other ids to the scalar path.
class ALeaxreverb final : public ALtableEffect<kEaxReverb> {
public:
    void SetParamfv(int32_t param, const float* values) override {
        const int word = param == AL_EAXREVERB_REFLECTIONS_PAN ? 15 : param == AL_EAXREVERB_LATE_REVERB_PAN ? 18 : -1;
        if (word < 0) return SetParamf(param, values[0]);
        // The three are checked before the first is stored, so a NaN in the last leaves the old
        // vector whole. Length is not limited; LinePanGains treats 1 and above as full strength.
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(values[i])) return;
        for (int i = 0; i < 3; ++i)
            params.SetF(word + i, values[i]);
    }
    void GetParamfv(int32_t param, float* values) const override {
        const int word = param == AL_EAXREVERB_REFLECTIONS_PAN ? 15 : param == AL_EAXREVERB_LATE_REVERB_PAN ? 18 : -1;
        if (word < 0) return GetParamf(param, values);
        for (int i = 0; i < 3; ++i)
            values[i] = params.F(word + i);
    }
};

// Frequency and cutoff may also come as integers.
class ALmodulator final : public ALtableEffect<kModulator> {
public:
    // The table lists frequency and cutoff as floats, so the inherited integer lookup would not
    // find them; 440 goes on as 440.0f and meets the same range check.
    void SetParami(int32_t param, int32_t value) override {
        if (param == AL_RING_MODULATOR_WAVEFORM) return ALeffect::SetParami(param, value);
        SetParamf(param, static_cast<float>(value));
    }
    void GetParami(int32_t param, int32_t* value) const override {
        if (param == AL_RING_MODULATOR_WAVEFORM) return ALeffect::GetParami(param, value);
        // An id that is not found yields 0 here, while ALeffect::GetParami leaves the caller's
        // value alone. The cast cuts fractions: 440.7 reads as 440.
        float f = 0;
        GetParamf(param, &f);
        *value = static_cast<int32_t>(f);
    }
};

// Falls back to ALnull, so SetEffectType can use the result without a null check. The cases have
// to agree with FactoryForEffectType, or parameters and state would belong to different effects.
std::unique_ptr<ALeffect> MakeOfType(int32_t type) {
    switch (type) {
    case AL_EFFECT_REVERB: return std::make_unique<ALreverb>();
    case AL_EFFECT_CHORUS: return std::make_unique<ALchorus>();
    case AL_EFFECT_DISTORTION: return std::make_unique<ALdistortion>();
    case AL_EFFECT_ECHO: return std::make_unique<ALecho>();
    case AL_EFFECT_FLANGER: return std::make_unique<ALflanger>();
    case AL_EFFECT_RING_MODULATOR: return std::make_unique<ALmodulator>();
    case AL_EFFECT_AUTOWAH: return std::make_unique<ALautowah>();
    case AL_EFFECT_COMPRESSOR: return std::make_unique<ALcompressor>();
    case AL_EFFECT_EQUALIZER: return std::make_unique<ALequalizer>();
    case AL_EFFECT_EAXREVERB: return std::make_unique<ALeaxreverb>();
    default: return std::make_unique<ALnull>();
    }
}

} // namespace

// Words are raw 32-bit storage for both kinds; bit_cast carries the pattern over, so 1.0f sits
// there as 0x3F800000. A word has to be read as the kind it was written.
float EffectParams::F(int word) const {
    return std::bit_cast<float>(words[word]);
}

void EffectParams::SetF(int word, float value) {
    words[word] = std::bit_cast<uint32_t>(value);
}

// An id matches only as its own kind: asking for AL_CHORUS_DELAY as an integer returns null.
const EffectParamSpec* ALeffect::Find(int32_t param, bool integer) const {
    for (const EffectParamSpec& spec : Specs())
        if (spec.id == param && spec.integer == integer) return &spec;
    return nullptr;
}

void ALeffect::SetParami(int32_t param, int32_t value) {
    const EffectParamSpec* spec = Find(param, true);
    if (spec != nullptr && InRange(*spec, static_cast<float>(value))) params.SetI(spec->word, value);
}

// Values outside the range are dropped, not clamped: a chorus delay of 0.02 leaves the earlier one
// in place. Unknown ids are ignored in the same way.
void ALeffect::SetParamf(int32_t param, float value) {
    const EffectParamSpec* spec = Find(param, false);
    if (spec != nullptr && InRange(*spec, value)) params.SetF(spec->word, value);
}

void ALeffect::GetParami(int32_t param, int32_t* value) const {
    if (const EffectParamSpec* spec = Find(param, true)) *value = params.I(spec->word);
}

void ALeffect::GetParamf(int32_t param, float* value) const {
    if (const EffectParamSpec* spec = Find(param, false)) *value = params.F(spec->word);
}

// Replaces the object even when the type stays the same, so earlier settings are lost and pointers
// to the old effect dangle.
void SetEffectType(std::unique_ptr<ALeffect>& effect, int32_t type) {
    effect = MakeOfType(type);
    // Defaults are held as floats, so integer ones are converted back, 90.0f to 90. Words without
    // an entry, such as the pan vectors, keep what construction gave them.
    for (const EffectParamSpec& spec : effect->Specs()) {
        if (spec.integer)
            effect->params.SetI(spec.word, static_cast<int32_t>(spec.def));
        else
            effect->params.SetF(spec.word, spec.def);
    }
    effect->type = type;
}
