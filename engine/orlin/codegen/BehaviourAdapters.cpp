#include "orlin/codegen/BehaviourAdapters.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/ir/Mir.h"

#include <csetjmp>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace behaviouradapters {
namespace {

std::map<std::pair<const void*, int32_t>, ScriptObject*>& Adapters() {
    static std::map<std::pair<const void*, int32_t>, ScriptObject*> adapters;
    return adapters;
}

void* SlotOf(const void* script, int32_t slot) { return (*static_cast<void* const* const*>(script))[slot]; }

// One call of a slot, as the guard runs it.
struct TSlotCall {
    void* code;
    MIR_item_t interpreted;
    void* script;
    const void* argument;
    float value;
    int32_t count;
    bool result;
};

void Interpret(const TSlotCall& call, size_t count, MirValue second) {
    MirValue arguments[2];
    arguments[0].a = call.script;
    arguments[1] = second;
    MIR_interp_arr(ScriptMirContext(), call.interpreted, nullptr, count, arguments);
}

void CallPlain(void* context) {
    auto* call = static_cast<TSlotCall*>(context);
    if (call->interpreted != nullptr) return Interpret(*call, 1, MirValue{});
    reinterpret_cast<void (*)(void*)>(call->code)(call->script);
}
void CallWithFloat(void* context) {
    auto* call = static_cast<TSlotCall*>(context);
    if (call->interpreted != nullptr) {
        MirValue value{};
        value.f = call->value;
        return Interpret(*call, 2, value);
    }
    reinterpret_cast<void (*)(void*, float)>(call->code)(call->script, call->value);
}
void CallWithAddress(void* context) {
    auto* call = static_cast<TSlotCall*>(context);
    if (call->interpreted != nullptr) {
        MirValue address{};
        address.a = const_cast<void*>(call->argument);
        return Interpret(*call, 2, address);
    }
    reinterpret_cast<void (*)(void*, const void*)>(call->code)(call->script, call->argument);
}
void CallForBool(void* context) {
    auto* call = static_cast<TSlotCall*>(context);
    call->result = reinterpret_cast<bool (*)(void*)>(call->code)(call->script);
}

// The calling thread's guards, reached without a call each time.
ScriptGuardStack& Guards() { return threadScriptGuards; }

// Inside a walk of calls, the first guarded call of a step runs under the
// walk's guard: it takes it (later calls of the step take their own).
bool TakeWalkGuard(ScriptGuardStack& guards) {
    if (guards.walkDepth != guards.depth || guards.depth < 0) return false;
    guards.walkDepth = -1;
    return true;
}

// The script's view of a key event: its text is a script string.
struct TScriptKeyEvent {
    int32_t type;
    int32_t keyCode;
    const std::string* text;
    int32_t modifiers;
};

// The adapter learns once which slots hold the class's own code (the others
// keep the default) and, under the interpreter, the function behind each
// such slot's closure, which the call then runs directly instead of through
// the closure's argument conversion. A call takes the code from the script
// object's table, which its class shares with every object of it: a frame's
// walk over many behaviours touches each adapter's first bytes and the
// script object, which its own code reads anyway. The functions of
// interpreted slots are kept apart, so an adapter of machine code stays
// small and a walk over many of them reads little memory.
template <class Engine> class TAdapter : public Engine {
public:
    TAdapter(void* script, TBehaviourKind kind) : m_script(script), m_kind(kind) {
        ScriptObjectAddRef(script);
        Adapters()[{script, int32_t(kind)}] = this;
        const int32_t count = BehaviourSlotCount(kind);
        for (int32_t slot = 2; slot < count && slot < kMaxSlots; ++slot) {
            if (!OverridesSlot(script, kind, slot)) continue;
            m_overridden = uint16_t(m_overridden | (1u << slot));
            MIR_item_t function = MIR_func_of_address(ScriptMirContext(), SlotOf(script, slot));
            if (function == nullptr) {
                m_direct = uint16_t(m_direct | (1u << slot));
                continue;
            }
            if (!m_interpreted) m_interpreted = std::make_unique<MIR_item_t[]>(size_t(kMaxSlots));
            m_interpreted[size_t(slot)] = function;
        }
    }
    void* Script() const { return m_script; }

protected:
    ~TAdapter() override {
        Adapters().erase({m_script, int32_t(m_kind)});
        ScriptObjectRelease(m_script);
    }
    bool Has(int32_t slot) const { return slot >= 0 && slot < kMaxSlots && (m_overridden >> slot & 1u) != 0; }
    TSlotCall Call(int32_t slot) const {
        const MIR_item_t interpreted = m_interpreted ? m_interpreted[size_t(slot)] : nullptr;
        return {SlotOf(m_script, slot), interpreted, m_script, nullptr, 0.0f, 0, false};
    }
    // Machine code under a walk's guard is called directly: a frame's walk
    // over its behaviours pays no call set-up of its own per behaviour.
    bool Direct(int32_t slot) const { return (m_direct >> slot & 1u) != 0 && TakeWalkGuard(Guards()); }
    void Plain(int32_t slot) {
        if (!Has(slot)) return;
        if (Direct(slot)) return reinterpret_cast<void (*)(void*)>(SlotOf(m_script, slot))(m_script);
        TSlotCall call = Call(slot);
        RunGuardedScriptCall(&CallPlain, &call);
    }
    void WithFloat(int32_t slot, float value) {
        if (Direct(slot)) return reinterpret_cast<void (*)(void*, float)>(SlotOf(m_script, slot))(m_script, value);
        if (!Has(slot)) return;
        TSlotCall call = Call(slot);
        call.value = value;
        RunGuardedScriptCall(&CallWithFloat, &call);
    }
    void WithAddress(int32_t slot, const void* argument) {
        if (!Has(slot)) return;
        TSlotCall call = Call(slot);
        call.argument = argument;
        RunGuardedScriptCall(&CallWithAddress, &call);
    }
    // The event's text is a script text of its own for the call, so the
    // script may keep a share of it; the call's share goes after it.
    void WithKey(int32_t slot, const ::KeyEvent& event) {
        if (!Has(slot)) return;
        std::string* text = ScriptTextNew(event.text);
        const TScriptKeyEvent seen{event.type, event.keyCode, text, event.modifiers};
        WithAddress(slot, &seen);
        ScriptTextRelease(text);
    }

    static constexpr int32_t kMaxSlots = 11;
    void* m_script;
    TBehaviourKind m_kind;
    uint16_t m_overridden = 0; // bit i: slot i holds the class's own code
    uint16_t m_direct = 0;     // bit i: that code is machine code
    std::unique_ptr<MIR_item_t[]> m_interpreted; // by slot, once any runs interpreted
};

namespace slot = behaviourslot;

class TGameAdapter final : public TAdapter<GameBehaviour> {
public:
    explicit TGameAdapter(void* script) : TAdapter(script, TBehaviourKind::Game) {}
    void Awake() override { Plain(slot::kAwake); }
    void OnDestroy() override { Plain(slot::kOnDestroy); }
    void FixedUpdate() override { Plain(slot::kFixedUpdate); }
    void Update(float delta) override { WithFloat(slot::kUpdate, delta); }
    void Render() override { Plain(slot::kRender); }
    void MouseEvent(const ::MouseEvent& event) override { WithAddress(slot::kMouseEvent, &event); }
    void KeyboardEvent(const ::KeyEvent& event) override { WithKey(slot::kKeyboardEvent, event); }
    void ControllerEvent(const ::ControllerEvent& event) override { WithAddress(slot::kControllerEvent, &event); }
};

class TObjectAdapter final : public TAdapter<ObjectBehaviour> {
public:
    explicit TObjectAdapter(void* script) : TAdapter(script, TBehaviourKind::Object) {}
    void Awake() override { Plain(slot::kAwake); }
    void OnDestroy() override { Plain(slot::kOnDestroy); }
    void FixedUpdate() override { Plain(slot::kFixedUpdate); }
    void Update(float delta) override { WithFloat(slot::kUpdate, delta); }
    void Render() override { Plain(slot::kRender); }
    void MouseEvent(const ::MouseEvent& event) override { WithAddress(slot::kMouseEvent, &event); }
    void OnContact(b2Contact* contact) override { WithAddress(slot::kOnContact, contact); }
    void OnContactEnd(b2Contact* contact) override { WithAddress(slot::kOnContactEnd, contact); }
};

class TCharacterAdapter final : public TAdapter<CharacterBehaviour> {
public:
    explicit TCharacterAdapter(void* script) : TAdapter(script, TBehaviourKind::Character) {}
    void Awake() override { Plain(slot::kAwake); }
    void OnDestroy() override { Plain(slot::kOnDestroy); }
    void MouseEvent(const ::MouseEvent& event) override { WithAddress(slot::kCharacterMouseEvent, &event); }
};

class TSceneAdapter final : public TAdapter<SceneBehaviour> {
public:
    explicit TSceneAdapter(void* script) : TAdapter(script, TBehaviourKind::Scene) {}
    void BeginScene() override { Plain(slot::kBeginScene); }
    void EndScene() override { Plain(slot::kEndScene); }
    void MouseEvent(const ::MouseEvent& event) override { WithAddress(slot::kSceneMouseEvent, &event); }
    void Render() override { Plain(slot::kSceneRender); }
    void Update(float delta) override { WithFloat(slot::kSceneUpdate, delta); }
    void FixedUpdate() override { Plain(slot::kSceneFixedUpdate); }
};

template <class Engine, TBehaviourKind Kind> class TPanelAdapter final : public TAdapter<Engine> {
public:
    explicit TPanelAdapter(void* script) : TAdapter<Engine>(script, Kind) {}
    void Awake() override { this->Plain(slot::kAwake); }
    void OnDestroy() override { this->Plain(slot::kOnDestroy); }
    void MouseEvent(const ::MouseEvent& event) override { this->WithAddress(slot::kPanelMouseEvent, &event); }
    bool DrawsItself() const override { return this->Has(slot::kPanelRender); }
    void Render() override { this->Plain(slot::kPanelRender); }
    void Update(float delta) override { this->WithFloat(slot::kPanelUpdate, delta); }
    void FixedUpdate() override { this->Plain(slot::kPanelFixedUpdate); }
};

class TPluginAdapter final : public TAdapter<ScriptPlugin> {
public:
    explicit TPluginAdapter(void* script) : TAdapter(script, TBehaviourKind::EditorPlugin) {}
    void Load() override { m_loaded = LoadOnce(); }
    void OnFrame() override { Plain(slot::kPluginUpdate); }
    bool Loaded() const { return m_loaded; }

private:
    bool LoadOnce() {
        if (!Has(slot::kPluginLoad)) return false;
        // Through the slot's own entry, which returns the result.
        TSlotCall call = Call(slot::kPluginLoad);
        call.interpreted = nullptr;
        return RunGuardedScriptCall(&CallForBool, &call) && call.result;
    }
    bool m_loaded = false;
};

template <class Adapter, class Engine> Engine* AdapterOf(void* script, TBehaviourKind kind) {
    if (script == nullptr) return nullptr;
    if (ScriptObject* made = FindBehaviourAdapter(script, kind)) {
        made->AddRef();
        return static_cast<Engine*>(made);
    }
    return new Adapter(script);
}

} // namespace
} // namespace behaviouradapters

