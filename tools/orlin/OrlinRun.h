#pragma once

// What "tes_orlin run" does with a script: check it, emit every static
// function of its classes, link them and call "static int Main()" of class
// "Program" under a guard.

#include <cstdint>
#include <string>
#include <string_view>

struct OrlinRunResult {
    // 0 when Main ran to its end, 1 for messages, code the generator
    // refused, no Main, or a failure of the run.
    int32_t status = 1;
    int64_t value = 0;
    // What to print on standard output: the lines the script printed, then
    // Main's result; or the messages.
    std::string output;
};

// file names the script in messages.
OrlinRunResult RunOrlinText(const std::string& file, std::string_view text);
