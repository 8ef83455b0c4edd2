/*
 * Checks the dialog classes against a scripted back end, and the filter, error and path-set
 * helpers directly, so that no chooser appears. A fixture test fills the global script, calls Show
 * and compares the recorded arguments and the resulting path. The fixture swaps the back-end table
 * in and out around each of its tests. The last test uses the real GTK table, in a child process
 * without a display.
 */
#include "filedialog/FileDialog.h"
#include "filedialog/nfd_gtk.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A back end that answers what the test asks and records what it was given.
struct ScriptedChooser {
    // Accepting is the default, so a test sets this only for a cancel or a failure.
    nfd_result answer = NFD_OKAY;
    std::string chosen;
    std::string error;
    std::string call;
    std::string filters;
    std::string defaultPath;
    std::string defaultName;
    std::string title;
    // The strings above hold "" both for a null argument and for an empty one; these flags keep
    // the two apart.
    bool pathGiven = false;
    bool nameGiven = false;
    bool titleGiven = false;
};
// Global because the table holds plain function pointers, and only lambdas without captures
// convert to those.
ScriptedChooser script;

// Copies the texts, since the pointers need not stay valid after the back-end call.
void Record(const char* call, const char* filters, const char* path, const char* name, const char* title) {
    script.call = call;
    script.filters = filters != nullptr ? filters : "";
    script.pathGiven = path != nullptr;
    script.defaultPath = path != nullptr ? path : "";
    script.nameGiven = name != nullptr;
    script.defaultName = name != nullptr ? name : "";
    script.titleGiven = title != nullptr;
    script.title = title != nullptr ? title : "";
}

// The path comes from strdup, which matches the free in the table's last entry. On cancel or error
// the output is not touched, as with the real back end.
nfd_result Answer(char** out) {
    if (script.answer == NFD_OKAY) *out = strdup(script.chosen.c_str());
    return script.answer;
}

// The entries follow the member order of the struct: open, save, pickFolder, getError, freePath.
const TFileDialogBackend scripted{
    [](const char* f, const char* p, const char* n, const char* t, SDL_Window*, char** out) {
        Record("open", f, p, n, t);
        return Answer(out);
    },
    [](const char* f, const char* p, const char* n, SDL_Window*, char** out) {
        // The save entry takes no title, so null is recorded for it.
        Record("save", f, p, n, nullptr);
        return Answer(out);
    },
    [](const char* p, SDL_Window*, char** out) {
        Record("folder", nullptr, p, nullptr, nullptr);
        return Answer(out);
    },
    [] { return script.error.c_str(); },
    [](void* block) { free(block); },
};

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops the answers and records of the test before, so that no test depends on the order
        // they run in.
        script = ScriptedChooser();
        SetFileDialogBackend(scripted);
    }
    // Tests outside this fixture, such as the one without a display, need the GTK table back.
    void TearDown() override { SetFileDialogBackend(GtkFileDialogBackend()); }
};

// In "A||B|*.b" the patterns are the second and fourth fields, "" and "*.b": the empty one keeps
// its place, which gives ";b". In "*.*.x" removing the first "*." leaves "*.x", and the search
// goes on past its start, so the second one stays.
TEST(ConvertFilterList, TurnsTheEditorsFilterTextIntoTheChoosersList) {
    struct Case {
        const char* filter;
        const char* list;
    } cases[] = {
        {"KED files (*.ked)|*.ked|KEB files (*.keb)|*.keb", "ked;keb"},
        {"*.tes|*.tes", "tes"},
        {"All (*.*)|*.*", "*"},
        {"Pictures|*.png;*.jpg", "png,jpg"},
        {"*.ked", ""},                      // a single field: no filters at all
        {"", ""},
        {"A|*.a|dangling description", "a"}, // a last description without its pattern is dropped
        {"A|*.*.x", "*.x"},                 // only the first of two "*." in a row goes
        {"A||B|*.b", ";b"},
    };
    // The filter text is printed with a failure to tell which row it was.
    for (const Case& c : cases) EXPECT_EQ(ConvertFilterList(c.filter), c.list) << c.filter;
}

// In "aaa" each "a" becomes "aa" and the search skips what was just put in, so three matches give
// six letters and the loop ends. An empty needle leaves the text alone.
TEST(ReplaceAllNarrow, SearchesOnOneByteAfterEachMatch) {
    EXPECT_EQ(ReplaceAllNarrow("*.*", "*.", ""), "*");
    EXPECT_EQ(ReplaceAllNarrow("a;b;c", ";", ","), "a,b,c");
    EXPECT_EQ(ReplaceAllNarrow("aaa", "a", "aa"), "aaaaaa"); // a replacement holding the needle ends
    EXPECT_EQ(ReplaceAllNarrow("abc", "", "x"), "abc");
}

TEST_F(FileDialogTest, OpenPassesEmptyStringsAsNotGivenAndCopiesThePath) {
    script.chosen = "/home/a/game.ked";
    TFileDialog dialog(false, "", "KED files (*.ked)|*.ked", "", "");
    ASSERT_TRUE(dialog.Show());
    EXPECT_EQ(dialog.path, "/home/a/game.ked");
    EXPECT_EQ(script.call, "open");
    EXPECT_EQ(script.filters, "ked");
    EXPECT_FALSE(script.pathGiven);
    EXPECT_FALSE(script.nameGiven);
    // The empty title has to arrive as null or "", which the GTK layer takes as its cue for "Open
    // File"; here null is expected.
    EXPECT_FALSE(script.titleGiven);
}

