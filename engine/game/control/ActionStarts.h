#pragma once

// The action interpreter's starts, for the parts beneath it that name an
// action (game/services/TActionStarts.h).

#include "game/services/TActionStarts.h"

class TRunningActionStarts final : public TActionStarts {
public:
    void StartAction(const TTesObjRef& action, bool stepAtOnce) override;
    void PauseActionsForMenu() override;
    void ResumeActionsFromMenu() override;
};
