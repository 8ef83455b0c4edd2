#pragma once

// What "tes_orlin check" does with a script: parse it, build its tree, run
// the class passes of the checker, and give every message with its source
// line. Shared by the tool and the test of the checked corpus.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct OrlinCheckMessage {
    int32_t line = 0; // 0 when the message belongs to no token
    int32_t level = 0; // 1 an error of the checks, 0 a syntax error or a warning
    std::string text;
};

std::vector<OrlinCheckMessage> CheckOrlinText(std::string_view text);

// "file:line: message" (without the line for a message of no token).
std::string FormatCheckMessage(const std::string& file, const OrlinCheckMessage& message);
