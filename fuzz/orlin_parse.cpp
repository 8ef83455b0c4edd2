// Untrusted script text through the Orlin front end: lexed, then parsed
// once with the start rule the text names as the corpus names it
// ("// start: blockEof" or "// start: exp" in its first line; a whole
// script (compileUnit) otherwise), with its SLL try and LL retry, the
// nesting limits and the embedding check, and the syntax tree of what
// parsed built. A whole script takes one of the three ways a script's text
// is built, by its length: its tree built after the parse (as a unit build
// does), or its declarations, statements and array elements built while it
// parses, as the editor's language services do (a tree after syntax errors)
// or as loading does (none). One parse an input: a parse is most of a run,
// and three of them on every input left each way a third of the inputs it
// now sees. A mutation that changes the length moves an input to another way.
// Errors are logged with their quoted line so the listener's line table and
// marker run too; the log goes to standard output, which is closed. Checks:
// every error record of the parse points into the token list, every script
// gives a tree where its way builds one (unless the run has used up the
// symbol table's names), and nothing crashes, leaks, overflows the stack or
// hangs.

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "platform/Log.h"

#include "OrlinParser.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// A failed build names no token; every error of the parse names one.
void CheckErrorPlaces(const CompileContext& context, size_t tokens) {
    for (const CompileErrorRecord& error : context.errors) {
        if (error.firstToken < 0 && error.lastToken < 0) continue;
        Check(error.level == 0 && error.firstToken == error.lastToken);
        Check(error.firstToken >= 0 && static_cast<size_t>(error.firstToken) < tokens);
    }
}

bool Built(const antlrcpp::Any& tree) {
    return tree.is<CompileResult>() || ProcessSymbolTable().Refusals() > 0;
}

template <class Rule> void ParseWith(std::string_view text, Rule rule) {
    CompileContext context;
    OrlinParse parse(text, context);
    antlr4::ParserRuleContext* root = parse.Run(rule);
    Check(root != nullptr);
    Check(parse.HasErrors() == !context.errors.empty());
    CheckErrorPlaces(context, parse.Tokens().size());
    // A lone expression may be a bare context left by a failed prediction,
    // which gives no node; a script always gives its unit, statements their
    // block.
    antlrcpp::Any tree = BuildTreeOf(root, context);
    if (dynamic_cast<OrlinParser::CompileUnitContext*>(root) != nullptr ||
        dynamic_cast<OrlinParser::BlockEofContext*>(root) != nullptr)
        Check(Built(tree));
}

// BuildSyntaxTree builds a unit while it parses and frees the parse of what
// it built: a tree after syntax errors when asked for one, none otherwise.
void BuildWhileParsing(std::string_view text, OnSyntaxErrors onErrors) {
    CompileContext context;
    std::vector<TokenStreamNode::TokenPlace> places;
    const std::optional<CompileResult> unit =
        BuildSyntaxTree(text, OrlinUnitRule::CompileUnit, context, onErrors, &places);
    CheckErrorPlaces(context, places.size());
    if (onErrors == OnSyntaxErrors::BuildTree) Check(unit.has_value() || ProcessSymbolTable().Refusals() > 0);
    if (unit.has_value()) Check(onErrors == OnSyntaxErrors::BuildTree || context.errors.empty());
}

void ParseScript(std::string_view text) {
    switch (text.size() % 3) {
    case 0: ParseWith(text, [](OrlinParser& p) { return p.compileUnit(); }); return;
    case 1: BuildWhileParsing(text, OnSyntaxErrors::BuildTree); return;
    default: BuildWhileParsing(text, OnSyntaxErrors::NoTree); return;
    }
}

// The corpus's convention: a start rule other than the whole script is
// named in the text's first 80 bytes.
bool Names(std::string_view text, std::string_view rule) {
    return text.substr(0, 80).find(std::string("// start: ").append(rule)) != std::string_view::npos;
}

} // namespace

// The parser runtime's type casts compare class names with strcmp at every
// step of a prediction's closure. Through the sanitizer's strcmp each call
// also went to libFuzzer's comparison hook, which copied both names into its
// tables and offered them back as words to insert: a tenth of the run, and
// mutations spent on class names. The front end compares no text of the input
// with strcmp, so the process's strcmp is the C library's own, unchecked. The
// call on to it is left out of the coverage and the sanitizers' checks too:
// a failed cast makes one call per base class it tries, and the counters and
// the indirect-call hook on this one frame were a third of what the
// comparisons cost.
// Without AddressSanitizer, libFuzzer brings its own strcmp, and the
// comparisons go through its hook after all.
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
extern "C" __attribute__((no_sanitize("address", "undefined", "coverage"))) int strcmp(const char* left,
                                                                                       const char* right) {
    using Compare = int (*)(const char*, const char*);
    static const auto libraryStrcmp = reinterpret_cast<Compare>(dlsym(RTLD_NEXT, "strcmp"));
    return libraryStrcmp(left, right);
}
#endif

// A script of the common forms: parsing it once before the first input
// fills the shared prediction caches, the one slow parse of a process.
constexpr char kWarmUp[] = R"(enum E { A = 1 }
class C<T> : B { int n = 0; int P { get; set; }
    C(int a) : B(a) { }
    void F(List<int> items) {
        var s = "${n|N2} $n";
        for (int i = 0; i < n; i++) { items[i] += i * 2 - n / 3; }
        if n > 1 && !f(n) { return; } else { x = [1, 2]; }
        switch n { case 1: g(); default: h(x => x + 1); }
    }
})";

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLogLevel(2);
    RegisterEngineApi();
    Check(std::freopen("/dev/null", "w", stdout) != nullptr);
    ParseWith(kWarmUp, [](OrlinParser& p) { return p.compileUnit(); });
    ParseWith(kWarmUp, [](OrlinParser& p) { return p.blockEof(); });
    ParseWith(kWarmUp, [](OrlinParser& p) { return p.exp(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Large enough for the long lines and long operator chains a script
    // may hold.
    if (size > 256 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Names(text, "blockEof"))
        ParseWith(text, [](OrlinParser& p) { return p.blockEof(); });
    else if (Names(text, "exp"))
        ParseWith(text, [](OrlinParser& p) { return p.exp(); });
    else
        ParseScript(text);
    return 0;
}
