#include "orlin/analysis/ExtensionDef.h"

#include "orlin/analysis/FunctionDef.h"

ExtensionDef::~ExtensionDef() {
    DeleteAll(functions);
}

bool ExtensionDef::Check(CompileContext& context) {
    if (!typeParams.empty()) return true;
    for (FunctionDef* function : functions)
        if (function != nullptr) function->Check(context);
    return true;
}
