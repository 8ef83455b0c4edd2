/*
 * Keeps every run of an action in one list owned by a single static record, and finds a run by its
 * action's id through a hashed index of list positions. StartAction creates an active object and
 * appends a run, and UpdateActions steps the runs. Stopping only sets flags, so runs leave the
 * list later, in DeleteFinishedActions or DeleteAllActions. Because the index stores positions, a
 * removal from the list has to be followed by a rebuild or a clear. A deleted run leaves its part
 * list in a spare slot, which Append hands to the next run if that is of the same action.
 */
#include "game/actions/RunningActions.h"

#include "data/schema/CommandExecutionValues.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTessarline.h"
#include "debug/TraceFlags.h"
#include "game/actions/PartContext.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/services/ControlHelpers.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "game/services/TSceneChanges.h"
#include "lua/LuaHooks.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <array>

namespace {

// From an action's object id to the position of its latest run: 128 chains
// by id modulo 128, so starting and the running test never walk the list.
class TActionIndex {
public:
    // Leaves position untouched on a miss, so callers must test the result before using it.
    bool Find(int32_t id, size_t& position) const {
        for (const Entry& entry : Chain(id))
            if (entry.id == id) {
                position = entry.position;
                return true;
            }
        return false;
    }
    // Keeps at most one entry per id: a second run of an action overwrites the position and leaves
    // the count alone. The count is therefore that of distinct actions, not of runs.
    void Set(int32_t id, size_t position) {
        std::vector<Entry>& chain = Chain(id);
        for (Entry& entry : chain)
            if (entry.id == id) {
                entry.position = position;
                return;
            }
        chain.push_back(Entry{id, position});
        ++m_count;
    }
    void Clear() {
        // Emptied chains keep their capacity, so the refill by RebuildIndex seldom has to
        // allocate.
        for (std::vector<Entry>& chain : m_chains)
            chain.clear();
        m_count = 0;
    }
    size_t Count() const { return m_count; }

private:
    struct Entry {
        int32_t id;
        size_t position;
    };
    // The cast keeps the remainder in range for a negative id too: 300 lands in chain 44, and -1
    // becomes 4294967295 and lands in chain 127.
    std::vector<Entry>& Chain(int32_t id) { return m_chains[static_cast<uint32_t>(id) % m_chains.size()]; }
    const std::vector<Entry>& Chain(int32_t id) const {
        return m_chains[static_cast<uint32_t>(id) % m_chains.size()];
    }

