#pragma once

// The command ids of action parts (ActionPartCommand) as the action
// interpreter's enumeration, from the one list of the game schema that the
// scripting runtime's enumeration ActionCommand is built from too.

#include <cstdint>

#include "data/schema/ActionPartCommands.h"

namespace ac {

enum ActionCommand : int32_t {
#define TES_ACTION_COMMAND_ID(name, id) name = id,
    TES_ACTION_COMMANDS(TES_ACTION_COMMAND_ID)
#undef TES_ACTION_COMMAND_ID
};

// The enumeration's name of a command id; empty for an id without one.
const wchar_t* CommandName(int32_t command);

} // namespace ac
