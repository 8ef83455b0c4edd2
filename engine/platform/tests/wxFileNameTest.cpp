/*
 * Checks the path functions in two ways. Those that work on the text alone run through tables of
 * input and expected output, where ExpectQuery takes functions that return a new string and
 * ExpectEdit those that change the path in place. Those that ask or change the file system work
 * inside a ScratchDir. Several functions treat a path differently when it names an existing
 * directory, so the same call can appear in both groups. Tests that change the working directory
 * use a fixture that puts it back.
 */
#include "platform/wxFileName.h"
#include "WxText.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string U(const wxString& text) {
    return text.ToUtf8();
}

struct QueryCase {
    const char* path;
    const char* expected;
};

// Taking a std::function lets a case pass a lambda as well as a plain function.
void ExpectQuery(const std::function<wxString(const wxString&)>& query,
                 std::initializer_list<QueryCase> cases) {
    for (const QueryCase& c : cases)
        EXPECT_EQ(U(query(W(c.path))), c.expected) << "path: " << c.path;
}

struct EditCase {
    const char* path;
    const char* argument;
    const char* expected;
};

void ExpectEdit(void (*edit)(wxString&, const wxString&), std::initializer_list<EditCase> cases) {
    for (const EditCase& c : cases) {
        // Every case edits a fresh copy, so no result carries over into the next one.
        wxString path = W(c.path);
        edit(path, W(c.argument));
        EXPECT_EQ(U(path), c.expected) << "path: " << c.path << ", argument: " << c.argument;
    }
}

// If there is a backslash, the name starts after the last one, even when a slash follows:
// "a\b/c.txt" gives "b/c.txt". Slashes count only in a path without backslashes.
TEST(PathNames, FullNameTakesLastBackslashWhenThereIsOne) {
    ExpectQuery(wxFileName::GetFullName, {
                                             {"a\\b/c.txt", "b/c.txt"},
                                             {"c.txt", "c.txt"},
                                             {"x/y/c.txt", "c.txt"},
                                             {"x/y/", ""},
                                             {"", ""},
                                         });
}

// Only a dot after the last slash counts, and only the last such dot: "a.tar.gz" keeps "a.tar". In
// ".profile" that dot comes first, so nothing is left.
TEST(PathNames, NameOnlyCutsTheExtensionOfTheNameOnly) {
    ExpectQuery(wxFileName::GetNameOnly, {
                                             {"dir.old/readme", "readme"},
                                             {".profile", ""},
                                             {"a.tar.gz", "a.tar"},
                                             {"x/y/b.png", "b"},
                                         });
}

// The search does not stop at a slash, so a dot in a directory name counts when the file name has
// none. GetNameOnly differs here: it gives "readme" for the same path.
TEST(PathNames, ExtIsAfterTheLastDotOfTheWholePath) {
    ExpectQuery(wxFileName::GetExt, {
                                        {"dir.old/readme", "old/readme"},
                                        {"a.tar.gz", "gz"},
                                        {"noext", ""},
                                    });
}

TEST(PathNames, FullPathFormatOneTurnsBackslashes) {
    EXPECT_EQ(U(wxFileName::GetFullPath(W("a\\b\\c"), 1)), "a/b/c");
    EXPECT_EQ(U(wxFileName::GetFullPath(W("a\\b\\c"), 0)), "a\\b\\c");
}

// The cut is at the last dot of the whole path, as in GetExt, so "dir.old/readme" becomes
// "dir.txt". The dot itself stays: "a." does not get a second one, and an empty extension leaves
// "a.".
TEST(PathEdits, SetExt) {
    ExpectEdit(wxFileName::SetExt, {
                                       {"dir.old/readme", "txt", "dir.txt"},
                                       {"a", "png", "a.png"},
                                       {"a.", "png", "a.png"},
                                       {"a.png", "", "a."},
                                   });
}

// Here a dot in a directory name is not taken for an extension: "x.d/y" becomes "x.d/z" with
// nothing added.
TEST(PathEdits, SetNameKeepsDirectoryAndExtension) {
    ExpectEdit(wxFileName::SetName, {
                                        {"x/y.png", "z", "x/z.png"},
                                        {"x.d/y", "z", "x.d/z"},
                                        {"", "z", "z"},
                                        {"y.png", "z", "z.png"},
                                    });
}

TEST(PathEdits, InsertDirGoesBeforeTheName) {
    ExpectEdit(wxFileName::InsertDir, {
                                          {"a/b.png", "thumbs", "a/thumbs/b.png"},
                                          {"b.png", "thumbs", "thumbs/b.png"},
                                      });
}

// The whole old directory goes, not just its last part, and the new one may be given with or
// without its trailing slash.
TEST(PathEdits, ReplacePathOnlyNormalisesTheJoin) {
    ExpectEdit(wxFileName::ReplacePathOnly, {
                                                {"old/dir/f.txt", "new/", "new/f.txt"},
                                                {"f.txt", "new", "new/f.txt"},
                                            });
}

