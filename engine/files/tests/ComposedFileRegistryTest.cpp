/*
 * Exercises the process-wide container registry with real files in a temporary folder and checks
 * what comes back when a name is opened. A test writes containers or plain files, opens a main
 * container or sets a game folder, and then reads by name through TFile, TMemoryFile or both. In a
 * packed game the main container is opened first, and InitRegistry or RegisterParts then adds the
 * other containers. The registry, the main index and the game folder are state shared by the
 * tests, so the fixture resets them around each one.
 */
#include "files/ComposedFileRegistry.h"
#include "files/ComposedFileFormat.h"
#include "files/ComposedFileWriter.h"
#include "files/GameFileHooks.h"
#include "files/PasswordScrambler.h"
#include "files/TComposedFile.h"
#include "files/TFile.h"
#include "files/TMemoryBuffer.h"
#include "files/TMemoryFile.h"
#include "platform/ProgramDataDir.h"

#include "ComposedTestWriter.h"
#include "FilesTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The registry is process-wide: every test starts from an unpacked game with
// no containers and leaves it so.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    void Reset() {
        // Text that starts with "<?xml" is no container, so opening this file as the main one is
        // what puts the registry back into the unpacked state.
        WriteBytes(folder.Path("plain.ked"), "<?xml");
        LogCapture quiet;
        OpenMainComposedFile(folder.WxPath("plain.ked"), L"");
        // The index, the container list and the game folder are each cleared explicitly. Otherwise
        // entries found by hash, parts found by number or the folder bound of one test could
        // answer in the next.
        GetMainIndex().Clear();
        DestroyRegistry();
        SetGameFolder(wxString());
    }

    // Returns the full path of the written file, so that a call can stand directly inside the call
    // that opens the container.
    wxString Write(const std::string& name, const std::string& bytes) {
        WriteBytes(folder.Path(name), bytes);
        return folder.WxPath(name);
    }

    // Reads through TFile. Failure comes back as a marker text, so it can be compared like content
    // and stays distinct from an empty file. The string is zero-filled to the reported size, so a
    // short read shows as trailing zero bytes in the comparison.
    static std::string OpenByName(const wxString& name) {
        TFile file;
        if (!file.Open(name)) return "<failed>";
        std::string bytes(static_cast<size_t>(file.GetSize()), '\0');
        file.Read(bytes.data(), file.GetSize());
        return bytes;
    }

    // The second way to read, through TMemoryFile. The bytes are copied into the string before the
    // memory file goes out of scope.
    static std::string MemoryByName(const wxString& name) {
        TMemoryFile memory;
        if (!ReadFileToMemory(memory, name)) return "<failed>";
        return std::string(reinterpret_cast<char*>(memory.GetBuffer()),
                           static_cast<size_t>(memory.GetSize()));
    }

    // A packed game: "door.png" and "music.ogg" in the main container, and
    // "far.png" in numbered part file 1 (without header) and "near.png" in
    // part 2 (with header), reached through the main index.
    void OpenPackedGame() {
        // The four filler bytes put "far!" at offset 4, which proves that reading starts at the
        // entry's offset and not at the start of the part file.
        Write("Game.k001", "0123far!");
        Write("Game.k002", WritePartWithHeader("near"));
        // The last two entries carry no bytes here but point into part files: "far.png" to part 1,
        // offset 4, length 4, and "near.png" to part 2, offset 8, length 4, past the header.
        // Changing the part files means changing these numbers too.
        const std::vector<TestEntry> entries = {
            {"door.png", "DOOR", kEntryScrambled},
            {"music.ogg", "MUSIC"},
            {"far.png", "", 0, 1, 0, 4, 4},
            {"near.png", "", 0, 2, 0, 8, 4},
        };
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // test body still runs on after a failure here.
        ASSERT_TRUE(OpenMainComposedFile(Write("Game.tes", WriteTes5(entries, L"pw")), L"pw"));
        // The order matters: a part's number is its place in this list counted from 1, and the
        // main container stands last.
        InitRegistry(L"pw",
                     {folder.WxPath("Game.k001"), folder.WxPath("Game.k002"), folder.WxPath("Game.tes")});
    }

    // GoogleTest builds a new fixture object for each test, so this folder is constructed anew
    // each time as well.
    TempFolder folder;
};

