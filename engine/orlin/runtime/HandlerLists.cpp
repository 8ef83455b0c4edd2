#include "orlin/runtime/HandlerLists.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/runtime/RuntimeFailure.h"

#include <algorithm>
#include <memory>

namespace {

struct THandlerWords {
    void** table;
    uint64_t count;
    void* bound;
};

void* InvokeEntry(void* handler) {
    void** table = static_cast<THandlerWords*>(handler)->table;
    return table != nullptr ? table[2] : nullptr;
}

const void* TypeRecord(void* handler) {
    void** table = static_cast<THandlerWords*>(handler)->table;
    return table != nullptr ? table[-1] : nullptr;
}

bool SameHandler(void* a, void* b) {
    return TypeRecord(a) == TypeRecord(b) && static_cast<THandlerWords*>(a)->bound == static_cast<THandlerWords*>(b)->bound;
}

bool Holds(const ScriptHandlerVector& list, void* handler) {
    return std::find(list.begin(), list.end(), handler) != list.end();
}

// The handlers of the list when the call began. The copy lies on the stack
// for lists of usual size, so a handler that fails the script call leaves
// nothing behind.
template <class Call> void Walk(ScriptHandlerVector* list, const Call& call) {
    if (list == nullptr) RuntimeNullFail();
    constexpr size_t kStackHandlers = 64;
    void* onStack[kStackHandlers];
    std::unique_ptr<void*[]> onHeap;
    const size_t count = list->size();
    void** copy = onStack;
    if (count > kStackHandlers) {
        onHeap = std::make_unique<void*[]>(count);
        copy = onHeap.get();
    }
    std::copy(list->begin(), list->end(), copy);
    for (size_t i = 0; i < count; ++i) {
        // One removed meanwhile is not called; its reference may be gone.
        if (!Holds(*list, copy[i])) continue;
        void* invoke = InvokeEntry(copy[i]);
        if (invoke == nullptr || invoke == reinterpret_cast<void*>(&ScriptDefaultInvoke)) continue;
        // It may drop itself from the list during the call.
        ScriptObjectAddRef(copy[i]);
        call(invoke, copy[i]);
        ScriptObjectRelease(copy[i]);
    }
}

ScriptHandlerVector& Storage(ScriptHandlerVector** list) {
    if (list == nullptr) RuntimeNullFail();
    if (*list == nullptr) RuntimeRangeFail();
    return **list;
}

void Add(ScriptHandlerVector** list, void* element) {
    ScriptHandlerVector& storage = Storage(list);
    if (element == nullptr) return;
    ScriptObjectAddRef(element);
    storage.push_back(element);
}

template <class Matches> void RemoveWhere(ScriptHandlerVector** list, const Matches& matches) {
    ScriptHandlerVector& storage = Storage(list);
    std::vector<void*> removed;
    for (void* element : storage)
        if (matches(element)) removed.push_back(element);
    std::erase_if(storage, matches);
    // Released once the list is whole again: a destructor may look at it.
    for (void* element : removed) ScriptObjectRelease(element);
}

} // namespace

void ScriptDefaultInvoke(void*) {}

ScriptHandlerVector* NewHandlerListStorage() { return new ScriptHandlerVector(); }

void EventHandlerCall(ScriptHandlerVector* list) {
    Walk(list, [](void* invoke, void* handler) { reinterpret_cast<void (*)(void*)>(invoke)(handler); });
}

void IEventHandlerCall(ScriptHandlerVector* list, int32_t a) {
    Walk(list, [a](void* invoke, void* handler) { reinterpret_cast<void (*)(void*, int32_t)>(invoke)(handler, a); });
}

void IIEventHandlerCall(ScriptHandlerVector* list, int32_t a, int32_t b) {
    Walk(list, [a, b](void* invoke, void* handler) {
        reinterpret_cast<void (*)(void*, int32_t, int32_t)>(invoke)(handler, a, b);
    });
}

void HandlerListAddAssign(ScriptHandlerVector** list, void* handler) { Add(list, handler); }

void HandlerListSubAssign(ScriptHandlerVector** list, void* handler) {
    if (handler == nullptr) return;
    RemoveWhere(list, [handler](void* element) { return SameHandler(element, handler); });
}

void HookListAddAssign(ScriptHandlerVector** list, void* hook) { Add(list, hook); }

void HookListSubAssign(ScriptHandlerVector** list, void* hook) {
    RemoveWhere(list, [hook](void* element) { return element == hook; });
}
