// Members of the engine API bound where the census found them missing,
// each called from a script, as machine code and interpreted.

#include "LibraryModeTest.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/GameScripts.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "@" becomes the mode, so each mode compiles a class of its own.
const char kApiCallsSource[] = R"(
enum Shade@ { Light, Dark = 5 }
class Named@ {
    string label = "named";
    string ToString() { return label + "!"; }
}
class Plain@ {}
class ApiCalls@ {
    static int PlatformIsLinux() { return Tes.Platform == "linux" ? 1 : 0; }
    // Two texts' addresses: equal to themselves, unequal to each other.
    static int AddressesCompare() {
        string a = "one";
        string b = "two";
        IntPtr p = a.IntPtr;
        IntPtr q = b.IntPtr;
        return (p == p ? 1 : 0) + (p != q ? 10 : 0) + (p == q ? 100 : 0) + (p != p ? 1000 : 0);
    }
    // An address's text is the one a string built with it holds.
    static int AddressText() {
        string a = "one";
        IntPtr p = a.IntPtr;
        string built = "${p}";
        return (p.ToString() == built ? 1 : 0) + (built.Len() > 0 ? 10 : 0);
    }
    static int PlatformLength() { string p = Tes.Platform; return p.Len(); }
    // The sums of texts called by name: new texts, the operands kept.
    static int TextSums() {
        string a = "ab";
        string sum = string.Add(a, "cd");
        string more = string.Add(sum, 'e');
        return (sum == "abcd" ? 1 : 0) + (more == "abcde" ? 10 : 0) + (a == "ab" ? 100 : 0);
    }
    // A range's words: 2 to 7 steps by one.
    static int RangeWords() {
        range r = 2...7;
        return r.start * 100 + r.end * 10 + r.stride;
    }
    // Values looked up by name, in an enumeration of the script and in one
    // of the engine's; a name the enumeration lacks gives -1.
    static int EnumsByName() {
        Shade@ dark = Shade@.Index("Dark");
        EventType up = EventType.Index("MouseUp");
        string name = "Pale";
        Shade@ none = Shade@.Index(name);
        return (dark == Shade@.Dark ? 1 : 0) + (up == EventType.MouseUp ? 10 : 0) + (none.ToString() == "-1" ? 100 : 0);
    }
    // A value typed object prints as its class does: the class's own
    // ToString (which reads its object's field), or "{Class:hex}" for a
    // class without one, typed by it too, and in a string built with it.
    static int ObjectTexts() {
        object named = new Named@();
        object plain = new Plain@();
        Plain@ typed = new Plain@();
        Named@ own = new Named@();
        string text = plain.ToString();
        string form = typed.ToString();
        return (named.ToString() == "named!" ? 1 : 0) + (text.StartsWith("{Plain@:") ? 10 : 0) +
               (form.StartsWith("{Plain@:") && form.EndsWith("}") ? 100 : 0) + ("${named} ${own}" == "named! named!" ? 1000 : 0);
    }
    static int WideTextSums() {
        wstring a = wstring("ab");
        wstring sum = wstring.Add(a, wstring("cd"));
        wstring more = wstring.Add(sum, 'e');
        return (sum == wstring("abcd") ? 1 : 0) + (more == wstring("abcde") ? 10 : 0) + (more.Len == 5 ? 100 : 0);
    }
}
)";

// A static script method without arguments and the int it must return.
struct TApiCall {
    const char* function;
    int64_t expected;
};

// Most methods pack several checks into one number, one decimal digit per check, so a wrong result
// tells which one failed. AddressesCompare wants 11: p == p gives 1, p != q gives 10, and the 100
// and 1000 of the two false comparisons must be missing. RangeWords packs values instead: 2 * 100
// + 7 * 10 + 1 = 271. PlatformLength is 5 for "linux".
const TApiCall kCalls[] = {
    {"PlatformIsLinux", 1}, {"PlatformLength", 5}, {"AddressesCompare", 11},
    {"AddressText", 11},    {"TextSums", 111},     {"WideTextSums", 111},
    {"RangeWords", 271},    {"EnumsByName", 111},  {"ObjectTexts", 1111},
};

class EngineApiCalls : public LibraryModeTest {};

// Compiles the source once per mode, then calls every method in the table from that one batch. A
// compile failure stops the test at once, before any lookup.
TEST_P(EngineApiCalls, BoundMembersAnswerAsDeclared) {
    std::string source = kApiCallsSource;
    // The search resumes at the replaced position, where a digit now stands, so it ends when no @
    // is left. In mode 1 Shade@ becomes Shade1, and the same happens inside the script's strings,
    // which is why ObjectTexts can look for {Plain1: in the printed text.
    for (size_t at = source.find('@'); at != std::string::npos; at = source.find('@', at))
        source.replace(at, 1, std::to_string(GetParam()));
    LogCapture log;
    ASSERT_TRUE(CompileGameScriptBatch({}, source)) << log.Text();
    const int16_t owner = InternSymbol("ApiCalls" + std::to_string(GetParam()));
    for (const TApiCall& call : kCalls) {
        SCOPED_TRACE(call.function);
        // Looked up afresh for each call among the classes of the last batch. A table entry
        // without a matching method leaves this null and stops at the assertion, before the call.
        FunctionDef* function = nullptr;
        for (ClassDef* made : LastCompiledGameClasses())
            if (made->name == owner)
                for (FunctionDef* method : made->methods)
                    if (method->name == InternSymbol(call.function)) function = method;
        ASSERT_NE(function, nullptr);
        // None of the expected values is negative, so a call that writes no result cannot pass as
        // correct.
        int64_t result = -1;
        ASSERT_TRUE(TryCallCompiledFunction(function, result)) << log.Text();
        // Only the low 32 bits are compared: the methods return int, and the upper half of the
        // word is not looked at.
        EXPECT_EQ(static_cast<int32_t>(result), call.expected);
    }
}

// The parameter also goes into the names ApiCalls0 and ApiCalls1, which keeps the classes of the
// two modes apart within one process.
INSTANTIATE_TEST_SUITE_P(BothModes, EngineApiCalls, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param ? "Interpreted" : "MachineCode";
                         });

} // namespace
