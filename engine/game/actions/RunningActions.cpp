#include "game/actions/RunningActions.h"

namespace {

std::vector<std::unique_ptr<TGAction>>& Running() {
    static std::vector<std::unique_ptr<TGAction>> running;
    return running;
}

} // namespace

TGAction* StartAction(const TTesObjRef& action) {
    if (action.IsEmpty()) return nullptr;
    Running().push_back(std::make_unique<TGAction>(action));
    return Running().back().get();
}

const std::vector<std::unique_ptr<TGAction>>& GetRunningActions() {
    return Running();
}

void UpdateActions(int32_t, bool) {}

void DeleteFinishedActions() {}

void DeleteAllActions() {
    Running().clear();
}
