/*
 * Pins how a settings store reads INI text, decides the kind of each value and writes the result
 * back to disk. Reader tests run the same input through the file constructor and ParseText. Saving
 * tests open a store on a scratch c.ini, call setters, which save at once when the store has a
 * file, and then compare the raw bytes, the .bak file or a freshly loaded store. Failure tests
 * lower a process limit or arm a fault in a numbered file step, both process-wide state that has
 * to be put back before anything else touches files.
 */
#include "platform/TConfigFile.h"
#include "WxText.h"
#include "platform/FileReplacement.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts from an empty string and ignores GetString's result, so a missing key and an empty value
// look alike here. Tests that care about the difference ask HasKey or a getter directly.
std::string StringOf(const TConfigFile& config, const char* key) {
    wxString out;
    config.GetString(W(key), out);
    return out.ToUtf8();
}

// Holds one value for each typing decision: 96 is an int, 1.5 a double, and 1 a bool because a
// lone 0 or 1 is not taken as an int. 007 and -5 stay strings and so keep their exact text.
const char kGeneral[] = "[General]\r\nDPI=96\r\nScale=1.5\r\nFlag=1\r\nName=007\r\nOffset=-5\r\n";

// Both readers: the file constructor and the text parser.
class ConfigReaders : public ::testing::TestWithParam<bool> {
protected:
    // With the parameter true the text goes through c.ini on disk, with false straight to
    // ParseText, so a test built on Read must hold for both. A rule checked for one reader only,
    // such as a carriage return inside a value, is tested outside this fixture.
    TConfigFile Read(const std::string& text, bool allStrings = false) {
        if (!GetParam()) return TConfigFile::ParseText(text.data(), text.size(), allStrings);
        m_dir.Write("c.ini", text);
        return TConfigFile(W(m_dir / "c.ini"), allStrings);
    }
    ScratchDir m_dir;
};