using namespace behaviouradapters;

GameBehaviour* GameBehaviourAdapter(void* script) {
    return AdapterOf<TGameAdapter, GameBehaviour>(script, TBehaviourKind::Game);
}
ObjectBehaviour* ObjectBehaviourAdapter(void* script) {
    return AdapterOf<TObjectAdapter, ObjectBehaviour>(script, TBehaviourKind::Object);
}
CharacterBehaviour* CharacterBehaviourAdapter(void* script) {
    return AdapterOf<TCharacterAdapter, CharacterBehaviour>(script, TBehaviourKind::Character);
}
SceneBehaviour* SceneBehaviourAdapter(void* script) {
    return AdapterOf<TSceneAdapter, SceneBehaviour>(script, TBehaviourKind::Scene);
}
ButtonBehaviour* ButtonBehaviourAdapter(void* script) {
    return AdapterOf<TPanelAdapter<ButtonBehaviour, TBehaviourKind::Button>, ButtonBehaviour>(script,
                                                                                               TBehaviourKind::Button);
}
InterfaceBehaviour* InterfaceBehaviourAdapter(void* script) {
    return AdapterOf<TPanelAdapter<InterfaceBehaviour, TBehaviourKind::Interface>, InterfaceBehaviour>(
        script, TBehaviourKind::Interface);
}
ScriptPlugin* PluginAdapter(void* script) {
    return AdapterOf<TPluginAdapter, ScriptPlugin>(script, TBehaviourKind::EditorPlugin);
}

