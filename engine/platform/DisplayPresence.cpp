/*
 * Judges from the environment alone whether a display is named, without trying to connect to it.
 */
#include "platform/DisplayPresence.h"

#include <cstdlib>

namespace {

bool Unset(const char* variable) {
    const char* value = std::getenv(variable);
    return value == nullptr || value[0] == '\0';
}

} // namespace

bool DisplayIsNamed() {
    return !Unset("DISPLAY") || !Unset("WAYLAND_DISPLAY");
}

wxString NoDisplayText() {
    return wxString(L"There is no display to show the game on: DISPLAY is not set.");
}
