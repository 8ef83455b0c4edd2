// The natives of scripts' regular expressions and JSON documents against
// their libraries used directly: Regex.Match walking the matches of a 1 MiB
// text against a plain pcre2_match loop (goal 1.5), and Json.Parse of a
// 1 MiB document against RapidJSON's own parse (goal 1.2). A script's for
// loop over a scene's 10,000 objects reading one field of each against a
// C++ loop over the same link list reading the same field (goal 3, machine
// code; interpreted for comparison).

#include <benchmark/benchmark.h>

#include "LinkedScene.h"
#include "PairedBench.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/runtime/JsonNatives.h"
#include "orlin/runtime/RegexNatives.h"

// The width has to be defined before pcre2.h is included; 8 makes plain names such as pcre2_match
// stand for the functions over bytes, which std::string holds.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/RapidJson.h"

#include <cstring>
#include <string>

namespace {

// A log-like text: a line with a number every 4 KiB, words in between.
std::string NumberedText(size_t bytes) {
    std::string text;
    int line = 0;
    while (text.size() < bytes) {
        text += "entry " + std::to_string(++line) + "\n";
        while (text.size() % 4096 != 0 && text.size() < bytes) text += "lorem ipsum dolor sit amet ";
    }
    return text;
}

// Starts each search where the last match ended, until a search returns a negative value. The
// pattern must not match an empty string, or the offset would stop moving and the loop would not
// end; "entry [0-9]+" takes at least seven bytes.
int PlainMatchCount(pcre2_code* code, const std::string& text) {
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    int count = 0;
    PCRE2_SIZE offset = 0;
    // The text's UTF-8 is checked on the first search only, as the native does.
    uint32_t options = 0;
    while (offset < text.size() &&
           pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), offset, options, data, nullptr) >= 0) {
        // Entry 1 of the offsets is the end of the whole match: "entry 1" at the start of the text
        // gives 0 and 7, so the next search begins at byte 7.
        offset = pcre2_get_ovector_pointer(data)[1];
        options = PCRE2_NO_UTF_CHECK;
        ++count;
    }
    pcre2_match_data_free(data);
    return count;
}

void BM_RegexMatchAgainstPcre2(benchmark::State& state) {
    const std::string text = NumberedText(QuickSize<size_t>(1 << 20, 1 << 14));
    const std::string pattern = "entry [0-9]+";
    const std::string options;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF, &error,
                                     &errorOffset, nullptr);
    // Counted once before the timing; both sides must reach it, so a native that skips or repeats
    // a match fails its round.
    const int expected = PlainMatchCount(code, text);
    or_Regex* regex = RegexInit(&pattern, &options);
    for (auto _ : state)
        ComparePaired(state, "Regex.Match over 1 MiB / pcre2_match loop (goal 1.5)",
                      {"Regex.Match",
                       [&] {
                           // The object carries the search position from one RegexMatch call to
                           // the next, so each round puts it back to the start of the text.
                           regex->offset = 0;
                           int count = 0;
                           while (RegexMatch(regex, &text)) ++count;
                           return count == expected;
                       }},
                      {"pcre2_match", [&] { return PlainMatchCount(code, text) == expected; }});
    ScriptObjectRelease(regex);
    pcre2_code_free(code);
}
BENCHMARK(BM_RegexMatchAgainstPcre2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Adds items until the size is reached, so the text ends a little past it. Item 1 has the weight
// 0.250000, as std::to_string prints six decimals.
std::string JsonText(size_t bytes) {
    std::string text = "{\"items\":[";
    for (int i = 0; text.size() < bytes; ++i)
        text += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"name\":\"item " + std::to_string(i) +
                "\",\"tags\":[\"a\",\"b\"],\"weight\":" + std::to_string(i * 0.25) + "}";
    // Closes a root object of two members, items and name; both parsers' results are checked for
    // that 2.
    return text + "],\"name\":\"catalogue\"}";
}

void BM_JsonParseAgainstRapidJson(benchmark::State& state) {
    const std::string text = JsonText(QuickSize<size_t>(1 << 20, 1 << 14));
    for (auto _ : state)
        ComparePaired(state, "Json.Parse of 1 MiB / RapidJSON Document::Parse (goal 1.2)",
                      {"Json.Parse",
                       [&] {
                           or_JsonDocument* document = JsonParse(&text);
                           const bool right = document != nullptr && JsonDocumentLen(document) == 2;
                           // Giving the document up is part of the timed work, as the destructor
                           // of RapidJSON's Document is at the end of the other lambda.
                           ScriptObjectRelease(document);
                           return right;
                       }},
                      {"RapidJSON",
                       [&] {
                           rapidjson::Document document;
                           document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
                           return !document.HasParseError() && document.MemberCount() == 2;
                       }});
}
BENCHMARK(BM_JsonParseAgainstRapidJson)->Iterations(1)->Unit(benchmark::kMillisecond);

// The @ stands for a suffix of the class name. It may occur only once, as SceneWalkFunction
// replaces the first one it finds.
const char* const kSceneWalk = R"(
class BenchSceneWalk@ {
    static int Visibilities() {
        Scene scene = Scenes.Index(0);
        int sum = 0;
        for o in scene.Objects {
            sum += o.Visibility;
        }
        return sum;
    }
}
)";

