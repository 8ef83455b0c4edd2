/*
 * Runs the path-based file functions against real files, folders, links and pipes, and compares
 * what they report with what is on the disk. Each test builds its own tree in a ScratchDir, so no
 * test depends on files of another. Failures are provoked by paths that cannot work, or by
 * ArmFileFault, which makes a chosen call of a step fail. The armed fault, the captured stdout and
 * the current folder belong to the whole process, so a test that changes one has to put it back
 * before it ends.
 */
#include "platform/FileOperations.h"
#include "WxText.h"
#include "platform/FileReplacement.h"
#include "platform/RealPathCache.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(CopyFile, CopiesEveryByteAcrossBlocks) {
    ScratchDir dir;
    std::string content;
    // The factor 7 is odd, so the pattern runs through all 256 byte values, zero included, before
    // it repeats. A copy that treated the content as text and stopped at a null byte would end at
    // the first byte, since i = 0 gives 0.
    for (int i = 0; i < 20000; ++i)
        content += static_cast<char>(i * 7);
    dir.Write("src", content);
    EXPECT_TRUE(CopyFile(W(dir / "src"), W(dir / "dst")));
    EXPECT_EQ(dir.Read("dst"), content);
}

TEST(CopyFile, FailsWhenEitherFileCannotBeOpened) {
    ScratchDir dir;
    dir.Write("src", "x");
    EXPECT_FALSE(CopyFile(W(dir / "missing"), W(dir / "dst")));
    // A copy that made the destination before it had opened the source would leave an empty dst
    // behind here.
    EXPECT_FALSE(dir.Exists("dst"));
    // The folder "no" was never made, so this time the source opens and the destination is what
    // fails.
    EXPECT_FALSE(CopyFile(W(dir / "src"), W(dir / "no/dst")));
}

TEST(CopyFile, FullDiskIsAFailureThatLeavesTheDestinationAsItWas) {
    ScratchDir dir;
    dir.Write("src", std::string(100, 'x'));
    dir.Write("dst", "before");
    // The first write of the copy fails with ENOSPC, as on a full disk, though the scratch disk
    // has room.
    ArmFileFault(TFileStep::Write, 1, ENOSPC);
    EXPECT_FALSE(CopyFile(W(dir / "src"), W(dir / "dst")));
    // This is a plain TEST without a fixture to clean up, so the fault is disarmed by hand. The
    // check above is an EXPECT, which lets the test go on to this line even when it fails.
    ResetFileFaults();
    // Opening dst itself with truncation would already have emptied it by the time the write
    // failed, so the old text shows that the bytes were headed elsewhere.
    EXPECT_EQ(dir.Read("dst"), "before");
    // Nor does a copy ever write through a device it was pointed at.
    EXPECT_FALSE(CopyFile(W(dir / "src"), W("/dev/full")));
}

TEST(RemoveAndRename, SucceedOnExistingFiles) {
    ScratchDir dir;
    dir.Write("a", "1");
    EXPECT_TRUE(RenameFile(W(dir / "a"), W(dir / "b")));
    EXPECT_FALSE(dir.Exists("a"));
    EXPECT_EQ(dir.Read("b"), "1");
    EXPECT_TRUE(RemoveFile(W(dir / "b")));
    EXPECT_FALSE(dir.Exists("b"));
}

TEST(RemoveAndRename, FailOnMissingFiles) {
    ScratchDir dir;
    // Failures are reported as text on stdout, so the capture has to begin before the calls and
    // end before the text is searched.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(RemoveFile(W(dir / "gone")));
    EXPECT_FALSE(RenameFile(W(dir / "gone"), W(dir / "other")));
    std::string log = testing::internal::GetCapturedStdout();
    // The slash binds tighter than the plus: the full path is built first, then joined to the
    // message.
    EXPECT_NE(log.find("couldn't unlink " + dir / "gone"), std::string::npos) << log;
    EXPECT_NE(log.find("couldn't rename " + dir / "gone" + " to " + dir / "other"), std::string::npos) << log;
}