// The generator replaces the numeric suffix of each test name with File or Text, so a failure
// shows which reader broke.
INSTANTIATE_TEST_SUITE_P(FileAndText, ConfigReaders, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Text"; });

TEST_P(ConfigReaders, KindsFollowTheValueText) {
    TConfigFile config = Read(kGeneral);
    struct Case {
        const char* key;
        int kind;
        const char* text;
    };
    const Case cases[] = {
        {"General/DPI", TConfigEntry::kInt, "96"},       {"General/Scale", TConfigEntry::kDouble, "1.5"},
        {"General/Flag", TConfigEntry::kBool, "1"},      {"General/Name", TConfigEntry::kString, "007"},
        {"General/Offset", TConfigEntry::kString, "-5"},
    };
    for (const Case& c : cases) {
        // HasKey answers with the entry's kind rather than a plain yes, and with 0 for a missing
        // key.
        EXPECT_EQ(config.HasKey(W(c.key)), c.kind) << c.key;
        EXPECT_EQ(StringOf(config, c.key), c.text) << c.key;
    }
    // Entries are stored under section/key, so the bare key name finds nothing.
    EXPECT_EQ(config.HasKey(W("DPI")), 0);
}

TEST_P(ConfigReaders, AllStringsFlagMakesEveryValueAString) {
    TConfigFile config = Read(kGeneral, true);
    // Must be an ASSERT: with an empty store the loop below would pass without checking a single
    // entry.
    ASSERT_EQ(config.GetEntries().size(), 5u);
    for (const TConfigEntry& entry : config.GetEntries())
        EXPECT_EQ(entry.kind, TConfigEntry::kString);
    EXPECT_EQ(StringOf(config, "General/Scale"), "1.5");
}

TEST_P(ConfigReaders, LineRules) {
    // Four of these eight lines become entries. "[abc" has no closing bracket and opens no
    // section, so the keys after it stay at the top level; "a=" has no value and "noequals" no
    // separator, so both are dropped. Blanks around the equals sign belong to the key and the
    // value, a semicolon does not start a comment, and the first equals sign splits the line,
    // which leaves "v=w" as the value of S/k.
    TConfigFile config = Read("bare=x\n[abc\na=\na = b\n;x=1\n[S]\nk=v=w\nnoequals\n");
    EXPECT_EQ(StringOf(config, "bare"), "x");
    EXPECT_EQ(StringOf(config, "a "), " b");
    EXPECT_EQ(StringOf(config, ";x"), "1");
    EXPECT_EQ(config.HasKey(W(";x")), TConfigEntry::kBool);
    EXPECT_EQ(StringOf(config, "S/k"), "v=w");
    EXPECT_EQ(config.HasKey(W("a")), 0);
    EXPECT_EQ(config.GetEntries().size(), 4u);
}

TEST_P(ConfigReaders, NumbersThatDoNotConvertStayText) {
    // 99999999999 is beyond the largest 32-bit int, 2147483647, so it is kept as text instead of
    // being cut down to a wrong number.
    TConfigFile config = Read("big=99999999999\ndot=.\nthree=1.2.3\nhalf=0.5\n");
    EXPECT_EQ(config.HasKey(W("big")), TConfigEntry::kString);
    EXPECT_EQ(StringOf(config, "big"), "99999999999");
    double value = 0;
    // Two dots do not make the lookup fail: conversion ends at the second dot, so 1.2.3 reads as
    // 1.2.
    EXPECT_TRUE(config.GetDouble(W("three"), value));
    EXPECT_DOUBLE_EQ(value, 1.2);
    EXPECT_TRUE(config.GetDouble(W("half"), value));
    EXPECT_DOUBLE_EQ(value, 0.5);
}

TEST_P(ConfigReaders, RepeatedKeyAnswersWithTheFirst) {
    TConfigFile config = Read("k=first\nk=second\n");
    // The earlier line wins, so loading must not let a later duplicate overwrite the entry already
    // stored.
    EXPECT_EQ(StringOf(config, "k"), "first");
}

TEST_P(ConfigReaders, PairsOfBackslashesReadAsOne) {
    // After C++ escaping the file text is p=a\\b\c. The pair shrinks to one backslash and the
    // single one stays, which gives a\b\c.
    TConfigFile config = Read("p=a\\\\b\\c\n");
    EXPECT_EQ(StringOf(config, "p"), "a\\b\\c");
}

TEST(ConfigGetters, TypedAccessRules) {
    std::string text = kGeneral;
    TConfigFile config = TConfigFile::ParseText(text.data(), text.size(), false);
    int number = -1;
    bool flag = false;
    double real = 0;
    // GetInt also accepts the bool kind and gives 1 for Flag, but the reverse does not hold:
    // GetBool refuses 96.
    EXPECT_TRUE(config.GetInt(W("General/Flag"), number));
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(config.GetInt(W("General/DPI"), number));
    EXPECT_EQ(number, 96);
    EXPECT_FALSE(config.GetInt(W("General/Scale"), number));
    EXPECT_FALSE(config.GetBool(W("General/DPI"), flag));
    EXPECT_TRUE(config.GetBool(W("General/Flag"), flag));
    EXPECT_TRUE(flag);
    // There is no widening from int to double: 96 is refused here although it would fit, and only
    // a value written with a dot is accepted.
    EXPECT_FALSE(config.GetDouble(W("General/DPI"), real));
    EXPECT_TRUE(config.GetDouble(W("General/Scale"), real));
    EXPECT_DOUBLE_EQ(real, 1.5);
}

TEST(ConfigGetters, MissingKeyGivesTheDefault) {
    TConfigFile config = TConfigFile::ParseText("", 0, false);
    wxString out = W("untouched");
    // Without a default the output keeps what it held before the call. With one, the output takes
    // the default but the result is still false, so the result tells whether the key exists and
    // not whether the output changed.
    EXPECT_FALSE(config.GetString(W("x"), out));
    EXPECT_EQ(out.ToUtf8(), "untouched");
    EXPECT_FALSE(config.GetString(W("x"), out, L"fallback"));
    EXPECT_EQ(out.ToUtf8(), "fallback");
}

TEST(ConfigGetters, ParseTextDropsCarriageReturnsAnywhere) {
    // One carriage return sits inside the value, not only at the line ends; it is removed as well,
    // so "a", CR, "b" reads as "ab".
    std::string text = "[S]\r\nk=a\rb\r\n";
    TConfigFile config = TConfigFile::ParseText(text.data(), text.size(), false);
    EXPECT_EQ(StringOf(config, "S/k"), "ab");
}

TEST(ConfigFileMissing, GivesAnEmptyStore) {
    ScratchDir dir;
    // A file that does not exist is a normal start, not an error: the constructor succeeds and the
    // store has no entries.
    TConfigFile config(W(dir / "none.ini"), false);
    EXPECT_TRUE(config.GetEntries().empty());
}

class ConfigSave : public ::testing::Test {
protected:
    wxString Path() const { return W(m_dir / "c.ini"); }
    // Builds a new store from the disk, so a check made on it sees what was really written and not
    // what the saving store still has in memory.
    TConfigFile Reloaded() const { return TConfigFile(Path(), false); }
    ScratchDir m_dir;
};

TEST_F(ConfigSave, WritesSortedSectionsWithCrlf) {
    m_dir.Write("c.ini", "[B]\nz=1\n[A]\ny=text\n");
    TConfigFile config(Path(), false);
    // Setting one key rewrites the whole file. The sections change from B, A to A, B, the new key
    // a goes ahead of z, and the LF line ends of the input become CRLF.
    config.SetInt(W("B/a"), 42);
    EXPECT_EQ(m_dir.Read("c.ini"), "[A]\r\ny=text\r\n[B]\r\na=42\r\nz=1\r\n");
}

TEST_F(ConfigSave, PreviousFileBecomesTheBackup) {
    m_dir.Write("c.ini", "[A]\nk=old\n");
    TConfigFile config(Path(), false);
    config.SetString(W("A/k"), W("new"));
    // The backup is the previous file byte for byte, LF ends included. The second save replaces it
    // with the output of the first, which is why CRLF appears there below.
    EXPECT_EQ(m_dir.Read("c.ini.bak"), "[A]\nk=old\n");
    config.SetString(W("A/k"), W("newer"));
    EXPECT_EQ(m_dir.Read("c.ini.bak"), "[A]\r\nk=new\r\n");
    EXPECT_EQ(StringOf(Reloaded(), "A/k"), "newer");
}

TEST_F(ConfigSave, EverySetterSavesAndKeepsTheBackup) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so the store and the
        // key have to come in as arguments.
        void (*set)(TConfigFile&, const wxString&);
        const char* line;
    };
    const Case cases[] = {
        {"SetString", [](TConfigFile& c, const wxString& k) { c.SetString(k, W("text")); }, "k=text"},
        {"SetWChars", [](TConfigFile& c, const wxString& k) { c.SetWChars(k, L"wide"); }, "k=wide"},
        {"SetBool", [](TConfigFile& c, const wxString& k) { c.SetBool(k, true); }, "k=1"},
        {"SetInt", [](TConfigFile& c, const wxString& k) { c.SetInt(k, 42); }, "k=42"},
        {"SetDouble", [](TConfigFile& c, const wxString& k) { c.SetDouble(k, 2.5); }, "k=2.5"},
    };
    for (const Case& c : cases) {
        // The setter's name is part of the old content, so a backup left over from the case before
        // would not pass as this case's own.
        const std::string previous = std::string("[S]\nk=before ") + c.name + "\n";
        m_dir.Write("c.ini", previous);
        TConfigFile config(Path(), false);
        c.set(config, W("S/k"));
        EXPECT_EQ(m_dir.Read("c.ini"), std::string("[S]\r\n") + c.line + "\r\n") << c.name;
        EXPECT_EQ(m_dir.Read("c.ini.bak"), previous) << c.name;
        // Counts regular files apart from the lock file; c.ini and c.ini.bak make the expected
        // two.
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            files += entry.is_regular_file() && entry.path().filename() != "c.ini.lock" ? 1 : 0;
        EXPECT_EQ(files, 2u) << c.name << ": no temporary file left behind";
    }
}