TEST_F(FileDialogTest, SaveAndFolderReachTheirOwnDialogs) {
    script.chosen = "/out/game.tes";
    TFileDialog save(true, "ignored", "*.tes|*.tes", "/out/", "game.tes");
    ASSERT_TRUE(save.Show());
    EXPECT_EQ(script.call, "save");
    EXPECT_EQ(script.defaultPath, "/out/");
    EXPECT_EQ(script.defaultName, "game.tes");
    EXPECT_EQ(save.path, "/out/game.tes");

    // The same script serves a second dialog: Record overwrites every field, so nothing of the
    // save call remains.
    script.chosen = "/out";
    TFolderDialog folder;
    folder.defaultPath = "/home";
    ASSERT_TRUE(folder.Show());
    EXPECT_EQ(script.call, "folder");
    EXPECT_EQ(script.defaultPath, "/home");
    EXPECT_EQ(folder.path, "/out");
}

TEST_F(FileDialogTest, CancelAndErrorLeaveTheEarlierChoice) {
    for (nfd_result answer : {NFD_CANCEL, NFD_ERROR}) {
        TFileDialog dialog(false, "Title", "", "", "");
        // Set beforehand, so that a path cleared or overwritten by a failed Show would be noticed.
        dialog.path = "earlier.ked";
        script.answer = answer;
        script.error = "gtk_init_check failed to initilaize GTK+";
        EXPECT_FALSE(dialog.Show());
        EXPECT_EQ(dialog.path, "earlier.ked");
        // Shows that the back end was really reached and false did not come from an earlier
        // return.
        EXPECT_EQ(script.title, "Title");
    }
}

TEST(NfdError, KeepsTheLastErrorCutTo255Bytes) {
    const std::string longText(300, 'e');
    nfd_set_error(longText.c_str());
    EXPECT_EQ(std::string(nfd_get_error()), longText.substr(0, 255));
    // A short text after a long one must end at its own NUL, with nothing left over from the 255
    // bytes before.
    nfd_set_error("first");
    EXPECT_STREQ(nfd_get_error(), "first");
}

TEST(NfdFilters, NamesEachFilterAfterItsExtensionsWithTheCatchAllLast) {
    const auto filters = NfdParseFilters("ked;png,jpg;");
    // Four: "ked", "png, jpg", the empty one after the last ";" and the catch-all.
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_EQ(filters[0].name, "ked");
    EXPECT_EQ(filters[0].patterns, std::vector<std::string>{"*.ked"});
    EXPECT_EQ(filters[1].name, "png, jpg");
    EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.png", "*.jpg"}));
    // The list's last ";" leaves an empty extension: its pattern "*." still counts.
    EXPECT_EQ(filters[2].patterns, std::vector<std::string>{"*."});
    EXPECT_EQ(filters[3].name, "*.*");
    EXPECT_EQ(filters[3].patterns, std::vector<std::string>{"*"});
    EXPECT_TRUE(NfdParseFilters("").empty());
    EXPECT_TRUE(NfdParseFilters(nullptr).empty());
}

// The 300-byte extension exceeds the limit of 253 and goes, but the "png" of the same filter and
// the "ked" after it stay; with the catch-all that makes three.
TEST(NfdFilters, LeavesOutAnExtensionTooLongForItsBuffer) {
    const std::string list = "png," + std::string(300, 'x') + ";ked";
    const auto filters = NfdParseFilters(list.c_str());
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].name, "png");
    EXPECT_EQ(filters[0].patterns, std::vector<std::string>{"*.png"});
    EXPECT_EQ(filters[1].name, "ked");
}

TEST(NfdPathSet, HandsOutEachPathByItsOffset) {
    nfd_path_set set;
    // Two names of 3 and 4 bytes with their NULs, the last NUL being the literal's own, so the
    // second name starts at offset 3.
    const char names[] = "/a\0/bc";
    // Both blocks come from NFDi_Malloc because nfd_path_set_free releases them with free.
    set.buf = static_cast<char*>(NFDi_Malloc(sizeof names));
    memcpy(set.buf, names, sizeof names);
    set.indices = static_cast<uint64_t*>(NFDi_Malloc(2 * sizeof(uint64_t)));
    set.indices[0] = 0;
    set.indices[1] = 3;
    set.count = 2;
    EXPECT_EQ(nfd_path_set_count(&set), 2u);
    EXPECT_STREQ(nfd_path_set_path(&set, 1), "/bc");
    nfd_path_set_free(&set);
    EXPECT_EQ(set.buf, nullptr);
}

// With both display variables gone GTK finds neither X11 nor Wayland. The error is emptied first,
// so the text compared must come from this call. The child exits with 0 only if the open failed
// with that text, path stayed null and Show returned false. The GTK libraries must be installed,
// or the text would be the one for a failed opening.
TEST(NfdGtk, WithoutADisplayTheDialogFailsWithGtksText) {
    // In a child: GTK, once initialised on a display, stays so in the process.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            nfd_set_error("");
            char* path = nullptr;
            const bool failed = nfd_open_dialog("ked", nullptr, nullptr, nullptr, nullptr, &path) == NFD_ERROR;
            const bool text = strcmp(nfd_get_error(), "gtk_init_check failed to initilaize GTK+") == 0;
            TFileDialog dialog(false, "", "", "", "");
            const bool shown = dialog.Show();
            _exit(failed && text && path == nullptr && !shown ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
