#pragma once

// The script tool run as its own process by the tests, through the shell.

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ToolRun {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string output;
};

// command: the whole shell command line, redirections included.
inline ToolRun RunToolCommand(const std::string& command) {
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