TEST_F(RegistryTest, UnpackedGameOpensTheDiskFileOfAnEntryName) {
    Write("door.png", "disk door");
    SetGameFolder(wxString::FromStdString(folder.Root()));
    EXPECT_FALSE(ComposedFilesActive());
    // Unpacked, the suffix "#s#002#00017#" is dropped and the rest, "door.png", is looked up in
    // the game folder.
    EXPECT_EQ(OpenByName(L"door.png#s#002#00017#"), "disk door");
    EXPECT_EQ(MemoryByName(L"door.png#s#002#00017#"), "disk door");
    EXPECT_TRUE(GameFileExists(L"door.png#s#002#00017#"));
    EXPECT_FALSE(GameFileExists(L"window.png"));
}

TEST_F(RegistryTest, PackedGameFindsEntriesByTheHashOfTheirPath) {
    OpenPackedGame();
    ASSERT_TRUE(ComposedFilesActive());
    EXPECT_EQ(GetMainComposedFile().GetEntryCount(), 0) << "served from the main index";
    // The suffix asks for entry 17, but this game has only four entries. The read succeeds because
    // the path before the suffix is what gets looked up.
    EXPECT_EQ(OpenByName(L"door.png#s#002#00017#"), "DOOR") << "stored scrambled, read as stored";
    EXPECT_EQ(MemoryByName(L"music.ogg"), "MUSIC");
    EXPECT_EQ(OpenByName(L"far.png"), "far!");
    EXPECT_EQ(OpenByName(L"near.png#k#000#00003#"), "near");
    TFile file;
    ASSERT_TRUE(file.Open(L"door.png"));
    // Reading does not unscramble anything; this flag is how a caller learns that the bytes it got
    // are scrambled.
    EXPECT_TRUE(file.IsScrambled());
}

// A path without an extension is found by the entry name the writer hands
// out for it, in a built game and in the unpacked one alike.
TEST_F(RegistryTest, EntryWithoutExtensionIsFoundByItsHandedOutName) {
    TComposedFile c;
    c.ResetIndex(0, kComposedMain, true);
    TMemoryBuffer readme;
    readme.Append("read me", 7);
    wxString name;
    ASSERT_TRUE(c.AddBuffer(&readme, wxString(L"data/README"), name, 0));
    // The suffix is built from the kind letter, a three-digit part and a five-digit entry number:
    // here the main container, part 0, entry 0.
    EXPECT_EQ(name.ToUtf8(), "data/README#k#000#00000#");
    ASSERT_TRUE(c.Write(true, folder.WxPath("Game.tes"), L"pw", nullptr, nullptr, nullptr));
    ASSERT_TRUE(OpenMainComposedFile(folder.WxPath("Game.tes"), L"pw"));
    EXPECT_EQ(MemoryByName(name), "read me");
    EXPECT_EQ(OpenByName(name), "read me");

    // Goes back to the unpacked state in the middle of the test. The name is a plain string and
    // survives, so the same name can now be tried against a file on disk.
    Reset();
    std::filesystem::create_directory(folder.Path("data"));
    Write("data/README", "on disk");
    SetGameFolder(wxString::FromStdString(folder.Root()));
    EXPECT_EQ(OpenByName(name), "on disk");
}

TEST_F(RegistryTest, PackedGameLogsNamesItCannotOpen) {
    OpenPackedGame();
    LogCapture log;
    EXPECT_EQ(OpenByName(L"missing.png"), "<failed>");
    EXPECT_TRUE(log.Contains("missing.png could not be opened"));
    // While packed, a true answer for a name with a suffix does not mean that it will open. The
    // same path without the suffix is really looked up and found missing.
    EXPECT_TRUE(GameFileExists(L"missing.png#s#000#00001#")) << "a '#' counts as present while packed";
    EXPECT_FALSE(GameFileExists(L"missing.png"));
}

TEST_F(RegistryTest, EntryFlagsComeFromTheMainIndex) {
    OpenPackedGame();
    // Starts at a value that neither a plain nor a scrambled entry has, so the check below also
    // shows that the call wrote the flags.
    int64_t flags = -1;
    ASSERT_TRUE(GetEntryFlags(L"door.png", flags));
    EXPECT_EQ(flags, kEntryScrambled);
    EXPECT_FALSE(GetEntryFlags(L"window.png", flags));
}

