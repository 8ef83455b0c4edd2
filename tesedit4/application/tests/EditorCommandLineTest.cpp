// The editor's command line: the platform names a build accepts, the
// version text, and "-v" printing it before anything is started.

#include "application/EditorApp.h"
#include "application/EditorCommandLine.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// The whole name has to match: "Linux " with its trailing space is as unknown as "Amiga" and gives
// -1, while the empty name gives 0.
TEST(BuildPlatforms, NamesMatchIgnoringCaseAndTheEmptyNameIsWindows) {
    struct Case {
        const wchar_t* name;
        int32_t platform;
    };
    const Case cases[] = {
        {L"Windows", 0}, {L"LINUX", 2}, {L"linux", 2}, {L"Android Project", 4},
        {L"tesfiles", 7}, {L"Amiga", -1}, {L"", 0}, {L"Linux ", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindBuildPlatform(wxString(c.name)), c.platform) << wxString(c.name).ToUtf8();
}

TEST(EditorVersion, VersionBuildTimeAndEditionWithoutAFinalNewline) {
    const std::string text = EditorVersionText().ToUtf8();
    // regex_match covers the entire text, so a newline after "full" would fail here.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"([^ \n]+ \d+\n\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\nfull)")))
        << text;
    // The player's and the About box's version, not one of its own.
    EXPECT_EQ(text.rfind("5.3.7 ", 0), 0u) << text;
}

// The build switch and the project file stand beside "-v" to show that printing the version wins
// over both.
TEST(EditorVersion, DashVPrintsTheVersionAndEndsBeforeAnyWindow) {
    // No display is needed: nothing of SDL starts.
    const char* args[] = {"tesedit", "-b", "-v", "game.ked"};
    testing::internal::CaptureStdout();
    const int status = RunEditor(4, const_cast<char**>(args));
    // The final newline comes from the printing, since the version text itself ends without one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), EditorVersionText().ToUtf8() + "\n");
    EXPECT_EQ(status, 0);
}

// The "x" is the value of "-dev": were it read as a parameter, the count below would be 2 and the
// first parameter would not be the project file. Option values keep their case, so "LINUX" comes
// back unchanged.
TEST(ParseEditorCommandLine, ReadsTheSwitchesOptionsAndTheProjectFile) {
    const char* args[] = {"tesedit", "-b", "-p", "LINUX", "-t", "release", "-dev", "x", "demo/game.ked"};
    wxCmdLineParser parser;
    ParseEditorCommandLine(9, args, parser);
    wxString platform, target;
    EXPECT_TRUE(parser.Found(wxString(L"b")));
    EXPECT_FALSE(parser.Found(wxString(L"v")));
    EXPECT_TRUE(parser.FoundValue(wxString(L"p"), platform));
    EXPECT_TRUE(parser.FoundValue(wxString(L"t"), target));
    EXPECT_EQ(platform.ToUtf8(), "LINUX");
    EXPECT_EQ(target.ToUtf8(), "release");
    ASSERT_EQ(parser.GetParamCount(), 1u);
    EXPECT_EQ(parser.GetFirstParam().ToUtf8(), "demo/game.ked");
}

// The one long word the editor knows, anywhere among the others; without
// it a build packs no file from outside an untrusted project.
TEST(ParseEditorCommandLine, AllowOutsideFilesIsTakenOutBeforeTheOthersAreRead) {
    const char* with[] = {"tesedit", "-b", "--allow-outside-files", "-p", "TesFiles", "game.ked"};
    wxCmdLineParser parser;
    EXPECT_EQ(ParseEditorCommandLine(6, with, parser), EditorCommandLineOutcome::Run);
    EXPECT_TRUE(CommandLineAllowsOutsideFiles());
    EXPECT_TRUE(parser.Found(wxString(L"b")));
    ASSERT_EQ(parser.GetParamCount(), 1u);
    EXPECT_EQ(parser.GetFirstParam().ToUtf8(), "game.ked");
    // A second parse without the word has to turn the permission off again, because the answer is
    // read through a function outside the parser and would otherwise carry over from the first
    // parse.
    const char* without[] = {"tesedit", "-b", "game.ked"};
    wxCmdLineParser second;
    EXPECT_EQ(ParseEditorCommandLine(3, without, second), EditorCommandLineOutcome::Run);
    EXPECT_FALSE(CommandLineAllowsOutsideFiles());
}

TEST(CommandLineProjectPath, ARelativeProjectIsTakenFromTheDirectoryTheEditorStartedIn) {
    struct Case {
        const char* param;
        const char* start;
        const char* path;
    };
    // The start folder may end in a slash without doubling it. An absolute project ignores the
    // folder, an empty one stays empty instead of becoming the folder, and an empty folder leaves
    // the path relative.
    const Case cases[] = {
        {"data/demo/game.ked", "/home/author", "/home/author/data/demo/game.ked"},
        {"game.ked", "/home/author/", "/home/author/game.ked"},
        {"/srv/game.ked", "/home/author", "/srv/game.ked"},
        {"", "/home/author", ""},
        {"game.ked", "", "game.ked"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLineProjectPath(wxString::FromCStr(c.param), wxString::FromCStr(c.start)).ToUtf8(), c.path)
            << c.param << " from " << c.start;
}

} // namespace