TEST_F(ConfigSave, FirstSaveCreatesTheFile) {
    // No c.ini exists yet. The save has to create it and write the [S] header, which it takes from
    // the part of the key before the slash.
    TConfigFile config(Path(), false);
    testing::internal::CaptureStdout();
    config.SetBool(W("S/on"), true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_dir.Read("c.ini"), "[S]\r\non=1\r\n");
}

TEST_F(ConfigSave, ValuesReloadByTheTypingRules) {
    struct Case {
        const char* key;
        void (*set)(TConfigFile&, const wxString&);
        const char* written;
        int kindAfterReload;
    };
    // The kind is not stored in the file, so the written text alone decides it on reload. 2.0
    // keeps its ".0" and comes back as a double, while 0.0 is written as "0" and comes back as a
    // bool. Negative numbers come back as strings, as -5 does when it is read from hand-written
    // text.
    const Case cases[] = {
        {"S/d2", [](TConfigFile& c, const wxString& k) { c.SetDouble(k, 2.0); }, "2.0",
         TConfigEntry::kDouble},
        {"S/d0", [](TConfigFile& c, const wxString& k) { c.SetDouble(k, 0.0); }, "0", TConfigEntry::kBool},
        {"S/dn", [](TConfigFile& c, const wxString& k) { c.SetDouble(k, -1.5); }, "-1.5",
         TConfigEntry::kString},
        {"S/i0", [](TConfigFile& c, const wxString& k) { c.SetInt(k, 0); }, "0", TConfigEntry::kBool},
        {"S/i1", [](TConfigFile& c, const wxString& k) { c.SetInt(k, 1); }, "1", TConfigEntry::kBool},
        {"S/in", [](TConfigFile& c, const wxString& k) { c.SetInt(k, -5); }, "-5", TConfigEntry::kString},
        {"S/b0", [](TConfigFile& c, const wxString& k) { c.SetBool(k, false); }, "0", TConfigEntry::kBool},
    };
    m_dir.Write("c.ini", "");
    // Each case opens its own store on the same file, so the keys pile up and the checks after the
    // loop can read any of them.
    for (const Case& c : cases) {
        TConfigFile config(Path(), false);
        c.set(config, W(c.key));
        TConfigFile reloaded = Reloaded();
        EXPECT_EQ(reloaded.HasKey(W(c.key)), c.kindAfterReload) << c.key;
        EXPECT_EQ(StringOf(reloaded, c.key), c.written) << c.key;
    }
    int number = -1;
    double real = 1;
    TConfigFile reloaded = Reloaded();
    // The reloaded "0" is a bool, which GetInt accepts and GetDouble refuses, although SetDouble
    // wrote it. The negative int is text by now, so GetInt refuses it too.
    EXPECT_TRUE(reloaded.GetInt(W("S/d0"), number));
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(reloaded.GetDouble(W("S/d0"), real));
    EXPECT_FALSE(reloaded.GetInt(W("S/in"), number));
}

