/*
 * Holds the one session state, built on first use, and finds the selected stack row's locals in
 * it.
 */
#include "debugger/DebugSessionState.h"

DebugSessionState& DebugState() {
    static DebugSessionState state;
    return state;
}

const std::vector<DebugVariable>* SelectedLocals() {
    DebugSessionState& state = DebugState();
    if (state.SelectedFrame < 0 || size_t(state.SelectedFrame) >= state.CallStack.size()) return nullptr;
    return &state.CallStack[size_t(state.SelectedFrame)].Locals;
}
