// tes_orlin: developer tool for scripts of the engine's own language.
//     tes_orlin check FILE
// parses and checks FILE and prints every message with its line; the exit
// status is 0 for a clean file, 1 when there were messages, 2 for a bad
// command line or a file that cannot be read.
//     tes_orlin run FILE
// compiles FILE and runs static int Main() of its class Program under the
// interpreter, printing its result; a run-time failure is logged with the
// script's trace (the log's lines) and the status is 1.

#include "OrlinCheck.h"
#include "OrlinRun.h"

#include "orlin/codegen/ScriptInterpretation.h"

#include "platform/Log.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tes_orlin check FILE\n       tes_orlin run FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string command = argv[1];
    if (command != "check" && command != "run") return Usage();
    const std::string file = argv[2];
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tes_orlin: cannot read %s\n", file.c_str());
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (command == "run") {
        SetScriptInterpretation(1);
        const OrlinRunResult run = RunOrlinText(file, text.str());
        std::fputs(run.output.c_str(), stdout);
        return run.status;
    }
    // Every message is printed below with its file and line; the parse's
    // own log lines would repeat the syntax errors.
    SetLogLevel(0);
    const std::vector<OrlinCheckMessage> messages = CheckOrlinText(text.str());
    for (const OrlinCheckMessage& message : messages) std::printf("%s\n", FormatCheckMessage(file, message).c_str());
    return messages.empty() ? 0 : 1;
}
