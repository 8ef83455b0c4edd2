// Stored units against source: a generated script of 10,000 lines is read
// from its stored unit (Base64, inflate, records) against the lex, parse and
// tree building of its text; the goal is at most 0.5. Writing the unit from
// the tree (records, deflate, Base64) is timed against the same parse and
// reported only. Freeing the trees is not timed.

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "platform/Log.h"

#include <memory>
#include <optional>
#include <string>

namespace {

const int kStoredLines = QuickSize(10000, 1000);

// Classes of ten-line methods with declarations, loops, branches, calls
// and strings, until the script has kStoredLines lines.
std::string StoredScript() {
    std::string script;
    int lines = 0;
    for (int n = 0; lines < kStoredLines; ++n) {
        const std::string i = std::to_string(n);
        script += "class Walker" + i + " {\n    int steps;\n";
        lines += 2;
        // A full class has 2 + 8 * 9 + 1 = 75 lines. For 10,000 lines, 133 full classes give
        // 9,975; the next has two methods, the last two have none, and the script ends at 10,002.
        for (int m = 0; m < 8 && lines < kStoredLines - 11; ++m) {
            const std::string j = std::to_string(m);
            script += "    int Walk" + j +
                      "(int far, string name) {\n"
                      "        int total = far * " +
                      j +
                      " + steps;\n"
                      "        for (int k = 0; k < far; k++) {\n"
                      "            if (k > " +
                      i +
                      ") { total = total - k; } else { total = total + 2; }\n"
                      "        }\n"
                      "        while (total > 100) { total = total / 2; }\n"
                      "        string text = \"walked ${total} as ${name}\";\n"
                      "        return total;\n"
                      "    }\n";
            // Must equal the line breaks appended above, or the script's real length drifts from
            // the count.
            lines += 9;
        }
        script += "}\n";
        ++lines;
    }
    return script;
}

} // namespace

void BM_OrlinStoredReadAgainstParse(benchmark::State& state) {
    SetLogLevel(0);
    RegisterEngineApi();
    const std::string script = StoredScript();
    std::string stored;
    {
        // This context and tree go at the end of the block; only the stored text is kept for the
        // timing.
        CompileContext context;
        std::optional<CompileResult> unit = BuildSyntaxTree(script, OrlinUnitRule::CompileUnit, context);
        std::string error;
        // After SkipWithError the state loop below runs no pass, so the sides are not timed on a
        // unit that failed to store.
        if (!unit || !SerializeUnit(*unit, nullptr, stored, error))
            state.SkipWithError("the script does not store");
    }
    std::unique_ptr<StoredUnit> read;
    // Declared before parsed, so that on leaving the function the tree is destroyed before the
    // context it was built with.
    std::unique_ptr<CompileContext> context;
    std::optional<CompileResult> parsed;
    // The timed call fills a new, empty StoredUnit that the third function makes beforehand;
    // replacing the pointer also frees the last round's unit there, outside the timing.
    const TPairSide load{"LoadSerializedUnit", [&] { return LoadSerializedUnit(stored, *read); },
                         [&] { read = std::make_unique<StoredUnit>(); },
                         [&] { return !read->unit.classes.empty(); }};
    // Its last function compares class counts with the unit that load read, so it relies on load
    // having filled read.
    const TPairSide parse{"lex + parse + tree",
                          [&] {
                              parsed = BuildSyntaxTree(script, OrlinUnitRule::CompileUnit, *context);
                              return parsed.has_value();
                          },
                          [&] {
                              // The old tree goes first, then the context it was built with is
                              // replaced.
                              parsed.reset();
                              context = std::make_unique<CompileContext>();
                          },
                          [&] { return parsed->classes.size() == read->unit.classes.size(); }};
    std::string written;
    // Writes the tree that parse left in parsed, so the comparison of load and parse has to come
    // first. The result must match the first stored text byte for byte, which holds only while
    // equal trees are written alike.
    const TPairSide write{"SerializeUnit", [&] {
                              std::string error;
                              return SerializeUnit(*parsed, nullptr, written, error) && written == stored;
                          }};
    for (auto _ : state) {
        ComparePaired(state,
                      "Read a stored unit of 10,000 lines / lex, parse and tree of its text (goal <= 0.5)",
                      load, parse);
        ComparePaired(state,
                      "Write a stored unit of 10,000 lines / lex, parse and tree of its text (reported)",
                      write, parse);
    }
    // The trees are freed before the log level changes again; the context lives until the function
    // returns.
    read.reset();
    parsed.reset();
    SetLogLevel(3);
}
BENCHMARK(BM_OrlinStoredReadAgainstParse)->Iterations(1)->Unit(benchmark::kMillisecond);