    std::array<std::vector<Entry>, 128> m_chains;
    size_t m_count = 0;
};

// The part list of the run deleted last, for the next run of its action.
struct TSparePartList {
    TTesObjRef action;
    TPartList parts;
};

struct TRunningActions {
    // Declared first, so that it outlives the runs.
    TSparePartList spare;
    std::vector<std::unique_ptr<TGAction>> list;
    TActionIndex index;
};

// Built on the first call, so no other static's construction can meet it unconstructed.
TRunningActions& Running() {
    static TRunningActions running;
    return running;
}

// Callers ask this before they convert a name for the log, so a game that isn't traced doesn't pay
// for the conversion.
bool Traced(int level) {
    return (TraceFlags() & kTraceAction) != 0 && GetLogLevel() >= level;
}

// The same data object by id record; never true for an empty handle.
bool SameRecord(const TTesObjRef& a, const TTesObjRef& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.GetRef() == b.GetRef();
}

int32_t IdOf(const TTesObjRef& object) {
    return object.GetRef().objectId;
}

// The pointer points into storage, so it holds only until storage is next assigned or destroyed.
// Two names in one log call would need two storages.
const wchar_t* NameOf(const TTesObjRef& object, wxString& storage) {
    storage = object.GetName().ToWx();
    return storage.wc_str();
}

// One line "<text> \"name\" (active id: %d, data id: %d)" about a run.
void TraceRun(const wchar_t* format, const TGAction& run) {
    if (!Traced(2)) return;
    wxString name;
    Log(2, format, NameOf(run, name), IdOf(run), IdOf(run.ActionRef));
}

// A newer run of the same action (started after the older one finished)
// keeps the index.
void IndexRun(size_t position) {
    TRunningActions& running = Running();
    const TGAction& run = *running.list[position];
    size_t indexed = 0;
    const int32_t id = IdOf(run.ActionRef);
    // A finished run only gives way to an unfinished one. Of two finished runs the one indexed
    // later wins, and an unfinished run takes the entry over from whatever held it.
    if (run.Finished && running.index.Find(id, indexed) && !running.list[indexed]->Finished) return;
    running.index.Set(id, position);
}

void RebuildIndex() {
    TRunningActions& running = Running();
    running.index.Clear();
    // Walks from the front, so that for several runs of one action the later position normally
    // replaces the earlier. Discarded runs get no entry, and their action counts as not running.
    for (size_t position = 0; position < running.list.size(); ++position)
        if (!running.list[position]->IsDiscarded()) IndexRun(position);
}

// Only for a run that is not executing: a run being deleted.
void KeepPartList(TGAction& run) {
    // There is one slot, so when several runs are deleted in a row only the last one's list
    // survives.
    TSparePartList& spare = Running().spare;
    spare.action = run.ActionRef;
    spare.parts = run.TakePartList();
}

// The list owns the run. The returned pointer outlasts a reallocation of the vector, because only
// the unique_ptr moves, but not the deletion of the run.
TGAction* Append(const TTesObjRef& activeObject, const TTesObjRef& action) {
    TRunningActions& running = Running();
    running.list.push_back(std::make_unique<TGAction>(activeObject, action));
    if (SameRecord(running.spare.action, action)) {
        running.list.back()->AdoptPartList(std::move(running.spare.parts));
        // Emptied after the handover, so that the same list can't be given to a second run.
        running.spare = TSparePartList();
    }
    // Comes after push_back, since IndexRun reads the run through its position in the list.
    IndexRun(running.list.size() - 1);
    return running.list.back().get();
}

void RestartSceneMusic(const TActionSkipRecord& record) {
    for (const TTesObjRef& scene : record.MusicScenes) {
        // Restarts the music only if the scene the skip ended in is among those recorded.
        if (!SameRecord(scene, record.Scene)) continue;
        TTesObjRef target = scene;
        const TUtf8String music = target.GetString(xn::SceneBackgroundMusic);
        // The field is emptied quietly first, so that the second write is a real change from empty
        // to the path, although the value ends up as it began.
        target.SetStringUtf8(xn::SceneBackgroundMusic, TUtf8String(), kSetQuiet);
        target.SetStringUtf8(xn::SceneBackgroundMusic, music, kSetChanged);
        return;
    }
}

} // namespace

TGAction* GetRunningAction(const TTesObjRef& action) {
    if (action.IsEmpty()) return nullptr;
    TRunningActions& running = Running();
    size_t position = 0;
    if (!running.index.Find(IdOf(action), position)) return nullptr;
    TGAction* run = running.list[position].get();
    // One whose loop is still on the stack counts as present: a new run
    // started from inside it could start another from inside itself.
    return run->Finished && !run->Executing ? nullptr : run;
}

bool IsActionRunning(const TTesObjRef& action) {
    return GetRunningAction(action) != nullptr;
}

TGAction* StartAction(const TTesObjRef& action) {
    wxString name;
    if (action.IsEmpty()) {
        if (Traced(1))
            Log(1, L"Action not added because it is empty: \"%s\" (data id: %d)", NameOf(action, name),
                IdOf(action));
        return nullptr;
    }
    // Tested before the running test, so a disabled action yields null even while a run of it is
    // under way.
    if (action.GetBool(xn::ActionDisabled)) return nullptr;
    if (TGAction* running = GetRunningAction(action)) {
        if (Traced(2))
            Log(2, L"Action not added because it is already running: \"%s\" (data id: %d)",
                NameOf(action, name), IdOf(action));
        return running;
    }
    TTesObjRef activeObject = action.GetRoot()->CreateActiveObject(eActiveActions, action);
    if (activeObject.IsEmpty()) return nullptr;
    // The run carries the action's name from here on, which is what FindActiveActionByName
    // compares.
    activeObject.SetName(action.GetName());
    if (Traced(2))
        Log(2, L"Action added: \"%s\" (active id: %d, data id: %d)", NameOf(action, name), IdOf(activeObject),
            IdOf(action));
    return Append(activeObject, action);
}

