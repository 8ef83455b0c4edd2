// Action-part lists as a game's data may hold them, run through the action
// interpreter: the input makes a few actions of parts (commands of every
// kind, any numbers, links among the game's few objects and the parts
// themselves, texts from a set of small Lua snippets), starts them and steps
// them for a few frames, with stops, skipped runs, savegame preparation and
// the console listing in between. Loops end at the loop guard and chains of
// RunActionPart at their depth limit; the Lua texts are fixed snippets, so no
// input runs endless Lua code. Crashes, leaks, undefined behaviour and hangs
// are faults. The game control is absent: the parts that ask it for the game
// state take their fallbacks.

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzInputSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/actions/RunningActions.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "platform/wxString.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kLuaPart = 1000;
constexpr int32_t kLuaIfPart = 1001;
constexpr int kMaxActions = 3;
constexpr int kMaxParts = 12;
constexpr int kMaxFrames = 4;

const int32_t kCommands[] = {ac::Empty,
                             ac::Else,
                             ac::Endif,
                             7,
                             ac::ExitAction,
                             ac::ShowText,
                             ac::MakePause,
                             ac::QuitGame,
                             ac::IfValue,
                             ac::SetValue,
                             ac::Goto,
                             ac::IfCharacter,
                             ac::SetRandomValue,
                             ac::IfCharacterOnScene,
                             ac::IfLanguage,
                             ac::IfCommand,
                             ac::ClearSavedobject,
                             ac::CallScript,
                             ac::ExecuteScript,
                             ac::SetCondition,
                             ac::IfCondition,
                             ac::BeginEndCutscene,
                             ac::CallExitAction,
                             ac::IfCharacterIsAlignedTo,
                             ac::IfCharacterHasItem,
                             ac::IfLua,
                             ac::WaitonValueChanged,
                             ac::WaitonConditionChanged,
                             ac::TweenValue,
                             ac::CommentAp,
                             ac::IfOrlin,
                             ac::ExecOrlin,
                             ac::RunActionPart,
                             ac::IfStringEq,
                             ac::IfCharacterIsCurrentOutfit,
                             kLuaPart,
                             kLuaIfPart,
                             ac::PlaySound};

const char* const kTexts[] = {"",         "return true",          "return false",
                              "return 1", "x = (x or 0) + 1",     "error('broken')",
                              "return (", "seen = currentAction", "a = 1<br/>b = a + 1<br/>",
                              "Robin"};

// The registered parts and the hook that the inputs reach: a part that waits
// every other call, an If part that answers false and waits, and a hook on
// CommentAp that takes every other part.
int Initialize() {
    FuzzStartWithRoot();
    SetupLuaEnvironment(&FuzzRoot(), wxString(), wxString());
    lua_State* L = EngineLuaState();
    RunLuaString("function hook(part) h = (h or 0) + 1 return h % 2 == 0 end");
    RegisterLuaActionPartHook(ac::CommentAp, "hook");
    const char* const parts[] = {"return function() w = (w or 0) + 1 return w % 2 == 0 end",
                                 "return function() return false, true end"};
    for (int32_t i = 0; i < 2; ++i) {
        if (!RunLuaChunk(parts[i], "part")) continue;
        RegisterLuaActionPart(kLuaPart + i, luaL_ref(L, LUA_REGISTRYINDEX));
    }
    RegisterIfActionPart(kLuaIfPart);
    return 0;
}

struct TWorld {
    TObjectVector objects; // what links may name; the first entry is empty
    TObjectVector actions;
};

int32_t AnyNumber(FuzzedDataProvider& input) {
    return input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-3, 12)
                               : input.ConsumeIntegral<int32_t>();
}

TTesObjRef AnyObject(FuzzedDataProvider& input, const TWorld& world) {
    return world.objects[input.ConsumeIntegralInRange<size_t>(0, world.objects.size() - 1)];
}

void MakeWorld(TTessarlineGame& root, FuzzedDataProvider& input, TWorld& world) {
    world.objects.push_back(TTesObjRef());
    for (int32_t table : {eValues, eValues, eConditions, eConditions, eScripts, eCharacters, eObjects})
        world.objects.push_back(root.CreateObject(table, TTesObjRef(), -1, true));
    TTesObjRef script = world.objects[5];
    script.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr(input.PickValueInArray(kTexts)), kSetQuiet);
    const int actions = input.ConsumeIntegralInRange(1, kMaxActions);
    for (int i = 0; i < actions; ++i) {
        TTesObjRef action = root.CreateObject(eActions, root.GetGameObject(), xn::GameActions, true);
        world.actions.push_back(action);
        world.objects.push_back(action);
    }
    for (const TTesObjRef& action : world.actions) {
        const int parts = input.ConsumeIntegralInRange(0, kMaxParts);
        for (int i = 0; i < parts; ++i) {
            TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
            part.SetInt(xn::ActionPartCommand,
                        input.ConsumeBool() ? input.PickValueInArray(kCommands) : AnyNumber(input),
                        kSetQuiet);
            for (int32_t field : {xn::ActionPartInt, xn::ActionPartAltInt, xn::ActionPartAltInt2})
                part.SetInt(field, AnyNumber(input), kSetQuiet);
            part.SetLink(xn::ActionPartLink, AnyObject(input, world), false);
            part.SetLink(xn::ActionPartAltLink, AnyObject(input, world), false);
            part.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr(input.PickValueInArray(kTexts)),
                               kSetQuiet);
            part.SetBool(xn::ActionPartDisabled, input.ConsumeIntegralInRange(0, 7) == 0, kSetQuiet);
            world.objects.push_back(part);
        }
    }
}

void Step(FuzzedDataProvider& input, const TWorld& world) {
    const TTesObjRef action =
        world.actions[input.ConsumeIntegralInRange<size_t>(0, world.actions.size() - 1)];
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        StopAction(action, input.ConsumeBool());
        break;
    case 1:
        if (TGAction* run = GetRunningAction(action)) {
            TActionSkipRecord record;
            run->Execute(input.ConsumeIntegralInRange(0, 400), true, &record);
        }
        break;
    case 2: {
        PrepareActionsForSave();
        std::vector<wxString> lines;
        DumpRunningActions(lines);
        break;
    }
    default:
        StartAction(action);
        break;
    }
    UpdateActions(input.ConsumeIntegralInRange(0, 400), false);
    DeleteFinishedActions();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int initialized = Initialize();
    (void)initialized;
    FuzzedDataProvider input(data, size);
    TTessarlineGame& root = FuzzRoot();
    {
        TWorld world;
        MakeWorld(root, input, world);
        for (const TTesObjRef& action : world.actions)
            StartAction(action);
        const int frames = input.ConsumeIntegralInRange(1, kMaxFrames);
        for (int frame = 0; frame < frames; ++frame)
            Step(input, world);
        DeleteAllActions();
    }
    FuzzResetRoot(root);
    return 0;
}