TEST_F(ConfigSave, BackslashesReloadExactlyAsSaved) {
    // Unescaped, these values cover a single backslash, a pair, one at the start, one at the end
    // and a run of three, the places where pairing could go wrong.
    const char* values[] = {"a\\b", "a\\\\b", "\\x", "\\\\server\\share", "end\\", "C:\\a\\\\b\\\\\\c"};
    m_dir.Write("c.ini", "");
    TConfigFile config(Path(), false);
    for (size_t i = 0; i < std::size(values); ++i)
        config.SetString(W("S/v" + std::to_string(i)), W(values[i]));
    TConfigFile reloaded = Reloaded();
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(StringOf(reloaded, ("S/v" + std::to_string(i)).c_str()), values[i]) << values[i];
    // Saving doubles each backslash to balance the halving on load: a\b is written as a\\b.
    // Written as it is, a value holding a pair would come back with one backslash.
    EXPECT_NE(m_dir.Read("c.ini").find("v0=a\\\\b\r\n"), std::string::npos);
}

TEST_F(ConfigSave, KeysWithoutSectionOrWithMoreSlashesReloadUnchanged) {
    m_dir.Write("c.ini", "top=1\n[Z]\nk=2\n");
    TConfigFile config(Path(), false);
    // By plain text order "zz" follows both A and Z, yet it must be written where no section
    // header covers it, or it would reload as a key of that section.
    config.SetString(W("zz"), W("bare"));
    config.SetString(W("A/b/c"), W("deep"));
    TConfigFile reloaded = Reloaded();
    EXPECT_EQ(StringOf(reloaded, "top"), "1");
    EXPECT_EQ(StringOf(reloaded, "zz"), "bare");
    EXPECT_EQ(StringOf(reloaded, "A/b/c"), "deep");
    EXPECT_EQ(StringOf(reloaded, "Z/k"), "2");
    EXPECT_EQ(reloaded.GetEntries().size(), 4u);
}

