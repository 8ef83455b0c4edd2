// The typed-command match of the action editor: a text split at spaces into
// lower-cased words picks every action-part definition whose translated name
// holds all of them. Empty words match every name, an empty text every
// definition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TCommandCandidate {
    int32_t id = 0; // the definition's "id", 0 when missing
    std::string text; // the translated name
};

std::vector<std::string> SplitCommandWords(const std::string& text);
bool CommandNameMatches(const std::vector<std::string>& words, const std::string& name);
// The definitions of "ActionParts" that match, in the table's order.
std::vector<TCommandCandidate> FindCommandCandidates(const std::string& text);
