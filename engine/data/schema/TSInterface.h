// Data wrappers of interfaces (eInterfaces) and their buttons (eButtons):
// button texts and condition test, and the cycling of the active command.
#pragma once

#include "data/store/TTesObjRef.h"

class wxString;

class TSButton : public TTesObjRef {
public:
    explicit TSButton(const TTesObjRef& object) : TTesObjRef(object) {}

    wxString GetActionText() const;
    wxString GetActionText2() const;
    // True when the parent interface's standard command is this button.
    bool LinkMatches() const;
    // A command button (ButtonType 3 or 6).
    bool IsType3Or6() const;
    // The linked condition's result, inverted by ButtonConditionNegate; a
    // button without a condition passes unless negated.
    bool CheckCondition() const;
};

class TSInterface : public TTesObjRef {
public:
    TSInterface() = default;
    explicit TSInterface(const TTesObjRef& object) : TTesObjRef(object) {}

    // Moves InterfaceActiveCommand to the next command button, in ordering
    // number order and wrapping round, whose condition passes.
    void SelectNextCommand();
    // Buttons of InterfaceButtons in which the interface shows items.
    int32_t CountItemSlots() const;
};
