/*
 * Runs the archive code on real zip files in a scratch folder. Packages are built with libzip and
 * passed to WriteFilesToZip, CopyPackageToZip, ExtractZipToFolder or the Linux exporter, and the
 * outcome is read back with libzip or from disk. A failed write is judged by three things
 * together: the returned false, the captured log line and the names left in the output folder.
 * Paths go through the fixture's scratch folder, so a case is little more than a few strings. The
 * tests at the end cover the rewritten start script and the export that joins it with a player
 * package and the game's files.
 */
#include "build/exporters/ZipArchives.h"
#include "build/BuildProgress.h"
#include "build/exporters/LinuxPlaformExporter.h"
#include "platform/TFileStream.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace {

wxString Wx(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

// The mode is the whole unix mode, file type included: 0100644 is a regular file, 040755 a folder
// and 0120777 a symbolic link whose target is the entry's bytes.
struct PackageEntry {
    std::string name;
    std::string bytes;
    uint32_t mode = 0100644;
};

// A package made with the zip library itself, entries with unix modes.
void WritePackage(const std::string& path, const std::vector<PackageEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const PackageEntry& e : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it at zip_close, so
        // the entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, 0);
        ASSERT_GE(index, 0) << e.name;
        // The upper 16 bits of the external attributes hold the unix mode: 0100755 is 0x81ED and
        // is stored as 0x81ED0000.
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, e.mode << 16);
    }
    // The file is written here; the calls before it only record what to add. A failed ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_EQ(zip_close(archive), 0);
}

struct ReadEntry {
    std::string bytes;
    uint32_t mode = 0;
};

// Entries are keyed by name, so with equal names the last one wins and size() counts distinct
// names. An archive that cannot be opened gives an empty map, which a caller notices through a
// wrong size or a throwing at().
std::map<std::string, ReadEntry> ReadArchive(const std::string& path) {
    std::map<std::string, ReadEntry> out;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        ReadEntry entry;
        entry.bytes.resize(stat.size);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        // An empty entry, such as a folder's, has nothing to read and keeps its empty string.
        if (stat.size > 0) zip_fread(file, entry.bytes.data(), stat.size);
        zip_fclose(file);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes);
        // Undoes the shift made in WritePackage, so the mode compares directly with the one put
        // in.
        entry.mode = attributes >> 16;
        out[stat.name] = entry;
    }
    // Closes the archive without writing to it. stat.name belongs to the archive, which is why the
    // map has to hold its own copy of the name by now.
    zip_discard(archive);
    return out;
}

// GoogleTest makes a new fixture object for each test, so every test starts with its own scratch
// folder.
class ZipTest : public ::testing::Test {
protected:
    ScratchDir home;
    void Put(const std::string& name, const std::string& bytes) {
        // The parent folders come first, so a name like "out/Scene000.ks" works in a scratch
        // folder that is still empty.
        std::filesystem::create_directories(std::filesystem::path(home / name).parent_path());
        home.Write(name, bytes);
    }
    // The archive is named relative to the scratch folder, but the files are passed on as given: a
    // bare "Scene000.ks" is looked for beside the archive, in "out" for "out/game.zip".
    bool WriteFiles(const std::string& archive, const std::vector<std::string>& files) {
        std::vector<wxString> names;
        for (const std::string& file : files)
            names.push_back(Wx(file));
        return WriteFilesToZip("assets", Wx(home / archive), names, false);
    }
    // The package at "package.zip" with the files added at the top.
    ZipCopyJob CopyJob(const std::string& archive, const std::vector<std::string>& files) {
        ZipCopyJob job;
        job.packagePath = Wx(home / "package.zip");
        // With this prefix a file arrives as plain "Scene000.ks", without a leading slash, and the
        // tests look it up under that name.
        job.prefix = Wx("/");
        job.outputPath = Wx(home / archive);
        for (const std::string& file : files)
            job.files.push_back(Wx(file));
        return job;
    }
    // What a failed write must leave as it was: the names in a folder.
    std::set<std::string> Names(const std::string& folder) {
        std::set<std::string> names;
        // With an error code a folder that is missing, or is really a file, gives an empty set
        // instead of an exception. The failure cases list such folders on purpose.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(home / folder, ignored))
            names.insert(entry.path().filename().string());
        return names;
    }
    // The log must have been started just before the call that is judged, or an earlier message
    // about the same archive would satisfy the search.
    void ExpectNotWritten(bool result, LogCapture& log, const std::string& archive) {
        EXPECT_FALSE(result);
        EXPECT_NE(log.Text().find("Could not write the archive " + home / archive), std::string::npos)
            << log.Text();
        // Asks for a regular file and not for mere existence, because in one case a folder carries
        // the archive's name and rightly stays.
        EXPECT_FALSE(std::filesystem::is_regular_file(home / archive)) << "nothing half-written is left";
    }
};

