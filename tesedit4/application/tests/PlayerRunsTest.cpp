// Test runs of the player as argument vectors: the settings' options, the
// profiler's extra options before the path, a path or scene name with blanks
// or quotes kept as one argument, the numbered save sequence, and a player
// that is missing or not executable refused before anything starts.

#include "application/PlayerRuns.h"
#include "platform/TConfigFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Each case's ini text becomes settings, ReadPlayerRunOptions turns those into options, and
// BuildPlayerCommandLine joins them with the rest. The whole vector is compared, so a wrong order,
// a split path or a stray empty argument fails the case.
TEST(PlayerRuns, TheArgumentsFollowTheSettingsTheExtraOptionsAndTheScene) {
    struct Case {
        const char* name;
        const char* ini;
        // One string that is split at its blanks; a blank at its end must not add an empty
        // argument.
        const char* extra;
        const char* path;
        // Passed whole after "-sc", whatever blanks or quotes it holds; when empty, "-sc" is left
        // out too.
        const char* scene;
        Args expected;
    };
    // "-w" stands in every case but the fullscreen one, where "-r Desktop" takes its place. An
    // unknown log level drops "-ll" together with its value.
    const Case cases[] = {
        {"no settings", "", "", "/home/user/game.ked", "", {"/opt/editor/tesplayer", "-w", "/home/user/game.ked"}},
        {"log level in lower case", "[General]\nPlayerLogLevel=warning\n", "", "/g.ked", "",
         {"/opt/editor/tesplayer", "-w", "-ll", "warning", "/g.ked"}},
        {"log level in any case", "[General]\nPlayerLogLevel=INFO\n", "", "/g.ked", "",
         {"/opt/editor/tesplayer", "-w", "-ll", "info", "/g.ked"}},
        {"unknown log level", "[General]\nPlayerLogLevel=loud\n", "", "/g.ked", "",
         {"/opt/editor/tesplayer", "-w", "/g.ked"}},
        {"every switch",
         "[General]\nTextureCompression=1\nPlayerFullscreen=1\nPlayerNoSound=1\nPlayerNoVideos=1\n"
         "PlayerLogLevel=Error\n",
         "", "/g.ked", "",
         {"/opt/editor/tesplayer", "-tc", "-r", "Desktop", "-ns", "-nv", "-ll", "error", "/g.ked"}},
        {"profiler options before the path", "", "-deb 127.0.0.1:40001 -prof frame ", "/g.ked", "",
         {"/opt/editor/tesplayer", "-w", "-deb", "127.0.0.1:40001", "-prof", "frame", "/g.ked"}},
        {"a path with blanks", "", "", "/home/my games/a b.ked", "",
         {"/opt/editor/tesplayer", "-w", "/home/my games/a b.ked"}},
        {"a scene", "", "", "/g.ked", "Hall", {"/opt/editor/tesplayer", "-w", "/g.ked", "-sc", "Hall"}},
        {"a scene name that looks like options", "", "", "/g.ked", "a\" -ll info \"b",
         {"/opt/editor/tesplayer", "-w", "/g.ked", "-sc", "a\" -ll info \"b"}},
    };
    for (const Case& c : cases) {
        TConfigFile settings = TConfigFile::ParseText(c.ini, std::strlen(c.ini), false);
        EXPECT_EQ(
            BuildPlayerCommandLine("/opt/editor/", ReadPlayerRunOptions(&settings), c.extra, c.path, c.scene),
            c.expected)
            << c.name;
    }
    // An editor folder with a blank (or written with backslashes) is one program.
    EXPECT_EQ(BuildPlayerCommandLine("/opt/my editor\\", {}, "", "/g.ked", "").front(),
              "/opt/my editor/tesplayer");
}

TEST(PlayerRuns, TheNextSequenceFileRaisesTheTrailingNumber) {
    struct Case {
        const wchar_t* path;
        const wchar_t* next;
    };
    // The number is padded to four digits and may grow past them: 9999 gives 10000. In a name of
    // digits alone the first one stays, so 2024 keeps its 2 and 024 becomes 0025. In a very long
    // run of digits only the tail is counted up, so the six leading nines stay. A dot in a
    // folder's name starts no extension.
    const Case cases[] = {
        {L"/g/adv.ked", L"/g/adv0001.ked"},       {L"/g/adv0009.ked", L"/g/adv0010.ked"},
        {L"/g/adv0041.ked", L"/g/adv0042.ked"},   {L"/g/adv9999.ked", L"/g/adv10000.ked"},
        {L"/g/2024.ked", L"/g/20025.ked"},        {L"/g.v2/adv", L"/g.v2/adv0001"},
        {L"/g/.ked", L"/g/0001.ked"},             {L"", L""},
        {L"/g/a999999999999999999999999.ked", L"/g/a9999991000000000000000000.ked"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextSequencePath(wxString(c.path)).ToUtf8(), wxString(c.next).ToUtf8()) << wxString(c.path).ToUtf8();
    EXPECT_EQ(SequenceSaveLabel("Save as", wxString(L"/g/adv0001.ked")), "Save as 'adv0001.ked'");
    // A long name keeps its first ten characters and the last six before the extension, so the
    // sequence number stays readable.
    EXPECT_EQ(SequenceSaveLabel("Save as", wxString(L"/g/averyveryverylongname0001.ked")),
              "Save as 'averyveryv...me0001.ked'");
    EXPECT_EQ(SequenceSaveLabel("Save as", wxString()), "Save as");
}

TEST(PlayerRuns, APlayerThatIsMissingOrNotExecutableIsRefusedAndARealOneGetsItsArguments) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("h-runs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "my editor");
    const fs::path player = folder / "my editor" / "tesplayer";
    EXPECT_FALSE(StartPlayer({player.string(), "-w", "/g.ked"})) << "missing";
    {
        // The block closes the stream before the script is started: Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream script(player);
        // The script writes to a temporary name and then renames it, so the loop below finds
        // either no file or the complete list, never half of it.
        script << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"" << (folder / "args.txt").string()
               << ".tmp\" && mv \"" << (folder / "args.txt").string() << ".tmp\" \"" << (folder / "args.txt").string()
               << "\"\n";
    }
    EXPECT_FALSE(StartPlayer({player.string(), "-w", "/g.ked"})) << "not executable";
    // Folders normally carry execute permission as well, so checking that permission alone would
    // let this one through.
    fs::create_directories(folder / "dir" / "tesplayer");
    EXPECT_FALSE(StartPlayer({(folder / "dir" / "tesplayer").string()})) << "a folder";
    ::chmod(player.c_str(), 0755);
    ASSERT_TRUE(StartPlayer({player.string(), "-w", "/my games/a b.ked", "-sc", "a\" -x"}));
    std::string text;
    // The script runs on its own time, so its record is polled for up to 200 times 20 ms, about
    // four seconds. While the file is missing, the read leaves the text empty.
    for (int i = 0; i < 200 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(folder / "args.txt");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // "$@" leaves out the program's own name, so the list begins with "-w".
    EXPECT_EQ(text, "[-w]\n[/my games/a b.ked]\n[-sc]\n[a\" -x]\n");
    EXPECT_EQ(DescribeArguments({"/p/tesplayer", "-w", "/my games/a.ked"}), "/p/tesplayer -w \"/my games/a.ked\"");
    fs::remove_all(folder);
}

} // namespace
