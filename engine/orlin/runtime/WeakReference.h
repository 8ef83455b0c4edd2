#pragma once

// The value a weak reference reads as: the object while it has strong
// references, null once only weak ones are left (its destructor has run;
// the memory stays until the last weak reference goes).

void* ScriptWeakValue(void* object);
