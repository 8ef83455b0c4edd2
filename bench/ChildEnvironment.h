#pragma once

// The environment a benchmark starts a child with: its own variables first,
// so they win over a same-named one it inherits, then this process's.

#include <string>
#include <vector>

extern char** environ;

// The pointers go into the variables, which must outlive the child's start.
inline std::vector<char*> ChildEnvironment(std::vector<std::string>& variables) {
    std::vector<char*> env;
    for (std::string& variable : variables)
        env.push_back(variable.data());
    for (char** inherited = environ; *inherited != nullptr; ++inherited)
        env.push_back(*inherited);
    env.push_back(nullptr);
    return env;
}
