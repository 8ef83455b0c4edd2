#include "orlin/codegen/ScriptListeners.h"

#include "data/store/StoreHooks.h"
#include "data/store/TEventHandlerInterface.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/runtime/TesObjNatives.h"

#include <map>

namespace {

ClassDef* ListenerInterface() {
    ClassDef* const* listener = BuiltinClassTable().Find(InternSymbol("TessarlineListener"));
    return listener != nullptr ? *listener : nullptr;
}

// OnEvent's place in the listener view's table, kept once found; -1 before
// the engine API declares it.
int32_t OnEventSlot() {
    static int32_t slot = -1;
    if (slot >= 0) return slot;
    ClassDef* listener = ListenerInterface();
    if (listener == nullptr) return -1;
    const int16_t name = InternSymbol("OnEvent");
    for (const IFunctionDef* method : listener->interfaceMethods)
        if (method != nullptr && method->name == name) slot = method->slot;
    return slot;
}

// The object's TessarlineListener view, whichever view of it is given;
// null when its class does not implement it.
void* ListenerView(void* object) {
    ClassDef* listener = ListenerInterface();
    if (listener == nullptr || listener->typeDescriptor == nullptr) return nullptr;
    return ScriptDynamicCast(object, 0, nullptr, listener->typeDescriptor);
}

struct TListenerCall {
    void* entry;
    void* view;
    int64_t field;
    TTessarlineObject* object;
};

// The object goes as a TesObjPtr, by the address of its one word.
void CallOnEvent(void* context) {
    auto* call = static_cast<TListenerCall*>(context);
    TTessarlineObject* const pointer = call->object;
    reinterpret_cast<void (*)(void*, int64_t, TTessarlineObject* const*)>(call->entry)(call->view, call->field,
                                                                                        &pointer);
}

class TScriptListener;

std::map<const void*, TScriptListener*>& ScriptListenerAdapters() {
    static std::map<const void*, TScriptListener*> listeners;
    return listeners;
}

class TScriptListener final : public ScriptObject, public TEventHandlerInterface {
public:
    // view: the script's TessarlineListener view of the object.
    explicit TScriptListener(void* view) : m_view(view), m_script(ScriptObjectStart(view)) {
        ScriptObjectAddRef(m_script);
        ScriptListenerAdapters()[m_script] = this;
    }
    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override {
        const int32_t slot = OnEventSlot();
        if (slot < 0) return;
        void* entry = (*static_cast<void* const* const*>(m_view))[slot];
        if (entry == nullptr) return;
        TListenerCall call{entry, m_view, fieldId, object};
        // The object's TesObjPtr is good for this call only.
        LendDataObject(object);
        RunGuardedScriptCall(&CallOnEvent, &call);
        EndDataObjectLoan(object);
    }

private:
    ~TScriptListener() override {
        ScriptListenerAdapters().erase(m_script);
        ScriptObjectRelease(m_script);
    }

    void* m_view;
    void* m_script;
};

// The adapter of the script object, with one reference for the caller.
TScriptListener* AdapterFor(void* view) {
    const auto found = ScriptListenerAdapters().find(ScriptObjectStart(view));
    if (found == ScriptListenerAdapters().end()) return new TScriptListener(view);
    found->second->AddRef();
    return found->second;
}

// The store hands back the listener entries it holds, as it was given them.
TScriptListener* HeldAdapter(void* listener) {
    return static_cast<TScriptListener*>(static_cast<TEventHandlerInterface*>(listener));
}

} // namespace

void TesObjAddListener(void* self, void* listener) {
    void* view = listener != nullptr ? ListenerView(listener) : nullptr;
    if (self == nullptr || view == nullptr) return;
    TScriptListener* adapter = AdapterFor(view);
    // The entry takes its own reference through the store's hook.
    TesObjListen(self, adapter, true);
    adapter->Release();
}

void TesObjRemoveListener(void* self, void* listener) {
    if (self == nullptr || listener == nullptr) return;
    const auto found = ScriptListenerAdapters().find(ScriptObjectStart(listener));
    if (found != ScriptListenerAdapters().end()) TesObjListen(self, found->second, false);
}

void InstallScriptStoreHooks() {
    TStoreHooks& hooks = StoreHooks();
    hooks.scriptObjectAddRef = [](void* listener) { HeldAdapter(listener)->AddRef(); };
    hooks.scriptObjectRelease = [](void* listener) { HeldAdapter(listener)->Release(); };
    hooks.scriptCallGuard = [](void (*call)(void* context), void* context) { RunGuardedScriptCall(call, context); };
}

size_t ScriptListenerCount() { return ScriptListenerAdapters().size(); }
