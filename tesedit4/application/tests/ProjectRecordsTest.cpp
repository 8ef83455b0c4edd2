// What the editor remembers of projects: the last-opened list in the
// settings (moves, the limit of ten, a gap ending the list, no save when
// nothing changes, no line breaks, the rows other runs wrote kept), the tree-state file beside the project
// (round trip, damaged text, no file for nothing) and a tab's history.

#include "application/NavigationHistory.h"
#include "application/RecentFiles.h"
#include "application/TreeStateFile.h"
#include "data/schema/TTessarlineGame.h"
#include "platform/FileOperations.h"
#include "platform/TConfigFile.h"
#include "platform/TFileStream.h"
#include "platform/TUtf8String.h"
#include "platform/wxFileName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ProjectRecordsTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        folder = fs::temp_directory_path() / ("h-records-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    wxString Path(const std::string& name) const { return wxString::FromStdString((folder / name).string()); }

    static std::vector<std::string> Names(const TConfigFile& settings) {
        std::vector<std::string> names;
        for (const wxString& path : LastOpenedFiles(settings))
            names.push_back(path.ToUtf8());
        return names;
    }
};

TEST_F(ProjectRecordsTest, TheLastOpenedListMovesInsertsAndDropsTheOldest) {
    const wxString ini = Path("teseditor.ini");
    TConfigFile settings(ini, false);
    for (const char* name : {"a", "b", "c"})
        EXPECT_TRUE(AddToLastOpened(settings, wxString::FromCStr(name)));
    EXPECT_EQ(Names(settings), (std::vector<std::string>{"c", "b", "a"}));
    // The third moves to the top, the first two shift down by one.
    EXPECT_TRUE(AddToLastOpened(settings, wxString(L"a")));
    EXPECT_EQ(Names(settings), (std::vector<std::string>{"a", "c", "b"}));
    // Already first in the file: nothing is written (a save would give the
    // lines CR LF ends).
    const std::string unsaved = "[LastOpened]\nFile0=a\nFile1=c\nFile2=b\n";
    std::FILE* file = std::fopen((folder / "teseditor.ini").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(unsaved.c_str(), file);
    std::fclose(file);
    EXPECT_FALSE(AddToLastOpened(settings, wxString(L"a")));
    EXPECT_EQ(ReadFileToString((folder / "teseditor.ini").string().c_str()), unsaved);
    for (int i = 0; i < 10; ++i)
        AddToLastOpened(settings, wxString::Format(L"p%d", i));
    const std::vector<std::string> ten = Names(settings);
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten.front(), "p9");
    EXPECT_EQ(ten.back(), "p0") << "the eleventh path dropped the oldest";
    // Read back from the file the adds saved.
    EXPECT_EQ(Names(TConfigFile(ini, false)), ten);
}

// Another editor's run (a "tesedit -b" of another project) put its row in
// the file after this editor read it: an add starts from the list on disk
// and keeps that row, also when the path was first in the list this editor
// read.
TEST_F(ProjectRecordsTest, AnAddStartsFromTheListOnDiskAndKeepsAnotherRunsRows) {
    const wxString ini = Path("teseditor.ini");
    TConfigFile editor(ini, false);
    EXPECT_TRUE(AddToLastOpened(editor, wxString(L"/games/mine.ked")));
    TConfigFile otherRun(ini, false);
    EXPECT_TRUE(AddToLastOpened(otherRun, wxString(L"/games/other.ked")));
    EXPECT_TRUE(AddToLastOpened(editor, wxString(L"/games/mine.ked")));
    const std::vector<std::string> both{"/games/mine.ked", "/games/other.ked"};
    EXPECT_EQ(Names(editor), both);
    EXPECT_EQ(Names(TConfigFile(ini, false)), both);
    EXPECT_TRUE(AddToLastOpened(otherRun, wxString(L"/games/third.ked")));
    EXPECT_EQ(Names(TConfigFile(ini, false)),
              (std::vector<std::string>{"/games/third.ked", "/games/mine.ked", "/games/other.ked"}));
}

TEST_F(ProjectRecordsTest, AGapEndsTheListAndTheShiftStopsInIt) {
    TConfigFile settings = TConfigFile::ParseText(
        "[LastOpened]\nFile0=a\nFile1=b\nFile2=c\nFile4=e\n", 45, false);
    EXPECT_EQ(Names(settings), (std::vector<std::string>{"a", "b", "c"}));
    AddToLastOpened(settings, wxString(L"n"));
    EXPECT_EQ(Names(settings), (std::vector<std::string>{"n", "a", "b", "c", "e"}))
        << "the shift wrote into number 3 and stopped";
}

