#include "orlin/codegen/ObjectTexts.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/RuntimeTypeRecords.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/runtime/TextForms.h"

#include <cstdint>

namespace {

const ClassDef* ClassOf(const void* start) {
    void* const* table = *static_cast<void* const* const*>(start);
    const auto* locator = table != nullptr ? static_cast<const RTObjectLocator*>(table[-1]) : nullptr;
    return locator != nullptr ? locator->owner : nullptr;
}

// A ToString of the receiver alone that gives a string: a script method
// whose one parameter is its "this", or a native method whose signature
// holds only its result.
bool TakesOnlyTheReceiver(const FunctionDef& method) {
    if (method.isStatic != 0 || method.name != kSymToString || method.type.args.empty() ||
        method.type.args.back().kind != kTypeString)
        return false;
    if (method.compiledCode != nullptr) return method.params.size() == 1;
    return method.nativeEntry != nullptr && method.functionKind == kFunctionNativeMethod &&
           method.type.args.size() == 1;
}

const FunctionDef* OwnToString(const ClassDef* owner) {
    for (int depth = 0; owner != nullptr && owner->name != kSymObject && depth < 64;
         owner = owner->baseClass, ++depth)
        for (const FunctionDef* method : owner->methods)
            if (method != nullptr && TakesOnlyTheReceiver(*method)) return method;
    return nullptr;
}

} // namespace

std::string* ScriptObjectToString(void* object) {
    if (object == nullptr) return TextForms::Object(nullptr);
    void* start = ScriptObjectStart(object);
    const FunctionDef* own = OwnToString(ClassOf(start));
    if (own != nullptr && own->compiledCode == nullptr)
        return reinterpret_cast<std::string* (*)(void*)>(own->nativeEntry)(start);
    // A script's string comes back through the slot whose address goes
    // first, the receiver after it, in either mode; a failed call leaves
    // the slot empty.
    std::string* text = nullptr;
    if (own != nullptr)
        Invoke2(const_cast<FunctionDef*>(own), reinterpret_cast<int64_t>(&text),
                reinterpret_cast<int64_t>(start));
    return text != nullptr ? text : TextForms::Object(start);
}
