// The step loop of a run: hooks first, then the If/Else flow and the part's
// own behaviour, with the guard that stops a run executing more than 10000
// parts without a pause; the skip preamble that ends what the parts of a
// skipped cutscene left running; and the walk to the end of an If block.

#include "game/actions/TGAction.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "debug/TraceFlags.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/actions/LinkTargets.h"
#include "game/actions/PartContext.h"
#include "game/actions/RunningActions.h"
#include "game/services/TGameState.h"
#include "lua/LuaHooks.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "orlin/codegen/ScriptFunctions.h"
#include "platform/Log.h"
#include "sound/TSoundFFMPEG.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

namespace {

constexpr uint64_t kLoopGuard = 10000;

// Parts counted by every step loop of the process. A loop measures its own
// parts against it, so the parts of a run executed at once from one of its
// parts (CallExitAction) count for the caller too: a caller that keeps
// calling such runs is stopped like any other endless loop.
uint64_t partsCounted = 0;

// An Else, or an ElseIf: an If part other than IfCharacterIsAlignedTo (whose
// AltInt2 is a width) marked by AltInt2 1. The block test goes first: it is
// one load from a table, and most parts open no block.
bool IsElseLike(int32_t command, const TTesObjRef& part) {
    if (command == ac::Else) return true;
    return command != ac::IfCharacterIsAlignedTo && IsBlockCommand(command) &&
           part.GetInt(xn::ActionPartAltInt2) == 1;
}

bool RunScriptHook(int32_t command, const TTesObjRef& part) {
    ScriptFunction* hook = FindScriptActionPartHook(command);
    if (!hook) return false;
    const TTesObjRef objects[] = {part};
    bool done = false;
    // The hook may replace or remove itself while it runs.
    hook->AddRef();
    const bool called = hook->CallWithObjects(objects, done);
    hook->Release();
    return called && done;
}

bool RunLuaHook(int32_t command, const TTesObjRef& part) {
    const std::string* found = FindLuaActionPartHook(command);
    if (!found) return false;
    // The hook may unregister itself while it runs.
    const std::string function = *found;
    TScriptValue argument, done;
    argument.SetObject(part);
    done.SetBool(false);
    const TScriptValue* arguments[] = {&argument};
    TScriptValue* results[] = {&done};
    SetScriptErrorContext(L"ActionHook");
    return CallLuaHook(function.c_str(), arguments, results) && done.GetBool();
}

// The first part that begins a cutscene (BeginEndCutscene with Int 0), or
// the first part of the list.
size_t CutsceneStart(const TObjectVector& parts) {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].GetInt(xn::ActionPartCommand) == ac::BeginEndCutscene &&
            parts[i].GetInt(xn::ActionPartInt) == 0)
            return i;
    return 0;
}

void LogLoopGuard(const TGAction& action) {
    if (GetLogLevel() < 1) return;
    Log(1,
        L"Action \"%s\" (active id: %d, data id: %d) has executed more than 10000 action parts without a "
        L"pause. Action is probably in an endless loop. Execution of action is stopped.",
        action.ActionRef.GetName().ToWx().wc_str(), action.GetRef().objectId,
        action.ActionRef.GetRef().objectId);
}

} // namespace

TGAction::TGAction(const TTesObjRef& activeObject, const TTesObjRef& action)
    : TSAction(activeObject), ActionRef(action), m_root(action.GetRoot()) {}

TGAction::~TGAction() {
    if (ScriptCoroutine) ScriptCoroutine->Release();
    DeleteOwnObject();
}

bool TGAction::IsActiveObject(const TTesObjRef& object) const {
    return !IsEmpty() && !object.IsEmpty() && object.GetRef() == GetRef();
}

void TGAction::Discard() {
    m_discarded = true;
    Suspended = true;
    Finished = true;
}

void TGAction::ReportMissingLink(const TTesObjRef& part, int32_t field) {
    if (!NamesMissingObject(part, field)) return;
    const std::pair<int64_t, int32_t> key{part.GetRef().ToKey(), field};
    if (std::find(m_missingLinksReported.begin(), m_missingLinksReported.end(), key) !=
        m_missingLinksReported.end())
        return;
    m_missingLinksReported.push_back(key);
    LogMissingLinkTarget(part, field);
}

uint32_t TGAction::PartLinkChanges() const {
    return m_root != nullptr ? m_root->LinkChanges(eActionParts) : 0;
}

void TGAction::AdoptPartList(TPartList list) {
    m_parts = std::move(list.parts);
    m_linkPasses = std::move(list.passes);
    if (m_linkPasses.size() != m_parts.size()) m_linkPasses.assign(m_parts.size(), TLinkPass());
}

void TGAction::MoveTo(int32_t& position, int32_t target) {
    position = target;
    SetInt(xn::ActionActionPartIndex, target, kSetChanged);
}

bool TGAction::RunHooks(int32_t command, const TTesObjRef& part) {
    return RunScriptHook(command, part) || RunLuaHook(command, part);
}