TEST_F(ConfigSave, LineEndsInAValueCannotAddEntries) {
    m_dir.Write("c.ini", "");
    TConfigFile config(Path(), false);
    // Written unchanged, this value would end its own line and reload as a second [S] section with
    // the key evil. The test asks only that one entry comes back, not what becomes of the line
    // ends.
    config.SetString(W("S/file"), W("x\r\n[S]\r\nevil=1"));
    TConfigFile reloaded = Reloaded();
    EXPECT_EQ(reloaded.HasKey(W("S/evil")), 0);
    EXPECT_EQ(reloaded.GetEntries().size(), 1u);
}

TEST_F(ConfigSave, RepeatedKeyKeepsTheFirstAfterSaving) {
    m_dir.Write("c.ini", "[S]\nk=first\nk=second\n");
    TConfigFile config(Path(), false);
    // Setting an unrelated key forces a full rewrite in sorted order, and that must not bring the
    // second k ahead of the first.
    config.SetInt(W("S/other"), 5);
    EXPECT_EQ(StringOf(config, "S/k"), "first");
    EXPECT_EQ(StringOf(Reloaded(), "S/k"), "first");
}

TEST_F(ConfigSave, TextStoreWritesNoFile) {
    // The 4 is the length of the text. A store made this way has no path, so its setters change
    // memory only and the scratch directory stays empty.
    TConfigFile config = TConfigFile::ParseText("a=1\n", 4, false);
    config.SetInt(W("b"), 2);
    EXPECT_EQ(StringOf(config, "b"), "2");
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path()));
}

// Runs the body with one resource limit lowered, restored afterwards.
template <typename Body> void WithLimit(int resource, rlim_t value, Body body) {
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // may raise the soft one again afterwards. The limit covers the whole process, so the body
    // should hold nothing but the call under test.
    rlimit saved;
    getrlimit(resource, &saved);
    rlimit lowered = saved;
    lowered.rlim_cur = value;
    setrlimit(resource, &lowered);
    body();
    setrlimit(resource, &saved);
}

TEST_F(ConfigSave, UnwritableTemporaryFileKeepsTheExistingFile) {
    const std::string original = "[S]\nk=" + std::string(100, 'x') + "\n";
    m_dir.Write("c.ini", original);
    TConfigFile config(Path(), false);
    // Files may not grow beyond 16 bytes: the temporary file opens, its write fails.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    testing::internal::CaptureStdout();
    WithLimit(RLIMIT_FSIZE, 16, [&] { config.SetString(W("S/k"), W(std::string(200, 'y'))); });
    testing::internal::GetCapturedStdout();
    // SIGXFSZ had to be ignored up to here: by default it ends the process, whereas when ignored
    // the write just fails with an error that the store can handle.
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(m_dir.Read("c.ini"), original);
    // The backup is made only after the new content is completely written, so a failed write
    // leaves neither a .bak nor a changed c.ini.
    EXPECT_FALSE(m_dir.Exists("c.ini.bak"));
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        EXPECT_TRUE(entry.path().filename() == "c.ini" || entry.path().filename() == "c.ini.lock")
            << "left behind: " << entry.path();
}

TEST_F(ConfigSave, TemporaryFileThatCannotBeCreatedKeepsTheExistingFile) {
    m_dir.Write("c.ini", "[S]\nk=old\n");
    TConfigFile config(Path(), false);
    // Capturing opens a file of its own, so it has to start before the descriptor limit drops to 0
    // and be read back after the limit is restored. Descriptors that are already open keep working
    // in between.
    testing::internal::CaptureStdout();
    // No free file descriptor: the temporary file cannot be created at all.
    WithLimit(RLIMIT_NOFILE, 0, [&] { config.SetString(W("S/k"), W("new")); });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_dir.Read("c.ini"), "[S]\nk=old\n");
    EXPECT_FALSE(m_dir.Exists("c.ini.bak"));
}

class ConfigSaveFaults : public ConfigSave {
protected:
    // Armed faults live outside the fixture, so they are cleared here too, in case a test ends
    // before its own reset.
    void TearDown() override { ResetFileFaults(); }
};

