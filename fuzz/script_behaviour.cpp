// Behaviour components come from game files: whatever their settings text
// holds, making a behaviour from it must never crash, and a behaviour is made
// only for a class the runtime knows, with every parameter either converted
// from its member or null.
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/entities/ObjectComponents.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Probe : ObjectBehaviour {};

void RegisterProbe() {
    TScriptClass probe;
    probe.parameters = {{"speed", TScriptType::Number},
                        {"name", TScriptType::Text},
                        {"on", TScriptType::Bool},
                        {"target", TScriptType::Object}};
    probe.construct = [](const TTesObjRef&, int64_t, const std::vector<TScriptArgument>& arguments) {
        if (arguments.size() != 4) __builtin_trap();
        return static_cast<ObjectBehaviour*>(new Probe);
    };
    ScriptClassTable()["Probe"] = probe;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TTessarlineGame root;
    static TTesObjRef owner = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    static TTesObjRef component = [] {
        SetLogLevel(-1);
        RegisterProbe();
        TTesObjRef made = root.CreateObject(eComponents, TTesObjRef(), -1, true);
        made.SetInt(xn::ComponentType, 8, kSetQuiet);
        made.SetLinks(xn::ComponentLinks, std::vector<TTessarlineObject*>{owner.Get()}, false);
        return made;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    component.SetStringUtf8(xn::ComponentData, TUtf8String::FromRange(text.data(), text.data() + text.size()),
                            kSetQuiet);
    if (ObjectBehaviour* made = CreateScriptBehaviour(owner, component, 3)) made->Release();
    return 0;
}
