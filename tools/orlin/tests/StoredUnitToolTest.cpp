// Scripts stored as units and loaded back: a unit read back checks to the
// same messages, on the same lines, as its source; and the tool's "store"
// and "dump" as a user runs them.

#include "CheckedLines.h"
#include "OrlinCheck.h"
#include "OrlinStore.h"
#include "ToolProcess.h"

#include "files/Base64.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace stored_tool_test {

// TES_SOURCE_DIR is set by the build, so the corpus is found whatever directory the tests run
// from. The iterators below are built without an error code and throw if the directory is missing,
// which fails the test.
std::filesystem::path Corpus() { return std::filesystem::path(TES_SOURCE_DIR) / "tests/corpus/checked"; }

// Each script takes two ways to its messages: stored, loaded and checked, or checked straight from
// its text. The messages of the two must then be equal. An ASSERT in the loop body ends the whole
// test, so the first script that cannot be stored or loaded hides the ones after it.
TEST(StoredUnits, ReadBackUnitsCheckToTheMessagesOfTheirSource) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Corpus())) {
        if (entry.path().extension() != ".orl") continue;
        ++files;
        const std::string text = ReadScriptFile(entry.path());
        // Messages from the checker do not stop a script from being stored, but a syntax error
        // leaves the text empty. Every .orl file in the corpus therefore has to parse, even one
        // kept there for the errors it reports.
        const OrlinStoredText stored = StoreOrlinText(text);
        ASSERT_FALSE(stored.text.empty()) << entry.path().filename() << stored.error;
        EXPECT_EQ(stored.text[0], '#');
        const OrlinLoadedUnit loaded = LoadAndCheckStored(stored.text);
        ASSERT_TRUE(loaded.loaded) << entry.path().filename();
        EXPECT_EQ(MessageLines(loaded.messages), MessageLines(CheckOrlinText(text))) << entry.path().filename();
    }
    // Without this count the test would pass on a directory that holds no .orl file, as the loop
    // would then compare nothing.
    EXPECT_GT(files, 0u);
}

// The classes as the printer shows them once checked, with the numbers of
// the names the checker makes (which count on through a run) left out.
std::string Printed(const std::vector<ClassDef*>& classes) {
    // The first group keeps the fixed part of a made name and the hexadecimal digits after it
    // become "#": "FunctionNode1f" turns into "FunctionNode#", and "_backing_Count_2a" into
    // "_backing_Count_#". Both units are checked in the same process, so the same construct gets a
    // different number in each and the plain texts would differ.
    static const std::regex made(R"((orStateMachineI?|FunctionNode|_backing_\w*_)[0-9a-f]+)");
    std::string text;
    for (ClassDef* found : classes)
        if (found != nullptr) text += found->ToSource(0) + "\n";
    return std::regex_replace(text, made, "$1#");
}

// A script's checked classes and those of its stored unit, read back and
// checked, print alike: the stored form keeps everything the printer shows
// (initial values of properties and variables, defaults, every statement),
// also of scripts that do not check.
void ExpectPrintedAlike(const std::string& name, const std::string& text) {
    // The trace adds the script's name to every failure reported below. An ASSERT here returns
    // from this function only, so the caller's loop goes on to the next script.
    SCOPED_TRACE(name);
    const OrlinCheckedUnit checked = CheckOrlinUnit(text);
    const OrlinStoredText stored = StoreOrlinText(text);
    ASSERT_FALSE(stored.text.empty()) << stored.error;
    const OrlinLoadedUnit loaded = LoadAndCheckStored(stored.text);
    ASSERT_TRUE(loaded.loaded);
    // Both sides are printed after checking, so what the checker adds to a class is compared along
    // with what the script wrote.
    EXPECT_EQ(Printed(loaded.stored.unit.classes), Printed(checked.unit.classes));
}

