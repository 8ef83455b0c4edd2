// The data wrapper of a condition (eConditions) with the one evaluation rule
// every caller shares: action parts, dialog options, area actions, scene
// objects, command buttons, scripts and the debug console.
#pragma once

#include <vector>

#include "data/store/TTesObjRef.h"

class TTessarline;
class wxString;

class TSCondition : public TTesObjRef {
public:
    TSCondition() = default;
    explicit TSCondition(const TTesObjRef& object) : TTesObjRef(object) {}

    // An empty handle is true; a variable condition gives its stored flag; a
    // composite one combines its entries (see EvaluateGuarded).
    bool Evaluate() const;
    // guard holds the conditions being evaluated, outermost first; it is
    // given back as it came. A condition already in it closes a cycle: that
    // is logged and counts as false.
    bool EvaluateGuarded(TObjectVector& guard) const;
    // Stores the flag of a variable condition; true when it changed.
    bool SetValue(bool value);

    // Console listing of all conditions with their stored flags.
    static void DumpAll(std::vector<wxString>& lines, const TTessarline& root);

private:
    bool EvaluateEntries(TObjectVector& guard) const;
};
