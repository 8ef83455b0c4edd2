/*
 * Wraps compiled script closures as ScriptFunction objects that native code can call with game
 * objects, and passes them to registries held in two file-level function pointers. Each registry
 * must be set before the matching registration, since one made while the pointer is null is
 * dropped and not kept for later. When such an object is called, it checks the closure's table,
 * wraps the game objects and runs a small trampoline through RunGuardedScriptCall, with the
 * arguments and the answer travelling in one struct on the stack.
 */
#include "orlin/codegen/ScriptActionPartHooks.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/ScriptFunctions.h"
#include "orlin/runtime/TesObjNatives.h"

namespace {

TActionPartHookRegistry hookRegistry = nullptr;
TActionPartRegistry partRegistry = nullptr;

struct THookCall {
    void* entry;
    void* closure;
    void* part;
    bool result;
};

// Has the function-with-context shape RunGuardedScriptCall takes, so the answer goes back through
// the struct instead of a return value.
void CallHook(void* context) {
    auto* call = static_cast<THookCall*>(context);
    call->result = reinterpret_cast<bool (*)(void*, void*)>(call->entry)(call->closure, call->part) != 0;
}

// A script's function value as the interpreter's hook; it holds one
// reference to the value.
class TClosureHook final : public ScriptFunction {
public:
    explicit TClosureHook(void* closure) : m_closure(closure) { ScriptObjectAddRef(closure); }
    bool HasCode() const override { return true; }
    bool CallWithObjects(std::span<const TTesObjRef> objects, bool& result) override {
        result = false;
        void** table = static_cast<ScriptObjectHeader*>(m_closure)->table;
        // Leaves before anything is referenced or wrapped, so this path has nothing to release;
        // result is already false.
        if (table == nullptr || table[2] == nullptr || objects.empty()) return false;
        // The closure and the part's wrapper live through the call, which
        // may replace the hook.
        ScriptObjectAddRef(m_closure);
        THookCall call{table[2], m_closure, TesObjWrap(objects.front()), false};
        const bool finished = RunGuardedScriptCall(&CallHook, &call);
        ScriptObjectRelease(call.part);
        ScriptObjectRelease(m_closure);
        // Only a finished call's answer counts: when the guard reports failure, both result and
        // the return value are false.
        result = finished && call.result;
        return finished;
    }

protected:
    ~TClosureHook() override { ScriptObjectRelease(m_closure); }

private:
    void* m_closure;
};

struct TPartCall {
    void* entry;
    void* closure;
    void* active;
    void* part;
    bool result;
};

void CallPart(void* context) {
    auto* call = static_cast<TPartCall*>(context);
    call->result = reinterpret_cast<bool (*)(void*, void*, void*)>(call->entry)(call->closure, call->active,
                                                                                call->part) != 0;
}

// A script's function value as a plug-in's action part: the active action
// and the part in, whether the action waits out.
class TClosurePart final : public ScriptFunction {
public:
    explicit TClosurePart(void* closure) : m_closure(closure) { ScriptObjectAddRef(closure); }
    bool HasCode() const override { return true; }
    bool CallWithObjects(std::span<const TTesObjRef> objects, bool& result) override {
        result = false;
        void** table = static_cast<ScriptObjectHeader*>(m_closure)->table;
        // The active action comes first and the part second, so a span of one object is refused.
        if (table == nullptr || table[2] == nullptr || objects.size() < 2) return false;
        ScriptObjectAddRef(m_closure);
        TPartCall call{table[2], m_closure, TesObjWrap(objects[0]), TesObjWrap(objects[1]), false};
        const bool finished = RunGuardedScriptCall(&CallPart, &call);
        // Both wrappers are released whether or not the call finished.
        ScriptObjectRelease(call.part);
        ScriptObjectRelease(call.active);
        ScriptObjectRelease(m_closure);
        result = finished && call.result;
        return finished;
    }

protected:
    ~TClosurePart() override { ScriptObjectRelease(m_closure); }

private:
    void* m_closure;
};

} // namespace

void SetActionPartRegistry(TActionPartRegistry registry) {
    partRegistry = registry;
}

void RegisterClosureActionPart(const std::string* name, void* closure) {
    // Unlike in the hook registration, a null closure is ignored here and never reaches the
    // registry.
    if (partRegistry == nullptr || name == nullptr || closure == nullptr) return;
    auto* part = new TClosurePart(closure);
    partRegistry(*name, part);
    part->Release();
}

void SetActionPartHookRegistry(TActionPartHookRegistry registry) { hookRegistry = registry; }

void RegisterClosureActionPartHook(int32_t command, void* closure) {
    if (hookRegistry == nullptr) return;
    if (closure == nullptr) return hookRegistry(command, nullptr);
    auto* hook = new TClosureHook(closure);
    hookRegistry(command, hook);
    // Gives up the creating reference; from here the hook lives by the one the registry took.
    hook->Release();
}
