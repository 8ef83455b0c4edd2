#pragma once

// The running actions as the game control starts and steps them. An action
// started here is only listed: its parts run once the action interpreter
// joins these functions. Main thread only.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <memory>
#include <vector>

class TGAction {
public:
    explicit TGAction(const TTesObjRef& action) : m_action(action) {}
    const TTesObjRef& GetDataObject() const { return m_action; }

private:
    TTesObjRef m_action;
};

// Creates a running action of the action object; null for an empty handle.
// No part runs yet.
TGAction* StartAction(const TTesObjRef& action);
// In the order they were started.
const std::vector<std::unique_ptr<TGAction>>& GetRunningActions();
// Steps every running action once by the frame time (milliseconds).
void UpdateActions(int32_t frameTime, bool skip);
void DeleteFinishedActions();
void DeleteAllActions();