TEST(PathEdits, SetFullNameReplacesTheFileName) {
    ExpectEdit(wxFileName::SetFullName, {
                                            {"a/b/c.txt", "d.png", "a/b/d.png"},
                                            {"c.txt", "d.png", "d.png"},
                                        });
}

// The path has no trailing slash, yet its last part is kept because it names a directory that
// exists. For a path that is not on disk the last part would be replaced, as in the test above.
TEST(PathEdits, SetFullNameOnAnExistingDirectoryKeepsTheSeparator) {
    ScratchDir dir;
    wxString path = W(dir.Path());
    wxFileName::SetFullName(path, W("x"));
    EXPECT_EQ(U(path), dir / "x");
}

// Backslashes become slashes first, then pairs of slashes are halved in a single pass. Three
// slashes thus leave two, and a second call would shorten the result again.
TEST(PathNormalise, BackslashesAndDoubledSlashes) {
    ExpectQuery([](const wxString& p) { return NormalizePathCopy(p); }, {
                                                                            {"a\\\\b", "a/b"},
                                                                            {"a///b", "a//b"},
                                                                            {"a//b", "a/b"},
                                                                            {"a\\b/c", "a/b/c"},
                                                                        });
}

// A ".." removes the component before it, repeatedly if needed: "a/b/c/../../d" goes through
// "a/b/../d" to "a/d". In a relative path the first component is not removed, so "a/../b" stays,
// and single dots stay too. Names that merely contain two dots are left alone, and backslashes are
// turned into slashes.
TEST(PathNormalise, CollapseDotsOnlyAsWholeComponents) {
    ExpectQuery(PathCollapseDots, {
                                      {"/a/b/../c", "/a/c"},
                                      {"x/y/../z", "x/z"},
                                      {"a/../b", "a/../b"},
                                      {"../a", "../a"},
                                      {"a/./b", "a/./b"},
                                      {"a/b..c/d", "a/b..c/d"},
                                      {"a/b/..c", "a/b/..c"},
                                      {"a/b../c", "a/b../c"},
                                      {"\\a\\b\\..\\c", "/a/c"},
                                      {"/a/..", "/"},
                                      {"a/b/c/../../d", "a/d"},
                                  });
}

TEST(PathSplit, DirectoriesWithoutTheFileName) {
    struct Case {
        const char* path;
        std::vector<std::string> parts;
    };
    // A leading slash gives an empty first part, which PathDepth counts as well, so "/a/b/c.txt"
    // has depth 3. The last component is left out even when a slash follows it: "a/b/" yields only
    // "a".
    for (const Case& c : {Case{"/a/b/c.txt", {"", "a", "b"}}, Case{"a/b/", {"a"}}, Case{"c.txt", {}}}) {
        wxString path = W(c.path);
        wxArrayString parts = SplitPathDirectories(path);
        std::vector<std::string> got;
        for (const wxString& p : parts)
            got.push_back(U(p));
        EXPECT_EQ(got, c.parts) << c.path;
        // A new copy is needed because the split above may have rewritten the first one.
        wxString again = W(c.path);
        EXPECT_EQ(PathDepth(again), static_cast<int>(c.parts.size())) << c.path;
    }
}

// The argument is taken by reference and comes back normalised, so a caller that still needs the
// original text must keep a copy.
TEST(PathSplit, SplitNormalisesTheCallersPath) {
    wxString path = W("a\\\\b\\c.txt");
    SplitPathDirectories(path);
    EXPECT_EQ(U(path), "a/b/c.txt");
}

TEST(PathQueries, AbsoluteMeansLeadingSlash) {
    EXPECT_TRUE(PathIsAbsolute(W("/a")));
    EXPECT_FALSE(PathIsAbsolute(W("a/b")));
    EXPECT_FALSE(PathIsAbsolute(W("")));
}

TEST(PathQueries, PathDirectory) {
    ScratchDir dir;
    // Only a slash separates here, so "a\c.txt" has no directory part, unlike in GetFullName.
    ExpectQuery(GetPathDirectory, {
                                      {"a/b/c.txt", "a/b/"},
                                      {"c.txt", ""},
                                      {"a\\c.txt", ""},
                                  });
    // An existing directory is returned whole, and no slash is added if it had none.
    EXPECT_EQ(U(GetPathDirectory(W(dir.Path()))), dir.Path());
    EXPECT_EQ(U(GetPathDirectory(W(dir.Path() + "/"))), dir.Path() + "/");
}

// The base may be a file, whose directory then counts, or a directory written with a trailing
// slash.
TEST(PathRelative, RemovesTheBaseDirectory) {
    ExpectEdit(wxFileName::MakeRelativeToBase, {
                                                   {"/p/game/data/x.png", "/p/game/base.txt", "data/x.png"},
                                                   {"/p/game/x.png", "/p/game/", "x.png"},
                                               });
}

// A path that does not begin with the base directory is left unchanged; no ".." steps are built to
// reach it.
TEST(PathRelative, PathOutsideTheBaseStaysAsItIs) {
    ExpectEdit(wxFileName::MakeRelativeToBase, {
                                                   {"/other/x.png", "/p/game/base.txt", "/other/x.png"},
                                                   {"rel/x.png", "/p/game/base.txt", "rel/x.png"},
                                               });
}