ScriptObject* FindBehaviourAdapter(void* script, TBehaviourKind kind) {
    const auto found = Adapters().find({script, int32_t(kind)});
    return found == Adapters().end() ? nullptr : found->second;
}

bool OverridesSlot(const void* script, TBehaviourKind kind, int32_t slot) {
    if (script == nullptr || slot < 2 || slot >= BehaviourSlotCount(kind)) return false;
    const void* code = SlotOf(script, slot);
    return code != nullptr && !IsDefaultBehaviourSlot(kind, slot, code);
}

bool LoadPlugin(ScriptPlugin& plugin) {
    plugin.Load();
    return static_cast<TPluginAdapter&>(plugin).Loaded();
}

// The guard as ScriptGuard.cpp's: the locals read after a jump back are not
// changed after setjmp.
bool RunGuardedScriptCall(void (*call)(void* context), void* context) {
    ScriptGuardStack& guards = Guards();
    if (TakeWalkGuard(guards)) {
        call(context);
        return true;
    }
    if (guards.depth + 1 >= kScriptGuardDepth) {
        LogScriptFailure("fail: %s", "script calls nested more than 10 deep");
        return false;
    }
    const int32_t depth = ++guards.depth;
    NoteGuardChains(guards, depth);
    if (setjmp(guards.buffers[depth])) {
        RestoreGuardChains(ThreadScriptGuards(), depth);
        ThreadScriptGuards().depth = depth - 1;
        return false;
    }
    volatile uint64_t here = 0;
    guards.marker = reinterpret_cast<uintptr_t>(&here) & ~uintptr_t{7};
    call(context);
    guards.depth = depth - 1;
    return true;
}