void StopAction(const TTesObjRef& object, bool byAction) {
    for (const std::unique_ptr<TGAction>& run : Running().list) {
        if (run->Finished) continue;
        if (!SameRecord(byAction ? run->ActionRef : run->GetActiveObject(), object)) continue;
        // Only flags are set, so a part may stop any run, its own included, while UpdateActions is
        // walking the list. The run keeps its position until the next deletion.
        run->Suspended = true;
        run->Finished = true;
        TraceRun(L"Action stopped: \"%s\" (active id: %d, data id: %d)", *run);
        return;
    }
    wxString name;
    if (Traced(2))
        Log(2, L"Action was not stopped because it is not running: \"%s\" (data id: %d)",
            NameOf(object, name), IdOf(object));
}

void PauseActionsForMenu() {
    if (Traced(2)) Log(2, L"The following actions are stopped because changing from scene to a menu:");
    for (const std::unique_ptr<TGAction>& run : Running().list) {
        if (run->Finished || run->KeepRunningInMenu) continue;
        run->Suspended = true;
        TraceRun(L"\"%s\" (active id: %d, data id: %d)", *run);
    }
    if (Traced(2)) Log(2, L"---end of stopped actions---");
}

void ResumeActionsFromMenu() {
    if (Traced(2)) Log(2, L"The following actions are continued because changing from menu to a scene:");
    for (const std::unique_ptr<TGAction>& run : Running().list) {
        // The flag doesn't record who set it: any unfinished suspended run goes on, not just those
        // PauseActionsForMenu stopped.
        if (run->Finished || !run->Suspended) continue;
        run->Suspended = false;
        TraceRun(L"\"%s\" (active id: %d, data id: %d)", *run);
    }
    if (Traced(2)) Log(2, L"---end of continued actions---");
}

void UpdateActions(int32_t delta, bool skip) {
    TRunningActions& running = Running();
    for (size_t i = 0; i < running.list.size(); ++i) {
        // The raw pointer stays good when a part starts an action and the vector grows. A
        // reference to the list element would not.
        TGAction* run = running.list[i].get();
        ProfilerBeginZone(kProfileGameLogic, run->GetName().c_str(), -1);
        // A fresh record for each run, dropped afterwards. SkipCutscene is the caller that uses
        // what a record collects.
        TActionSkipRecord record;
        run->Execute(delta, skip, &record);
        ProfilerEndZone(kProfileGameLogic, -1);
    }
}

void DeleteFinishedActions() {
    TRunningActions& running = Running();
    bool removed = false;
    // The position advances only past a run that stays. With B finished in A, B, C, erasing
    // position 1 moves C there, and the next pass looks at 1 again.
    for (size_t i = 0; i < running.list.size();) {
        if (!running.list[i]->Finished || running.list[i]->Executing) {
            ++i;
            continue;
        }
        // Out of the list before it goes: removing its active object tells
        // listeners, which may start actions.
        std::unique_ptr<TGAction> run = std::move(running.list[i]);
        running.list.erase(running.list.begin() + static_cast<std::ptrdiff_t>(i));
        // Done before the reset, so that an action started again by a listener can already take
        // over the list.
        KeepPartList(*run);
        run.reset();
        removed = true;
    }
    // The counts also differ without a removal, when a discarded run is still in the list or two
    // runs share an action: two runs, one id.
    if (removed || running.index.Count() != running.list.size()) RebuildIndex();
}

