#pragma once

// The interpretation switch: 1 means compiled code is never generated and
// every call goes through the interpreter. The player's start-up sets it
// when the "deb" option names a debugger's host and port, before the first
// compilation; nothing resets it.

#include <cstdint>

int32_t ScriptInterpretation();
void SetScriptInterpretation(int32_t on);
