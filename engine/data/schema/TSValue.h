// The data wrapper of a game value (eValues).
#pragma once

#include <vector>

#include "data/store/TTesObjRef.h"

class TTessarline;
class wxString;

class TSValue : public TTesObjRef {
public:
    explicit TSValue(const TTesObjRef& object) : TTesObjRef(object) {}

    // Stores a number drawn from the C generator between low and high. The
    // generator's maximum maps one past high; when high is low - 1 the
    // value is low (or low + 1 at the maximum).
    void SetRandom(int32_t low, int32_t high);

    // Console listing of all values.
    static void DumpAll(std::vector<wxString>& lines, const TTessarline& root);
};
