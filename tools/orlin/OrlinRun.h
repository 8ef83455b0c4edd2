#pragma once

// What "tes_orlin run" does with a script: what the player does with a
// game's scripts (the built-in library loaded, the unit checked and compiled
// with the waits in place, static constructors run), then "static int
// Main()" or "static string Main()" of class "Program" called under a guard
// and the coroutines that wait stepped until none is left.

#include <string>
#include <string_view>

struct OrlinRunResult {
    // 0 when Main ran to its end, 1 for messages, code the generator
    // refused, no Main, or a failure of the run.
    int status = 1;
    // What to print on standard output: the lines the script printed, then
    // Main's result; or the messages as "file:line: message".
    std::string output;
};

// file names the script in messages.
OrlinRunResult RunOrlinText(const std::string& file, std::string_view text);
