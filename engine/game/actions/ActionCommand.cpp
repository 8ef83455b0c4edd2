/*
 * Turns a command id into its name through a switch expanded from the schema's list; two entries
 * with the same id would not compile.
 */
#include "game/actions/ActionCommand.h"

namespace ac {

const wchar_t* CommandName(int32_t command) {
    switch (command) {
#define TES_ACTION_COMMAND_NAME(name, id)                                                                   \
    case id:                                                                                               \
        return L## #name;
        TES_ACTION_COMMANDS(TES_ACTION_COMMAND_NAME)
#undef TES_ACTION_COMMAND_NAME
    default:
        return L"";
    }
}

} // namespace ac
