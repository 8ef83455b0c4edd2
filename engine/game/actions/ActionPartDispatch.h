#pragma once

// Executing one action part for a running action: the built-in behaviour of
// its command id, or for ids without one the part a Lua script or a compiled
// plug-in registered. The part tells the step loop through three flags:
// wait (run this part again next frame), noAdvance (it moved the position
// itself) and elseReached (a false If landed on an Else or ElseIf, which the
// loop must execute rather than skip). Main thread only.

#include "data/store/TTesObjRef.h"

#include <cstdint>

class TGAction;
struct TActionSkipRecord;

void ExecuteActionPart(TGAction& action, int32_t delta, const TObjectVector& parts, const TTesObjRef& part,
                       int32_t& position, const TTesObjRef& game, bool skip, bool& wait, bool& noAdvance,
                       bool& elseReached, TActionSkipRecord* record);
