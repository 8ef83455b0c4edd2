#include "orlin/runtime/HandlerLists.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/RuntimeTypeRecords.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/runtime/RuntimeFailure.h"

#include <algorithm>
#include <cstring>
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

// A function value without captures ends after its count: it is bound to
// nothing.
const void* BoundObject(void* handler) {
    const auto* locator = static_cast<const RTObjectLocator*>(TypeRecord(handler));
    if (locator != nullptr && locator->owner != nullptr &&
        size_t(locator->owner->objectSize) < sizeof(THandlerWords))
        return nullptr;
    return static_cast<THandlerWords*>(handler)->bound;
}

bool SameHandler(void* a, void* b) { return TypeRecord(a) == TypeRecord(b) && BoundObject(a) == BoundObject(b); }

bool Holds(const ScriptHandlerVector& list, void* handler) {
    return std::find(list.begin(), list.end(), handler) != list.end();
}

// The handlers of the list when the call began. The copy lies on the stack
// for lists of usual size, so a handler that fails the script call leaves
// nothing behind.
template <class Call> void WalkHeld(ScriptHandlerVector* list, const Call& call) {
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
        // It may drop itself from the list during the call.
        ScriptObjectAddRef(copy[i]);
        call(copy[i]);
        ScriptObjectRelease(copy[i]);
    }
}

// Handlers still holding the default invoke are skipped.
template <class Call> void Walk(ScriptHandlerVector* list, const Call& call) {
    WalkHeld(list, [&call](void* handler) {
        void* invoke = InvokeEntry(handler);
        if (invoke == nullptr || invoke == reinterpret_cast<void*>(&ScriptDefaultInvoke)) return;
        call(invoke, handler);
    });
}


// Scripts lay out their variables without padding: a list value may lie
// at any address.
ScriptHandlerVector* Stored(ScriptHandlerVector** list) {
    if (list == nullptr) RuntimeNullFail();
    ScriptHandlerVector* storage = nullptr;
    std::memcpy(&storage, list, sizeof storage);
    return storage;
}

ScriptHandlerVector& Storage(ScriptHandlerVector** list) {
    ScriptHandlerVector* storage = Stored(list);
    if (storage == nullptr) RuntimeRangeFail();
    return *storage;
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

void EventHandlerCallAt(ScriptHandlerVector** list) { EventHandlerCall(Stored(list)); }

void IEventHandlerCallAt(ScriptHandlerVector** list, int32_t a) { IEventHandlerCall(Stored(list), a); }

void IIEventHandlerCallAt(ScriptHandlerVector** list, int32_t a, int32_t b) { IIEventHandlerCall(Stored(list), a, b); }

ScriptHandlerVector* TesMainLoopList() {
    static ScriptHandlerVector* const storage = NewHandlerListStorage();
    return storage;
}

void TesGetMainLoop(ScriptHandlerVector** result) {
    ScriptHandlerVector* const storage = TesMainLoopList();
    std::memcpy(result, &storage, sizeof storage);
}

void TesGetIIEvent(ScriptHandlerVector** result) {
    static ScriptHandlerVector* const storage = NewHandlerListStorage();
    std::memcpy(result, &storage, sizeof storage);
}

void EventHandlerCallEach(ScriptHandlerVector* list, bool (*call)(void* invoke, void* handler)) {
    if (list == nullptr) return;
    Walk(list, [call](void* invoke, void* handler) { call(invoke, handler); });
}

void HookListCallEach(ScriptHandlerVector* list, void (*call)(void* hook, void* context), void* context) {
    if (list == nullptr || list->empty()) return;
    WalkHeld(list, [call, context](void* hook) { call(hook, context); });
}

// The engine's own lists: they go at exit without releasing the hooks in
// them, since the script world may be gone by then.
ScriptHandlerVector* GameTextTextHookList() {
    static ScriptHandlerVector storage;
    return &storage;
}

ScriptHandlerVector* GameTextRenderHookList() {
    static ScriptHandlerVector storage;
    return &storage;
}

void GameGetTextTextHook(ScriptHandlerVector** result) {
    ScriptHandlerVector* const storage = GameTextTextHookList();
    std::memcpy(result, &storage, sizeof storage);
}

void GameGetTextRenderHook(ScriptHandlerVector** result) {
    ScriptHandlerVector* const storage = GameTextRenderHookList();
    std::memcpy(result, &storage, sizeof storage);
}

void HandlerListClear(ScriptHandlerVector* list) {
    if (list == nullptr) return;
    // Released once the list is empty: a destructor may look at it.
    const ScriptHandlerVector removed(list->begin(), list->end());
    list->clear();
    for (void* element : removed) ScriptObjectRelease(element);
}
