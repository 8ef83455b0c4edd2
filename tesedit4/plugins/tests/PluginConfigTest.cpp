// A plug-in folder's checks: the folder name, the files it must hold and the
// keys its config.ini must give before any section.

#include "plugins/PluginConfig.h"
#include "platform/TConfigFile.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Feeds config texts and scratch folders to the plug-in checks and compares what they accept with
// tables of cases. ReadPluginConfig judges the keys, SplitActionPartNames cuts the ActionParts
// value and PluginFolderPassesFileCheck looks at which files are there. CachedPluginConfig joins
// the first two behind a look at the folder, so its test rewrites a single file step by step, and
// the order of those steps counts.
const char* const kComplete =
    "Name=N\nDescription=D\nDate=1\nVersion=2\nLink=L\nAuthor=A\nActionParts=One,Two\nPluginVersion=3\n";

// The parts value is compared just for complete configs; in the other rows it is a filler.
struct ConfigCase {
    const char* what;
    std::string text;
    bool complete;
    const char* parts;
};

TEST(PluginConfig, RequiredKeysStandBeforeAnySectionUntrimmedAndCaseSensitive) {
    // ActionParts must be present but may be empty, and when the key comes twice the first value
    // wins: One,Two stays although Later follows it.
    const ConfigCase cases[] = {
        {"all keys", kComplete, true, "One,Two"},
        {"carriage returns",
         "Name=N\r\nDescription=D\r\nDate=1\r\nVersion=2\r\nLink=L\r\nAuthor=A\r\nActionParts=X\r\n"
         "PluginVersion=3\r\n",
         true, "X"},
        {"empty declaration",
         "Name=N\nDescription=D\nDate=1\nVersion=2\nLink=L\nAuthor=A\nActionParts=\nPluginVersion=3\n", true,
         ""},
        {"first of two counts", std::string(kComplete) + "ActionParts=Later\n", true, "One,Two"},
        {"blank before equals",
         "Name =N\nDescription=D\nDate=1\nVersion=2\nLink=L\nAuthor=A\nActionParts=\nPluginVersion=3\n",
         false, ""},
        {"after a section", std::string("[Plugin]\n") + kComplete, false, ""},
        {"lower case key",
         "name=N\nDescription=D\nDate=1\nVersion=2\nLink=L\nAuthor=A\nActionParts=\nPluginVersion=3\n", false,
         ""},
        {"no Link", "Name=N\nDescription=D\nDate=1\nVersion=2\nAuthor=A\nActionParts=\nPluginVersion=3\n",
         false, ""},
        {"no PluginVersion", "Name=N\nDescription=D\nDate=1\nVersion=2\nLink=L\nAuthor=A\nActionParts=\n",
         false, ""},
    };
    for (const ConfigCase& c : cases) {
        const TConfigFile config = TConfigFile::ParseText(c.text.data(), c.text.size(), true);
        wxString parts;
        EXPECT_EQ(ReadPluginConfig(config, parts), c.complete) << c.what;
        if (c.complete) EXPECT_EQ(parts.ToUtf8(), c.parts) << c.what;
    }
}

TEST(PluginConfig, ActionPartNamesAreCutAtEveryCommaAndKeepTheirBlanks) {
    // An empty piece counts when a comma ends it, but nothing is added after the last comma:
    // "A,,B" gives three names and ",A" two, while "A," gives one and an empty value none.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}},
        {"A", {"A"}},
        {"A,B", {"A", "B"}},
        {"A, B", {"A", " B"}},
        {"A,,B", {"A", "", "B"}},
        {",A", {"", "A"}},
        {"A,", {"A"}},
    };
    for (const auto& [value, expected] : cases) {
        std::vector<std::string> names;
        for (const wxString& name : SplitActionPartNames(wxString::FromStdString(value)))
            names.push_back(name.ToUtf8());
        EXPECT_EQ(names, expected) << value;
    }
}