TEST(FileInfo, StatFillsTheRecord) {
    ScratchDir dir;
    dir.Write("f", "12345");
    TFileInfo info;
    StatFile(W(dir / "f"), info);
    EXPECT_EQ(info.size, 5u);
    EXPECT_TRUE(S_ISREG(info.mode));
    EXPECT_EQ(info.linkCount, 1u);
    EXPECT_GT(info.modificationTime, 0);
    // The doubled slash names the same file, so another spelling of the path must give the same
    // time.
    EXPECT_EQ(GetFileModificationTime(W(dir.Path() + "//f")), info.modificationTime);
}

TEST(FileInfo, MissingFileGivesZeroTimes) {
    ScratchDir dir;
    TFileInfo info;
    StatFile(W(dir / "missing"), info);
    // A mode of 0 has no file type in it, which is how the record tells a missing file from an
    // empty one: both have size 0.
    EXPECT_EQ(info.mode, 0u);
    EXPECT_EQ(info.size, 0u);
    // The times start at -1 so that the zeros below prove the call wrote them. It returns true
    // even though the file is missing, so a caller has to look at the times.
    int64_t a = -1, m = -1, c = -1;
    EXPECT_TRUE(GetFileTimes(W(dir / "missing"), &a, &m, &c));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(c, 0);
    // Null pointers are accepted for times the caller does not want.
    EXPECT_TRUE(GetFileTimes(W(dir / "missing"), nullptr, nullptr, nullptr));
    EXPECT_EQ(GetFileModificationTime(W(dir / "missing")), 0);
}

// Only a regular file is stamped; its stamp changes with a rewrite of the
// same size put back to the same second, and a replacement is a new inode.
TEST(FileInfo, AStampFollowsEveryChangeOfARegularFile) {
    ScratchDir dir;
    dir.Write("f", "12345");
    TFileStamp first;
    ASSERT_TRUE(StampRegularFile(W(dir / "f"), first));
    EXPECT_EQ(first.size, 5);
    TFileStamp same;
    ASSERT_TRUE(StampRegularFile(W(dir.Path() + "//f"), same));
    EXPECT_EQ(same, first);
    dir.Write("f", "54321");
    // Access and modification time are both set to what the first stamp holds, and the size is 5
    // again. utimensat cannot set the change time, which the system moves on each such call, so
    // that is what must tell the two stamps apart.
    timespec times[2] = {{first.seconds, first.nanoseconds}, {first.seconds, first.nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0), 0);
    TFileStamp rewritten;
    ASSERT_TRUE(StampRegularFile(W(dir / "f"), rewritten));
    EXPECT_FALSE(rewritten == first) << "the change time moves";
    // Writing g while f still exists guarantees two different inodes. If f were removed first, the
    // new file could be given the freed inode number and the check below would prove nothing.
    dir.Write("g", "other");
    ASSERT_TRUE(RenameFile(W(dir / "g"), W(dir / "f")));
    TFileStamp replaced;
    ASSERT_TRUE(StampRegularFile(W(dir / "f"), replaced));
    EXPECT_NE(replaced.inode, first.inode);
    // Starts as a copy of a good stamp to show that a refused call leaves the caller's record
    // unchanged.
    TFileStamp untouched = first;
    EXPECT_FALSE(StampRegularFile(W(dir.Path()), untouched)) << "a folder";
    EXPECT_FALSE(StampRegularFile(W(dir / "missing"), untouched));
    EXPECT_EQ(untouched, first);
}

// Only a regular file is read, to its last byte whatever its size; a pipe
// of that name is looked at, never waited on.
TEST(FileInfo, ARegularFileIsReadWholeAndNothingElseIsRead) {
    ScratchDir dir;
    std::string large;
    for (int i = 0; i < 70000; ++i)
        large += static_cast<char>(i * 13);
    dir.Write("large", large);
    dir.Write("empty", "");
    std::filesystem::create_directories(dir / "folder");
    // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct {
        const char* name;
        TFileRead::Result result;
        std::string content;
    } cases[] = {
        {"large", TFileRead::kRead, large},         {"empty", TFileRead::kRead, ""},
        {"missing", TFileRead::kNoRegularFile, ""}, {"folder", TFileRead::kNoRegularFile, ""},
        {"pipe", TFileRead::kNoRegularFile, ""},
    };
    for (const auto& c : cases) {
        // The old text must be gone in every row, also where nothing is read: a caller never finds
        // the content of an earlier file after a refusal.
        std::string content = "left over";
        const TFileRead read = ReadRegularFile(W(dir / c.name), content);
        EXPECT_EQ(read.result, c.result) << c.name;
        EXPECT_EQ(content, c.content) << c.name;
    }
}

