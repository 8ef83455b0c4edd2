#include "orlin/codegen/ScriptDrawFunctions.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptObjects.h"

#include <algorithm>
#include <vector>

namespace {

// Compared only, never called: it may be gone since.
ScriptObject* currentDrawFunction = nullptr;

void RemoveFromLists(ScriptObject* function) {
    if (function == nullptr) return;
    for (int position = -1; position <= 1; ++position) {
        std::vector<ScriptObject*>& list = *ScriptDrawHooks(position);
        const auto removed = std::remove(list.begin(), list.end(), function);
        const auto count = std::distance(removed, list.end());
        list.erase(removed, list.end());
        for (auto i = count; i > 0; --i) function->Release();
    }
}

// A script's function value in a draw list.
class TClosureDrawFunction : public ScriptObject {
public:
    explicit TClosureDrawFunction(void* closure) : m_closure(closure) { ScriptObjectAddRef(closure); }
    bool Holds(const void* closure) const { return m_closure == closure; }
    void Invoke() override {
        void** table = static_cast<ScriptObjectHeader*>(m_closure)->table;
        if (table != nullptr && table[2] != nullptr) TryCallSlotEntry(table[2], m_closure);
    }

protected:
    ~TClosureDrawFunction() override { ScriptObjectRelease(m_closure); }

private:
    void* m_closure;
};

TClosureDrawFunction* ClosureEntry(const std::vector<ScriptObject*>& list, const void* closure) {
    for (ScriptObject* entry : list)
        if (auto* held = dynamic_cast<TClosureDrawFunction*>(entry); held && held->Holds(closure)) return held;
    return nullptr;
}

} // namespace

void AddScriptDrawFunc(void* closure, int32_t position) {
    std::vector<ScriptObject*>* list = ScriptDrawHooks(position);
    if (closure == nullptr || list == nullptr || ClosureEntry(*list, closure)) return;
    list->push_back(new TClosureDrawFunction(closure));
}

void RemoveScriptDrawFunc(void* closure) {
    for (int position = -1; position <= 1; ++position)
        if (TClosureDrawFunction* entry = ClosureEntry(*ScriptDrawHooks(position), closure)) RemoveFromLists(entry);
}

void AddDrawFunc(ScriptObject* function, int position) {
    std::vector<ScriptObject*>* list = ScriptDrawHooks(position);
    if (function == nullptr || list == nullptr) return;
    if (std::find(list->begin(), list->end(), function) != list->end()) return;
    function->AddRef();
    list->push_back(function);
}

void RemoveDrawFunc(ScriptObject* function) { RemoveFromLists(function); }

void RemoveCurrentDrawFunc() { RemoveFromLists(currentDrawFunction); }

void RunScriptDrawFunctions(int position) {
    std::vector<ScriptObject*>* list = ScriptDrawHooks(position);
    if (list == nullptr) return;
    for (size_t i = 0; i < list->size(); ++i) {
        ScriptObject* function = (*list)[i];
        currentDrawFunction = function;
        function->AddRef();
        function->Invoke();
        function->Release();
    }
}

void ClearScriptDrawFunctions() {
    for (int position = -1; position <= 1; ++position) {
        std::vector<ScriptObject*> entries;
        entries.swap(*ScriptDrawHooks(position));
        for (ScriptObject* function : entries) function->Release();
    }
    currentDrawFunction = nullptr;
}