TEST_F(RegistryTest, ContainerPathTellsWholeFilesApart) {
    OpenPackedGame();
    wxString path;
    // The result tells whether the entry starts its container file, not whether it was found: the
    // path is filled in although the answer is false.
    EXPECT_FALSE(GetEntryContainerPath(L"door.png", path)) << "not at offset 0";
    EXPECT_EQ(path, folder.WxPath("Game.tes"));
    // "far.png" lies at offset 4 of its part file, so this answer is false too, with the part file
    // as the path.
    EXPECT_EQ(GetEntryContainerPath(L"far.png", path), false);
    EXPECT_EQ(path, folder.WxPath("Game.k001"));
}

TEST_F(RegistryTest, SavegameNamesGoToTheSavegameContainerByNumber) {
    OpenPackedGame();
    const std::vector<TestEntry> entries = {{"ktp_savedata.xml", "SAVE"}, {"thumb.webp", "THUMB"}};
    // The savegame container has a password of its own, different from the game's, and is
    // registered beside the open main container.
    ASSERT_TRUE(RegisterComposedFile(Write("savegame01.dat", WriteTes5(entries, L"save")), L"save"));
    EXPECT_EQ(OpenByName(L"ktp_savedata.xml#g#-01#00000#"), "SAVE");
    // Only the number selects a savegame entry: "anything.webp" matches no entry name, yet number
    // 1 gives the second entry, "thumb.webp".
    EXPECT_EQ(OpenByName(L"anything.webp#g#-01#00001#"), "THUMB");
    EXPECT_EQ(GetSavegameComposedFile().GetEntryCount(), 2) << "never fills the main index";
    int64_t flags = -1;
    EXPECT_TRUE(GetEntryFlags(L"thumb.webp#g#-01#00001#", flags));
    EXPECT_EQ(flags, 0);
}

TEST_F(RegistryTest, EntryCopiesOutToATemporaryFile) {
    const std::vector<TestEntry> entries = {{"ktp_savedata.xml", "SAVE"}, {"thumb.webp", "THUMB"}};
    // No main container is open in this test; the savegame container serves its entries without
    // one.
    ASSERT_TRUE(RegisterComposedFile(Write("savegame02.dat", WriteTes5(entries, L"save")), L"save"));
    wxString path;
    // The name before the suffix again matches no entry, and number 1 picks the thumbnail. The
    // copy keeps the extension of the wanted file name.
    ASSERT_TRUE(ExtractFileFromContainers(L"t.webp#g#-01#00001#", path, L"dir/copy.webp"));
    EXPECT_TRUE(path.EndsWith(L".webp"));
    EXPECT_EQ(ReadBytes(path.ToUtf8()), "THUMB");
    // The copy stays on disk after the call, so the test deletes it itself.
    std::filesystem::remove(path.ToUtf8());
}

TEST_F(RegistryTest, OldLayoutGameServesEntriesByNumber) {
    const std::vector<TestEntry> entries = {{"", "zero"}, {"", "one"}};
    ASSERT_TRUE(OpenMainComposedFile(Write("Old.tes", WriteTes3(entries, L"pw")), L"pw"));
    EXPECT_TRUE(ComposedFilesActive());
    // Entries are counted from 0 and the name before the suffix plays no part: number 1 is the
    // second entry, and number 2 is past the end of two entries and fails.
    EXPECT_EQ(OpenByName(L"a.png#k#000#00001#"), "one");
    EXPECT_EQ(MemoryByName(L"b.png#k#000#00000#"), "zero");
    EXPECT_EQ(OpenByName(L"c.png#k#000#00002#"), "<failed>");
}

