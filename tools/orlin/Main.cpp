// tes_orlin: developer tool for scripts of the engine's own language.
//     tes_orlin check FILE   parses and checks FILE against the engine API
//                            and the built-in library (tes_orlin_store:
//                            the API alone) and prints every message with
//                            its line
//     tes_orlin store FILE   prints FILE's stored unit ("#" + Base64), as a
//                            game script keeps it, checked against the
//                            engine API of the player; its messages go to
//                            stderr
//     tes_orlin dump UNIT    loads the stored unit in the file UNIT, checks
//                            it and prints it back as source; its messages
//                            go to stderr
//     tes_orlin run [--interpret] FILE
//                            compiles FILE as the player compiles a script
//                            (the built-in library and the waits there) and
//                            runs static Main() of its class Program,
//                            printing its int or string result; see
//                            "tes_orlin run --help"
// The exit status is 0 for a clean file, 1 when there were messages or the
// file could not be stored or loaded, 2 for a bad command line or a file that
// cannot be read. tes_orlin_store, which stores the built-in library while
// the program is built, is this tool without "run", and with
//     tes_orlin_store bytes FILE
//                            prints the bytes of FILE's stored unit before
//                            packing, in hex, for the program to embed
//     tes_orlin_store predictions FILE...
//                            parses the FILEs in turn and prints as C++
//                            source the steps the parser's predictions
//                            learnt, for the script tool to start with
//                            (PreparedPredictions.h)

#include "OrlinCheck.h"
#ifdef TES_ORLIN_RUN
#include "orlin/library/LearntPredictions.h"
#include "OrlinRun.h"
#include "orlin/library/LibraryUnits.h"
#else
#include "orlin/frontend/PreparedPredictions.h"
#endif
#include "OrlinStore.h"

#include "orlin/analysis/StoredUnit.h"
#include "orlin/codegen/EngineBindings.h"
#include "orlin/codegen/ScriptInterpretation.h"

#include "platform/LargeBlock.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifdef TES_ORLIN_RUN
constexpr const char* kCommands = "check FILE | store FILE | dump UNIT | run [--interpret] FILE | run --help";
#else
constexpr const char* kCommands = "check FILE | store FILE | bytes FILE | predictions FILE... | dump UNIT";
#endif

int Usage() {
    std::fprintf(stderr, "usage: tes_orlin %s\n", kCommands);
    return 2;
}

void PrintMessages(FILE* out, const std::string& file, const std::vector<OrlinCheckMessage>& messages) {
    for (const OrlinCheckMessage& message : messages)
        std::fprintf(out, "%s\n", FormatCheckMessage(file, message).c_str());
}

int Check(const std::string& file, const std::string& text) {
    // Every message is printed below with its file and line; the parse's
    // own log lines would repeat the syntax errors.
    SetLogLevel(0);
#ifdef TES_ORLIN_RUN
    // A script is checked against what "run" compiles it with: the built-in
    // library's classes (List, Map, the coroutines) beside the engine API.
    // The tool that stores the library checks without it.
    if (!LoadScriptLibrary()) return 1;
#endif
    const std::vector<OrlinCheckMessage> messages = CheckOrlinText(text);
    PrintMessages(stdout, file, messages);
    return messages.empty() ? 0 : 1;
}

// Stores the text against the engine API (its messages to stderr); the
// built-in library is stored so: its units name the API's classes (Array's
// statics among them).
OrlinStoredText StoreWithMessages(const std::string& file, const std::string& text) {
    SetLogLevel(0);
    RegisterEngineBindings();
    OrlinStoredText stored = StoreOrlinText(text);
    PrintMessages(stderr, file, stored.messages);
    if (!stored.error.empty()) std::fprintf(stderr, "%s: %s\n", file.c_str(), stored.error.c_str());
    return stored;
}

int Store(const std::string& file, const std::string& text) {
    const OrlinStoredText stored = StoreWithMessages(file, text);
    if (stored.text.empty()) return 1;
    std::printf("%s\n", stored.text.c_str());
    return stored.messages.empty() ? 0 : 1;
}

#ifndef TES_ORLIN_RUN
// The stored unit's bytes as they are before packing, in hex: the build
// embeds them so, and the program reads its library without unpacking it
// at every start.
int Bytes(const std::string& file, const std::string& text) {
    const OrlinStoredText stored = StoreWithMessages(file, text);
    std::string bytes;
    if (stored.text.empty() || !DecodeStoredUnit(stored.text, bytes)) return 1;
    for (const char byte : bytes) std::printf("%02x", static_cast<unsigned char>(byte));
    std::printf("\n");
    return stored.messages.empty() ? 0 : 1;
}
#endif

