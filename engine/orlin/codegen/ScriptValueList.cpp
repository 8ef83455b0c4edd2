/*
 * Gives back each recorded value by the means its kind calls for; the pointers stay in the
 * records, so a second Clear would release the same values again.
 */
#include "orlin/codegen/ScriptValueList.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/ScriptText.h"

#include <string>

void ScriptValueList::Clear() {
    for (const ScriptValueRecord& record : records) {
        switch (record.kind) {
        case 0: ScriptObjectRelease(record.value); break;
        case 1: ScriptTextRelease(static_cast<std::string*>(record.value)); break;
        case 2: delete static_cast<std::wstring*>(record.value); break;
        case 3: delete static_cast<int64_t*>(record.value); break;
        default: break;
        }
    }
}