void* ScriptOfObjectBehaviour(ObjectBehaviour* behaviour) {
    auto* adapter = dynamic_cast<TObjectAdapter*>(behaviour);
    return adapter != nullptr ? adapter->Script() : nullptr;
}

void RunGuardedWalk(size_t count, void (*call)(void* context, size_t index), void* context) {
    if (count == 0) return;
    ScriptGuardStack& guards = ThreadScriptGuards();
    if (guards.depth + 1 >= kScriptGuardDepth) {
        LogScriptFailure("fail: %s", "script calls nested more than 10 deep");
        return;
    }
    const int32_t depth = ++guards.depth;
    const int32_t outerWalk = guards.walkDepth;
    NoteGuardChains(guards, depth);
    // The call under way when a failure comes back here, the one that ended;
    // each step only stores it, so no step waits on the one before.
    volatile size_t under = 0;
    size_t first = 0;
    if (setjmp(guards.buffers[depth])) {
        RestoreGuardChains(ThreadScriptGuards(), depth);
        ThreadScriptGuards().depth = depth;
        first = under + 1;
    }
    volatile uint64_t here = 0;
    const uintptr_t marker = reinterpret_cast<uintptr_t>(&here) & ~uintptr_t{7};
    ScriptGuardStack& walk = ThreadScriptGuards();
    for (size_t i = first; i < count; ++i) {
        under = i;
        walk.walkDepth = depth;
        walk.marker = marker;
        call(context, i);
    }
    ScriptGuardStack& left = ThreadScriptGuards();
    left.walkDepth = outerWalk;
    left.depth = depth - 1;
}
