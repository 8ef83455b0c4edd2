// Command lines from anywhere: the parser over arbitrary argument vectors and
// the splitter of command texts that become argument vectors.
//
// The input is split at zero bytes into argv[1..]; the whole input is also
// split as one command text.

#include "platform/Process.h"
#include "platform/wxCmdLineParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// SetDesc is handed no row count, so the CmdLineEnd row has to stay last. FuzzParser looks up "ll"
// and "r" by name, so those two rows must keep their names.
const TCmdLineEntryDesc kRows[] = {
    {CmdLineSwitch, "w", "window", "", 0},
    {CmdLineOption, "r", "renderer", "", 0},
    {CmdLineOption, "ll", "loglevel", "", 0},
    {CmdLineSwitch, "-", "", "", 0},
    {7, "x", "", "", 0},
    {CmdLineParam, "", "", "input file", 0},
    {CmdLineEnd, "", "", "", 0},
};

void Check(bool condition) {
    if (!condition) std::abort();
}

void FuzzParser(const std::string& input) {
    std::vector<std::string> args;
    size_t start = 0;
    // A zero byte ends an argument and adjacent ones give empty arguments: "a\0\0b" becomes "a",
    // "", "b". The piece after the last zero is added below, so even empty input yields one
    // argument.
    for (size_t end; (end = input.find('\0', start)) != std::string::npos; start = end + 1)
        args.push_back(input.substr(start, end - start));
    args.push_back(input.substr(start));

    // These pointers reach into the strings of args, which must not change or go away while the
    // parser is in use.
    std::vector<const char*> argv = {"prog"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    wxCmdLineParser parser(static_cast<int>(argv.size()), argv.data());
    parser.SetDesc(kRows);
    Check(parser.Parse() == 0);
    size_t params = parser.GetParamCount();
    // Compared with args, not argv, because "prog" must not count as a parameter.
    Check(params <= args.size());
    Check(params > 0 || parser.GetFirstParam().IsEmpty());
    long number = 0;
    wxString value;
    parser.FoundLong(wxString::FromCStr("ll"), number);
    parser.FoundValue(wxString::FromCStr("r"), value);
    // Parsing again must replace the earlier result; parameters that piled up would change the
    // count.
    Check(parser.Parse() == 0 && parser.GetParamCount() == params);
}

void FuzzSplitter(const std::string& command) {
    std::vector<std::string> args = SplitCommandArguments(command);
    size_t separators = 0;
    size_t quotes = 0;
    bool quoted = false;
    // Counts what the splitter should have consumed. For a "b c"  d (two spaces before d) that is
    // 3 separators and 2 quotes, so 4 arguments, one of them empty, holding 10 - 3 - 2 = 5 bytes.
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            ++quotes;
        } else if (c == ' ' && !quoted) {
            ++separators;
        }
    }
    // An empty command therefore has to give one empty argument.
    Check(args.size() == separators + 1);
    size_t bytes = 0;
    for (const std::string& arg : args)
        bytes += arg.size();
    Check(bytes == command.size() - separators - quotes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    FuzzParser(input);
    FuzzSplitter(input);
    return 0;
}
