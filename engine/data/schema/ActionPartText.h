// The display text of an action part: its command's name followed by the names
// of the objects it links and the file it names. The command names are a
// process-wide list by command id that the editor fills from its definition
// tables; the player never fills it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wxString.h"

class TTessarlineObject;

void SetActionPartCommandNames(std::vector<wxString> names);
// Empty for an id outside the list (always, while nothing filled it).
wxString GetActionPartCommandName(int32_t command);
// The text handler of eActionParts.
wxString ActionPartDisplayText(TTessarlineObject* part);
