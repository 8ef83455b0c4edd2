#pragma once

// A scene object's motion in the game's own time, for the tests that time
// it: with TES_TRACE_OBJECT naming an object, the player logs after each
// update of that object's behaviours where its offset is and how many
// seconds its updates have been given so far. A test that timed the motion
// between two captures by the wall clock read a starved player's frames,
// which count a long stall as a short one, instead of its speed.

class TUtf8String;
class wxPoint;

// Whether the variable names the object (read once).
bool ObjectUpdateTraced(const TUtf8String& name);
// "Trace of <name>: offset <x>,<y> after <seconds> s of updates", at info level.
void LogObjectUpdate(const TUtf8String& name, const wxPoint& offset, double seconds);