// A limit refuses a larger file by its size: a sparse gigabyte costs no
// memory and no read.
TEST(FileInfo, AFileAboveTheLimitIsRefusedBeforeItIsRead) {
    ScratchDir dir;
    dir.Write("small", "12345");
    // The limit passed below is 16 and is itself allowed: 16 bytes are read, 17 are refused.
    const struct {
        const char* name;
        off_t size;
        TFileRead::Result result;
    } cases[] = {{"small", 5, TFileRead::kRead},
                 {"at", 16, TFileRead::kRead},
                 {"above", 17, TFileRead::kTooLarge},
                 {"huge", off_t(1) << 30, TFileRead::kTooLarge}};
    for (const auto& c : cases) {
        // Only "small" exists already, and truncating it to its own 5 bytes changes nothing. The
        // others are made empty and grown by truncate, which adds zeros without writing them, so
        // even the gigabyte takes next to no disk space.
        if (!dir.Exists(c.name)) dir.Write(c.name, "");
        ASSERT_EQ(truncate((dir / c.name).c_str(), c.size), 0) << c.name;
        std::string content = "left over";
        const TFileRead read = ReadRegularFile(W(dir / c.name), content, 16);
        EXPECT_EQ(read.result, c.result) << c.name;
        EXPECT_EQ(content.size(), c.result == TFileRead::kRead ? size_t(c.size) : 0u) << c.name;
    }
}

// The read that needs no link on its way: a file read through a link, or
// inside a linked folder, is left to the caller, as is a missing one; what
// opens is read as ReadRegularFile reads it.
TEST(FileInfo, ALinkFreeReadLeavesEveryLinkToTheCaller) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "real/folder");
    dir.Write("real/file", "content");
    dir.Write("real/above", std::string(17, 'x'));
    std::filesystem::create_symlink(dir / "real/file", dir / "real/link");
    std::filesystem::create_directory_symlink(dir / "real", dir / "linked");
    // The scratch folder may itself be reached through a link. Without resolving it first, every
    // row would be refused for that link and not for its own.
    const std::string real = RealPath(W(dir.Path())).ToUtf8();
    std::string content;
    // This path has no link in it and the file exists, so an empty optional here is taken to mean
    // that the system lacks such an open, and the test is skipped rather than failed.
    if (!ReadLinkFreeRegularFile(W(real + "/real/file"), content, 16))
        GTEST_SKIP() << "this system cannot open a path refusing links";
    // An empty optional means the path was not opened, and then the result column is not compared.
    // A folder does open, so it comes back as an answer, kNoRegularFile, and not as a path left to
    // the caller.
    const struct {
        const char* path;
        bool opened;
        TFileRead::Result result;
        std::string content;
    } cases[] = {
        {"real/file", true, TFileRead::kRead, "content"},
        {"real/above", true, TFileRead::kTooLarge, ""},
        {"real/folder", true, TFileRead::kNoRegularFile, ""},
        {"real/link", false, TFileRead::kNoRegularFile, ""},
        {"linked/file", false, TFileRead::kNoRegularFile, ""},
        {"real/missing", false, TFileRead::kNoRegularFile, ""},
    };
    for (const auto& c : cases) {
        // The string is emptied on all three outcomes: refused for a link, refused for size or
        // type, or replaced by what was read.
        content = "left over";
        const std::optional<TFileRead> read = ReadLinkFreeRegularFile(W(real + "/" + c.path), content, 16);
        ASSERT_EQ(read.has_value(), c.opened) << c.path;
        if (read) EXPECT_EQ(read->result, c.result) << c.path;
        EXPECT_EQ(content, c.content) << c.path;
    }
}

