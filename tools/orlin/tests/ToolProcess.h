#pragma once

// The script tool run as its own process by the tests, through the shell: a
// command line, or "tes_orlin run" of a script; and the lines of its output
// beside the script stack trace, whose forms differ between the modes.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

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

// keepLeaks: the run ends in a failure that abandons frames holding
// values; their memory is not freed (generated frames hold no C++ objects
// to unwind), so the leak check is off for it.
// environment: assignments the run's command line starts with.
inline ToolRun RunScript(const std::string& script, bool interpret, bool keepLeaks = false, const std::string& environment = "") {
    // A name of its own: test runs of other checkouts share the directory,
    // and their process ids may be the same.
    std::string name = (std::filesystem::temp_directory_path() / "tes_orlin_run_XXXXXX.or").string();
    const int descriptor = ::mkstemps(name.data(), 3);
    if (descriptor < 0) return ToolRun{};
    ::close(descriptor);
    const std::filesystem::path file = name;
    std::ofstream(file, std::ios::binary) << script;
    const std::string command = environment + (keepLeaks ? "ASAN_OPTIONS=detect_leaks=0 " : "") + TES_ORLIN_TOOL +
                                (interpret ? " run --interpret " : " run ") + file.string() + " 2>&1";
    ToolRun run = RunToolCommand(command); // the output holds the log's lines
    std::filesystem::remove(file);
    return run;
}

// An output's lines without those of the stack trace (traces counts them),
// without the log's times and with the script's own file name as "FILE".
inline std::vector<std::string> LinesBesideTrace(const std::string& output, int& traces) {
    static const std::regex time(R"(^[0-9]{1,2}:[0-9]{2}:[0-9]{2}\.[0-9]+: )");
    static const std::regex file(R"(/\S*tes_orlin_run_\w+\.or)");
    static const std::regex interpreted(R"(^\S* \S+\(.*\):-?[0-9]+$)");
    // A static initialiser has no name of its own.
    static const std::regex native(R"(^\S*::\S*\+0x[0-9a-f]+ line -1\+0$)");
    std::vector<std::string> lines;
    std::istringstream in(output);
    traces = 0;
    for (std::string line; std::getline(in, line);) {
        line = std::regex_replace(std::regex_replace(line, time, ""), file, "FILE");
        if (std::regex_match(line, interpreted) || std::regex_match(line, native)) ++traces;
        else lines.push_back(line);
    }
    return lines;
}