void DeleteAllActions() {
    TRunningActions& running = Running();
    std::vector<std::unique_ptr<TGAction>> kept, deleted;
    for (std::unique_ptr<TGAction>& run : running.list) {
        // A run whose loop is on the stack still uses its own members after the part returns, so
        // it must outlive this call.
        if (run->Executing) {
            run->Discard();
            kept.push_back(std::move(run));
        } else {
            deleted.push_back(std::move(run));
        }
    }
    running.list = std::move(kept);
    // The kept runs aren't indexed again, so their actions count as absent and can be started
    // anew.
    running.index.Clear();
    for (std::unique_ptr<TGAction>& run : deleted)
        KeepPartList(*run);
    // Destroyed only once the list and index are in their new state, so that an action started by
    // a listener is appended to the new list.
    deleted.clear();
    ForgetRefusedLinks();
}

void LoadRunningActions() {
    TGameState* state = GetGameState();
    if (!state) return;
    // The old runs stay in front of the loaded ones until they are deleted. A loaded run of the
    // same action takes over the index entry, being unfinished.
    for (const std::unique_ptr<TGAction>& run : Running().list)
        run->Finished = true;
    TObjectVector activeObjects;
    state->GetGame()->GetObjects(eActiveActions, activeObjects, false);
    wxString name;
    for (TTesObjRef activeObject : activeObjects) {
        const TTesObjRef action = activeObject.GetLink(xn::ActionSavedObject);
        if (action.IsEmpty()) {
            if (Traced(1))
                Log(1, L"Failed to load action: \"%s\" (active id: %d). Could not find original action.",
                    NameOf(activeObject, name), IdOf(activeObject));
            // An active object whose action can't be found gets no run; the rest still load.
            continue;
        }
        activeObject.SetName(action.GetName());
        TGAction* run = Append(activeObject, action);
        // Takes up the time PrepareActionsForSave stored: a pause suspended after 1500 ms comes
        // back with 1500 ms elapsed.
        run->PauseElapsedMs = activeObject.GetInt(xn::ActionPauseTime);
        TraceRun(L"Action loaded: \"%s\" (active id: %d, data id: %d)", *run);
    }
}

void PrepareActionsForSave() {
    for (const std::unique_ptr<TGAction>& run : Running().list) {
        if (run->Finished && !run->IsEmpty()) {
            run->SetMarked(true);
            continue;
        }
        if (run->Suspended && run->GetBool(xn::ActionTimerStarted))
            run->SetInt(xn::ActionPauseTime, run->PauseElapsedMs, kSetChanged);
        // The mark has to be taken off again, not just left unset: LoadSaveBookmark can finish a
        // run for the length of one save and then revive it, and the next save must include it.
        run->SetMarked(false);
    }
}

void SkipCutscene() {
    TGameState* state = GetGameState();
    TRunningInstances* instances = GetRunningInstances();
    TSceneChanges* changes = GetSceneChanges();
    if (!state || !instances || !changes) return;
    TActionSkipRecord record;
    if (THCharacter* current = instances->GetCurrentCharacter()) record.Character = current->GetDataObject();
    if (THScene* scene = state->GetActiveScene()) record.Scene = scene->GetDataObject();
    TTesObjRef game = state->GetGame()->GetGameObject();
    // Read before the run executes, because the part that ends the cutscene clears this link in
    // the course of the skip.
    const TTesObjRef cutscene = game.GetLink(xn::GameCutsceneAction);
    TRunningActions& running = Running();
    for (size_t i = 0; i < running.list.size(); ++i) {
        TGAction* run = running.list[i].get();
        // Compares the active object, not the action, since that is what BeginEndCutscene stores
        // in the link.
        if (!run->IsActiveObject(cutscene)) continue;
        // The record goes in with the present character and scene, and the parts can change it as
        // they are skipped. The steps below use its state afterwards, so they must follow this
        // call.
        run->Execute(0, true, &record);
        state->SkipCharacters();
        state->FinishScrollTo();
        RestartSceneMusic(record);
        state->ResetInteraction();
        instances->SetCurrentCharacter(record.Character, false, record.Scene);
        run->Suspended = false;
        changes->SetPendingScroll(wxPoint(-1, -1));
        break;
    }
    // Also reached when no run matched, so a link to a run that is gone doesn't linger.
    game.ClearLink(xn::GameCutsceneAction, true);
}