// Compiles the walk in the given mode, which is set before the compile and stays set on return;
// CompareSceneWalks puts it back. Null when the script is refused or the method is not found.
FunctionDef* SceneWalkFunction(bool interpreted) {
    SetScriptInterpretation(interpreted ? 1 : 0);
    LoadScriptLibrary();
    std::string source = kSceneWalk;
    // The two benchmarks can run in one process, so each compiles a class of its own name.
    source.replace(source.find('@'), 1, interpreted ? "Interpreted" : "Compiled");
    if (!CompileGameScriptBatch({}, source)) return nullptr;
    for (ClassDef* owner : LastCompiledGameClasses())
        for (FunctionDef* method : owner != nullptr ? owner->methods : std::vector<FunctionDef*>())
            if (method != nullptr && std::strcmp(SymbolName(method->name), "Visibilities") == 0)
                return method;
    return nullptr;
}

void CompareSceneWalks(benchmark::State& state, bool interpreted) {
    // Has to live through the timing: the script walks Scenes.Index(0), and its sum is compared
    // with this scene's Expected().
    const TLinkedScene walked(QuickSize(10000, 100));
    FunctionDef* walk = SceneWalkFunction(interpreted);
    const std::string label =
        std::string("for over 10,000 linked objects reading a field / C++ loop (") +
        (interpreted ? "interpreted, no goal)" : "goal 3, machine code)");
    for (auto _ : state)
        ComparePaired(state, label.c_str(),
                      {"script for loop",
                       [&] {
                           int64_t sum = -1;
                           // A refused script or a failed call counts as a wrong result. The
                           // script's int is 32 bits wide, so the 64-bit result is narrowed before
                           // the comparison.
                           return walk != nullptr && TryCallCompiledFunction(walk, sum) &&
                                  int32_t(sum) == walked.Expected();
                       }},
                      {"C++ loop", [&] { return walked.SumByCppLoop() == walked.Expected(); }});
    // Without this the interpreted run's mode would carry over to whatever is compiled next.
    SetScriptInterpretation(0);
}

void BM_ScriptForOverLinkedObjectsAgainstCppLoop(benchmark::State& state) {
    CompareSceneWalks(state, false);
}
BENCHMARK(BM_ScriptForOverLinkedObjectsAgainstCppLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InterpretedForOverLinkedObjectsAgainstCppLoop(benchmark::State& state) {
    CompareSceneWalks(state, true);
}
BENCHMARK(BM_InterpretedForOverLinkedObjectsAgainstCppLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