// The part list read at the last step is kept while the action's list names
// the same parts in the same order (a check without allocation or reference
// counting). A step entered again while one is on the stack (from a part, or
// from the skip preamble) reads a list of its own: the outer step still walks
// the kept one.
void TGAction::Execute(int32_t delta, bool skip, TActionSkipRecord* record) {
    if (Paused) return;
    if (m_partsHeld) {
        TObjectVector parts;
        ActionRef.GetLinkedObjects(xn::ActionActionParts, parts);
        Step(parts, delta, skip, record);
        return;
    }
    TTessarlineObject* action = ActionRef.Get();
    if (!action || !action->LinkedObjectsAre(xn::ActionActionParts, m_parts)) {
        m_parts.clear();
        ActionRef.GetLinkedObjects(xn::ActionActionParts, m_parts);
        m_linkPasses.assign(m_parts.size(), TLinkPass());
    }
    m_partsHeld = true;
    Step(m_parts, delta, skip, record);
    m_partsHeld = false;
}

void TGAction::Step(const TObjectVector& parts, int32_t delta, bool skip, TActionSkipRecord* record) {
    TTessarline* root = GetRoot();
    const TTesObjRef game = root ? root->GetGameObject() : TTesObjRef();
    if (skip) RunSkipPreamble(parts, delta, record);
    if (Suspended || Finished || Executing) return;
    Executing = true;
    const int32_t count = static_cast<int32_t>(parts.size());
    int32_t position = GetInt(xn::ActionActionPartIndex);
    if (position < 0)
        MoveTo(position, 0);
    else if (position > count)
        position = count;
    const uint64_t countedBefore = partsCounted;
    bool elseReached = std::exchange(m_elseReachedCarried, false);
    bool wait = false, noAdvance = false;
    TPartContext context{*this, delta, parts,     nullptr,     position, game,
                         skip,  wait,  noAdvance, elseReached, record};
    while (position < count && !m_discarded) {
        const TTesObjRef& part = parts[static_cast<size_t>(position)];
        const int32_t command = part.GetInt(xn::ActionPartCommand);
        wait = noAdvance = false;
        // A part passed over (disabled, or done by a hook) is not counted
        // and never stops the loop.
        const bool passedOver =
            part.GetBool(xn::ActionPartDisabled) || (HasActionPartHooks() && RunHooks(command, part));
        if (!passedOver) {
            if (!elseReached && IsElseLike(command, part)) {
                SkipToBlockEnd(parts, position, noAdvance, elseReached, TBlockWalk::kPastElse);
            } else {
                elseReached = false;
                context.current = &part;
                ExecuteActionPart(context, command);
            }
            if (partsCounted++ - countedBefore >= kLoopGuard) {
                LogLoopGuard(*this);
                Finished = true;
                break;
            }
            if (wait) break;
        }
        if (!noAdvance) MoveTo(position, position + 1);
        if (!passedOver && Paused) break;
    }
    if (position >= count)
        Finished = true;
    else
        m_elseReachedCarried = elseReached;
    if (Finished) CloseOpenCutscene(game);
    Executing = false;
}

// A cutscene this run began and never ended must not leave the cursor and
// the interfaces hidden.
void TGAction::CloseOpenCutscene(TTesObjRef game) {
    if (m_discarded || !IsActiveObject(game.GetLink(xn::GameCutsceneAction))) return;
    game.SetBool(xn::GameHideCursor, false, kSetChanged);
    game.SetBool(xn::GameHideInterfaces, false, kSetChanged);
    game.ClearLink(xn::GameCutsceneAction, true);
    const bool traced = (TraceFlags() & kTraceAction) != 0 && GetLogLevel() >= 1;
    if (!traced && GetLogLevel() < 2) return;
    Log(traced ? 1 : 2, L"A cutscene was started in action \"%s\" (data id: %d) but was not terminated",
        ActionRef.GetNamePath(3).wc_str(), ActionRef.GetRef().objectId);
}

void TGAction::SkipToBlockEnd(const TObjectVector& parts, int32_t& position, bool& noAdvance,
                              bool& elseReached, TBlockWalk walk) {
    MoveTo(position, position + 1);
    noAdvance = true;
    int32_t depth = 1;
    const int32_t count = static_cast<int32_t>(parts.size());
    for (; position < count; MoveTo(position, position + 1)) {
        const TTesObjRef& part = parts[static_cast<size_t>(position)];
        if (part.GetBool(xn::ActionPartDisabled)) continue;
        const int32_t command = part.GetInt(xn::ActionPartCommand);
        const bool elseLike = IsElseLike(command, part);
        if (walk == TBlockWalk::kToElse && elseLike && depth == 1) {
            elseReached = true;
            return;
        }
        if (IsBlockCommand(command) && !elseLike) {
            ++depth;
        } else if (command == ac::Endif) {
            if (depth == 1) return;
            --depth;
        }
    }
}

// From the beginning of the cutscene up to the current part: what those
// parts left running ends now.
void TGAction::RunSkipPreamble(const TObjectVector& parts, int32_t delta, TActionSkipRecord* record) {
    const int32_t index = GetInt(xn::ActionActionPartIndex);
    if (index < 0) return;
    const size_t end = std::min(static_cast<size_t>(index), parts.size());
    TGameState* state = GetGameState();
    for (size_t i = CutsceneStart(parts); i < end; ++i) {
        const TTesObjRef& part = parts[i];
        switch (part.GetInt(xn::ActionPartCommand)) {
        case ac::PlaySound:
            if (state) state->GetSound()->StopSoundByPath(part.GetPathWx(xn::ActionPartPath));
            break;
        case ac::CallExitAction:
            if (part.GetInt(xn::ActionPartInt) != 0) break;
            if (TGAction* called = GetRunningAction(part.GetLink(xn::ActionPartLink)))
                called->Execute(delta, true, record);
            break;
        default:
            break;
        }
    }
}
