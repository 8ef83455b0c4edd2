#include "sound/bus/GeneratorBus.h"

#include <algorithm>

namespace soundengine {

namespace {

GeneratorFactory generatorFactory = nullptr;

} // namespace

void SetGeneratorFactory(GeneratorFactory factory) {
    generatorFactory = factory;
}

// A generator lives inside a container, which mixes stereo blocks: a
// one-channel generator plays on both sides rather than as mono samples.
GeneratorBus::GeneratorBus() : StreamingBus(kGeneratorBus), samples(kSampleArrayFloats, 0.0f) {}

void GeneratorBus::SetClassName(const std::string& name) {
    className = name;
    sampleRate = kBusRate;
}

int GeneratorBus::Generate(float* dst, int n) {
    n = std::min(n, kSampleArrayFloats);
    if (generator->OverridesFillBuffer()) generator->FillBuffer(samples.data(), n, *this);
    std::copy_n(samples.begin(), n, dst);
    return n;
}

std::unique_ptr<AudioBus> GeneratorBus::Clone() const {
    auto copy = std::make_unique<GeneratorBus>();
    copy->className = className;
    copy->sampleRate = sampleRate;
    copy->stereo = stereo;
    if (generatorFactory != nullptr) copy->generator = generatorFactory(className);
    CopyBaseTo(*copy);
    return copy;
}

} // namespace soundengine
