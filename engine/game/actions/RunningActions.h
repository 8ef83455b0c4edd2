#pragma once

// The running actions: the one list of runs in the order they were started,
// with an index from the action's object id to its run, and the operations
// that start, stop, step, suspend, delete, save, restore and list them.
// Nothing is removed from the list while it is stepped, so every walk goes
// by position and re-reads the length; only DeleteFinishedActions (and
// DeleteAllActions) remove runs. Main thread only.

#include "data/store/TTesObjRef.h"
#include "game/actions/TGAction.h"

#include <cstdint>
#include <memory>
#include <vector>

class wxString;

// A new run of the action, or the run that is under way (logged as already
// running); null for an empty or disabled action. No part runs yet. A run
// that has finished and is only waiting for its deletion counts as absent.
TGAction* StartAction(const TTesObjRef& action);
// Stops the first unfinished run whose action (byAction) or active object
// is the object; it is deleted with the next DeleteFinishedActions.
void StopAction(const TTesObjRef& object, bool byAction);
// The scene host changes from a scene to a menu, or back.
void PauseActionsForMenu();
void ResumeActionsFromMenu();
// Steps every run once by the frame time (milliseconds); runs started
// meanwhile are stepped in the same update.
void UpdateActions(int32_t delta, bool skip);
void DeleteFinishedActions();
// Runs whose loop is on the stack (a game switch from one of their parts)
// are only finished; DeleteFinishedActions takes them.
void DeleteAllActions();
// After a savegame's data is loaded: the runs of table ActiveActions
// replace the running ones.
void LoadRunningActions();
// Before a savegame is written: finished runs are left out, suspended
// pauses keep their elapsed time.
void PrepareActionsForSave();
// Ends the cutscene under way at once (the skip key, the Lua skipCutscene).
void SkipCutscene();
// The console's "PRINT ACTIONS".
void DumpRunningActions(std::vector<wxString>& lines);

// A run of the action is under way: unfinished, or finished while its loop
// is still on the stack.
bool IsActionRunning(const TTesObjRef& action);
// That run, or null.
TGAction* GetRunningAction(const TTesObjRef& action);
// The active object of the action's latest run; empty when none.
TTesObjRef GetActiveActionOf(const TTesObjRef& action);
TTesObjRef FindActiveActionByName(const wxString& name);
TTesObjRef FindActiveActionById(int32_t objectId);
// Empties out, then appends the active object of every run in list order.
void CollectActiveActions(TObjectVector& out);
const std::vector<std::unique_ptr<TGAction>>& GetRunningActions();

// The click kind of a mouse code (a TCommandEventKind of
// data/schema/CommandExecutionValues.h): a left click, a right click, a left double
// click, a left hold, a middle click, the wheel up or down, none.
int32_t ExecutionTypeForMouseCode(int32_t mouseCode);
