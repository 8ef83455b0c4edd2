/*
 * Saves files through TFileReplacement and checks what is left in the folder after success,
 * failure or an abandoned save. The order of calls is Begin, one or more Write, then Commit;
 * without a Commit the target stays as it was. Replace runs that sequence for the tests, and
 * Leftovers finds temporary files that should be gone. The FaultSeam tests also make single steps
 * fail through a fault state shared by the whole process, which the fixture clears after each of
 * them.
 */
#include "platform/FileReplacement.h"
#include "WxText.h"

#include "LogCapture.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Commits whatever the write gave, as a caller that forgot to look would.
bool Replace(const std::string& path, const std::string& content, TReplaceBackup backup) {
    TFileReplacement replacement;
    if (!replacement.Begin(W(path), backup)) return false;
    bool written = replacement.Write(content.data(), content.size()) == content.size();
    // Commit has to stand on the left: with the operands swapped, a short write would skip it, and
    // the tests could not see Commit itself refuse.
    return replacement.Commit() && written;
}

// The names in the folder other than the ones a save is meant to leave.
std::vector<std::string> Leftovers(const ScratchDir& dir, const std::vector<std::string>& expected) {
    // Directory order is unspecified, so callers compare the result with an empty list and not
    // with names in sequence.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        std::string name = entry.path().filename().string();
        bool known = false;
        for (const std::string& e : expected)
            known = known || e == name;
        if (!known) left.push_back(name);
    }
    return left;
}

// Gives the permission bits together with set-id and sticky bits, without the file type. A file
// that cannot be looked at gives 0, which matches none of the modes expected here.
mode_t ModeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class FaultSeam : public ::testing::Test {
protected:
    // Runs even when an ASSERT has left the test early, so an armed fault cannot reach the next
    // test.
    void TearDown() override { ResetFileFaults(); }
};

TEST(FileReplacement, ReplacesTheFileAndKeepsThePreviousVersionWhenAsked) {
    struct Case {
        const char* what;
        bool existed;
        TReplaceBackup backup;
        bool backupExpected;
    };
    // The first row asks for a backup but has no earlier version to keep, so no f.bak may appear.
    const Case cases[] = {
        {"new file, backup asked", false, kKeepBackup, false},
        {"existing file, backup asked", true, kKeepBackup, true},
        {"existing file, no backup", true, kNoBackup, false},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        if (c.existed) dir.Write("f", "old");
        ASSERT_TRUE(Replace(dir / "f", "new", c.backup)) << c.what;
        EXPECT_EQ(dir.Read("f"), "new") << c.what;
        EXPECT_EQ(dir.Exists("f.bak"), c.backupExpected) << c.what;
        if (c.backupExpected) EXPECT_EQ(dir.Read("f.bak"), "old") << c.what;
        EXPECT_EQ(Leftovers(dir, {"f", "f.bak"}), std::vector<std::string>()) << c.what;
    }
}

TEST(FileReplacement, KeepsThePermissionBitsOfTheFileItReplaces) {
    ScratchDir dir;
    dir.Write("f", "old");
    // chmod is not subject to the umask, so the file has exactly these bits before it is replaced.
    chmod((dir / "f").c_str(), 0640);
    ASSERT_TRUE(Replace(dir / "f", "new", kKeepBackup));
    EXPECT_EQ(ModeOf(dir / "f"), 0640u);
    // A new file gets what the umask leaves of 0666, as one made by fopen would.
    mode_t previous = umask(027);
    // There is no file g to take bits from: 0666 without the bits of 027 is 0640, so the group
    // loses writing and the others lose everything.
    ASSERT_TRUE(Replace(dir / "g", "new", kKeepBackup));
    umask(previous);
    EXPECT_EQ(ModeOf(dir / "g"), 0640u);
}

TEST(FileReplacement, AbandonedOrUncommittedReplacementLeavesTheFileAlone) {
    ScratchDir dir;
    dir.Write("f", "old");
    {
        // The object goes out of scope with bytes written and no Commit, and its destructor has to
        // remove the temporary file.
        TFileReplacement replacement;
        ASSERT_TRUE(replacement.Begin(W(dir / "f"), kKeepBackup));
        replacement.Write("new", 3);
    }
    TFileReplacement abandoned;
    ASSERT_TRUE(abandoned.Begin(W(dir / "f"), kKeepBackup));
    abandoned.Write("new", 3);
    abandoned.Abandon();
    // A Commit after Abandon has nothing to put in place and must say so by returning false.
    EXPECT_FALSE(abandoned.Commit());
    EXPECT_EQ(dir.Read("f"), "old");
    EXPECT_EQ(Leftovers(dir, {"f"}), std::vector<std::string>());
}

