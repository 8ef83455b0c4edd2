#pragma once

// The leaf whose samples a script object makes: the scripting runtime's
// sample generators stand behind AudioGenerator, and the runtime registers
// the factory that makes one by its class name. Containers holding a
// generator are stepped on the main thread, since generators run script code.

#include "sound/bus/StreamingBus.h"

#include <memory>
#include <string>
#include <vector>

namespace soundengine {

class GeneratorBus;

class AudioGenerator {
public:
    virtual ~AudioGenerator() = default;
    // The default of the scripts' base class does nothing and is not called.
    virtual bool OverridesFillBuffer() const = 0;
    // Fills up to n floats of samples, under the runtime's error guard.
    virtual void FillBuffer(float* samples, int n, GeneratorBus& bus) = 0;
};

// Makes an object of the script class of that name; null when there is none.
using GeneratorFactory = std::shared_ptr<AudioGenerator> (*)(const std::string& className);
void SetGeneratorFactory(GeneratorFactory factory);

class GeneratorBus final : public StreamingBus {
public:
    // The most a chunk asks for: 1024 frames of two channels and the
    // interpolation's extra frame.
    static constexpr int kSampleArrayFloats = 2050;

    GeneratorBus();
    std::unique_ptr<AudioBus> Clone() const override;
    bool HasGenerator() const override { return true; }

    void SetClassName(const std::string& name);
    // n samples from the script object; a generator never ends.
    int Generate(float* dst, int n);

    std::shared_ptr<AudioGenerator> generator;
    std::vector<float> samples; // the script's sample array
    bool stereo = true;         // two channels, else one
    std::string className;

protected:
    bool HasInput() const override { return generator != nullptr; }
    int InputChannels() const override { return stereo ? 2 : 1; }
    int ReadInput(float* dst, int n) override { return Generate(dst, n); }
};

} // namespace soundengine
