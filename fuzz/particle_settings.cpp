// Particle settings texts come from game files (a particle container's
// settings) and are read as the table particleSystem:new takes. Whatever
// the text, reading it must never crash or run code. A text that makes a
// system is written again; that text must make a system again (unless a
// number was no finite one, which the text cannot hold), and from there on
// writing and reading change nothing. (The first write may still differ
// from the second: a curve half with keys but no values is written as an
// empty one in a form of its own.)
#include "FuzzInputSupport.h"
#include "animation/particles/ParticleNode.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaState.h"
#include "lua/ParticleBindings.h"
#include "platform/wxString.h"

#include <cstdint>
#include <string>

namespace {

int Initialize() {
    FuzzStartWithRoot();
    SetupLuaEnvironment(&FuzzRoot(), wxString(), wxString());
    return 0;
}

std::string Written(const ParticleNode& node) {
    std::string text;
    node.ToLuaTable(text);
    return text;
}

bool Finite(const std::string& text) {
    return text.find("inf") == std::string::npos && text.find("nan") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int initialized = Initialize();
    (void)initialized;
    lua_State* L = EngineLuaState();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<ParticleNode> node = ParticleSystemFromSettings(L, text, L"fuzz");
    if (!node) return 0;
    const std::string first = Written(*node);
    node = ParticleSystemFromSettings(L, first, L"fuzz");
    if (!node) {
        if (Finite(first)) __builtin_trap();
        return 0;
    }
    const std::string second = Written(*node);
    node = ParticleSystemFromSettings(L, second, L"fuzz");
    if (!node || Written(*node) != second) __builtin_trap();
    return 0;
}
