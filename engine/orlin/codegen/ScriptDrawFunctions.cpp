#include "orlin/codegen/ScriptDrawFunctions.h"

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

} // namespace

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
