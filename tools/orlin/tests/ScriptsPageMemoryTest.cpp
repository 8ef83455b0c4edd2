// The Scripts page parses a long Lua script in bounded memory: its script
// editor with the Lua service takes a text of 350 KB and one of 3.5 MB of
// "x = 1; ", each in a process of its own, and the second takes at most 100 bytes
// of peak memory per byte it adds, as the script tool's check does
// (ChildPeak.h).

#include "ChildPeak.h"

#include "lua/LuaApi.h"
#include "orlin/services/LuaLangInterface.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string Statements(int count) {
    std::string text;
    text.reserve(size_t(count) * 7);
    for (int i = 0; i < count; ++i)
        text += "x = 1; ";
    return text;
}

// What the page does with the script it shows: the text goes into its
// editor, whose Lua service parses and colours it. Zero once coloured.
int ShowScript(int statements) {
    Skin skin;
    LoadSkin(skin);
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    BaseContainer root;
    auto* editor = new ScriptEditor;
    root.AddChild(editor);
    auto service = std::make_unique<LuaLangInterface>(editor, nullptr, nullptr);
    service->SetLuaState(state);
    editor->SetLangInterface(std::move(service));
    editor->ResetText(Statements(statements));
    return editor->styleRegions.empty() ? 1 : 0;
}

constexpr const char* kStatementsVariable = "TES_SCRIPTS_PAGE_STATEMENTS";

// The page's work in a process of its own, this program started again for
// the test below: a process forked from the test would start from the test's
// heap as earlier tests left it.
ChildRun ShowInNewProcess(int statements) {
    return RunInChild([statements] {
        const int none = open("/dev/null", O_WRONLY);
        if (none >= 0) dup2(none, STDOUT_FILENO);
        setenv(kStatementsVariable, std::to_string(statements).c_str(), 1);
        execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=ScriptsPageMemory.ShowsTheScriptOfTheRun",
              static_cast<char*>(nullptr));
        return 127;
    });
}

// Run only as that process.
TEST(ScriptsPageMemory, ShowsTheScriptOfTheRun) {
    const char* statements = std::getenv(kStatementsVariable);
    if (statements == nullptr) GTEST_SKIP() << "the page's work of the test below, in a process of its own";
    EXPECT_EQ(ShowScript(std::atoi(statements)), 0);
}

TEST(ScriptsPageMemory, ALongLuaScriptTakesAtMostAHundredBytesPerByteOfText) {
#ifdef TES_SANITIZED_TOOL
    GTEST_SKIP() << "peak memory is measured on the optimised program (the test command's Release phase)";
#else
    constexpr int kSmall = 50000, kLarge = 500000;
    const ChildRun small = ShowInNewProcess(kSmall), large = ShowInNewProcess(kLarge);
    ASSERT_EQ(small.status, 0);
    ASSERT_EQ(large.status, 0);
    const double perByte = double(large.peakBytes - small.peakBytes) / (double(kLarge - kSmall) * 7);
    RecordProperty("bytes_per_byte", std::to_string(perByte));
    EXPECT_LE(perByte, 100.0) << "peaks " << small.peakBytes << " and " << large.peakBytes << " bytes";
#endif
}

} // namespace