TEST_F(ConfigSaveFaults, SaveReportsWhetherTheFileIsOnDisk) {
    m_dir.Write("c.ini", "[S]\nk=old\n");
    TConfigFile config(Path(), false);
    // A first, undisturbed save gives the file the store's own format, so the content compared
    // after the failed save is known.
    config.SetString(W("S/k"), W("new"));
    const std::string saved = m_dir.Read("c.ini");
    // The first rename keeps the backup, the second puts the file in place.
    ArmFileFault(TFileStep::Rename, 2, EIO);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(config.Save());
    testing::internal::GetCapturedStdout();
    ResetFileFaults();
    // The failure comes after the backup step, yet c.ini must still be there with its earlier
    // content. The same Save then succeeds once the fault is cleared.
    EXPECT_EQ(m_dir.Read("c.ini"), saved);
    EXPECT_TRUE(config.Save());
}

// A save reads the file again: one that cannot be read whole then is not
// saved over with what this store holds; one read only in part at the
// start is saved whole once it reads again.
TEST_F(ConfigSaveFaults, AFileThatCouldNotBeReadIsNeverSavedOver) {
    const std::string original = "[S]\na=1\nb=2\n";
    m_dir.Write("c.ini", original);
    testing::internal::CaptureStdout();
    // This fault hits the read in the constructor. The one armed below hits the read that
    // SetString's save makes, so both reads of the file fail once and each logs its own message.
    ArmFileFault(TFileStep::Read, 1, EIO);
    TConfigFile config(Path(), false);
    ResetFileFaults();
    ArmFileFault(TFileStep::Read, 1, EIO);
    config.SetString(W("S/c"), W("3"));
    ResetFileFaults();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_dir.Read("c.ini"), original);
    EXPECT_NE(log.find("couldn't read settings file"), std::string::npos) << log;
    EXPECT_NE(log.find("couldn't save"), std::string::npos) << log;
    // The refused save leaves S/c pending. Now that the file reads again, Save puts that key over
    // a and b, although the constructor never managed to load those two.
    EXPECT_TRUE(config.Save()) << "the key set is still to be saved";
    EXPECT_EQ(m_dir.Read("c.ini"), "[S]\r\na=1\r\nb=2\r\nc=3\r\n");
}

TEST_F(ConfigSave, SavingRemovesTemporaryFilesThatKilledSavesLeft) {
    m_dir.Write("c.ini", "[S]\nk=old\n");
    for (const char* name : {"c.ini.aB3dE9.tmp", "c.ini.Zz0Zz0.tmp"}) {
        m_dir.Write(name, "[S]\nk=ha");
        // The leftovers are dated an hour back, so the test covers old ones only and fixes nothing
        // about a temporary file that is still fresh.
        std::filesystem::last_write_time(m_dir / name, std::filesystem::file_time_type::clock::now() -
                                                           std::chrono::hours(1));
    }
    TConfigFile config(Path(), false);
    config.SetString(W("S/k"), W("new"));
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        EXPECT_TRUE(entry.path().filename() == "c.ini" || entry.path().filename() == "c.ini.bak" ||
                    entry.path().filename() == "c.ini.lock")
            << "left behind: " << entry.path();
}

// A store that holds a secret: the file and its backup are the owner's
// alone, also over an older file that everyone could read (the backup is
// a second name of that older file).
TEST(ConfigOwnerOnly, TheFileAndItsBackupAreReadableByTheOwnerOnly) {
    ScratchDir dir;
    const std::string path = dir / "c.ini";
    dir.Write("c.ini", "[Translate]\r\nKey=old\r\n");
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    TConfigFile config(W(path), true);
    config.SetOwnerOnly(true);
    config.SetString(L"Translate/Key", L"sk-first");
    // Each save turns the file before it into the backup, so after this one the .bak holds what
    // the first save wrote, and both files checked below contain a key.
    config.SetString(L"Translate/Key", L"sk-second");
    // Keeps only the nine permission bits, so 0600 means read and write for the owner and nothing
    // for group or others.
    const auto modeOf = [](const std::string& file) {
        return unsigned(std::filesystem::status(file).permissions()) & 0777u;
    };
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(path + ".bak"), 0600u);
    EXPECT_EQ(StringOf(TConfigFile(W(path), true), "Translate/Key"), "sk-second");
}

