/*
 * Turns the payload of a stack message into plain structs that a test can compare field by field.
 * ReadStack takes the message text and then levels until the payload is used up, and hands the two
 * variable blocks of each level to ReadVariables. Find then picks one variable out of such a list.
 */
#pragma once

// The "LSTA" stack message as the editor reads it: the stop's message, then
// each level with its upvalues and locals.

#include "debug/tests/PayloadReader.h"

#include <string>
#include <vector>

namespace debugtest {

struct StackVariable {
    std::string name;
    int type = 0;
    std::string value;
};

struct StackLevel {
    std::string source, name;
    int line = 0;
    std::vector<StackVariable> upvalues, locals;
};

struct StackMessage {
    std::string error;
    std::vector<StackLevel> levels;
};

inline std::vector<StackVariable> ReadVariables(const std::string& block) {
    std::vector<StackVariable> variables;
    PayloadReader reader(block);
    // No count comes before the variables; the end of the block ends the list, and an empty block
    // gives an empty one.
    while (!reader.AtEnd()) {
        StackVariable v;
        v.name = reader.Counted();
        v.type = static_cast<int>(reader.Int());
        v.value = reader.Counted();
        variables.push_back(v);
    }
    return variables;
}

inline StackMessage ReadStack(const std::string& payload) {
    StackMessage stack;
    PayloadReader reader(payload);
    stack.error = reader.Counted();
    while (!reader.AtEnd()) {
        StackLevel level;
        level.source = reader.Counted();
        level.name = reader.Counted();
        level.line = static_cast<int>(reader.Int());
        // Upvalues come before locals, and both blocks look alike, so swapping these two reads
        // would go unnoticed here.
        level.upvalues = ReadVariables(reader.Counted());
        level.locals = ReadVariables(reader.Counted());
        stack.levels.push_back(level);
    }
    return stack;
}

// Gives the first match, or null if there is none. The pointer leads into the vector passed in and
// is good only while that vector lives unchanged.
inline const StackVariable* Find(const std::vector<StackVariable>& variables, const std::string& name) {
    for (const StackVariable& v : variables)
        if (v.name == name) return &v;
    return nullptr;
}

} // namespace debugtest