TEST_F(RegistryTest, ResolvesTheShapesOfEntryNames) {
    struct Case {
        const char* what;
        const wchar_t* name;
        bool resolves;
        TResolvedEntryName expected;
    };
    // The expected values are number, part and kind, so number and part stand in the opposite
    // order to the name: "#s#002#00017#" becomes {17, 2, 1}. The two forms without a leading kind
    // letter get kinds of their own, 7 and 8.
    const std::vector<Case> cases = {
        {"scene part", L"door.png#s#002#00017#", true, {17, 2, 1}},
        {"savegame", L"x.xml#g#-01#00000#", true, {0, -1, 4}},
        {"video", L"intro.ogv#m#007#00000#", true, {0, 7, 3}},
        {"numbered part", L"x.png#003#000017#", true, {17, 3, 7}},
        {"whole part", L"Videos.kv#004#m00000#", true, {0, 4, 8}},
        {"unknown letter", L"door.png#q#002#00017#", false, {}},
        {"plain path", L"door.png", false, {}},
    };
    for (const Case& c : cases) {
        TResolvedEntryName resolved;
        ASSERT_EQ(ResolveEntryName(c.name, resolved), c.resolves) << c.what;
        // A name that does not resolve has no expected values, so what the call left in the result
        // is not compared.
        if (!c.resolves) continue;
        EXPECT_EQ(resolved.number, c.expected.number) << c.what;
        EXPECT_EQ(resolved.part, c.expected.part) << c.what;
        EXPECT_EQ(resolved.kind, c.expected.kind) << c.what;
    }
}

TEST_F(RegistryTest, PartFilesTakeTheirNumberInTheExtension) {
    Write("Game.tes", WriteTes5({}, L"pw"));
    ASSERT_TRUE(OpenMainComposedFile(folder.WxPath("Game.tes"), L"pw"));
    const wxString scenes = folder.WxPath("Scenes.ks");
    const wxString videos = folder.WxPath("Videos.kv");
    LogCapture quiet;
    // After the password come pairs of a count and a base path; here they ask for two scene
    // containers, one character container, no interface container and one video container. None of
    // these part files is on disk, so the test covers registration and paths, not reading.
    RegisterParts(L"pw", 0, L"", 2, scenes, 1, folder.WxPath("Chars.kc"), 0, L"", 1, videos);
    TResolvedEntryName scene1{0, 1, 1};
    ASSERT_NE(GetContainerOfEntry(scene1), nullptr);
    // Two scene containers are numbered 0 and 1, and the number is appended as three digits: part
    // 1 is "Scenes.ks001".
    EXPECT_EQ(GetContainerOfEntry(scene1)->GetPath(), scenes + L"001");
    EXPECT_EQ(GetContainerOfEntry({0, -1, 1}), nullptr) << "part -1 needs exactly one scene container";
    ASSERT_NE(GetContainerOfEntry({0, -1, 2}), nullptr);
    // A single container of a kind answers to part -1 and uses the base path as it is, without a
    // number.
    EXPECT_EQ(GetContainerOfEntry({0, -1, 2})->GetPath(), folder.WxPath("Chars.kc"));
    wxString path;
    ASSERT_TRUE(GetEntryContainerPath(L"intro.ogv#m#007#00000#", path));
    // One video container is registered, yet part 7 resolves: the part number from the name goes
    // straight into the extension.
    EXPECT_EQ(path, videos + L"007");
}

// A count of part files the game sets makes that many containers, up to the
// thousand that three digits of an entry name can reach; past them one line
// per kind. A count below one makes none.
TEST_F(RegistryTest, PartFileCountsAreBoundedByWhatEntriesCanName) {
    Write("Game.tes", WriteTes5({}, L"pw"));
    ASSERT_TRUE(OpenMainComposedFile(folder.WxPath("Game.tes"), L"pw"));
    const wxString scenes = folder.WxPath("Scenes.ks");
    // There is no reset between the two rounds. The second one finds part 999 gone, so it also
    // shows that registering again replaces the containers of the round before.
    for (const int count : {INT_MAX, -5}) {
        LogCapture log;
        RegisterParts(L"pw", 0, L"", count, scenes, count, folder.WxPath("Chars.kc"), count,
                      folder.WxPath("Faces.kc"), 0, L"");
        const bool most = count > 0;
        for (const uint32_t kind : {kComposedScenes, kComposedCharacters, kComposedInterfaces}) {
            // A thousand containers are numbered 0 to 999, so 999 is the last that exists and 1000
            // is the first that does not.
            EXPECT_EQ(GetContainerOfEntry({0, 999, kind}) != nullptr, most) << count << " kind " << kind;
            EXPECT_EQ(GetContainerOfEntry({0, 1000, kind}), nullptr) << count << " kind " << kind;
        }
        if (most) EXPECT_EQ(GetContainerOfEntry({0, 999, kComposedScenes})->GetPath(), scenes + L"999");
        // The capture is new in each round: three lines for the three oversized counts, none for
        // the negative one.
        EXPECT_EQ(log.Count("containers; the first 1000 are read."), most ? 3 : 0) << log.Text();
        for (const char* what : {"scene", "character", "interface"})
            EXPECT_EQ(log.Contains("asks for 2147483647 " + std::string(what) + " containers"), most) << what;
    }
}

