// Which action-part commands may link to a dropped object: the valid-link
// rules of the parts' two link fields, read as one bit per built-in command
// (0 to 178) and one per custom command of the game (1000 + its index).
// The value of a rule's first owner condition names its command; a rule
// whose command has no bit (179 to 999, a custom index past the game's
// list, no condition at all) is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TTesObjRef;

constexpr int32_t kBuiltInPartCommands = 179;
constexpr int32_t kFirstCustomPartCommand = 1000;

struct TLinkCommandSets {
    std::vector<bool> valid = std::vector<bool>(kBuiltInPartCommands);
    std::vector<bool> alternative = std::vector<bool>(kBuiltInPartCommands);
    std::vector<bool> customValid;
    std::vector<bool> customAlternative;
};

// One entry of the drop menu: the command (built-in id or custom index) and
// the link field it fills.
struct TLinkMenuChoice {
    std::string text;
    int32_t command = 0;
    bool custom = false;
    bool alternative = false;

    int32_t CommandId() const { return custom ? kFirstCustomPartCommand + command : command; }
};

TLinkCommandSets BuildLinkCommandSets(const TTesObjRef& object, size_t customCommands);
// The menu entries, built-in ids ascending then custom indices ascending,
// one per "ActionParts" definition of that id (two definitions, two entries).
std::vector<TLinkMenuChoice> LinkMenuChoices(const TLinkCommandSets& sets);