bool ReadText(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tes_orlin: cannot read %s\n", file.c_str());
        return false;
    }
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
    return true;
}

#ifndef TES_ORLIN_RUN
// The steps the files' parses learnt, as the source the script tool embeds.
int Predictions(const std::vector<std::string>& files) {
    std::vector<std::string> texts(files.size());
    for (size_t at = 0; at < files.size(); ++at)
        if (!ReadText(files[at], texts[at])) return 2;
    SetLogLevel(0);
    PreparedTables learnt;
    const size_t failed = LearnPredictions(texts, learnt);
    if (failed < files.size()) {
        std::fprintf(stderr, "tes_orlin: %s has syntax errors\n", files[failed].c_str());
        return 1;
    }
    std::fputs(PreparedTablesSource(learnt).c_str(), stdout);
    return 0;
}
#endif

#ifdef TES_ORLIN_RUN
int RunHelp() {
    std::printf("usage: tes_orlin run [--interpret] FILE\n"
                "Compiles FILE with the built-in library, as the player compiles a game's\n"
                "scripts, and calls static int Main() or static string Main() of its class\n"
                "Program; then steps the coroutines that wait until none is left. Prints what\n"
                "the script prints, then Main's result. A script that does not compile prints\n"
                "its errors as FILE:LINE: message; the status is 1 then and after a run-time\n"
                "failure, which is logged with the script's trace.\n"
                "  --interpret  run the code under the interpreter instead of as machine code\n"
                "  --help       show this text\n");
    return 0;
}

int Run(const std::string& file, const std::string& text, bool interpret) {
    SetScriptInterpretation(interpret ? 1 : 0);
    const OrlinRunResult run = RunOrlinText(file, text);
    std::fputs(run.output.c_str(), stdout);
    return run.status;
}
#endif

int Dump(const std::string& file, const std::string& text) {
    // A damaged unit is told by the loader's own log line.
    SetLogLevel(0);
    const OrlinLoadedUnit loaded = LoadAndCheckStored(text);
    if (!loaded.loaded) return 1;
    PrintMessages(stderr, file, loaded.messages);
    std::printf("%s", StoredUnitSource(loaded).c_str());
    return loaded.messages.empty() ? 0 : 1;
}

// Every start builds the grammar's tables, before main, and the library's:
// some 4 MB of small blocks, which page by page took a fifth of an empty
// program's run in faults. Run before any other of the program's own
// initialisers.
__attribute__((constructor(101))) void PrepareHeap() {
    constexpr uint64_t kStartHeap = uint64_t{8} << 20;
    GrowHeapHugePaged(kStartHeap);
}

// The tool's work ends with its process: the tables the library and the
// grammar built for it go with the process rather than being freed one by
// one, which took a tenth of an empty program's run. Only what the streams
// hold back is written first.
[[noreturn]] void Finish(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

int Dispatch(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    const std::string command = args.front();
    bool interpret = false;
#ifdef TES_ORLIN_RUN
    if (command == "run" && args.size() == 2 && args[1] == "--help") return RunHelp();
    interpret = command == "run" && args.size() == 3 && args[1] == "--interpret";
    if (command != "run" && command != "check" && command != "store" && command != "dump") return Usage();
#else
    if (command == "predictions" && args.size() > 1) return Predictions({args.begin() + 1, args.end()});
    if (command != "check" && command != "store" && command != "bytes" && command != "dump") return Usage();
#endif
    if (args.size() != 2 && !interpret) return Usage();
    const std::string& file = args.back();
    std::string text;
    if (!ReadText(file, text)) return 2;
    if (command == "store") return Store(file, text);
#ifndef TES_ORLIN_RUN
    if (command == "bytes") return Bytes(file, text);
#endif
    if (command == "dump") return Dump(file, text);
#ifdef TES_ORLIN_RUN
    if (command == "run") return Run(file, text, interpret);
#endif
    return Check(file, text);
}

} // namespace

int main(int argc, char** argv) {
#ifdef TES_ORLIN_RUN
    UseLearntPredictions();
#endif
    Finish(Dispatch(std::vector<std::string>(argv + 1, argv + argc)));
}
