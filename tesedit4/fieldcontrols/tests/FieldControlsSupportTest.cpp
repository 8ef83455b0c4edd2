/*
 * Checks two helpers of the field controls: the one that writes a text record as a script literal,
 * and the one that hands a file to the desktop's opener. The first is compared with the exact
 * literals expected. For the second, a small script named xdg-open is put first on PATH and leaves
 * a file that tells which arguments it got. That test changes the PATH of the whole process, so it
 * puts the old value back after each use.
 */
#include "fieldcontrols/DesktopOpener.h"
#include "fieldcontrols/TextRecordLiteral.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TTextRecord Record(const char* text, const char* sound, int32_t language) {
    TTextRecord record;
    record.text = TUtf8String::FromCStr(text);
    record.sound = TUtf8String::FromCStr(sound);
    record.language = language;
    return record;
}

// In the text a backslash is doubled, in the sound path it becomes a slash. The path's backslashes
// must be turned before its apostrophes are escaped: otherwise the escape's own backslash in
// "it\'s/x.ogg" would become a slash as well.
TEST(FormatTextRecord, EscapesTheTextAndTurnsTheSoundPathsBackslashes) {
    struct Case {
        TTextRecord record;
        const wchar_t* literal;
    } cases[] = {
        {Record("It's", "speech\\a.ogg", 3), L"{text='It\\'s',sound='speech/a.ogg',language=3}"},
        {Record("", "", -1), L"{text='',sound='',language=-1}"},
        // The backslash is doubled before the apostrophe gains its own.
        {Record("a\\'b", "it's\\x.ogg", 0), L"{text='a\\\\\\'b',sound='it\\'s/x.ogg',language=0}"},
    };
    for (const Case& c : cases) EXPECT_STREQ(FormatTextRecord(c.record).wc_str(), c.literal);
}

// A recording opener on PATH writes each argument it got on a line of its own.
TEST(OpenWithDesktop, PassesThePathAsOneArgumentWithoutAShell) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tes-opener-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path record = dir / "arguments";
    {
        std::ofstream opener(dir / "xdg-open");
        // The script writes the argument count and then the arguments to a ".part" file and
        // renames it when done, so the waiting loop never finds a half-written record.
        opener << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".part'\nmv '"
               << record.string() << ".part' '" << record.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // Quotes, spaces, a semicolon and a command substitution: a shell would split or run parts of
    // this. The expected count of 1 and the unchanged path show that none took part.
    const std::string path = fs::current_path().string() + "/gfx/it's a \"tree\"; $(rm -rf x).png";
    ASSERT_TRUE(OpenWithDesktop(path));
    // The opener is a process of its own and may still be running when the call returns, so the
    // record is awaited for up to 200 times 20 ms, about four seconds.
    for (int i = 0; i < 200 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    setenv("PATH", oldPath.c_str(), 1);
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + path + "\n");

    // The old PATH is left out this time, so an opener installed on the machine cannot be found in
    // place of the removed one.
    setenv("PATH", dir.string().c_str(), 1);
    fs::remove(dir / "xdg-open");
    EXPECT_FALSE(OpenWithDesktop(path)); // no opener at all: a logged failure
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
}

} // namespace