TEST_F(ZipTest, FilesGoUnderThePrefix) {
    Put("out/Scene000.ks", "scene");
    Put("out/Scene001.ks", "other scene");
    // One file is given relative to the archive's folder and one by its full path; both must end
    // up directly under "assets/".
    ASSERT_TRUE(WriteFiles("out/game.zip", {"Scene000.ks", home / "out/Scene001.ks"}));
    const auto entries = ReadArchive(home / "out/game.zip");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("assets/Scene000.ks").bytes, "scene");
    EXPECT_EQ(entries.at("assets/Scene001.ks").bytes, "other scene")
        << "a path in the folder is made relative";
}

// Ways an archive cannot be made that stop root too, as whom the tests run:
// permissions would not.
TEST_F(ZipTest, AnArchiveThatCannotBeMadeWhole) {
    // The package itself is sound, so a failing copy can be put down to the case and not to its
    // input.
    WritePackage(home / "package.zip", {{"tesplayer", "ELF", 0100755}});
    Put("out/Scene000.ks", "scene");
    Put("blocked", "a file where a folder must be");
    // A folder under the archive's own name: the output folder exists, yet the finished archive
    // cannot take its place.
    std::filesystem::create_directories(home / "out/taken.zip");
    // Each case goes through both writers. In the last one a good file precedes the missing one,
    // so the failure does not come from the first file listed.
    struct Case {
        const char* what;
        std::string archive;
        std::vector<std::string> files;
    } cases[] = {
        {"the output folder is missing", "out/none/game.zip", {"Scene000.ks"}},
        {"a folder has the archive's name", "out/taken.zip", {"Scene000.ks"}},
        {"a file stands where its folder must be", "blocked/game.zip", {"Scene000.ks"}},
        {"a produced file is missing", "out/game.zip", {"Scene000.ks", "gone.ks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = std::filesystem::path(c.archive).parent_path().string();
        // Taken anew for every case, since "out" already holds the scene and the folder taken.zip.
        // The comparison afterwards shows anything added or removed, whatever name a temporary
        // file has.
        const std::set<std::string> before = Names(folder);
        {
            // Each writer gets a log in its own scope, so the second cannot pass on the message
            // left by the first.
            LogCapture log;
            ExpectNotWritten(WriteFiles(c.archive, c.files), log, c.archive);
        }
        {
            LogCapture log;
            ExpectNotWritten(CopyPackageToZip(CopyJob(c.archive, c.files)), log, c.archive);
        }
        EXPECT_EQ(Names(folder), before) << "no temporary file is left behind";
    }
}

TEST_F(ZipTest, APackageCopyFailsForWhatItAddsBesidesTheGame) {
    // A stored entry whose bytes no longer match their checksum.
    const std::string player = "PLAYER-BYTES-0123456789";
    {
        int error = 0;
        zip_t* archive = zip_open((home / "damaged.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        const zip_int64_t index = zip_file_add(
            archive, "tesplayer", zip_source_buffer(archive, player.data(), player.size(), 0), 0);
        ASSERT_GE(index, 0);
        // Stored without compression, the player's bytes stand in the file as they are and can be
        // found by a plain search.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        ASSERT_EQ(zip_close(archive), 0);
        std::string bytes = home.Read("damaged.zip");
        // Turns the leading P into Q. The length and all offsets stay the same, so the archive
        // still opens and the mismatch shows only when the entry's data is checked against its
        // CRC.
        bytes[bytes.find(player)] = 'Q';
        home.Write("damaged.zip", bytes);
    }
    WritePackage(home / "package.zip", {{"tesplayer", "ELF", 0100755}});
    struct Case {
        const char* what;
        std::string archive;
        std::string package;
        std::vector<std::pair<std::string, std::string>> extraFiles;
    } cases[] = {
        {"the output folder is missing", "out/none/game.zip", "package.zip", {}},
        {"an extra file is missing", "out/game.zip", "package.zip", {{"icon.icns", home / "gone.icns"}}},
        {"a package entry cannot be read", "out/game.zip", "damaged.zip", {}},
    };
    // The folder starts empty, so any name found in it after a case was left by the copy.
    std::filesystem::create_directories(home / "out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No game files are listed, which leaves the output folder, the extra file or the package
        // entry as the cause of the failure.
        ZipCopyJob job = CopyJob(c.archive, {});
        job.packagePath = Wx(home / c.package);
        job.extraFiles = c.extraFiles;
        LogCapture log;
        ExpectNotWritten(CopyPackageToZip(job), log, c.archive);
        EXPECT_EQ(Names("out"), std::set<std::string>()) << "no temporary file is left behind";
    }
}

TEST_F(ZipTest, AnArchiveAlreadyThereIsReplacedOnlyByAWholeOne) {
    WritePackage(home / "package.zip", {{"tesplayer", "ELF", 0100755}});
    Put("out/Scene000.ks", "scene");
    // Stands for the result of an earlier build. Both writers then fail on "gone.ks" and must
    // leave it readable with its old content.
    WritePackage(home / "out/game.zip", {{"old.txt", "the last build's"}});
    EXPECT_FALSE(WriteFiles("out/game.zip", {"Scene000.ks", "gone.ks"}));
    EXPECT_FALSE(CopyPackageToZip(CopyJob("out/game.zip", {"Scene000.ks", "gone.ks"})));
    EXPECT_EQ(ReadArchive(home / "out/game.zip").at("old.txt").bytes, "the last build's");
    ASSERT_TRUE(CopyPackageToZip(CopyJob("out/game.zip", {"Scene000.ks"})));
    const auto entries = ReadArchive(home / "out/game.zip");
    // The two are tesplayer and Scene000.ks: a successful copy starts afresh and does not add to
    // the archive it replaces, so old.txt is gone.
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("Scene000.ks").bytes, "scene");
}

TEST_F(ZipTest, APackageCopyRenamesTransformsAndAddsTheGame) {
    // Each entry meets a different rule of the copy: renamed, changed by the first transform,
    // changed by the second, left out as a folder, skipped, and replaced by a file of the game.
    WritePackage(home / "package.zip", {{"bin/player.bin", "ELF", 0100755},
                                        {"Contents/Info.plist", "plist", 0100644},
                                        {"Info.txt", "text", 0100644},
                                        {"docs/", "", 040755},
                                        {"old.txt", "dropped", 0100644},
                                        {"Scene000.ks", "the package's own", 0100644}});
    Put("out/Scene000.ks", "the game's scene");
    ZipCopyJob job;
    job.packagePath = Wx(home / "package.zip");
    job.prefix = Wx("/");
    job.outputPath = Wx(home / "out/MyGame.zip");
    job.files = {Wx("Scene000.ks")};
    // Only the file name changes and the folder stays: bin/player.bin becomes bin/MyGame.bin.
    job.rename = {"player.bin", "MyGame.bin"};
    // A part of the name is enough to match: "old" drops old.txt, just as "Info.plist" below finds
    // Contents/Info.plist.
    job.skip = {Wx("old")};
    // The order of the transforms matters. Contents/Info.plist matches both "Info.plist" and
    // "Info" and must come out as "plist+1", not "plist+2" or "plist+1+2"; Info.txt matches only
    // the second and becomes "text+2".
    job.transforms.push_back(
        {Wx("Info.plist"), [](const std::string& b, const BuildSettingsList&) { return b + "+1"; }});
    job.transforms.push_back(
        {Wx("Info"), [](const std::string& b, const BuildSettingsList&) { return b + "+2"; }});
    ASSERT_TRUE(CopyPackageToZip(job));
    const auto entries = ReadArchive(home / "out/MyGame.zip");
    ASSERT_TRUE(entries.count("bin/MyGame.bin"));
    // The mask removes the file type bits, so 0100755 compares as 0755.
    EXPECT_EQ(entries.at("bin/MyGame.bin").mode & 0777, 0755u) << "the player stays executable";
    EXPECT_EQ(entries.at("Contents/Info.plist").bytes, "plist+1") << "only the first matching transform";
    EXPECT_EQ(entries.at("Info.txt").bytes, "text+2");
    EXPECT_FALSE(entries.count("old.txt"));
    EXPECT_FALSE(entries.count("docs/"));
    EXPECT_EQ(entries.at("Scene000.ks").bytes, "the game's scene")
        << "the game's file replaces the package's";
}

TEST_F(ZipTest, UnpackingCreatesSubFoldersAndStaysInsideTheFolder) {
    // Two entries belong in the folder. The others try to leave it by a parent path, by an
    // absolute path and as a symbolic link.
    WritePackage(home / "in.zip", {{"sub/deep/file.txt", "inside", 0100644},
                                   {"../x.txt", "outside", 0100644},
                                   {"/abs.txt", "outside", 0100644},
                                   {"link", "/etc/passwd", 0120777},
                                   {"top.txt", "top", 0100644}});
    std::filesystem::create_directories(home / "target");
    // Entries that may not be written are passed over and the call still succeeds, so true does
    // not mean that every entry is on disk.
    ASSERT_TRUE(ExtractZipToFolder(Wx(home / "in.zip"), Wx(home / "target/")));
    EXPECT_EQ(home.Read("target/sub/deep/file.txt"), "inside");
    EXPECT_EQ(home.Read("target/top.txt"), "top");
    // This is where "../x.txt" would land when resolved from the target folder.
    EXPECT_FALSE(std::filesystem::exists(home / "x.txt"));
    EXPECT_FALSE(std::filesystem::exists("/abs.txt"));
    EXPECT_FALSE(std::filesystem::exists(home / "target/link"));
    EXPECT_FALSE(ExtractZipToFolder(Wx(home / "none.zip"), Wx(home / "target/")));
}

// A folder unpacked into again may hold links of its own: an entry is
// written where the link leads only when that stays inside the folder.
TEST_F(ZipTest, UnpackingThroughALinkWritesOnlyInsideTheFolder) {
    std::filesystem::create_directories(home / "target/kept");
    std::filesystem::create_directories(home / "outside");
    home.Write("outside/editor.lua", "theirs");
    // Four links are set up: a file link and a folder link leading outside, a folder link that
    // stays within the target, and a link to a path that does not exist.
    std::filesystem::create_symlink(home / "outside/editor.lua", home / "target/editor.lua");
    std::filesystem::create_directory_symlink(home / "outside", home / "target/sub");
    std::filesystem::create_directory_symlink(home / "target/kept", home / "target/within");
    std::filesystem::create_symlink(home / "nowhere", home / "target/dangling");
    WritePackage(home / "update.zip", {{"editor.lua", "written", 0100644},
                                       {"sub/new.txt", "written", 0100644},
                                       {"within/file.txt", "kept inside", 0100644},
                                       {"dangling", "written", 0100644},
                                       {"config.ini", "plain", 0100644}});
    LogCapture log;
    // An entry refused because of a link does not fail the unpacking; config.ini, the last entry,
    // is still written.
    ASSERT_TRUE(ExtractZipToFolder(Wx(home / "update.zip"), Wx(home / "target/")));
    EXPECT_EQ(home.Read("outside/editor.lua"), "theirs");
    EXPECT_FALSE(std::filesystem::exists(home / "outside/new.txt"));
    // Opening the dangling link for writing would create the file it points to, so the absence of
    // that file shows the link was not followed.
    EXPECT_FALSE(std::filesystem::exists(home / "nowhere"));
    EXPECT_EQ(home.Read("target/kept/file.txt"), "kept inside");
    EXPECT_EQ(home.Read("target/config.ini"), "plain");
    // Each refused entry has its own log line with the path in the target folder, not the place
    // the link leads to.
    for (const char* name : {"editor.lua", "sub/new.txt", "dangling"})
        EXPECT_NE(log.Text().find(home / "target/" + std::string(name) +
                                  " leads out of the folder it is unpacked into and is not written."),
                  std::string::npos)
            << name << "\n"
            << log.Text();
    // A folder not made yet is made, as before.
    ASSERT_TRUE(ExtractZipToFolder(Wx(home / "update.zip"), Wx(home / "fresh/")));
    // The same archive unpacks here without obstacles, since the new folder has no links in it.
    EXPECT_EQ(home.Read("fresh/config.ini"), "plain");
}

// A small archive of zeros that unpacks to a great deal: 32 MiB from some
// 32 KiB. With a size declared that small, it says it unpacks to 100 bytes.
void WriteZeroBomb(const std::string& path, bool declaredSmall) {
    // A small ordinary file comes before the large entry, and the large entry lies two folders
    // deep, so a refusal may have both files and folders to take back.
    WritePackage(path, {{"a.txt", "first", 0100644}, {"sub/dir/zeros.bin", std::string(32 << 20, '\0'), 0100644}});
    if (!declaredSmall) return;
    std::string bytes = ReadFileToString(path.c_str());
    const std::string name = "sub/dir/zeros.bin";
    // The uncompressed size in the entry's local header and in its record
    // of the central directory, each just before the name's length.
    for (const auto& [signature, sizeAt, nameAt] :
         {std::tuple{std::string("PK\3\4"), 22, 30}, std::tuple{std::string("PK\1\2"), 24, 46}}) {
        // The signature alone is not enough: it also marks the record of a.txt and could turn up
        // in packed data. Only a place where the name follows at its fixed offset, 30 or 46 bytes
        // on, is changed.
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            if (bytes.compare(at + nameAt, name.size(), name) != 0) continue;
            const uint32_t small = 100;
            // Copied bytewise because the field need not be aligned. Zip numbers are
            // little-endian, so this relies on a machine with the same byte order.
            std::memcpy(&bytes[at + sizeAt], &small, 4);
        }
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// An archive that unpacks to far more than its size is refused with one
// line, whether its entries say so or only their bytes do, and what it
// wrote goes again: the file, the folders it made. The folder's own files
// stay.
TEST_F(ZipTest, AnArchiveThatUnpacksToFarMoreThanItsSizeIsRefused) {
    for (const bool declaredSmall : {false, true}) {
        SCOPED_TRACE(declaredSmall ? "its size declared small" : "its size declared");
        const std::string target = home / "target/";
        // Clears what the first pass left, so that the second starts from the same folder with
        // kept.txt alone.
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        home.Write("target/kept.txt", "the folder's own");
        WriteZeroBomb(home / "bomb.zip", declaredSmall);
        // Makes sure the archive really is small: under 1 MiB, while its zeros unpack to 33554432
        // bytes, twice the 16777216 named in the refusal.
        ASSERT_LT(std::filesystem::file_size(home / "bomb.zip"), 1u << 20);
        LogCapture log;
        EXPECT_FALSE(ExtractZipToFolder(Wx(home / "bomb.zip"), Wx(target)));
        const std::string refused = "The archive " + home / "bomb.zip" + " is refused: it unpacks to more than " +
                                    std::to_string(16 << 20) + " bytes";
        EXPECT_NE(log.Text().find(refused), std::string::npos) << log.Text();
        // The first and the last match are the same only when the line occurs once. The check
        // before it rules out that both are npos.
        EXPECT_EQ(log.Text().find(refused), log.Text().rfind(refused)) << "one line";
        // Neither a.txt nor the folder "sub" may remain, even if they had been made before the
        // refusal.
        EXPECT_EQ(Names("target"), std::set<std::string>{"kept.txt"});
        EXPECT_EQ(home.Read("target/kept.txt"), "the folder's own");
    }
}

// A player package is read into memory whole: one that unpacks to far more
// than its size makes no archive.
TEST_F(ZipTest, APackageThatUnpacksToFarMoreThanItsSizeMakesNoArchive) {
    WriteZeroBomb(home / "package.zip", false);
    std::filesystem::create_directories(home / "out");
    LogCapture log;
    // No game files are given, so the package alone decides the outcome.
    EXPECT_FALSE(CopyPackageToZip(CopyJob("out/game.zip", {})));
    EXPECT_NE(log.Text().find("The archive " + home / "package.zip" + " is refused"), std::string::npos)
        << log.Text();
    EXPECT_TRUE(Names("out").empty()) << "nothing written";
}

// A cancelled build ends the archive's write where it is; the library's
// temporary file goes with it.
TEST_F(ZipTest, ACancelledBuildEndsTheArchivesWrite) {
    WritePackage(home / "package.zip", {{"tesplayer", "ELF", 0100755}});
    Put("out/Scene000.ks", std::string(4 << 20, 's'));
    // The request stands before the copy begins, so the test needs no second thread and no timing.
    RequestBuildCancel();
    LogCapture log;
    const bool written = CopyPackageToZip(CopyJob("out/game.zip", {"Scene000.ks"}));
    // The flag is shared by the whole process. It is cleared before anything is checked, so a
    // failing expectation cannot leave later tests cancelled.
    BuildCancelRequested.store(false);
    ExpectNotWritten(written, log, "out/game.zip");
    EXPECT_EQ(Names("out"), std::set<std::string>{"Scene000.ks"}) << "no temporary file left";
}

TEST(StartScript, TheNamingLinesAreRewrittenQuotedForTheShell) {
    // The name holds the characters that keep a meaning inside double quotes in the shell, namely
    // the quote, dollar, backtick and backslash. Each must gain a backslash, while the apostrophe
    // stays as it is.
    const BuildSettingsList settings{{"company", "ACME"}, {"gamename", "Say \"$HOME\" `x` \\ it's"}};
    // A line naming either variable is replaced whole, so "export" and the MY_ in front of
    // GAME_NAME vanish, and repeated lines are each rewritten. A rewritten line ends in a plain
    // newline even where the old one had CRLF or no ending; other lines keep theirs.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"#!/bin/sh\nexport COMPANY_NAME=old\nGAME_NAME=x",
         "#!/bin/sh\nCOMPANY_NAME=\"ACME\"\n"
         "GAME_NAME=\"Say \\\"\\$HOME\\\" \\`x\\` \\\\ it's\"\n"},
        {"MY_GAME_NAME=1\n", "GAME_NAME=\"Say \\\"\\$HOME\\\" \\`x\\` \\\\ it's\"\n"},
        {"a\r\nCOMPANY_NAME=1\r\nCOMPANY_NAME=2\n", "a\r\nCOMPANY_NAME=\"ACME\"\nCOMPANY_NAME=\"ACME\"\n"},
        {"a\n\nb\n", "a\n\nb\n"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewriteStartScript(c.in, settings), c.out) << c.in;
    // The length is given because the text holds a NUL: 5 bytes of "start", the NUL and 15 more
    // make 21. Without it the string would end after "start".
    const std::string binary("start\0COMPANY_NAME=x\n", 21);
    EXPECT_EQ(RewriteStartScript(binary, settings), binary) << "bytes holding a NUL are no script";
    // A setting that is missing gives an empty quoted value, not an untouched line.
    EXPECT_EQ(RewriteStartScript("COMPANY_NAME=x", {}), "COMPANY_NAME=\"\"\n");
}

TEST(LinuxExport, TheArchiveIsNamedAfterTheGameFile) {
    // The extension gives way to "_linux.zip"; a name without one simply has it appended.
    EXPECT_EQ(LinuxArchivePath(Wx("/b/Builds/MyGame.kxx")), Wx("/b/Builds/MyGame_linux.zip"));
    EXPECT_EQ(LinuxArchivePath(Wx("/b/Builds/MyGame")), Wx("/b/Builds/MyGame_linux.zip"));
}

TEST_F(ZipTest, TheLinuxExportWrapsThePackageWithTheGame) {
    // Set before PlayerPackageFolder() is asked below, so that the package folder lies in the
    // scratch folder.
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    LinuxPlaformExporter exporter;
    BuildContext context;
    context.packageFolder = PlayerPackageFolder();
    context.outputFile = Wx(home / "out/MyGame.tes");
    Put("out/MyGame.tes", "game");
    Put("out/config.ini", "FILE = MyGame.tes\r\n");
    context.producedFiles = {Wx("MyGame.tes"), Wx("config.ini")};
    const BuildSettingsList settings{{"company", "ACME"}, {"gamename", "Kite"}};
    // The context holds a pointer, so the settings must outlive both exports.
    context.settings = &settings;
    // Without its package the export writes nothing.
    exporter.Export(context);
    EXPECT_FALSE(std::filesystem::exists(home / "out/MyGame_linux.zip"));
    EXPECT_EQ(exporter.GetPackageState(), PackageNotAvailable);
    const std::string package = (PlayerPackageFolder() + wxString(L"tesplayer_linux.zip")).ToUtf8();
    WritePackage(package,
                 {{"tesplayer", "ELF", 0100755}, {"start.sh", "COMPANY_NAME=\nGAME_NAME=\n", 0100755}});
    // The same exporter reported the package as missing a moment ago, so the state is looked up on
    // each call and not remembered.
    EXPECT_EQ(exporter.GetPackageState(), PackageAvailable);
    // The export takes the package from the folder its build was started
    // with, whatever the folder rules say by the time it runs.
    setenv("XDG_DATA_HOME", (home / "elsewhere").c_str(), 1);
    EXPECT_TRUE(exporter.Export(context));
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const auto entries = ReadArchive(home / "out/MyGame_linux.zip");
    EXPECT_EQ(entries.at("start.sh").bytes, "COMPANY_NAME=\"ACME\"\nGAME_NAME=\"Kite\"\n");
    // Rewriting the script's text must not cost it the executable bits it had in the package.
    EXPECT_EQ(entries.at("start.sh").mode & 0777, 0755u);
    EXPECT_EQ(entries.at("MyGame.tes").bytes, "game");
    EXPECT_TRUE(entries.count("config.ini"));
}

} // namespace