void DumpRunningActions(std::vector<wxString>& lines) {
    const std::vector<std::unique_ptr<TGAction>>& list = Running().list;
    if (list.empty()) {
        lines.emplace_back(L"No actions running");
        return;
    }
    lines.emplace_back(L"Running Actions:");
    wxString name;
    for (const std::unique_ptr<TGAction>& run : list) {
        // One storage serves all the names, as Format has copied the text into the line before the
        // next NameOf overwrites it.
        lines.push_back(wxString::Format(L"Action \"%s\" (active id: %d, data id: %d)", NameOf(*run, name),
                                         IdOf(*run), IdOf(run->ActionRef)));
        TObjectVector parts;
        run->ActionRef.GetLinkedObjects(xn::ActionActionParts, parts);
        const int32_t index = run->GetInt(xn::ActionActionPartIndex);
        const int32_t count = static_cast<int32_t>(parts.size());
        // The index counts from 0 and the output from 1: index 2 of 5 parts prints 3/5. Past the
        // last part, index 5 prints none with 6/5.
        if (index >= 0 && index < count) {
            const TTesObjRef& part = parts[static_cast<size_t>(index)];
            lines.push_back(wxString::Format(L"Current action part: \"%s\" (id: %d, nr: %d/%d)",
                                             NameOf(part, name), IdOf(part), index + 1, count));
        } else {
            lines.push_back(wxString::Format(L"Current action part: none (nr: %d/%d)", index + 1, count));
        }
        lines.emplace_back();
    }
}

// Unlike GetRunningAction, this also answers for a finished run, as long as the index holds it.
TTesObjRef GetActiveActionOf(const TTesObjRef& action) {
    TRunningActions& running = Running();
    size_t position = 0;
    if (action.IsEmpty() || !running.index.Find(IdOf(action), position)) return TTesObjRef();
    return running.list[position]->GetActiveObject();
}

TTesObjRef FindActiveActionByName(const wxString& name) {
    // The first match in list order wins, even if it is finished and a newer run of that name
    // follows.
    for (const std::unique_ptr<TGAction>& run : Running().list)
        if (run->GetName().ToWx() == name) return run->GetActiveObject();
    return TTesObjRef();
}

TTesObjRef FindActiveActionById(int32_t objectId) {
    // The id is that of the active object; the action's own id finds nothing here.
    for (const std::unique_ptr<TGAction>& run : Running().list)
        if (!run->IsEmpty() && IdOf(*run) == objectId) return run->GetActiveObject();
    return TTesObjRef();
}

void CollectActiveActions(TObjectVector& out) {
    out.clear();
    for (const std::unique_ptr<TGAction>& run : Running().list)
        out.push_back(run->GetActiveObject());
}

// This is the live list, not a copy: starting an action may reallocate it, so iterators don't
// survive that.
const std::vector<std::unique_ptr<TGAction>>& GetRunningActions() {
    return Running().list;
}

int32_t ExecutionTypeForMouseCode(int32_t mouseCode) {
    // From the left double click (2) to the wheel down (13); a left button
    // held on (6) and the right double click (7) execute nothing.
    static constexpr TCommandEventKind kKinds[] = {
        kKindDoubleClick, kKindLeftClick,  kKindLeftClick,   kKindHold,        kKindNone,    kKindNone,
        kKindRightClick,  kKindRightClick, kKindMiddleClick, kKindMiddleClick, kKindWheelUp, kKindWheelDown};
    if (mouseCode < 2 || mouseCode > 13) return kKindNone;
    // The table begins at code 2: code 2 reads entry 0, code 6 entry 4, which is none, and code 13
    // the last, entry 11.
    return kKinds[mouseCode - 2];
}