// A path is inside a folder by what it resolves to, not by its spelling:
// a link out of the folder leaves it, a link within stays, and a write
// through a link lands where the link leads.
TEST(RealPaths, ResolveLinksBeforeTheyAreCompared) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "project/plugins/Real");
    std::filesystem::create_directories(dir / "outside");
    dir.Write("outside/editor.lua", "x");
    // Out leads from inside the project to a folder beside it, In to another folder of the same
    // project. Both are spelled as if they were inside.
    std::filesystem::create_directory_symlink(dir / "outside", dir / "project/plugins/Out");
    std::filesystem::create_directory_symlink(dir / "project/plugins/Real", dir / "project/plugins/In");
    std::filesystem::create_symlink(dir / "nowhere", dir / "project/plugins/Real/dangling");
    const wxString project = RealPath(W(dir / "project"));
    ASSERT_TRUE(project.HasText());
    // The two dotted rows are false for different reasons. Real/../../outside climbs to project
    // and names project/outside, which does not exist, so RealPath gives an empty path.
    // project/../outside does exist, but beside the project.
    const struct {
        const char* path;
        bool within;
    } cases[] = {{"project", true},
                 {"project/plugins/Real", true},
                 {"project/plugins/In", true},
                 {"project/plugins/Out", false},
                 {"project/plugins/Out/editor.lua", false},
                 {"project/plugins/Real/../../outside", false},
                 {"project/../outside", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsRealPathWithin(RealPath(W(dir / c.path)), project), c.within) << c.path;
    EXPECT_TRUE(RealPath(W(dir / "missing")).IsEmpty());
    // "projectile" begins with the letters of "project", so a bare prefix comparison would accept
    // it. The match has to end at a path separator.
    EXPECT_FALSE(IsRealPathWithin(W(dir / "projectile"), W(dir / "project")));
    const std::string real = RealPath(W(dir.Path())).ToUtf8();
    EXPECT_EQ(ResolvedWritePath(W(dir / "project/plugins/Out/editor.lua")).ToUtf8(),
              real + "/outside/editor.lua");
    // Neither new nor sub.txt exists yet. The existing front, In, is resolved to Real and the
    // missing rest is added as it stands, so a write path can be had before its folders are made.
    EXPECT_EQ(ResolvedWritePath(W(dir / "project/plugins/In/new/sub.txt")).ToUtf8(),
              real + "/project/plugins/Real/new/sub.txt");
    // A dangling link gives an empty path, unlike a name that is merely missing: nothing says
    // where the write would land.
    EXPECT_TRUE(ResolvedWritePath(W(dir / "project/plugins/Real/dangling")).IsEmpty());
}

// An entry of a folder already resolved gives what RealPath gives, with the
// stamp of a regular file that is no link: a file, a folder, links to a
// file inside and outside, a dangling link and a missing name.
TEST(RealPaths, AnEntryOfARealFolderGivesWhatRealPathGives) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "project/sub");
    std::filesystem::create_directories(dir / "outside");
    dir.Write("project/file.txt", "abc");
    dir.Write("outside/far.txt", "x");
    std::filesystem::create_symlink(dir / "project/file.txt", dir / "project/near");
    std::filesystem::create_symlink(dir / "outside/far.txt", dir / "project/far");
    std::filesystem::create_symlink(dir / "nowhere", dir / "project/dangling");
    // RealPathOfEntry takes the folder as already resolved and adds one name to it, so it has to
    // be given the RealPath result and not the spelled path.
    const wxString folder = RealPath(W(dir / "project"));
    // "near" leads to a regular file and still gets no stamp, because the entry itself is a link.
    // Its path is resolved all the same.
    const struct {
        const char* name;
        bool stamped;
    } cases[] = {{"file.txt", true}, {"sub", false},      {"near", false},
                 {"far", false},     {"dangling", false}, {"missing", false}};
    for (const auto& c : cases) {
        const TEntryPath entry = RealPathOfEntry(folder, W(c.name));
        EXPECT_EQ(entry.real.ToUtf8(), RealPath(W(dir / ("project/" + std::string(c.name)))).ToUtf8()) << c.name;
        EXPECT_EQ(entry.stamped, c.stamped) << c.name;
        // Nothing touches the file between the two calls, so a stamp taken afresh from the
        // resolved path has to equal the one that came with the entry.
        TFileStamp stamp;
        if (c.stamped) EXPECT_TRUE(StampRegularFile(entry.real, stamp) && stamp == entry.stamp) << c.name;
    }
}

