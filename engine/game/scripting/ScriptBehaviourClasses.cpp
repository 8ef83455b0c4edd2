// The settings reader comes first: it reads RapidJSON, whose functions it
// exempts from one sanitizer check, before any standard header.
#include "game/entities/ComponentSettings.h"
#include "game/scripting/ScriptBehaviourClasses.h"

#include "data/store/TTesObjRef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/ScriptClassConstruction.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/runtime/TesObjNatives.h"

#include <string>
#include <vector>

namespace {

// The data object's wrapper and the id come first.
constexpr size_t kLeadingArguments = 2;

// Has the shape the argument source's wrap pointer takes: an untyped data object goes in and its
// script wrapper comes out.
void* WrapLinked(void* object) { return TesObjWrap(TTesObjRef(static_cast<TTessarlineObject*>(object))); }

// Returns a behaviour whose one reference belongs to the caller, or null when the script object
// could not be made. Settings and links reach the constructor through MakeScriptObject; the
// adapter is made last, around the finished object.
ObjectBehaviour* Construct(ClassDef* owner, const std::string& name, const TTesObjRef& object, int64_t entity,
                           const std::string& json, const TObjectVector& links) {
    rapidjson::Document settings;
    // Text that does not parse, or parses to something other than a JSON object, does not stop the
    // construction: MakeScriptObject then gets null in place of the settings.
    const bool readable = ParseJson(settings, json).Ok() && settings.IsObject();
    TScriptArgumentSource source;
    source.className = name.c_str();
    source.wrap = &WrapLinked;
    // The source takes bare pointers, so links has to outlive the MakeScriptObject call; as the
    // caller's argument it does.
    for (const TTesObjRef& link : links) source.objects.push_back(link.Get());
    std::vector<MirValue> leading(kLeadingArguments);
    // The constructor takes its own reference of the wrapper.
    void* wrapper = TesObjWrap(object);
    leading[0].a = wrapper;
    leading[1].i = entity;
    void* script = MakeScriptObject(*owner, leading, readable ? &settings : nullptr, source);
    ScriptObjectRelease(wrapper);
    // The null check stands after the wrapper's release, so a failed construction gives back that
    // reference too.
    if (script == nullptr) return nullptr;
    ObjectBehaviour* behaviour = ObjectBehaviourAdapter(script);
    // The adapter holds the script object now.
    ScriptObjectRelease(script);
    return behaviour;
}

// The names entered by the last publishing. Withdrawing goes by this list, so entries put into the
// table by others stay.
std::vector<std::string>& Published() {
    static std::vector<std::string> names;
    return names;
}

} // namespace

// Erasing by key does nothing for a name that has already left the table, so this may run after
// the table was cleared elsewhere, and twice in a row.
void WithdrawScriptBehaviourClasses() {
    for (const std::string& name : Published()) ScriptClassTable().erase(name);
    Published().clear();
}

// Depends on the batch compiled last, so it has to run after that compilation and before another
// one.
void PublishScriptBehaviourClasses() {
    WithdrawScriptBehaviourClasses();
    for (const TScriptClassInfo& info : LastCompiledClassesDerivedFrom("ObjectBehaviour", kLeadingArguments)) {
        TScriptClass entry;
        for (const auto& [name, kind] : info.parameters) entry.parameters.push_back({name, TScriptType(kind)});
        entry.overrides = info.overrides;
        ClassDef* owner = info.owner;
        // The stored function outlives this loop and its class list, so it captures a copy of the
        // name. The class itself is captured as a bare pointer: the entry must not be called once
        // that ClassDef is gone.
        const std::string name = info.name;
        entry.constructFromSettings = [owner, name](const TTesObjRef& object, int64_t entity, const std::string& json,
                                                    const TObjectVector& links) {
            return Construct(owner, name, object, entity, json, links);
        };
        // Assignment replaces an entry already under this name.
        ScriptClassTable()[name] = std::move(entry);
        Published().push_back(name);
    }
}
