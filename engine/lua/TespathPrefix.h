// Scripts may name a game file "tespath:<path>"; the prefix counts only at
// the start of the text.
#pragma once

#include <cstring>
#include <string>

inline std::string WithoutTespath(const char* path) {
    constexpr const char* kPrefix = "tespath:";
    const size_t prefix = std::strlen(kPrefix);
    return std::strncmp(path, kPrefix, prefix) == 0 ? std::string(path + prefix) : std::string(path);
}