// The literal gathers many constructs in one script, so that they are covered whatever the corpus
// holds. A new piece of syntax found in neither place is not tested here.
TEST(StoredUnits, ReadBackUnitsPrintAsTheirSource) {
    ExpectPrintedAlike("every construct",
                       "enum Kind { A, B = 5 }\n"
                       "interface IShape { int Area(); int Sides { get; } }\n"
                       "class Base { virtual int Size() { return 1; } }\n"
                       "class Shape : Base, IShape {\n"
                       "    int count = 2;\n"
                       "    static string name = \"shape\";\n"
                       "    int Count { get; set; } = 3;\n"
                       "    static int Made { get; set; } = -1;\n"
                       "    int Sides { get => count; }\n"
                       "    int Width { get { return count; } set { count = newValue; } }\n"
                       "    Shape() { }\n"
                       "    Shape(int n) { count = n; }\n"
                       "    Shape(int n, int m) : this(n) { count += m; }\n"
                       "    ~Shape { }\n"
                       "    static { Made = 0; }\n"
                       "    int Area() { return count * Count; }\n"
                       "    override int Size() { return default(int) + count; }\n"
                       "    static T First<T>(T[] items) { return items.Len > 0 ? items[0] : default(T); }\n"
                       "    void Each(Shape other) {\n"
                       "        other?.Each(null);\n"
                       "        Shape s = other ?? this;\n"
                       "        if (s is Shape) { count++; } else { count--; }\n"
                       "        Base b = s as Base;\n"
                       "        int[] xs = [1, 2, 3];\n"
                       "        for x in xs { count += x; }\n"
                       "        for r in 0...3 { count += r; }\n"
                       "        for (int i = 0; i < 3; i++) { if (i == 1) { continue; } if (i == 2) { break; } }\n"
                       "        while (count > 10) { count -= 1; }\n"
                       "        do { count++; } while (count < 0);\n"
                       "        switch (count) { case 1, 2: count = 0; default: count = 1; }\n"
                       "        Func<int, int> twice = (int v) => v * 2;\n"
                       "        string t = \"n=${count|03d} ${name}\";\n"
                       "        char c = 'x'; float f = 1.5; double d = 2.5d; long l = 7L;\n"
                       "        Shape made = new Shape(4) { count = 5 };\n"
                       "        Kind k = Kind.B;\n"
                       "    }\n"
                       "}\n"
                       "extension Shape { int Twice() { return Area() * 2; } }\n");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Corpus())) {
        if (entry.path().extension() != ".orl") continue;
        ++files;
        ExpectPrintedAlike(entry.path().filename().string(), ReadScriptFile(entry.path()));
    }
    EXPECT_GT(files, 0u);
}

// A coroutine is stored by its body as written, closure literal included,
// and its state machine is built again when the read unit is checked.
TEST(StoredUnits, AStoredCoroutineIsRebuiltOnCheck) {
    // The closure captures both a local and a parameter of the method, so the stored body has to
    // carry the capture list as well as the statements.
    const OrlinStoredText stored = StoreOrlinText("class Door {\n"
                                                  "    void Swing(int steps) {\n"
                                                  "        int done = 0;\n"
                                                  "        Func<int> report = [done, steps] { return done * steps; };\n"
                                                  "        Delay(10);\n"
                                                  "    }\n"
                                                  "}\n");
    ASSERT_FALSE(stored.text.empty());
    EXPECT_TRUE(stored.messages.empty());
    const OrlinLoadedUnit loaded = LoadAndCheckStored(stored.text);
    ASSERT_TRUE(loaded.loaded);
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(loaded.messages.empty()) << loaded.messages.front().text;
    ASSERT_EQ(loaded.stored.unit.classes.size(), 1u);
    const FunctionDef* swing = nullptr;
    for (FunctionDef* method : loaded.stored.unit.classes[0]->methods)
        if (method != nullptr && std::string(SymbolName(method->name)) == "Swing") swing = method;
    ASSERT_NE(swing, nullptr);
    // After the check the method has both its state machine and the body it was built from.
    EXPECT_NE(swing->stateMachine, nullptr);
    EXPECT_NE(swing->originalBody, nullptr);
}