// What a store saves is its own keys over the file as it is on disk: keys
// written by hand since it read the file, and those another store saved,
// stay; a key the store set before its last save is no longer its own, and
// a hand edit of it after that save stays too.
TEST_F(ConfigSave, TwoStoresOfOneFileSaveTheirKeysInTurn) {
    m_dir.Write("c.ini", "[A]\nfirst=1\n");
    TConfigFile one(Path(), false);
    TConfigFile two(Path(), false);
    one.SetString(W("A/one"), W("a"));
    two.SetString(W("B/two"), W("b"));
    // This store has never seen B/two, which the other one saved after it loaded; its save must
    // still keep that key.
    one.SetString(W("A/one"), W("again"));
    {
        std::ofstream hand(m_dir / "c.ini", std::ios::app | std::ios::binary);
        hand << "[Export]\r\nApkSigner=/usr/bin/apksigner\r\n";
    }
    // The memory of this store still lacks "again" and the hand-written section. Only its own
    // pending key, B/count, may go over what the disk holds.
    two.SetInt(W("B/count"), 7);
    one.SetBool(W("A/on"), false);
    TConfigFile reloaded = Reloaded();
    EXPECT_EQ(StringOf(reloaded, "A/first"), "1");
    EXPECT_EQ(StringOf(reloaded, "A/one"), "again");
    EXPECT_EQ(StringOf(reloaded, "B/two"), "b");
    EXPECT_EQ(StringOf(reloaded, "B/count"), "7");
    EXPECT_EQ(StringOf(reloaded, "A/on"), "0");
    EXPECT_EQ(StringOf(reloaded, "Export/ApkSigner"), "/usr/bin/apksigner");
    // The six are A/first, A/one, A/on, B/two, B/count and Export/ApkSigner.
    EXPECT_EQ(reloaded.GetEntries().size(), 6u);
    EXPECT_EQ(StringOf(one, "Export/ApkSigner"), "/usr/bin/apksigner") << "a store holds what it saved";

    // The store last saved A/one as "again" and has not set it since, so the hand edit wins at the
    // next save and only A/other is added.
    m_dir.Write("c.ini", "[A]\r\none=by hand\r\n");
    one.SetString(W("A/other"), W("x"));
    EXPECT_EQ(StringOf(Reloaded(), "A/one"), "by hand");
    EXPECT_EQ(StringOf(Reloaded(), "A/other"), "x");
}

// A save reads the file back, but a value as the store wrote it keeps the
// kind the store gave it; one changed outside since takes its text's kind.
TEST_F(ConfigSave, LaterSavesKeepTheKindsTheStoreSet) {
    m_dir.Write("c.ini", "");
    // With the all-strings flag, text read from the file would be a string, so a bool or double
    // kind seen later can only come from the setter.
    TConfigFile strings(Path(), true);
    strings.SetBool(W("S/on"), false);
    strings.SetDouble(W("S/zero"), 0.0);
    // This extra save reads the file back, which is the moment when S/on and S/zero could lose the
    // kinds set above.
    strings.SetString(W("S/other"), W("x"));
    bool on = true;
    double zero = 1;
    EXPECT_TRUE(strings.GetBool(W("S/on"), on));
    EXPECT_FALSE(on);
    EXPECT_TRUE(strings.GetDouble(W("S/zero"), zero));
    EXPECT_EQ(zero, 0.0);
    // "on" changes from the written 0 to 1 and so falls back to the string kind. "zero" still has
    // the exact text the store wrote and stays a double.
    m_dir.Write("c.ini", "[S]\r\non=1\r\nzero=0\r\nother=x\r\n");
    strings.SetString(W("S/more"), W("y"));
    EXPECT_EQ(strings.HasKey(W("S/on")), TConfigEntry::kString) << "changed by hand: read as text";
    EXPECT_EQ(StringOf(strings, "S/on"), "1");
    EXPECT_EQ(strings.HasKey(W("S/zero")), TConfigEntry::kDouble);
}

