#pragma once

// An enum's Index looks a value up by name in the enumeration the call
// names through its type (Mood.Index("Calm")), which the shared member of
// every enumeration cannot know: the call passes the enumeration's number.

#include <cstdint>
#include <string>

class EnumDef;

// The enumeration's names and values kept for the process, under a number
// the call passes to ScriptEnumIndex: the same names give the same number.
int32_t RegisterEnumNames(const EnumDef& enumeration);
// The value named so in the registered enumeration; -1 for a name it lacks.
int32_t ScriptEnumIndex(int32_t enumeration, const std::string* name);
