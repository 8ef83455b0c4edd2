// The checked corpus: scripts whose expected messages stand in comments on
// the line each message belongs to ("// expect: text", several on one line
// each with its own "// expect: ", a line break in a message written
// "\n"). Every file must give exactly those messages. And the tool itself,
// as a user runs it.

#include "OrlinCheck.h"
#include "ToolProcess.h"

#include "orlin/analysis/FunctionDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Binary mode keeps the bytes as they are on disk, so line numbers and text match what the checker
// is given. A file that can't be opened yields an empty string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the same "LINE: text" form as ActualMessages, counting lines from 1, so that the two
// lists can be compared directly.
std::vector<std::string> ExpectedMessages(const std::string& text) {
    static const std::string kMark = "// expect: ";
    std::vector<std::string> expected;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        for (size_t at = line.find(kMark); at != std::string::npos;) {
            const size_t start = at + kMark.size();
            // The search includes the space before the next mark, so that space ends up in neither
            // message: "// expect: a // expect: b" gives "a" and "b". Adding 1 to next then lands
            // on the mark itself, where the next round expects it.
            const size_t next = line.find(" " + kMark, start);
            const size_t end = next == std::string::npos ? line.size() : next;
            std::string message = line.substr(start, end - start);
            // A message of several lines is written with "\n".
            for (size_t newline = message.find("\\n"); newline != std::string::npos;
                 newline = message.find("\\n", newline + 1))
                message.replace(newline, 2, "\n");
            expected.push_back(std::to_string(number) + ": " + message);
            at = next == std::string::npos ? std::string::npos : next + 1;
        }
    }
    // The order is that of text, so "10: " comes before "2: ". That does no harm because
    // ActualMessages sorts the same way. Duplicates stay in the list: a message given twice on a
    // line must be written twice.
    std::sort(expected.begin(), expected.end());
    return expected;
}

// Sorting removes the checker's own order from the comparison, so a corpus file fixes which
// messages come and on which line, but not their sequence.
std::vector<std::string> ActualMessages(const std::string& text) {
    std::vector<std::string> actual;
    for (const OrlinCheckMessage& message : CheckOrlinText(text))
        actual.push_back(std::to_string(message.line) + ": " + message.text);
    std::sort(actual.begin(), actual.end());
    return actual;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The process id in the file name keeps test processes that run side by side apart. Within one
// process every call uses the same path, so calls must follow one another.
ToolRun RunTool(const std::string& script) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tes_orlin_check_" + std::to_string(::getpid()) + ".orl");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(file, std::ios::binary) << script;
    // Standard error is merged into the output, so a test that expects empty output covers both
    // streams.
    ToolRun run = RunToolCommand(std::string(TES_ORLIN_TOOL) + " check " + file.string() + " 2>&1");
    std::filesystem::remove(file);
    return run;
}

} // namespace

TEST(CheckedCorpus, EveryFileGivesItsExpectedMessages) {
    const std::filesystem::path corpus = std::filesystem::path(TES_SOURCE_DIR) / "tests/corpus/checked";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() != ".orl") continue;
        ++files;
        const std::string text = ReadAll(entry.path());
        EXPECT_EQ(Joined(ActualMessages(text)), Joined(ExpectedMessages(text))) << entry.path().filename();
    }
    // Without this, a folder holding no .orl file would pass with nothing compared.
    EXPECT_GT(files, 0u);
}

namespace {

// Checks every function of the unit's classes once more; the messages that
// adds.
std::vector<std::string> CheckFunctionsAgain(OrlinCheckedUnit& checked) {
    CompileContext& context = *checked.context;
    // Messages pile up in context.errors. Remembering the count here lets the function return just
    // the ones its own checks append.
    const size_t before = context.errors.size();
    for (ClassDef* owner : checked.unit.classes) {
        // Classes with type parameters are passed over, as are functions with their own type
        // parameters further down.
        if (owner == nullptr || !owner->typeParams.empty()) continue;
        // The class is put on the stack around the checks of its functions and taken off again
        // after them, so the stack is left as it was found for the next class.
        context.classStack.push_back(owner);
        // A copy, so the loop stays valid even if a check adds to the class's own lists.
        // Constructors are kept apart from methods and may be absent, hence the null test below.
        std::vector<FunctionDef*> functions(owner->methods.begin(), owner->methods.end());
        if (owner->constructors != nullptr)
            functions.insert(functions.end(), owner->constructors->functions.begin(), owner->constructors->functions.end());
        for (FunctionDef* function : functions) {
            if (function == nullptr || !function->typeParams.empty()) continue;
            function->isChecking = 0;
            function->Check(context);
        }
        context.classStack.pop_back();
    }
    std::vector<std::string> added;
    // The token index is part of the text, so the same message at another place counts as a
    // difference.
    for (size_t i = before; i < context.errors.size(); ++i)
        added.push_back(context.errors[i].message + " @ " + std::to_string(context.errors[i].firstToken));
    return added;
}

} // namespace

