/*
 * Passes each call to the global function of the same name, where the :: keeps the method from
 * calling itself, and steps a started run once if asked.
 */
#include "game/control/ActionStarts.h"

#include "game/actions/RunningActions.h"

void TRunningActionStarts::StartAction(const TTesObjRef& action, bool stepAtOnce) {
    TGAction* run = ::StartAction(action);
    if (run != nullptr && stepAtOnce) run->Execute(0, false, nullptr);
}

void TRunningActionStarts::PauseActionsForMenu() {
    ::PauseActionsForMenu();
}

void TRunningActionStarts::ResumeActionsFromMenu() {
    ::ResumeActionsFromMenu();
}