TEST_F(RegistryTest, NumberedPartsComeFromTheContainerListButItsLast) {
    OpenPackedGame();
    EXPECT_EQ(GetContainerOfEntry({0, 1, 7})->GetPath(), folder.WxPath("Game.k001"));
    EXPECT_EQ(GetContainerOfEntry({0, 2, 7})->GetPath(), folder.WxPath("Game.k002"));
    // Number 0 and number 3, the main container's own place in the list of three, both give the
    // main container. The addresses are compared, so it must be the same object and not a second
    // one on the same file.
    EXPECT_EQ(GetContainerOfEntry({0, 0, 7}), &GetMainComposedFile());
    EXPECT_EQ(GetContainerOfEntry({0, 3, 7}), &GetMainComposedFile());
}

TEST_F(RegistryTest, VideoPartFileIsReadUnscrambledWithoutChangingIt) {
    // Videos are addressed by their kind letter while no main index is filled.
    ASSERT_TRUE(OpenMainComposedFile(Write("Game.tes", WriteTes3({}, L"pw")), L"pw"));
    const wxString videos = folder.WxPath("Videos.kv");
    RegisterParts(L"pw", 0, L"", 0, L"", 0, L"", 0, L"", 1, videos);
    std::string plain(500, '\0');
    // Counting bytes that wrap around after 255, so bytes that were moved or changed show up in
    // the comparison.
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>(i);
    std::string stored = plain;
    // Only the first 300 of the 500 bytes are scrambled, as in a stored video part; the other 200
    // stay plain.
    ScrambleBytes(reinterpret_cast<uint8_t*>(stored.data()), 300, L"video");
    Write("Videos.kv007", stored);

    wxString path;
    ASSERT_TRUE(PrepareVideoPartFile(L"intro.ogv#m#007#00000#", path, L"video"));
    EXPECT_EQ(path, videos + L"007");
    EXPECT_EQ(ReadBytes(folder.Path("Videos.kv007")), stored) << "the game file is never changed";
    std::string read = ReadBytes(folder.Path("Videos.kv007"));
    // The whole buffer is passed, starting at offset 0, but only the scrambled head may change.
    // Applied to the stored bytes it gives the plain ones back, and the 200 bytes after the head
    // must come through untouched.
    ScrambleHeadBytes(reinterpret_cast<uint8_t*>(read.data()), read.size(), 0, L"video");
    EXPECT_EQ(read, plain);
    // Releasing must leave the file alone as well, so the bytes on disk are compared once more.
    EXPECT_TRUE(ReleaseVideoPartFile(L"intro.ogv#m#007#00000#", L"video"));
    EXPECT_EQ(ReadBytes(folder.Path("Videos.kv007")), stored);
    // A plain path names no video part and is turned down.
    EXPECT_FALSE(PrepareVideoPartFile(L"door.png", path, L"video"));
}