// A check that rewrote its tree (substitute member accesses, hidden
// arguments, conversion calls, initialisers turned into assignments) finds
// its rewrite the next time: checking again says the same and builds
// nothing new.
TEST(CheckedCorpus, CheckingAgainRepeatsItself) {
    const std::filesystem::path corpus = std::filesystem::path(TES_SOURCE_DIR) / "tests/corpus/checked";
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() != ".orl") continue;
        OrlinCheckedUnit checked = CheckOrlinUnit(ReadAll(entry.path()));
        // CheckOrlinUnit has already checked the unit once, so this is the second check and the
        // next line runs the third. The second and third are compared with each other, not with
        // the first check's messages.
        const std::vector<std::string> first = CheckFunctionsAgain(checked);
        EXPECT_EQ(CheckFunctionsAgain(checked), first) << entry.path().filename();
    }
}

TEST(OrlinTool, ReportsEachMessageWithItsLineAndFails) {
    const ToolRun run = RunTool("class Car {\n"
                                "    void Drive() {\n"
                                "        int x = 1;\n"
                                "        int x = 2;\n"
                                "    }\n"
                                "}\n"
                                "class Dog : Unknown { }\n");
    // One run must report both a fault inside a method body and an unknown base class of a later
    // class. The searched text starts at ".orl:" so that it doesn't depend on the temporary
    // folder.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(".orl:4: x already defined\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(".orl:7: can't resolve Unknown\n"), std::string::npos) << run.output;
}

TEST(OrlinTool, SyntaxErrorsAreReportedOnceAndNothingIsChecked) {
    const ToolRun run = RunTool("class Car {\n    int speed\n}\nclass Dog : Unknown { }\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(".orl:3: "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("can't resolve"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

TEST(OrlinTool, CleanFileSucceedsSilently) {
    const ToolRun run = RunTool("class Car {\n    int speed;\n    int Speed() { return speed; }\n}\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

// What "run" compiles, "check" passes: the built-in library's classes are
// there, and a script that misuses them is told about it.
TEST(OrlinTool, ChecksAgainstTheLibraryAsRunCompilesWithIt) {
    const ToolRun clean = RunTool("class Program { static int Main() {\n"
                                  "    List<int> xs = new List<int>();\n"
                                  "    xs.Add(3);\n"
                                  "    return xs.Len; } }\n");
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_EQ(clean.output, "");
    const ToolRun wrong = RunTool("class Program { static int Main() {\n"
                                  "    List<int> xs = new List<int>();\n"
                                  "    return xs.Count; } }\n");
    EXPECT_EQ(wrong.status, 1) << wrong.output;
    EXPECT_NE(wrong.output.find(".orl:3: List<int> has no field Count\n"), std::string::npos) << wrong.output;
    // The message about Count must come from a List<int> that was found. A "can't resolve" would
    // mean that the library's class itself was missing.
    EXPECT_EQ(wrong.output.find("can't resolve"), std::string::npos) << wrong.output;
}

TEST(OrlinTool, BadCommandLineIsRefused) {
    // Started directly, since RunTool puts in the "check" command and a file by itself.
    FILE* pipe = ::popen((std::string(TES_ORLIN_TOOL) + " compile 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    std::string output;
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = ::pclose(pipe);
    // pclose returns a wait status, whose exit code has meaning only after a normal exit. A tool
    // ended by a signal gives -1 here and so fails the comparison with 2.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_NE(output.find("usage: tes_orlin check FILE"), std::string::npos);
}
