#pragma once

// The debugger link's port as people write it: in the player's "deb"
// option, or in the environment of a test that names the port its editor
// listens on.

#include <cstdint>
#include <string>

// True with the port when the text is a decimal number from 1 to 65535 and
// nothing else.
bool ParseDebugPort(const std::string& text, int32_t& port);
