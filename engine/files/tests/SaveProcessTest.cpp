// Saves under real processes: one killed at random moments of a big save,
// and two saving one file at once. Whatever happens, the file on disk is
// always one whole version.

#include "FilesTestSupport.h"
#include "SaveChildProject.h"

#include "data/schema/TTessarlineGame.h"
#include "files/ProjectFiles.h"
#include "platform/TConfigFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Objects per table: projects of about 10,000 objects.
constexpr int kPerTable = 250;

// Starts the save program with its output dropped; the process id.
pid_t Start(const std::vector<std::string>& args) {
    std::vector<std::string> full = {TES_SAVE_CHILD};
    full.insert(full.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : full)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The program's exit status, -1 when it did not exit on its own.
int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ProjectArgs(const std::string& path, int first, int count) {
    return {"project", path, std::to_string(kPerTable), std::to_string(first), std::to_string(count)};
}

// The revision of the whole project in the file, or -1 when it is not whole.
int ProjectVersion(const std::string& path) {
    if (path.back() == 'b') {
        TTessarlineGame root;
        if (!LoadProject(&root, wxString::FromStdString(path), wxString(), 0, 2, nullptr, nullptr, nullptr))
            return -1;
        return root.GetObjectCount(0) >= kPerTable ? root.GetRevision() : -1;
    }
    // The XML text must be exactly what the program writes for the revision
    // it names (cheaper than reading it back, and stricter).
    static TTessarlineGame* project = [] {
        auto* root = new TTessarlineGame;
        FillSaveChildProject(*root, kPerTable);
        return root;
    }();
    const std::string text = ReadBytes(path);
    size_t at = text.find("revision=\"");
    if (at == std::string::npos) return -1;
    int revision = std::atoi(text.c_str() + at + 10);
    project->SetRevision(revision);
    return SaveToXmlString(project).ToUtf8() == text ? revision : -1;
}

// The number the settings in the file hold, or -1 when the file is not whole.
int SettingsVersion(const std::string& path) {
    TConfigFile settings(wxString::FromStdString(path), false);
    wxString text;
    int n = -1;
    if (!settings.GetString(wxString(L"S/text"), text) || text.Len() != 20000) return -1;
    return settings.GetInt(wxString(L"S/n"), n) ? n : -1;
}

struct Kind {
    const char* name;
    std::vector<std::string> (*args)(const std::string& path, int first, int count);
    int (*version)(const std::string& path);
};

const Kind kKinds[] = {
    {"project.ked", ProjectArgs, ProjectVersion},
    {"project.keb", ProjectArgs, ProjectVersion},
    {"settings.ini",
     [](const std::string& path, int first, int count) -> std::vector<std::string> {
         return {"settings", path, std::to_string(first), std::to_string(count)};
     },
     SettingsVersion},
};

// What a save keeps beside the file: its backup, and for the settings the
// lock file their saves take turns by, which stays.
bool Kept(const Kind& kind, const std::string& name) {
    const std::string file = kind.name;
    return name == file || name == file + ".bak" || (file == "settings.ini" && name == file + ".lock");
}

TEST(SaveProcesses, AKilledSaveAlwaysLeavesAWholeVersion) {
    std::mt19937 random(20240521);
    for (const Kind& kind : kKinds) {
        TempFolder folder;
        const std::string path = folder.Path(kind.name);
        ASSERT_EQ(Wait(Start(kind.args(path, 1, 1))), 0) << kind.name;
        ASSERT_EQ(kind.version(path), 1) << kind.name;
        int previous = 1;
        for (int round = 1; round <= 8; ++round) {
            // Versions of this round are round * 1000 and up; the program
            // saves until it is killed somewhere in the middle of one.
            pid_t child = Start(kind.args(path, round * 1000, 1000000));
            ASSERT_GT(child, 0);
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<>(30, 900)(random)));
            kill(child, SIGKILL);
            Wait(child);
            int version = kind.version(path);
            EXPECT_TRUE(version == previous || version / 1000 == round)
                << kind.name << " round " << round << ": version " << version << " after " << previous;
            if (version > 0) previous = version;
        }
        // The next save removes what the killed ones left: the file and its
        // backup remain.
        ASSERT_EQ(Wait(Start(kind.args(path, 9000, 1))), 0) << kind.name;
        EXPECT_EQ(kind.version(path), 9000) << kind.name;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
            EXPECT_TRUE(Kept(kind, entry.path().filename().string()))
                << kind.name << " left behind: " << entry.path().filename().string();
    }
}

TEST(SaveProcesses, TwoProcessesSavingOneFileLeaveTheLastCompleteSave) {
    for (const Kind& kind : kKinds) {
        TempFolder folder;
        const std::string path = folder.Path(kind.name);
        const int count = 12;
        pid_t first = Start(kind.args(path, 1000, count));
        pid_t second = Start(kind.args(path, 2000, count));
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        // Each save writes its own temporary file: every one of them succeeds.
        EXPECT_EQ(Wait(first), 0) << kind.name;
        EXPECT_EQ(Wait(second), 0) << kind.name;
        int version = kind.version(path);
        EXPECT_TRUE(version == 1000 + count - 1 || version == 2000 + count - 1)
            << kind.name << ": " << version;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
            EXPECT_TRUE(Kept(kind, entry.path().filename().string()))
                << "left behind: " << entry.path().filename().string();
    }
}

} // namespace