// A name from game data reaches only regular files inside the game folder,
// by its text and by where its links lead; each refusal is one line, said
// once for the name, and nothing outside is read. A pipe refused in time is
// one that no open waited on.
TEST_F(RegistryTest, NamesFromGameDataStayInsideTheGameFolder) {
    std::filesystem::create_directories(folder.Path("game/sub"));
    Write("game/door.png", "inside");
    Write("secret.txt", "outside");
    std::filesystem::create_symlink(folder.Path("secret.txt"), folder.Path("game/out.png"));
    // This link leads from a subfolder back up to the game folder, so a path through it crosses a
    // link and still ends inside.
    std::filesystem::create_symlink(folder.Path("game"), folder.Path("game/sub/up"));
    // A relative link target counts from the folder of the link, here the game folder itself.
    std::filesystem::create_symlink("door.png", folder.Path("game/in.png"));
    std::filesystem::create_symlink(folder.Path("game/door.png"), folder.Path("game/sub/absolute-in.png"));
    std::filesystem::create_symlink("/dev/zero", folder.Path("game/zero.png"));
    // Nothing ever opens this pipe for writing, so a blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(folder.Path("game/pipe.png").c_str(), 0600), 0);
    const wxString game = folder.WxPath("game");
    SetGameFolder(game);
    constexpr const char* kOutside = "the name leads outside the game folder.";
    constexpr const char* kNotRegular = "it is not a regular file.";
    struct Case {
        const char* what;
        wxString name;
        const char* refusal; // null: it opens and reads "inside"
    };
    // The place is judged before the type: "zero.png" leads to a device but is refused for leading
    // outside, while the pipe and the folder lie inside and are refused for what they are. Paths
    // that leave a folder and come back, with either kind of slash, are allowed.
    const std::vector<Case> cases = {
        {"plain", L"door.png", nullptr},
        {"down and up again", L"sub/../door.png", nullptr},
        {"backslashes", L"sub\\..\\door.png", nullptr},
        {"absolute inside", game + L"/door.png", nullptr},
        {"a link inside", L"in.png", nullptr},
        {"an absolute link inside", L"sub/absolute-in.png", nullptr},
        {"through a linked folder inside", L"sub/up/door.png", nullptr},
        {"parent", L"../secret.txt", kOutside},
        {"deeper parent", L"sub/../../secret.txt", kOutside},
        {"absolute outside", folder.WxPath("secret.txt"), kOutside},
        {"absolute with parent", game + L"/../secret.txt", kOutside},
        {"entry name leading out", L"./../secret.txt#s#000#00001#", kOutside},
        {"a link leading out", L"out.png", kOutside},
        {"a device by its name", L"/dev/zero", kOutside},
        {"a link to a device", L"zero.png", kOutside},
        {"a pipe", L"pipe.png", kNotRegular},
        {"a folder", L"sub", kNotRegular},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the count of refusals below belongs to this name
        // alone.
        LogCapture log;
        const std::string read = OpenByName(c.name);
        EXPECT_EQ(read, c.refusal == nullptr ? "inside" : "<failed>") << c.what;
        EXPECT_EQ(MemoryByName(c.name), c.refusal == nullptr ? "inside" : "<failed>") << c.what;
        EXPECT_EQ(GameFileExists(c.name), c.refusal == nullptr) << c.what;
        if (c.refusal == nullptr) {
            EXPECT_FALSE(log.Contains("Refused")) << c.what << "\n" << log.Text();
            continue;
        }
        // The line names the file: an entry name without its suffix.
        const std::string name = c.name.ToUtf8();
        // Without a '#', find gives npos and substr keeps the whole name;
        // "./../secret.txt#s#000#00001#" is cut to "./../secret.txt".
        const std::string line = "Refused to open '" + name.substr(0, name.find('#')) + "': " + c.refusal;
        // A refusal is said once for a name, so each refused name may stand only once in the
        // table; a repeated one would find no line to count.
        EXPECT_EQ(log.Count("Refused"), 1) << c.what << ": one line for the three asks\n" << log.Text();
        EXPECT_TRUE(log.Contains(line)) << c.what << "\n" << log.Text();
    }
}

// A tool or an editor on a project it trusts names files itself: nothing
// bounds where they lie, but a pipe or a device is still no file to read.
TEST_F(RegistryTest, WithoutAGameFolderOnlyRegularFilesAreRead) {
    Write("secret.txt", "outside");
    ASSERT_EQ(mkfifo(folder.Path("pipe.png").c_str(), 0600), 0);
    LogCapture log;
    EXPECT_EQ(OpenByName(folder.WxPath("secret.txt")), "outside");
    EXPECT_EQ(OpenByName(folder.WxPath("pipe.png")), "<failed>");
    // This device never reaches an end, so an attempt to read it whole would not finish.
    EXPECT_EQ(MemoryByName(L"/dev/zero"), "<failed>");
    // One line for the pipe, asked for through TFile, and one for the device, asked for through
    // TMemoryFile: both ways of reading make the same check.
    EXPECT_EQ(log.Count("it is not a regular file."), 2) << log.Text();
}

