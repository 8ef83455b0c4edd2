// The dispatch of one part: the table of built-in behaviour by command id,
// the ids whose behaviour this player does not have yet (logged, then passed
// over), and the registered-part path of the ids without
// built-in behaviour: a Lua function, else a compiled function, else an
// error line.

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

// Every named id of 5 to 178 but ChangeMusic, ShowCharacteranimation,
// ChangeInventory and IfBookmarkExists has built-in behaviour.
constexpr int32_t kBuiltInIds[] = {
    5,   6,   10,  12,  13,  14,  16,  19,  22,  23,  24,  30,  31,  32,  45,  46,  47,  48,  49,  50,  51,
    52,  53,  54,  55,  56,  58,  59,  60,  66,  69,  70,  71,  72,  73,  77,  78,  79,  80,  81,  82,  83,
    84,  85,  86,  87,  88,  89,  90,  92,  94,  95,  96,  97,  98,  99,  100, 103, 105, 106, 107, 110, 111,
    112, 114, 115, 116, 117, 121, 123, 124, 125, 126, 127, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140,
    141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161,
    162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178};
static_assert(std::size(kBuiltInIds) == 122);

// The parts whose behaviour comes with the scenes, characters, texts, sound
// and video of the player: until then the action passes them over, and says
// so every time, so that the author finds each place that waits for them.
void NotBuiltYet(TPartContext& context) {
    if (GetLogLevel() < 1) return;
    const int32_t command = context.Int(xn::ActionPartCommand);
    Log(1,
        L"Action part %d (%s, command %d) of action '%s' (data id: %d) is not supported by this player "
        L"yet; it is passed over",
        context.position + 1, ac::CommandName(command), command, context.ActionName().wc_str(),
        context.ActionId());
}

TPartTable MakeCases() {
    TPartTable cases{};
    for (int32_t command : kBuiltInIds)
        SetCase(cases, command, NotBuiltYet);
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
