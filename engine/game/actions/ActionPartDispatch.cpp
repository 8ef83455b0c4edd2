// The dispatch of one part: the table of built-in behaviour by command id,
// and the registered-part path of the ids without built-in behaviour: a Lua
// function, else a compiled function, else an error line.

#include "data/schema/TSAction.h"
#include "data/store/TTessarline.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/actions/PartContext.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "orlin/codegen/ScriptFunctions.h"
#include "platform/Log.h"

namespace {

TPartTable MakeCases() {
    TPartTable cases{};
    AddFlowParts(cases);
    AddConditionParts(cases);
    AddScriptParts(cases);
    AddInterfaceParts(cases);
    AddScreenParts(cases);
    AddSoundVideoParts(cases);
    AddAnimationParts(cases);
    AddTextParts(cases);
    AddCharacterMovementParts(cases);
    AddCharacterItemParts(cases);
    AddSceneObjectParts(cases);
    AddSavegameParts(cases);
    return cases;
}

// Made at load (it only stores function addresses), so that the dispatch of
// every part needs no test of a guard.
const TPartTable builtInCases = MakeCases();

void CallLuaPart(TPartContext& context, int32_t command, int32_t reference) {
    TScriptValue active, part, condition, wait;
    active.SetObject(context.Active());
    part.SetObject(context.Part());
    condition.SetBool(true);
    wait.SetBool(false);
    const TScriptValue* arguments[] = {&active, &part};
    // The results arrive last first: the function answers (condition, wait).
    TScriptValue* ifResults[] = {&wait, &condition};
    TScriptValue* results[] = {&wait};
    const bool isIf = IsBlockCommand(command);
    const std::span<TScriptValue* const> expected =
        isIf ? std::span<TScriptValue* const>(ifResults) : std::span<TScriptValue* const>(results);
    if (!CallLuaHookReference(reference, arguments, expected)) return;
    if (isIf && !condition.GetBool()) Branch(context, false);
    if (wait.GetBool()) context.wait = true;
}

void CallScriptPart(TPartContext& context, ScriptFunction* function) {
    const TTesObjRef objects[] = {context.Active(), context.Part()};
    bool result = false;
    // The part may unregister its own function while it runs.
    function->AddRef();
    if (function->CallWithObjects(objects, result) && result) context.wait = true;
    function->Release();
}

// Out of line, so that the built-in path stays a table lookup and a jump.
[[gnu::noinline]] void RunRegisteredPart(TPartContext& context, int32_t command) {
    int32_t reference = 0;
    if (FindLuaActionPart(command, reference)) {
        CallLuaPart(context, command, reference);
        return;
    }
    if (ScriptFunction* function = FindScriptActionPart(command)) {
        CallScriptPart(context, function);
        return;
    }
    if (GetLogLevel() >= 0) Log(0, L"no plugin registered action part %d", command);
}

} // namespace

void ExecuteActionPart(TPartContext& context, int32_t command) {
    if (command >= kFirstCase && command <= kLastCase) {
        if (TPartFunction function = builtInCases[static_cast<size_t>(command - kFirstCase)]) {
            function(context);
            return;
        }
    }
    RunRegisteredPart(context, command);
}

void Branch(TPartContext& context, bool condition) {
    if (condition) return;
    context.action.SkipToBlockEnd(context.parts, context.position, context.noAdvance, context.elseReached,
                                  TBlockWalk::kToElse);
}

bool Compare(int32_t mode, int32_t a, int32_t b) {
    switch (mode) {
    case 0:
        return a == b;
    case 1:
        return a != b;
    case 2:
        return a <= b;
    case 3:
        return a < b;
    case 4:
        return a >= b;
    case 5:
        return a > b;
    default:
        return true;
    }
}

bool SameObject(const TTesObjRef& a, const TTesObjRef& b) {
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
    return a == b;
}