// The cache resolves a folder once, yet every path gives what RealPath
// gives: through a linked folder, a linked file, dots, a bare name and
// entries that do not resolve.
TEST(RealPaths, TheCacheGivesWhatRealPathGives) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "project/files");
    std::filesystem::create_directories(dir / "outside");
    dir.Write("project/files/a.ogg", "a");
    dir.Write("project/files/b.ogg", "b");
    dir.Write("project/top.txt", "t");
    dir.Write("outside/c.ogg", "c");
    std::filesystem::create_directory_symlink(dir / "outside", dir / "project/files/out");
    std::filesystem::create_symlink(dir / "outside/c.ogg", dir / "project/files/c.ogg");
    std::filesystem::create_symlink(dir / "nowhere", dir / "project/files/dangling.ogg");
    // The current folder is shared by the whole process. It is remembered here and restored at the
    // end, before the ScratchDir goes out of scope, so that later tests do not start inside a
    // scratch folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir / "project");
    // Dots cannot be removed from the text first: files/out/.. follows the link to outside and
    // then climbs to the scratch folder, while cutting out/.. from the text would give
    // project/files.
    const char* paths[] = {"files/a.ogg",      "files/b.ogg",        "files/c.ogg",       "files/out/c.ogg",
                           "files/../top.txt", "files/./a.ogg",      "files/out/..",      "files/.",
                           "top.txt",          "files/dangling.ogg", "files/missing.ogg", "missing/a.ogg",
                           "files/",           "files/a.ogg/x"};
    // One cache serves all the paths, so files/b.ogg meets the folder already resolved for
    // files/a.ogg. A fresh cache for each path would never test a kept entry.
    TRealPathCache cache;
    for (const char* path : paths)
        EXPECT_EQ(cache.Resolve(W(path)).ToUtf8(), RealPath(W(path)).ToUtf8()) << path;
    const std::string absolute = dir / "project/files/b.ogg";
    EXPECT_EQ(cache.Resolve(W(absolute)).ToUtf8(), RealPath(W(absolute)).ToUtf8());
    // The root has no folder above it and no name to split off.
    EXPECT_EQ(cache.Resolve(W("/")).ToUtf8(), "/");
    std::filesystem::current_path(before);
}

TEST(TempFile, CreatedFreshWithUnpredictableNames) {
    ScratchDir dir;
    wxString first = CreateTempFile(W(dir / "save-"), W(".webp"));
    wxString second = CreateTempFile(W(dir / "save-"), W(".webp"));
    ASSERT_TRUE(first.HasText());
    ASSERT_TRUE(second.HasText());
    EXPECT_NE(first.ToUtf8(), second.ToUtf8());
    for (const wxString& path : {first, second}) {
        std::string name = path.ToUtf8();
        // rfind with position 0 looks at the front only, so this is a test for the prefix.
        EXPECT_EQ(name.rfind(dir / "save-", 0), 0u) << name;
        // Six characters that differ from call to call stand between the prefix and the five of
        // ".webp".
        EXPECT_EQ(name.size(), (dir / "save-").size() + 6 + 5) << name;
        EXPECT_EQ(name.substr(name.size() - 5), ".webp") << name;
        struct stat info;
        // lstat does not follow links, so a link put at that name would show up as a link and not
        // as the file behind it.
        ASSERT_EQ(lstat(name.c_str(), &info), 0) << name;
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_size, 0);
        // Owner access only: the file is closed to other users from the start, even while it is
        // still empty.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

TEST(TempFile, MissingDirectoryGivesEmptyPath) {
    ScratchDir dir;
    // The capture keeps the failure's log line out of the test output; its text is dropped below.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(CreateTempFile(W(dir / "missing/x"), W("")).IsEmpty());
    testing::internal::GetCapturedStdout();
}

} // namespace