// A file that gives fewer bytes than its length says (a kernel file gives a
// few of its page) is not read whole: a failure, not an empty success.
TEST_F(RegistryTest, AFileThatEndsBeforeItsLengthIsNotRead) {
    const wxString shortFile(L"/sys/devices/system/cpu/online");
    // The file is provided by the Linux kernel; where it does not exist, the test is skipped
    // instead of failing.
    if (!std::filesystem::exists("/sys/devices/system/cpu/online")) GTEST_SKIP() << "no sysfs here";
    TMemoryFile memory;
    LogCapture log;
    EXPECT_FALSE(ReadResourceFileToMemory(memory, shortFile));
    EXPECT_TRUE(log.Contains("ends after")) << "said in the log";
}

// The debug console's skin and font, the editor's definitions, are the
// program's own data, not the game's: they open wherever the game folder
// is; beside that data the bound holds.
TEST_F(RegistryTest, TheProgramsOwnDataOpensWhateverTheGameFolder) {
    std::filesystem::create_directories(folder.Path("game"));
    SetGameFolder(folder.WxPath("game"));
    // The folder name is appended without a separator, so the directory has to come with one at
    // its end.
    const wxString skins = GetProgramDataDir() + L"skins";
    LogCapture log;
    EXPECT_NE(OpenByName(skins + L"/0/check.png"), "<failed>");
    EXPECT_FALSE(log.Contains("outside the game folder"));
    // The text starts with the skins folder, but the two steps up lead to the folder above the
    // program's data. The exception goes by where a path ends up, not by how it begins.
    EXPECT_EQ(OpenByName(skins + L"/../../CMakeLists.txt"), "<failed>") << "beside the program's data";
    EXPECT_EQ(OpenByName(skins + L"-not/0/check.png"), "<failed>") << "not there";
    EXPECT_TRUE(IsProgramDataFile(skins + L"/0/check.png"));
    EXPECT_FALSE(IsProgramDataFile(skins + L"/../../CMakeLists.txt"));
    EXPECT_FALSE(IsProgramDataFile(L"skins/0/check.png")) << "a game's own folder named skins";
    // The game folder takes precedence: the path that counted as program data above now belongs to
    // the game.
    SetGameFolder(GetProgramDataDir());
    EXPECT_FALSE(IsProgramDataFile(skins + L"/0/check.png")) << "a game in the program's folder: the game's";
}

TEST_F(RegistryTest, RelativeGameFolderStillKeepsAbsoluteNamesOut) {
    Write("secret.txt", "outside");
    std::filesystem::create_directories(folder.Path("game"));
    Write("game/door.png", "inside");
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end. The checks in between are all EXPECT, because a failed ASSERT would return before that
    // happens.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path("game"));
    SetGameFolder(L".");
    LogCapture log;
    EXPECT_EQ(OpenByName(L"door.png"), "inside");
    // The folder "." has to be turned into its real place before it is compared; only then does an
    // absolute name count as inside it.
    EXPECT_EQ(OpenByName(folder.WxPath("game/door.png")), "inside");
    EXPECT_EQ(OpenByName(folder.WxPath("secret.txt")), "<failed>");
    std::filesystem::current_path(previous);
}

TEST_F(RegistryTest, IsComposedFileLooksAtTheMagic) {
    // Containers without entries are enough, since the first bytes decide and not the extension.
    // Both layouts are recognized, and a file that does not exist simply answers false.
    EXPECT_TRUE(IsComposedFile(Write("a.tes", WriteTes5({}, L""))));
    EXPECT_TRUE(IsComposedFile(Write("b.tes", WriteTes3({}, L""))));
    EXPECT_FALSE(IsComposedFile(Write("c.ked", "<?xml")));
    EXPECT_FALSE(IsComposedFile(folder.WxPath("none")));
}

} // namespace
