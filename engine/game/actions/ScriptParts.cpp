// The built-in parts that run code: Lua from a script object or from the
// part (with the Lua global currentAction naming the run meanwhile), a Lua
// condition, the functions compiled for IfOrlin and ExecOrlin parts (an
// ExecOrlin coroutine steps once a frame), another action, and another part
// in place of this one.

#include "game/actions/ActionCommand.h"
#include "game/actions/PartContext.h"
#include "game/actions/RunningActions.h"
#include "lua/LuaConditionRunner.h"
#include "lua/LuaFrameCalls.h"
#include "lua/LuaRunners.h"
#include "lua/ObjectReferences.h"
#include "orlin/codegen/ScriptFunctions.h"
#include "platform/Log.h"

#include <string>

namespace {

// RunActionPart parts that lead back to themselves end here.
constexpr int32_t kMaxRunActionPartDepth = 32;

// Every "<br/>" of the stored text is a line break of the code.
std::string LuaCode(const TUtf8String& text) {
    static const std::string kBreak = "<br/>";
    std::string code = text.c_str();
    for (size_t at = code.find(kBreak); at != std::string::npos; at = code.find(kBreak, at + 1))
        code.replace(at, kBreak.size(), "\n");
    return code;
}

// The Lua global currentAction names the run while its part's code runs,
// and the empty object afterwards.
class TCurrentActionScope {
public:
    explicit TCurrentActionScope(const TTesObjRef& activeObject) {
        SetLuaGlobalObject("currentAction", activeObject);
    }
    ~TCurrentActionScope() { SetLuaGlobalObject("currentAction", TTesObjRef()); }
    TCurrentActionScope(const TCurrentActionScope&) = delete;
    TCurrentActionScope& operator=(const TCurrentActionScope&) = delete;
};

// Errors are the Lua layer's to log; the action goes on either way.
void RunLua(const TPartContext& c, const TUtf8String& text, const TTesObjRef& source) {
    const std::string chunkName = FormatIdPairUtf8(source.GetRef());
    TCurrentActionScope scope(c.Active());
    LoadLuaScript(LuaCode(text).c_str(), chunkName.c_str());
}

void CallScript(TPartContext& c) {
    const TTesObjRef script = c.Link(xn::ActionPartLink);
    if (!script.IsEmpty()) RunLua(c, script.GetString(xn::ScriptScript), script);
}

void ExecuteScript(TPartContext& c) {
    RunLua(c, c.Part().GetString(xn::ActionPartString), c.Part());
}

// An answer that is not a boolean counts as true.
void IfLua(TPartContext& c) {
    const std::string chunkName = FormatIdPairUtf8(c.Part().GetRef());
    const TUtf8String& text = c.Part().GetString(xn::ActionPartString);
    TCurrentActionScope scope(c.Active());
    bool value = true;
    if (RunLuaBooleanChunk(LuaCode(text).c_str(), chunkName.c_str(), value) !=
        TConditionScriptRunner::kBoolean) {
        if (GetLogLevel() >= 0) Log(0, L"Action part '%s' must return a boolean", text.ToWx().wc_str());
        return;
    }
    Branch(c, value);
}

// The part's compiled function; null when there is none or it has no code.
ScriptFunction* PartFunction(const TTesObjRef& part) {
    const auto& functions = ActionPartFunctions();
    const auto found = functions.find(part.GetRef().objectId);
    if (found == functions.end() || !found->second->HasCode()) return nullptr;
    return found->second;
}

// A script error counts as false.
void IfOrlin(TPartContext& c) {
    ScriptFunction* function = PartFunction(c.Part());
    if (!function) return;
    int64_t result = 0;
    function->AddRef();
    const bool called = function->Call(result);
    function->Release();
    Branch(c, called && result != 0);
}

// One step a frame; the part waits while the coroutine goes on.
void StepCoroutine(TPartContext& c) {
    CoroutineObject* coroutine = c.action.ScriptCoroutine;
    coroutine->AddRef();
    const bool goesOn = coroutine->Step();
    if (goesOn) {
        c.wait = true;
    } else if (c.action.ScriptCoroutine == coroutine) {
        c.action.ScriptCoroutine = nullptr;
        coroutine->Release();
    }
    coroutine->Release();
}

void ExecOrlin(TPartContext& c) {
    if (c.action.ScriptCoroutine) {
        StepCoroutine(c);
        return;
    }
    ScriptFunction* function = PartFunction(c.Part());
    if (!function) return;
    function->AddRef();
    if (function->IsCoroutine()) {
        c.action.ScriptCoroutine = function->StartCoroutine();
        function->Release();
        if (c.action.ScriptCoroutine) StepCoroutine(c);
        return;
    }
    int64_t ignored = 0;
    function->Call(ignored);
    function->Release();
}

void CallExitAction(TPartContext& c) {
    const TTesObjRef action = c.Link(xn::ActionPartLink);
    if (c.Int(xn::ActionPartInt) != 0) {
        StopAction(action, true);
        return;
    }
    const bool immediately = c.game.GetBool(xn::GameExecuteCalledActionImmediately);
    if (c.Int(xn::ActionPartAltInt2) == 0) {
        TGAction* called = StartAction(action);
        if (called && (c.skip || immediately)) called->Execute(c.delta, c.skip, c.record);
        return;
    }
    if (!c.Started()) {
        TGAction* called = StartAction(action);
        if (called && immediately) called->Execute(c.delta, c.skip, c.record);
        c.SetStarted(true);
    }
    if (c.Started() && IsActionRunning(action))
        c.wait = true;
    else
        c.SetStarted(false);
}

void RunActionPart(TPartContext& c) {
    if (c.depth >= kMaxRunActionPartDepth) {
        if (GetLogLevel() >= 0)
            Log(0,
                L"'Run action part' action part '%s' of action '%s' (data id: %d) leads through more than %d "
                L"linked parts; it is passed over",
                c.Part().GetName().ToWx().wc_str(), c.ActionName().wc_str(), c.ActionId(),
                kMaxRunActionPartDepth);
        return;
    }
    const TTesObjRef linked = c.Link(xn::ActionPartLink);
    TPartContext inner{c.action, c.delta, c.parts,     &linked,       c.position, c.game,
                       c.skip,   c.wait,  c.noAdvance, c.elseReached, c.record,   c.depth + 1};
    ExecuteActionPart(inner, linked.GetInt(xn::ActionPartCommand));
}

} // namespace

void AddScriptParts(TPartTable& table) {
    using namespace linkkind;
    SetCase(table, ac::CallScript, CallScript, L"Call script", {&kScript});
    SetCase(table, ac::ExecuteScript, ExecuteScript, L"Execute script");
    SetCase(table, ac::IfLua, IfLua, L"If Lua");
    SetCase(table, ac::CommentAp, DoNothing, L"Comment");
    SetCase(table, ac::IfOrlin, IfOrlin, L"If Orlin code");
    SetCase(table, ac::ExecOrlin, ExecOrlin, L"Run Orlin code");
    SetCase(table, ac::CallExitAction, CallExitAction, L"Call exit action", {&kAction});
    SetCase(table, ac::RunActionPart, RunActionPart, L"Run action part", {&kActionPart});
}