TEST(FileReplacement, OnlyRegularFilesAreReplaced) {
    ScratchDir dir;
    mkdir((dir / "folder").c_str(), 0700);
    mkfifo((dir / "pipe").c_str(), 0600);
    // Has to exist before the calls whose messages it collects.
    LogCapture log;
    for (const char* name : {"folder", "pipe"}) {
        TFileReplacement replacement;
        EXPECT_FALSE(replacement.Begin(W(dir / name), kKeepBackup)) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_NE(log.Text().find("it is not a regular file"), std::string::npos) << log.Text();
}

TEST(FileReplacement, ALinkPlantedAtTheOldTemporaryNameIsNeverFollowed) {
    ScratchDir dir;
    dir.Write("victim", "precious");
    dir.Write("f", "old");
    // f.tmp is a name that can be guessed. If the new bytes were written there, they would go
    // through the link and overwrite victim.
    symlink((dir / "victim").c_str(), (dir / "f.tmp").c_str());
    ASSERT_TRUE(Replace(dir / "f", "new", kKeepBackup));
    EXPECT_EQ(dir.Read("victim"), "precious");
    EXPECT_EQ(dir.Read("f"), "new");
}

TEST(FileReplacement, TwoReplacementsAtOnceEachWriteTheirOwnFileAndTheLastOneWins) {
    ScratchDir dir;
    dir.Write("f", "old");
    TFileReplacement first, second;
    ASSERT_TRUE(first.Begin(W(dir / "f"), kKeepBackup));
    ASSERT_TRUE(second.Begin(W(dir / "f"), kKeepBackup));
    EXPECT_NE(first.GetTemporaryPath(), second.GetTemporaryPath());
    first.Write("first", 5);
    second.Write("second", 6);
    // Each Commit backs up the version it finds at that moment, not the one present at Begin.
    // After the first, f holds "first" and f.bak "old"; after the second, f holds "second" and
    // f.bak "first".
    ASSERT_TRUE(first.Commit());
    ASSERT_TRUE(second.Commit());
    EXPECT_EQ(dir.Read("f"), "second");
    EXPECT_EQ(dir.Read("f.bak"), "first");
}

// A file last written that many seconds ago.
void MakeFile(const ScratchDir& dir, const std::string& name, int secondsOld) {
    dir.Write(name, "");
    // Comes after the write, which would set the time back to now.
    std::filesystem::last_write_time(dir / name, std::filesystem::file_time_type::clock::now() -
                                                     std::chrono::seconds(secondsOld));
}

TEST(FileReplacement, TemporaryFilesOfKilledSavesAreRemovedButNotThoseOfLiveOnes) {
    ScratchDir dir;
    dir.Write("f", "old");
    MakeFile(dir, "f.Ab12Cd.tmp", 3600); // a killed save's
    MakeFile(dir, "f.Zz99Yy.tmp", 3600); // a live save's, which holds its lock
    MakeFile(dir, "f.Qq11Ww.tmp", 0);    // a save killed just now
    MakeFile(dir, "f.tmp", 3600);        // not a name replacements make
    MakeFile(dir, "g.Ab12Cd.tmp", 3600); // another file's
    // A second name of the target, as a live save makes for its backup.
    ASSERT_EQ(link((dir / "f").c_str(), (dir / "f.Bb22Kk.tmp").c_str()), 0);
    // An flock belongs to the opened file and not to the process, so the lock taken here also
    // stands against an open made by the replacement in this same process.
    int live = open((dir / "f.Zz99Yy.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(flock(live, LOCK_EX), 0);
    ASSERT_TRUE(Replace(dir / "f", "new", kKeepBackup));
    // Closing drops the lock, so it has to wait until the replacement has looked through the
    // folder.
    close(live);
    EXPECT_FALSE(dir.Exists("f.Ab12Cd.tmp"));
    // This one is brand new and goes all the same: the missing lock decides, not the age.
    EXPECT_FALSE(dir.Exists("f.Qq11Ww.tmp"));
    // f.Bb22Kk.tmp has no lock either, but it stays because it is a second name of the target's
    // own inode.
    for (const char* kept : {"f.Zz99Yy.tmp", "f.Bb22Kk.tmp", "f.tmp", "g.Ab12Cd.tmp"})
        EXPECT_TRUE(dir.Exists(kept)) << kept;
}

TEST_F(FaultSeam, AShortWriteMakesCommitRefuseEvenWhenTheCallerMissedIt) {
    ScratchDir dir;
    dir.Write("f", "old");
    TFileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(W(dir / "f"), kKeepBackup));
    // Only the first write is made to fail. Neither return value below is looked at, so the object
    // itself has to remember the failure until Commit, even if the second write goes through.
    ArmFileFault(TFileStep::Write, 1, ENOSPC);
    LogCapture log;
    replacement.Write("new", 3);
    replacement.Write("er", 2);
    EXPECT_FALSE(replacement.Commit());
    EXPECT_EQ(dir.Read("f"), "old");
    EXPECT_NE(log.Text().find("No space left on device"), std::string::npos) << log.Text();
}

// Every call of every step of one replacement, failed in turn: the result is
// false with a log line, no temporary file stays, the target keeps its old
// version and the backup holds a whole earlier one. Failing the last step,
// the folder sync, comes after the rename: the new version is then in place,
// and still the save is not reported done.
TEST_F(FaultSeam, EveryFailingStepKeepsTheOldVersionAndIsReported) {
    ScratchDir dir;
    // Both files are put back before each round, since a round that fails after a rename has
    // already changed them.
    auto fresh = [&] {
        dir.Write("f", "old");
        dir.Write("f.bak", "older");
    };
    fresh();
    ResetFileFaults();
    ASSERT_TRUE(Replace(dir / "f", "new", kKeepBackup));
    // One run without faults tells how many calls each step makes, and these counts bound the loop
    // below. A call added to the replacement is therefore covered without a change here.
    int counts[static_cast<int>(TFileStep::Count)];
    for (int s = 0; s < static_cast<int>(TFileStep::Count); ++s)
        counts[s] = GetFileStepCount(static_cast<TFileStep>(s));
    ASSERT_GT(counts[static_cast<int>(TFileStep::Rename)], 1) << "the backup and the file";
    // Link is left out because a failing link is no failure of the save: the backup is then made
    // as a copy, as the next test shows.
    for (TFileStep step :
         {TFileStep::Create, TFileStep::Write, TFileStep::Sync, TFileStep::Close, TFileStep::Rename}) {
        int total = counts[static_cast<int>(step)];
        ASSERT_GT(total, 0);
        for (int n = 1; n <= total; ++n) {
            fresh();
            ArmFileFault(step, n, EIO);
            // Made anew in each round, so a message from an earlier round cannot satisfy the
            // check.
            LogCapture log;
            std::string what =
                "step " + std::to_string(static_cast<int>(step)) + " call " + std::to_string(n);
            EXPECT_FALSE(Replace(dir / "f", "new", kKeepBackup)) << what;
            EXPECT_NE(log.Text().find("couldn't save"), std::string::npos) << what;
            // The folder sync is the last sync call. If the clean run counted two, n = 1 must
            // leave "old" in place and n = 2 finds "new".
            bool folderSync = step == TFileStep::Sync && n == total;
            EXPECT_EQ(dir.Read("f"), folderSync ? "new" : "old") << what;
            std::string backup = dir.Read("f.bak");
            // "older" remains when the step failed before the backup was renamed into place, "old"
            // when it failed after. An empty or partial backup fits neither.
            EXPECT_TRUE(backup == "older" || backup == "old") << what << ": " << backup;
            EXPECT_EQ(Leftovers(dir, {"f", "f.bak"}), std::vector<std::string>()) << what;
        }
    }
}

TEST_F(FaultSeam, WithoutHardLinksTheBackupIsACopy) {
    ScratchDir dir;
    dir.Write("f", "old");
    // EPERM is what link gives on a file system that has no hard links.
    ArmFileFault(TFileStep::Link, 1, EPERM);
    ASSERT_TRUE(Replace(dir / "f", "new", kKeepBackup));
    EXPECT_EQ(dir.Read("f"), "new");
    EXPECT_EQ(dir.Read("f.bak"), "old");
    EXPECT_EQ(Leftovers(dir, {"f", "f.bak"}), std::vector<std::string>());
}

} // namespace
