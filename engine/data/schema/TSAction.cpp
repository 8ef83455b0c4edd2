/*
 * Answers which commands open a block and which execution types need no argument object. Fixed
 * commands sit in a table built at compile time, while script commands are collected at run time
 * through RegisterBlockCommand.
 */
#include "data/schema/TSAction.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_set>

namespace {

constexpr int32_t kFixedBlockCommands[] = {69,  79,  84,  92,  95,  103, 122, 123,
                                           140, 160, 161, 163, 171, 177, 178};
constexpr int32_t kFirstScriptCommand = 1000;
constexpr int32_t kNoArgExecutionTypes[] = {1, 2, 7, 13, 15, 16, 18, 19, 20, 22, 24, 26, 28, 34, 35, 36};

// Function-local, so the set exists by the first call, even one made during static initialisation.
std::unordered_set<int32_t>& IfActionPartIds() {
    static std::unordered_set<int32_t> commands;
    return commands;
}

bool Contains(const int32_t* begin, const int32_t* end, int32_t value) {
    return std::find(begin, end, value) != end;
}

} // namespace

// Every listed command must lie in 0 to 255, the table's index range.
constexpr std::array<bool, tsaction::kFixedTableSize> tsaction::kIsFixedBlockCommand = [] {
    std::array<bool, kFixedTableSize> table{};
    for (int32_t command : kFixedBlockCommands)
        table[static_cast<size_t>(command)] = true;
    return table;
}();

bool tsaction::IsScriptBlockCommand(int32_t command) {
    // A command from 256 to 999 is never a block command, even when registered: 300 fails the
    // first test.
    return command >= kFirstScriptCommand && IfActionPartIds().count(command) != 0;
}

void RegisterBlockCommand(int32_t command) {
    IfActionPartIds().insert(command);
}

bool IsNoArgExecutionType(int32_t executionType) {
    return Contains(std::begin(kNoArgExecutionTypes), std::end(kNoArgExecutionTypes), executionType);
}
