#include "orlin/codegen/ScriptTimers.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/ScriptObjects.h"
#include "tween/Easing.h"

namespace {

TScriptTimerLists lists;

// A function value's call in its closure's table (slot 2); the entry runs
// in either mode.
class TClosureCall : public ScriptObject {
public:
    explicit TClosureCall(void* closure) : m_closure(closure) { ScriptObjectAddRef(closure); }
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

void SetScriptTimerLists(const TScriptTimerLists& given) { lists = given; }

// The game's timers count milliseconds; scripts give seconds.
void TesSetDelay(float seconds, void* closure) {
    if (closure == nullptr || lists.delay == nullptr) return;
    lists.delay(double(seconds) * 1000.0, new TClosureCall(closure));
}

void TesTween(float seconds, float start, float end, int32_t ease, void* closure) {
    if (closure == nullptr || lists.tween == nullptr) return;
    TTween tween;
    tween.Init(EaseByIndex(ease), false, false, start, end, double(seconds) * 1000.0);
    lists.tween(tween, new TClosureCall(closure));
}