TEST_F(ProjectRecordsTest, APathWithALineBreakIsNotStored) {
    TConfigFile settings(Path("teseditor.ini"), false);
    AddToLastOpened(settings, wxString(L"/games/a.ked"));
    for (const wchar_t* path : {L"/games/b.ked\n[General]\nX=1", L"/games/c\r.ked"})
        EXPECT_FALSE(AddToLastOpened(settings, wxString(path)));
    EXPECT_EQ(Names(settings), (std::vector<std::string>{"/games/a.ked"}));
    EXPECT_EQ(TConfigFile(Path("teseditor.ini"), false).HasKey(wxString(L"General/X")), 0);
}

TEST_F(ProjectRecordsTest, TheTreeStateFileReadsBackTheSetsItWasWrittenFrom) {
    const wxString project = Path("game.ked");
    TreeNodeSets sets{{4, {7, 12}}, {0, {3}}};
    ASSERT_TRUE(WriteTreeStateFile(project, sets));
    const std::string text = ReadFileToString((folder / "game.ked.session").string().c_str());
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    TreeNodeSets read{{9, {1}}};
    ReadTreeStateFile(project, read);
    EXPECT_EQ(read, sets);
}

TEST_F(ProjectRecordsTest, NothingExpandedAndNoFileYetMakesNoFileAndAMissingFileReadsAsNothing) {
    const wxString project = Path("empty.ked");
    EXPECT_TRUE(WriteTreeStateFile(project, {}));
    EXPECT_FALSE(fs::exists(folder / "empty.ked.session"));
    TreeNodeSets read{{1, {2}}};
    ReadTreeStateFile(project, read);
    EXPECT_TRUE(read.empty());
    // An existing file is emptied to the bare line end.
    ASSERT_TRUE(WriteTreeStateFile(project, {{1, {2}}}));
    ASSERT_TRUE(WriteTreeStateFile(project, {}));
    EXPECT_EQ(ReadFileToString((folder / "empty.ked.session").string().c_str()), "\r\n");
}

TEST_F(ProjectRecordsTest, DamagedTreeStateTextReadsOnlyWhatIsWhole) {
    struct Case {
        const char* text;
        TreeNodeSets sets;
    };
    const Case cases[] = {
        {"4;2;7;12;0;1;3;\r\n", {{4, {7, 12}}, {0, {3}}}},
        {" 4; +2;7;-12;", {{4, {7, -12}}}},
        {"4;99;7;", {{4, {7}}}},
        {"4;2;7", {{4, {}}}},
        {"x;2;7;12;", {}},
        {"4;abc;7;", {}},
        {"4;2;7;zz;12;", {{4, {7}}}},
        {"4;99999999999;1;", {}},
        {"4;-5;1;2;", {{4, {}}, {1, {}}}},
        {"", {}},
        {";;;;", {}},
    };
    for (const Case& c : cases) {
        TreeNodeSets read;
        ParseTreeState(c.text, read);
        EXPECT_EQ(read, c.sets) << c.text;
    }
}

TEST_F(ProjectRecordsTest, ATabHistoryKeepsTheNewestFortyOneAndKnowsTheSceneVisitedLast) {
    TTessarlineGame root;
    std::vector<HistoryEntry> history;
    std::vector<TTesObjRef> shown;
    for (int i = 0; i < 45; ++i) {
        shown.push_back(root.CreateObject(0, TTesObjRef(), -1, true));
        AppendToHistory(history, shown.back());
    }
    ASSERT_EQ(history.size(), 41u);
    EXPECT_EQ(history.front().object, shown[4]);
    EXPECT_EQ(history.back().object, shown[44]);
    EXPECT_EQ(LastVisitedScene(history), "") << "no scene in the history: no scene option";
    TTesObjRef first = root.CreateObject(kScenesTable, TTesObjRef(), -1, true);
    first.SetName(TUtf8String::FromCStr("Hall"));
    TTesObjRef second = root.CreateObject(kScenesTable, TTesObjRef(), -1, true);
    second.SetName(TUtf8String::FromCStr("Cellar \"x\" -ll"));
    AppendToHistory(history, first, kScenesTable);
    AppendToHistory(history, second, kScenesTable);
    AppendToHistory(history, shown[0]);
    EXPECT_EQ(LastVisitedScene(history), "Cellar \"x\" -ll");
    EXPECT_EQ(history[history.size() - 2].workspace, kScenesTable) << "an entry keeps the workspace it was shown in";
    EXPECT_EQ(history.back().workspace, -2) << "without a workspace an entry belongs to home";
}

} // namespace
