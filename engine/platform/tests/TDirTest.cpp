/*
 * Checks wildcard matching and directory listing against a small real tree with nested directories
 * and symbolic links, built anew for each test. List goes through Open, GetFirst and GetNext in
 * that order; GetFirst takes the pattern and filter that also hold for the GetNext calls after it.
 * The collecting functions are checked for appending, relative names and order. Most results are
 * sorted before comparing, because a file system promises no order for its entries.
 */
#include "platform/TDir.h"
#include "WxText.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> Sorted(const wxArrayString& names) {
    std::vector<std::string> out;
    for (const wxString& name : names)
        out.push_back(name.ToUtf8());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Wildcard, MatchesWithoutBacktracking) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A star runs to the first place where the next pattern character occurs and does not try a
    // later one. For "*.png" and "a.b.png" it stops at the first dot, then p meets b and the match
    // fails. Case counts, a question mark stands only for itself, and an empty pattern matches any
    // name.
    const Case cases[] = {
        {"*.png", "a.png", true},    {"*.png", "README", false}, {"*.png", "a.", false},
        {"*.png", "a.b.png", false}, {"*.png", "a.PNG", false},  {"abc*", "abc", true},
        {"abc*", "abcdef", true},    {"ab", "abc", false},       {"abc", "ab", false},
        {"a?c", "abc", false},       {"a?c", "a?c", true},       {"*", "anything", true},
        {"", "anything", true},      {"x*z", "xyz", true},       {"x*z", "xy", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatches(W(c.pattern), W(c.name)), c.matches) << c.pattern << " vs " << c.name;
}

class DirListing : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir((m_dir / "sub").c_str(), 0775);
        mkdir((m_dir / "sub/deep").c_str(), 0775);
        mkdir((m_dir / "other").c_str(), 0775);
        m_dir.Write("a.txt", "a");
        m_dir.Write("b.png", "b");
        m_dir.Write("sub/c.txt", "c");
        m_dir.Write("sub/deep/d.txt", "d");
        // The links point back into the tree, so a listing that followed them would report the
        // files of sub twice.
        symlink((m_dir / "sub").c_str(), (m_dir / "linkdir").c_str());
        symlink((m_dir / "a.txt").c_str(), (m_dir / "linkfile").c_str());
    }

    std::vector<std::string> List(const char* pattern, int filter) {
        TDir dir;
        wxArrayString names;
        if (!dir.Open(W(m_dir.Path()))) return {};
        wxString name;
        for (bool more = dir.GetFirst(name, W(pattern), filter); more; more = dir.GetNext(name))
            names.PushBack(name);
        return Sorted(names);
    }

    ScratchDir m_dir;
};

TEST_F(DirListing, FilterFilesSkipsDirectoriesAndLinks) {
    EXPECT_EQ(List("*", TDir::kFiles), (std::vector<std::string>{"a.txt", "b.png"}));
}

TEST_F(DirListing, FilterDirectoriesSkipsLinksToDirectories) {
    EXPECT_EQ(List("*", TDir::kDirectories), (std::vector<std::string>{"other", "sub"}));
}

TEST_F(DirListing, AnyOtherFilterKeepsEveryEntryButDots) {
    // Filter 0 lets links through under their own names, and the empty pattern accepts every name;
    // only "." and ".." are left out.
    EXPECT_EQ(List("", 0),
              (std::vector<std::string>{"a.txt", "b.png", "linkdir", "linkfile", "other", "sub"}));
}

TEST_F(DirListing, PatternSelectsFiles) {
    EXPECT_EQ(List("*.png", TDir::kFiles), std::vector<std::string>{"b.png"});
}

TEST_F(DirListing, UnopenedOrMissingDirectoryListsNothing) {
    TDir dir;
    wxString name;
    // Asking for entries before any Open, or after one that failed, is allowed and just yields
    // nothing.
    EXPECT_FALSE(dir.GetFirst(name, W("*"), 0));
    EXPECT_FALSE(dir.Open(W(m_dir / "missing")));
    EXPECT_FALSE(dir.GetFirst(name, W("*"), 0));
    wxArrayString names;
    GetDirectoriesInDirectory(W(m_dir / "missing"), names);
    GetFilesInDirectory(W(m_dir / "missing"), names, wxString());
    EXPECT_TRUE(names.IsEmpty());
}

TEST_F(DirListing, DirectoriesInDirectoryAppendsNames) {
    wxArrayString names;
    // An entry is already there to show that the function adds to the array and does not clear it.
    names.PushBack(W("kept"));
    GetDirectoriesInDirectory(W(m_dir.Path()), names);
    EXPECT_EQ(Sorted(names), (std::vector<std::string>{"kept", "other", "sub"}));
}

TEST_F(DirListing, FilesInDirectoryAreRelativeAndSubdirectoriesComeFirst) {
    // The names are relative to the top directory, so a trailing slash on it must neither cut off
    // a character nor leave a leading slash.
    for (const std::string& top : {m_dir.Path(), m_dir.Path() + "/"}) {
        wxArrayString files;
        GetFilesInDirectory(W(top), files, wxString());
        // Four files: linkfile is not listed, and linkdir is not entered.
        ASSERT_EQ(files.size(), 4u) << top;
        EXPECT_EQ(Sorted(files), (std::vector<std::string>{"a.txt", "b.png", "sub/c.txt", "sub/deep/d.txt"}))
            << top;
        // Depth first: every file of sub/ precedes the top directory's own.
        EXPECT_EQ(files[0].ToUtf8(), "sub/deep/d.txt");
        EXPECT_EQ(files[1].ToUtf8(), "sub/c.txt");
    }
}

TEST_F(DirListing, ExistsForwarders) {
    // The two checks exclude each other: DirExists refuses a plain file, and Exists refuses a
    // directory.
    EXPECT_TRUE(TDir::DirExists(W(m_dir / "sub")));
    EXPECT_FALSE(TDir::DirExists(W(m_dir / "a.txt")));
    EXPECT_TRUE(TDir::Exists(W(m_dir / "a.txt")));
    EXPECT_FALSE(TDir::Exists(W(m_dir / "sub")));
}

} // namespace
