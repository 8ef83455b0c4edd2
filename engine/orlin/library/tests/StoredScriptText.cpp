#include "StoredScriptText.h"

#include "orlin/analysis/StoredUnit.h"
#include "orlin/codegen/NativeClassIndex.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/frontend/OrlinSyntaxTree.h"

std::string StoredScriptText(const std::string& text, bool block) {
    RegisterScriptApi();
    CompileContext context;
    std::optional<CompileResult> unit =
        BuildSyntaxTree(text, block ? OrlinUnitRule::BlockEof : OrlinUnitRule::CompileUnit, context);
    std::string stored, error;
    if (!unit || !SerializeUnit(*unit, nullptr, stored, error)) return std::string();
    return stored.front() == '#' ? stored : "#" + stored;
}
