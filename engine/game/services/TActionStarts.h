#pragma once

// Starting the actions that the parts below the action interpreter name: an
// animation's frame or end, a character entering or leaving an area, a
// scene's start and end, a dialog's choice. The game control starts them in
// the interpreter, which sits above those parts.

class TTesObjRef;

class TActionStarts {
public:
    // A new run of the action, or the one under way; nothing for an empty or
    // disabled action. stepAtOnce runs its first step now (a scene's start
    // and end actions); otherwise no part runs before the next update.
    virtual void StartAction(const TTesObjRef& action, bool stepAtOnce) = 0;
    // The scene host changes from a scene to a menu, or back.
    virtual void PauseActionsForMenu() = 0;
    virtual void ResumeActionsFromMenu() = 0;

protected:
    ~TActionStarts() = default;
};

// The running game control's; null when none runs.
TActionStarts* GetActionStarts();
