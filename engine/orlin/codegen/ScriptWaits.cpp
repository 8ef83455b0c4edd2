/*
 * Keeps suspended machines in one list, each entry with a due time, a counted reference and the
 * waiter that was current when it was made. ScriptDelay and ScriptNextFrame append to it;
 * ResumeDueScripts, TakeDueScripts and DropPendingScripts remove entries and give their references
 * back, the first after stepping the machine. A step finds its method through the machine's
 * dispatch table, so RegisterResumableClass has to run before a machine of that class falls due.
 * The list, the map and the current waiter are shared without a lock.
 */
#include "orlin/codegen/ScriptWaits.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/StateMachine.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptWorld.h"
#include "platform/Log.h"

#include <chrono>
#include <unordered_map>
#include <vector>

namespace {

struct TWait {
    int64_t due = 0;
    void* machine = nullptr; // one reference
    const void* waiter = nullptr;
};

std::vector<TWait>& Waits() {
    static std::vector<TWait> waits;
    return waits;
}

// Stepping methods by the dispatch table their machines point at.
std::unordered_map<void**, FunctionDef*>& Steppers() {
    static std::unordered_map<void**, FunctionDef*> steppers;
    return steppers;
}

const void* currentWaiter = nullptr;
int64_t (*clockOverride)() = nullptr;

int64_t SteadyMs() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// The reference taken here keeps the machine alive while it is listed; whoever removes the entry
// must release it.
void Append(void* machine, int64_t due) {
    if (!machine) return;
    ScriptObjectAddRef(machine);
    Waits().push_back({due, machine, currentWaiter});
}

// The machine's step under a guard; a machine of no known class is logged
// and left.
void Step(const TWait& wait) {
    const auto* header = static_cast<const ScriptObjectHeader*>(wait.machine);
    const auto found = Steppers().find(header->table);
    if (found == Steppers().end()) {
        if (GetLogLevel() >= 0) Log(0, L"a waiting script object has no Resume; it is dropped");
        return;
    }
    // Waits made during this step go to the same waiter as the entry that caused it.
    TScriptWaiterScope scope(wait.waiter);
    int64_t ignored = 0;
    TryCallCompiledFunction1(found->second, reinterpret_cast<int64_t>(wait.machine), ignored);
}

} // namespace

int64_t ScriptClockMs() { return clockOverride ? clockOverride() : SteadyMs(); }
void SetScriptClock(int64_t (*clock)()) { clockOverride = clock; }

// With the clock at 5000, a delay of 250 is due at 5250; zero or less is due at once.
void ScriptDelay(void* machine, int32_t milliseconds) { Append(machine, ScriptClockMs() + milliseconds); }
void ScriptNextFrame(void* machine) { Append(machine, ScriptClockMs()); }
float ScriptGetTime() {
    // Fixed by the first call, which therefore returns about 0; a clock set later is still
    // measured from this origin.
    static const int64_t origin = ScriptClockMs();
    return static_cast<float>(static_cast<int32_t>(ScriptClockMs() - origin)) / 1000.0f;
}

bool FunctionMakesStateMachine(const FunctionDef* function) { return function && function->hasStateMachine; }

bool StepStateMachine(const FunctionDef* function, void* machine) {
    if (!function || !function->stateMachine || !function->stateMachine->smClass || !machine) return false;
    const int16_t resume = InternSymbol("Resume");
    for (FunctionDef* method : function->stateMachine->smClass->methods) {
            if (!method || method->name != resume || method->isStatic || !method->compiledCode) continue;
        int64_t result = 0;
        // Only the low byte of the result counts as the answer: 0x100 reads as false.
        return TryCallCompiledFunction1(method, reinterpret_cast<int64_t>(machine), result) && (result & 0xFF) != 0;
    }
    return false;
}

void ReleaseStateMachine(void* machine) { ScriptObjectRelease(machine); }

// The key is one slot past the start of the first run-time table, and must equal the table pointer
// in the machines' headers, by which Step searches.
void RegisterResumableClass(ClassDef* machineClass) {
    if (!machineClass || machineClass->runtimeTables.empty()) return;
    const int16_t resume = InternSymbol("Resume");
    for (FunctionDef* method : machineClass->methods)
        if (method && method->name == resume && !method->isStatic && method->stateMachine && method->compiledCode)
            Steppers()[machineClass->runtimeTables.front().get() + 1] = method;
}

// Reads the owner through each registered method, so it must run while those definitions still
// exist.
void ForgetResumableClass(const ClassDef* machineClass) {
    std::unordered_map<void**, FunctionDef*>& steppers = Steppers();
    for (auto at = steppers.begin(); at != steppers.end();)
        at = at->second->owner == machineClass ? steppers.erase(at) : std::next(at);
}

TScriptWaiterScope::TScriptWaiterScope(const void* waiter) : m_previous(currentWaiter) { currentWaiter = waiter; }
TScriptWaiterScope::~TScriptWaiterScope() { currentWaiter = m_previous; }

// Due entries are moved out before the first step, because a step may append to the list and would
// invalidate a walk over it.
void ResumeDueScripts(const void* waiter) {
    const int64_t now = ScriptClockMs();
    std::vector<TWait> due;
    std::vector<TWait>& waits = Waits();
    for (size_t i = 0; i < waits.size();) {
        if (waits[i].waiter == waiter && waits[i].due <= now) {
            due.push_back(waits[i]);
            waits.erase(waits.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (const TWait& wait : due) {
        Step(wait);
        // Released only after the step, which needs the machine alive, and also when the step
        // failed.
        ScriptObjectRelease(wait.machine);
    }
}

bool HasPendingScripts(const void* waiter) {
    for (const TWait& wait : Waits())
        if (wait.waiter == waiter) return true;
    return false;
}

bool TakeDueScripts(const void* waiter) {
    const int64_t now = ScriptClockMs();
    std::vector<void*> taken;
    std::vector<TWait>& waits = Waits();
    for (size_t i = 0; i < waits.size();) {
        if (waits[i].waiter == waiter && waits[i].due <= now) {
            taken.push_back(waits[i].machine);
            waits.erase(waits.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (void* machine : taken) ScriptObjectRelease(machine);
    return !taken.empty();
}

void DropPendingScripts(const void* waiter) {
    std::vector<TWait> dropped;
    std::vector<TWait>& waits = Waits();
    for (size_t i = 0; i < waits.size();) {
        // Due times play no part here: entries still in the future go too.
        if (waits[i].waiter == waiter) {
            dropped.push_back(waits[i]);
            waits.erase(waits.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (const TWait& wait : dropped) ScriptObjectRelease(wait.machine);
}