TEST(PathRelative, BaseDirectoryMatchesOnlyWholeComponents) {
    ScratchDir dir;
    wxString inside = W(dir / "sub/x.png");
    wxFileName::MakeRelativeToBase(inside, W(dir.Path()));
    EXPECT_EQ(U(inside), "sub/x.png");
    // The sibling's path begins with the same characters as the base but goes on without a slash.
    // A bare prefix comparison would wrongly shorten it to "data/x.png".
    wxString sibling = W(dir.Path() + "data/x.png");
    wxFileName::MakeRelativeToBase(sibling, W(dir.Path()));
    EXPECT_EQ(U(sibling), dir.Path() + "data/x.png");
}

TEST(PathRelative, RelativeToTheWorkingDirectory) {
    wxString path = GetCwd() + L"/sub/f.txt";
    wxFileName::MakeRelativeToCwd(path);
    EXPECT_EQ(U(path), "sub/f.txt");
}

// The working directory belongs to the whole process, so a test that left it changed would affect
// those run after it. TearDown runs before the members are destroyed, so the process is back in
// the saved directory when m_dir goes.
class WorkingDirectory : public ::testing::Test {
protected:
    void SetUp() override { m_saved = GetCwd(); }
    void TearDown() override { SetWorkingDirectory(m_saved); }
    ScratchDir m_dir;

private:
    wxString m_saved;
};

// The ".." is resolved in the text before anything is created, so "x/z" is made and "x/y" never
// appears on disk.
TEST_F(WorkingDirectory, MakeDirectoriesResolvesParentReferences) {
    SetWorkingDirectory(W(m_dir.Path()));
    EXPECT_TRUE(MakeDirectories(W("x/y/../z")));
    EXPECT_TRUE(DirExists(W(m_dir / "x")));
    EXPECT_TRUE(DirExists(W(m_dir / "x/z")));
    EXPECT_FALSE(DirExists(W(m_dir / "x/y")));
}

TEST_F(WorkingDirectory, ChangeToPathDirectoryUsesTheFilesDirectory) {
    // The directory has to exist before the change; the file named in the path does not.
    ASSERT_EQ(mkdir((m_dir / "d").c_str(), 0775), 0);
    ChangeToPathDirectory(W(m_dir / "d/file.txt"));
    EXPECT_EQ(U(GetCwd()), m_dir / "d");
}

TEST(PathDirectories, MakeDirectoriesCreatesAnAbsoluteChain) {
    ScratchDir dir;
    // Doubled slashes, a backslash and a trailing slash must all lead to the plain chain a/b/c.
    // Calling again for a chain that exists is a success, and so is an empty path.
    EXPECT_TRUE(MakeDirectories(W(dir / "a//b\\c/")));
    EXPECT_TRUE(DirExists(W(dir / "a/b/c")));
    EXPECT_TRUE(MakeDirectories(W(dir / "a/b/c")));
    EXPECT_TRUE(MakeDirectories(W("")));
}

// A regular file cannot serve as a parent directory, so the call reports failure and creates
// nothing below it.
TEST(PathDirectories, MakeDirectoriesFailsWhereAFileIsInTheWay) {
    ScratchDir dir;
    dir.Write("file", "x");
    EXPECT_FALSE(MakeDirectories(W(dir / "file/sub")));
    EXPECT_FALSE(DirExists(W(dir / "file/sub")));
}

// The last component is taken as a file name, so only the directories above it are made, not the
// file.
TEST(PathDirectories, MakePathDirectoriesCreatesTheFilesDirectory) {
    ScratchDir dir;
    MakePathDirectories(W(dir / "p/q/file.txt"));
    EXPECT_TRUE(DirExists(W(dir / "p/q")));
    EXPECT_FALSE(dir.Exists("p/q/file.txt"));
}

// The two existence checks exclude each other: a file is no directory, and a directory is no file.
// PathDirectoryExists looks at the directory holding the named file, so "missing/f.txt" fails
// because its parent is absent.
TEST(PathDirectories, ExistenceQueries) {
    ScratchDir dir;
    dir.Write("f.txt", "x");
    EXPECT_TRUE(DirExists(W(dir.Path())));
    EXPECT_FALSE(DirExists(W(dir / "f.txt")));
    EXPECT_FALSE(DirExists(W(dir / "missing")));
    EXPECT_EQ(U(ExistingDirOrEmpty(W(dir.Path()))), dir.Path());
    EXPECT_EQ(U(ExistingDirOrEmpty(W(dir / "missing"))), "");
    EXPECT_TRUE(PathDirectoryExists(W(dir / "f.txt")));
    EXPECT_FALSE(PathDirectoryExists(W(dir / "missing/f.txt")));
    EXPECT_TRUE(wxFileName::FileExists(W(dir / "f.txt")));
    EXPECT_FALSE(wxFileName::FileExists(W(dir.Path())));
}

} // namespace