// Two processes each set 200 keys of their own in one file at the same
// time; every save takes the file's lock, reads it and writes it whole, so
// none of the 400 is lost.
TEST_F(ConfigSave, TwoProcessesSettingKeysAtOnceLoseNone) {
    constexpr int kKeys = 200;
    m_dir.Write("c.ini", "[Hand]\nkept=yes\n");
    const auto setKeys = [this](const char* section) {
        TConfigFile config(Path(), false);
        for (int i = 0; i < kKeys; ++i)
            config.SetInt(W(std::string(section) + "/k" + std::to_string(i)), i + 2);
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        setKeys("Child");
        std::fflush(nullptr);
        // Leaves without running destructors or exit handlers, so the child does not tear down the
        // fixture while the parent still uses its files. Buffered output is not sure to be written
        // on this way out, hence the flush before it.
        std::_Exit(0);
    }
    setKeys("Parent");
    int status = -1;
    // The child has to finish before the reload below, or its last saves could be missing from the
    // count.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    TConfigFile reloaded = Reloaded();
    // 200 keys from each process and the hand-written one make 401.
    EXPECT_EQ(reloaded.GetEntries().size(), size_t(2 * kKeys + 1));
    EXPECT_EQ(StringOf(reloaded, "Hand/kept"), "yes");
    for (const char* section : {"Parent", "Child"}) {
        int missing = 0;
        for (int i = 0; i < kKeys; ++i) {
            int value = 0;
            const bool found = reloaded.GetInt(W(std::string(section) + "/k" + std::to_string(i)), value);
            // Lost and wrong values are counted together, so a failure reports one number for each
            // section instead of up to 200 lines.
            missing += found && value == i + 2 ? 0 : 1;
        }
        EXPECT_EQ(missing, 0) << section;
    }
}

// An update reads the file as it is on disk first, and its change's saves
// keep what it read; a key set and not yet saved keeps its value.
TEST_F(ConfigSave, AnUpdateStartsFromTheFileOnDisk) {
    m_dir.Write("c.ini", "[L]\nFile0=old\n");
    TConfigFile config(Path(), false);
    // The file changes after the store has loaded it, so memory still says "old" when the update
    // begins.
    m_dir.Write("c.ini", "[L]\nFile0=written since\nFile1=old\n");
    std::string seen;
    EXPECT_TRUE(config.UpdateFromDisk([&] {
        // Reading inside the callback proves that the reload happens before the change runs, not
        // just before the save.
        seen = StringOf(config, "L/File0");
        config.SetString(W("L/File2"), W("new"));
    }));
    EXPECT_EQ(seen, "written since");
    EXPECT_EQ(m_dir.Read("c.ini"), "[L]\r\nFile0=written since\r\nFile1=old\r\nFile2=new\r\n");

    TConfigFile text = TConfigFile::ParseText("a=x\n", 4, false);
    bool ran = false;
    // The change runs even with no file behind the store, so a false result does not mean that it
    // was skipped.
    EXPECT_FALSE(text.UpdateFromDisk([&] { ran = true; })) << "a store made from text has no file";
    EXPECT_TRUE(ran);
}

// The lock file is made beside the settings and stays; a link planted
// under its name is not followed, and the save is refused with a line.
TEST_F(ConfigSave, TheLockFileIsNeverALinkFollowed) {
    m_dir.Write("c.ini", "[S]\nk=old\n");
    TConfigFile config(Path(), false);
    config.SetString(W("S/k"), W("new"));
    EXPECT_TRUE(m_dir.Exists("c.ini.lock"));
    // The real lock file gives way to a link to an ordinary file, so following the link would open
    // "elsewhere" instead of a lock of the store's own.
    std::filesystem::remove(m_dir / "c.ini.lock");
    m_dir.Write("elsewhere", "not a lock file");
    std::filesystem::create_symlink(m_dir / "elsewhere", m_dir / "c.ini.lock");
    testing::internal::CaptureStdout();
    config.SetString(W("S/k"), W("newer"));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("couldn't lock settings file"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // The refused save left the file with the value from the save before it, "new", and the link's
    // target is unchanged as well.
    EXPECT_EQ(StringOf(Reloaded(), "S/k"), "new");
    EXPECT_EQ(m_dir.Read("elsewhere"), "not a lock file");
}

} // namespace