// Each token takes three 32-bit values: line from 1, column from 0, and length less one. "class"
// gives 1, 0, 4; "A" follows six characters, so 1, 6, 0; "{" gives 2, 0, 0.
TEST(StoredUnits, TokenTableComesFirstWithLineColumnAndLengthLessOne) {
    const OrlinStoredText stored = StoreOrlinText("class A\n{ }\n");
    ASSERT_FALSE(stored.text.empty());
    std::string bytes;
    ASSERT_TRUE(DecodeStoredUnit(stored.text, bytes));
    // Header, tag 46 without span values, the count, then "class" at line 1
    // column 0 (length 5), "A", and "{" at the start of line 2.
    const int32_t expected[] = {1, 0, 4, 1, 6, 0, 2, 0, 0};
    // The nine values start at byte 10, after the six bytes compared below and the four of the
    // count, so at least 46 bytes are needed before any are read.
    ASSERT_GE(bytes.size(), 10u + sizeof expected);
    // The explicit length 6 is needed because the literal contains zero bytes, where a plain C
    // string would end.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\x07\0\0\0\x2E", 6));
    for (size_t i = 0; i < std::size(expected); ++i) {
        int32_t value = 0;
        // Copying the bytes avoids reading an int32_t through a pointer that may not be aligned
        // for it, since the values start at offset 10.
        std::memcpy(&value, bytes.data() + 10 + 4 * i, 4);
        EXPECT_EQ(value, expected[i]) << i;
    }
}

TEST(StoredUnits, ScriptWithSyntaxErrorsIsNotStored) {
    const OrlinStoredText stored = StoreOrlinText("class Car {\n    int speed\n}\n");
    EXPECT_TRUE(stored.text.empty());
    ASSERT_FALSE(stored.messages.empty());
    EXPECT_EQ(stored.messages[0].line, 3);
}

// The arguments are one string that may hold redirections, as the test below uses to send the unit
// to a file or to join the error output to the result.
ToolRun RunTool(const std::string& arguments) {
    return RunToolCommand(std::string(TES_ORLIN_TOOL) + " " + arguments);
}

// The process id keeps test processes running at the same time apart, and the name keeps files
// within one process apart. The stream is a temporary, closed at the end of its statement, so the
// text is written before the path is returned. Removing the file is left to the caller.
std::filesystem::path TempFile(const char* name, const std::string& text) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tes_orlin_" + std::to_string(::getpid()) + name);
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

TEST(OrlinTool, StoreThenDumpReportsWhatCheckReports) {
    const std::filesystem::path script = TempFile("_script.orl", "class Car {\n"
                                                                 "    int speed;\n"
                                                                 "    void Drive() {\n"
                                                                 "        int x = 1;\n"
                                                                 "        int x = 2;\n"
                                                                 "    }\n"
                                                                 "}\n");
    const std::filesystem::path unit = TempFile("_unit.txt", "");
    // Only standard output goes to the unit file, so messages on the error output cannot mix with
    // the stored text.
    const ToolRun store = RunTool("store " + script.string() + " 2>/dev/null > " + unit.string());
    EXPECT_EQ(store.status, 1);
    const std::string stored = ReadScriptFile(unit);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored[0], '#');

    const ToolRun dump = RunTool("dump " + unit.string() + " 2>&1");
    EXPECT_EQ(dump.status, 1) << dump.output;
    EXPECT_NE(dump.output.find("_unit.txt:5: x already defined\n"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("class Car\n{\n"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("int speed;\n"), std::string::npos) << dump.output;

    // A damaged unit is refused with the loader's log line.
    std::ofstream(unit, std::ios::binary) << stored.substr(0, stored.size() / 2);
    // The unit file now holds only the first half of its text, and the dump must fail without
    // printing any part of the class.
    const ToolRun damaged = RunTool("dump " + unit.string() + " 2>&1");
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.output.find("decompressing code failed"), std::string::npos) << damaged.output;
    EXPECT_EQ(damaged.output.find("class"), std::string::npos) << damaged.output;
    std::filesystem::remove(script);
    std::filesystem::remove(unit);
}

} // namespace stored_tool_test
