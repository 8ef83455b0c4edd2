/*
 * Lets the sound engine take samples from script classes. RegisterScriptAudioSources installs
 * MakeGenerator as the factory, which turns a class name into a script object wrapped in a
 * TScriptGenerator. When the bus asks for samples, FillBuffer runs the script's method under a
 * guard on a script array and copies the result into the engine's buffer.
 */
#include "game/scripting/ScriptAudioSources.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/ScriptClassConstruction.h"
#include "orlin/runtime/ScriptArray.h"
#include "orlin/runtime/TesObjRecords.h"
#include "sound/bus/GeneratorBus.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using soundengine::GeneratorBus;

// Carries the method and its arguments through the single context pointer that the guarded call
// passes on.
struct TFill {
    void* code;
    void* script;
    void* buffer;
    int32_t count;
};

// The slot's entry runs in either mode.
void CallFill(void* context) {
    auto* fill = static_cast<TFill*>(context);
    reinterpret_cast<void (*)(void*, void*, int32_t)>(fill->code)(fill->script, fill->buffer, fill->count);
}

// One script object with the float[] it fills, both held for the bus.
class TScriptGenerator final : public soundengine::AudioGenerator {
public:
    explicit TScriptGenerator(void* script)
        : m_script(script), m_buffer(NewPlainScriptArray(TPlainArray::Float, GeneratorBus::kSampleArrayFloats)) {}
    ~TScriptGenerator() override {
        ScriptObjectRelease(m_buffer);
        ScriptObjectRelease(m_script);
    }
    bool OverridesFillBuffer() const override {
        return OverridesSlot(m_script, TBehaviourKind::AudioSource, behaviourslot::kFillBuffer);
    }
    // What the script wrote stays in the array for the next call, as the
    // bus's own samples do.
    void FillBuffer(float* samples, int n, GeneratorBus&) override {
        // Limited to the array's length, so neither the script's count nor the copy below runs
        // past its end; a negative n becomes 0.
        const int32_t count = std::clamp(n, 0, GeneratorBus::kSampleArrayFloats);
        // The object's first word points to its method table, from which the slot is read.
        void* code = (*static_cast<void* const* const*>(m_script))[behaviourslot::kFillBuffer];
        TFill fill{code, m_script, m_buffer, count};
        RunGuardedScriptCall(&CallFill, &fill);
        std::memcpy(samples, ArrayElements(m_buffer), size_t(count) * sizeof(float));
    }

private:
    void* m_script;
    void* m_buffer;
};

std::shared_ptr<soundengine::AudioGenerator> MakeGenerator(const std::string& className) {
    for (const TScriptClassInfo& info : LastCompiledClassesDerivedFrom("AudioSource", 0)) {
        // The name must match exactly; an unknown class or a failed construction gives null.
        if (info.name != className) continue;
        void* script = MakeScriptObject(*info.owner, {}, nullptr, TScriptArgumentSource());
        return script != nullptr ? std::make_shared<TScriptGenerator>(script) : nullptr;
    }
    return nullptr;
}

} // namespace

void RegisterScriptAudioSources() { soundengine::SetGeneratorFactory(&MakeGenerator); }
