#include "orlin/codegen/ScriptClosureCalls.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/ScriptObjects.h"

namespace {

class TClosureCall : public ScriptObject {
public:
    explicit TClosureCall(void* closure) : m_closure(closure) { ScriptObjectAddRef(closure); }
    void* Closure() const { return m_closure; }
    void Invoke() override {
        m_entry = Entry();
        if (m_entry != nullptr) RunGuardedScriptCall(&CallPlain, this);
    }
    void Invoke(float value) override {
        m_entry = Entry();
        m_value = value;
        if (m_entry != nullptr) RunGuardedScriptCall(&CallWithValue, this);
    }

protected:
    ~TClosureCall() override { ScriptObjectRelease(m_closure); }

private:
    void* Entry() const {
        void** table = static_cast<ScriptObjectHeader*>(m_closure)->table;
        return table != nullptr ? table[2] : nullptr;
    }
    static void CallPlain(void* context) {
        auto* call = static_cast<TClosureCall*>(context);
        reinterpret_cast<void (*)(void*)>(call->m_entry)(call->m_closure);
    }
    static void CallWithValue(void* context) {
        auto* call = static_cast<TClosureCall*>(context);
        reinterpret_cast<void (*)(void*, float)>(call->m_entry)(call->m_closure, call->m_value);
    }

    void* m_closure;
    void* m_entry = nullptr;
    float m_value = 0.0f;
};

} // namespace

ScriptObject* NewClosureCall(void* closure) { return closure != nullptr ? new TClosureCall(closure) : nullptr; }

void* ClosureOfCall(ScriptObject* call) {
    const auto* held = dynamic_cast<const TClosureCall*>(call);
    return held != nullptr ? held->Closure() : nullptr;
}