TEST(PluginConfig, TheFolderNeedsItsConfigAndOneOfTheScripts) {
    ScratchDir dir;
    // Either script is enough beside config.ini, but neither replaces it. The files hold a single
    // x, so the check goes by presence and not by content.
    struct {
        const char* folder;
        std::vector<const char*> files;
        bool passes;
    } const cases[] = {
        {"lua", {"config.ini", "editor.lua"}, true},
        {"orlin", {"config.ini", "plugin.or"}, true},
        {"configOnly", {"config.ini"}, false},
        {"scriptsOnly", {"editor.lua", "plugin.or"}, false},
    };
    for (const auto& c : cases) {
        std::filesystem::create_directories(dir / c.folder);
        for (const char* file : c.files)
            dir.Write(std::string(c.folder) + "/" + file, "x");
        EXPECT_EQ(PluginFolderPassesFileCheck(wxString::FromStdString(dir / c.folder)), c.passes) << c.folder;
    }
    // A folder that does not exist fails the check like an incomplete one.
    EXPECT_FALSE(PluginFolderPassesFileCheck(wxString::FromStdString(dir / "missing")));
}

// The loader's copy of config.ini must follow every change an author makes
// between two updates, even one that keeps the file's size and time.
TEST(PluginConfig, TheCachedConfigFollowsEveryChangeOfTheFile) {
    ScratchDir dir;
    const wxString folder = wxString::FromStdString(dir.Path());
    const std::string head = "Name=N\nDescription=D\nDate=1\nVersion=2\nLink=L\nAuthor=A\nPluginVersion=3\n";
    const auto rewrite = [&](const std::string& text, bool keepTime) {
        const std::string path = dir / "config.ini";
        std::error_code none;
        // The time has to be read before the write replaces it. On the first case there is no file
        // yet, so the error code is set and no time is put back.
        const auto time = std::filesystem::last_write_time(path, none);
        dir.Write("config.ini", text);
        if (keepTime && !none) std::filesystem::last_write_time(path, time);
    };
    // The cases run in order on one file, each starting from what the one before left. The second
    // matches the first in length, One,Two against Six,Ten and Aa against Bb, and gets its old
    // time back, so neither size nor time gives the change away.
    struct {
        const char* what;
        std::string text; // empty: the file is removed
        bool keepTime;
        bool complete;
        const char* parts;
        const char* mainClass;
    } const cases[] = {
        {"first read", head + "ActionParts=One,Two\nClass=Aa\n", false, true, "One,Two", "Aa"},
        {"same size and time", head + "ActionParts=Six,Ten\nClass=Bb\n", true, true, "Six,Ten", "Bb"},
        {"longer", head + "ActionParts=Seven\nClass=Longer\n", false, true, "Seven", "Longer"},
        {"incomplete", "Name=N\nClass=C\n", false, false, "", ""},
        {"removed", "", false, false, "", ""},
        {"back again", head + "ActionParts=X\n", false, true, "X", ""},
    };
    for (const auto& c : cases) {
        if (c.text.empty())
            std::filesystem::remove(dir / "config.ini");
        else
            rewrite(c.text, c.keepTime);
        // The second look follows no change, so it checks that a repeated read answers the same as
        // the one that first saw the new text.
        for (int look = 0; look < 2; ++look) {
            const TPluginConfigKeys& keys = CachedPluginConfig(folder, LookAtPluginFolder(folder));
            EXPECT_EQ(keys.complete, c.complete) << c.what;
            // For an incomplete config the other keys are not compared, so no caller should count
            // on them.
            if (!c.complete) continue;
            EXPECT_EQ(keys.actionParts.ToUtf8(), c.parts) << c.what;
            // The names kept with the config must agree with a fresh split of its own ActionParts
            // text.
            EXPECT_EQ(keys.actionPartNames, SplitActionPartNames(keys.actionParts)) << c.what;
            EXPECT_EQ(keys.mainClass.ToUtf8(), c.mainClass) << c.what;
        }
    }
}

TEST(PluginConfig, ThePluginDirectoryIsBesideTheProjectFile) {
    ScratchDir dir;
    // The project file is never written here, so the answer cannot depend on it being there. A
    // path that is already the project's folder gets plugins added directly, not beside it.
    EXPECT_EQ(PluginDirectoryOf(wxString::FromStdString(dir / "game.ked")).ToUtf8(), dir / "plugins");
    EXPECT_EQ(PluginDirectoryOf(wxString::FromStdString(dir.Path())).ToUtf8(), dir / "plugins");
}

} // namespace
