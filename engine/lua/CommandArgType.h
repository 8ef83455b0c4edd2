// The types of command arguments and flags: the script value kinds 0 to 20
// (a converted argument becomes a value of that kind) and two that exist only
// for arguments.
#pragma once

#include <cstdint>

class wxString;

enum CommandArgType : int32_t {
    // Codes 0 to 20 are TScriptValueKind.
    kArgVariant = 21,  // any value, its kind chosen by the Lua value
    kArgRawTable = 22, // any table, left on the stack for the command
};

// The short name used in messages and in the syntax dump ("int", "tesobject").
const wchar_t* ScriptTypeName(int32_t type);
// The Lua form shown in the documentation ("{x=int,y=int}"); empty for codes
// without one.
wxString ArgumentTypeDescription(int32_t type);
