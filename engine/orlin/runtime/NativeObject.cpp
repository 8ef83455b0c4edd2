/*
 * Builds a script string array from C++ strings, handing each new text to the array slot that
 * holds it. The array class is resolved once and kept for later calls.
 */
#include "orlin/runtime/NativeObject.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/TypeResolution.h"
#include "orlin/analysis/bpType.h"
#include "orlin/runtime/ScriptArray.h"

#include <cstring>

void* NewScriptStringArray(std::vector<std::string> texts) {
    static ClassDef* const stringArray = [] {
        CompileContext context;
        context.isLibraryUnit = true;
        return ClassForType(StringType, context);
    }();
    void* array = ArrayNew(stringArray, static_cast<int64_t>(texts.size()));
    const TElementOps ops = ElementOpsOf(stringArray);
    uint8_t* elements = ArrayElements(array);
    for (size_t i = 0; i < texts.size(); ++i) {
        void* element = elements + i * sizeof(std::string*);
        // Whatever ArrayNew left in the slot is released first, because the memcpy overwrites the
        // word without releasing it.
        if (ops.cleanup != nullptr) ops.cleanup(element);
        std::string* text = ScriptTextNew(std::move(texts[i]));
        std::memcpy(element, &text, sizeof text);
    }
    return array;
}
