// The dispatch of one part: the table of built-in behaviour by command id,
// which refuses a part whose link names another kind of object than the
// part reads (checked when the run reads its parts and after a part
// changes), and the registered-part path of the ids without built-in
// behaviour: a Lua function, else a compiled function, else an error line.

#include "data/schema/TSAction.h"
#include "data/store/FieldValue.h"
#include "data/store/TTessarline.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/actions/PartContext.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "orlin/codegen/ScriptFunctions.h"
#include "platform/Log.h"

#include <algorithm>
#include <set>
#include <utility>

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

// The (part, field) pairs whose wrong link was logged: a part that is
// refused is refused each time its action runs, and says so once.
std::set<std::pair<int64_t, int32_t>>& ReportedWrongLinks() {
    static std::set<std::pair<int64_t, int32_t>> reported;
    return reported;
}

void ReportWrongLink(const TPartContext& context, const TPartDeclaration& declaration, int32_t field,
                     const TLinkKinds& kinds, TTessarlineObject& target) {
    if (!ReportedWrongLinks().insert({context.Part().GetRef().ToKey(), field}).second || GetLogLevel() < 0)
        return;
    Log(0, L"%s '%s' of '%s' action part of action '%s' (data id: %d) is %s; the part needs %s",
        field == xn::ActionPartLink ? L"Link" : L"Second link", target.GetName().ToWx().wc_str(),
        declaration.label, context.ActionName().wc_str(), context.ActionId(),
        DescribeLinkedObject(target).wc_str(), kinds.Names().wc_str());
}

// How a part's link passed the check, if it did: by the table it names
// alone (or naming nothing), which only a change of the link can alter, or
// by the object it names, which may change by itself (its owner, a field).
enum class TLinkCheck { kRefused, kByObject, kByTable };

// Out of line: only a link whose table alone does not tell comes here.
[[gnu::noinline]] TLinkCheck LinkOfKindSlow(const TPartContext& context, const TPartDeclaration& declaration,
                                            int32_t field, const TLinkKinds& kinds, const TObjectId& target) {
    TTessarlineObject* object = context.Part().GetRoot()->FindObject(target);
    // A missing object reads as empty, and the part's own read reports it.
    if (object == nullptr || kinds.Accepts(*object)) return TLinkCheck::kByObject;
    ReportWrongLink(context, declaration, field, kinds, *object);
    return TLinkCheck::kRefused;
}

// An empty or any-object link, or one the part does not read, passes. The
// link is read from its slot, as the parts read it.
TLinkCheck LinkOfKind(const TPartContext& context, TTessarlineObject& part, const TPartDeclaration& declaration,
                      int32_t field, const TLinkKinds& kinds) {
    if (kinds.IsEmpty()) return TLinkCheck::kByTable;
    const void* slot = part.GetValue(field, kTypeLink);
    if (slot == nullptr) return TLinkCheck::kByTable;
    const TLink& link = *static_cast<const TLink*>(slot);
    if (link.IsAny() || link.target.IsEmpty() || kinds.AcceptsAnyOfTable(link.target.tableIndex))
        return TLinkCheck::kByTable;
    return LinkOfKindSlow(context, declaration, field, kinds, link.target);
}

TLinkCheck LinksOfKind(const TPartContext& context, TTessarlineObject& part, const TPartDeclaration& declaration) {
    const TLinkCheck link = LinkOfKind(context, part, declaration, xn::ActionPartLink, declaration.link);
    if (link == TLinkCheck::kRefused) return link;
    const TLinkCheck altLink = LinkOfKind(context, part, declaration, xn::ActionPartAltLink, declaration.altLink);
    return std::min(link, altLink);
}

// A part's links are checked when its run reads the action's parts and
// whenever a link of an action part has changed since: a part of the run's
// own list that passed by its links' tables is not looked at again until
// then.
bool LinksAccepted(const TPartContext& context, const TPartDeclaration& declaration, int32_t command) {
    // The step loop's own part, not one run in place of a RunActionPart.
    const bool listed = context.depth == 0;
    const uint32_t changes = listed ? context.action.PartLinkChanges() : 0;
    if (listed && context.action.LinksPassed(context.parts, context.position, command, changes)) return true;
    TTessarlineObject* part = context.current->Get();
    if (part == nullptr || part->IsEmpty()) return true;
    const TLinkCheck check = LinksOfKind(context, *part, declaration);
    if (listed && check == TLinkCheck::kByTable)
        context.action.NoteLinksPassed(context.parts, context.position, command, changes);
    return check != TLinkCheck::kRefused;
}

} // namespace

void ExecuteActionPart(TPartContext& context, int32_t command) {
    if (command >= kFirstCase && command <= kLastCase) {
        const TPartCase& builtIn = builtInCases[static_cast<size_t>(command - kFirstCase)];
        if (builtIn.function != nullptr) {
            if (LinksAccepted(context, builtIn.declaration, command))
                builtIn.function(context);
            else if (IsBlockCommand(command))
                // A refused condition holds for nothing: its branch is passed over.
                Branch(context, false);
            return;
        }
    }
    RunRegisteredPart(context, command);
}

void ForgetRefusedLinks() {
    ReportedWrongLinks().clear();
}

const TPartDeclaration* FindPartDeclaration(int32_t command) {
    if (command < kFirstCase || command > kLastCase) return nullptr;
    const TPartCase& builtIn = builtInCases[static_cast<size_t>(command - kFirstCase)];
    return builtIn.function != nullptr ? &builtIn.declaration : nullptr;
}

void Branch(TPartContext& context, bool condition) {
    if (condition) return;
    context.action.SkipToBlockEnd(context.parts, context.position, context.noAdvance, context.elseReached,
                                  TBlockWalk::kToElse);
}

const TPartChoice kCompareChoices[6] = {{0, L"="}, {1, L"!="}, {2, L"<="}, {3, L"<"}, {4, L">="}, {5, L">"}};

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
