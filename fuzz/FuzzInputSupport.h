// What the file-loading harnesses share: the input written to a file of this
// process (the loaders read paths, not memory) and, for the project loaders,
// one game root kept across inputs, since building the schema for every input
// would leave no time for the search itself.

#pragma once

#include "data/schema/TTessarlineGame.h"
#include "platform/Log.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fuzzinput {

// The folder of one harness process, "fuzz_<name>_<pid>.d" in memory
// (/dev/shm) where there is such a place, else in /tmp: parallel fuzzing jobs
// never read each other's input, and what a load writes beside its input (a
// savegame's dump, a safe save's temporary) stays in it. In memory, the safe
// saves' syncs cost nothing; on a disk they were an eighth of a savegame
// input's time. The folder goes when the process ends; one left by a
// process that died (a crash, a timeout) goes when the harness next starts.
class TFolder {
public:
    explicit TFolder(const char* name) {
        const std::string prefix = std::string("fuzz_") + name + "_";
        const std::string base = access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
        RemoveLeftovers(base, prefix);
        path = base + "/" + prefix + std::to_string(getpid()) + ".d";
        std::error_code ignored;
        std::filesystem::create_directory(path, ignored);
    }
    ~TFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    std::string path;

private:
    static void RemoveLeftovers(const std::string& base, const std::string& prefix) {
        std::error_code error;
        std::filesystem::directory_iterator it(base, error);
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 3 ||
                name.compare(name.size() - 2, 2, ".d") != 0)
                continue;
            const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 2);
            if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
            const pid_t pid = static_cast<pid_t>(std::stol(digits));
            // A process that runs (ours or another user's) keeps its folder.
            if (pid <= 0 || kill(pid, 0) == 0 || errno != ESRCH) continue;
            std::error_code ignored;
            std::filesystem::remove_all(it->path(), ignored);
        }
    }
};

} // namespace fuzzinput

// The folder of this harness process (see TFolder); one harness per process.
inline const std::string& FuzzFolder(const char* name) {
    static const fuzzinput::TFolder folder(name);
    return folder.path;
}

// "input<extension>" in the process's folder.
inline std::string FuzzInputPath(const char* name, const char* extension) {
    return FuzzFolder(name) + "/input" + extension;
}

inline bool FuzzWriteInput(const std::string& path, const uint8_t* data, size_t size) {
    // Overwritten in place and then cut to size: truncating first would free
    // the file's cached pages only for this input to take them again.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) return false;
    bool written = true;
    for (size_t at = 0; written && at < size;) {
        const ssize_t n = pwrite(file, data + at, size - at, off_t(at));
        written = n > 0;
        at += written ? size_t(n) : 0;
    }
    written = written && ftruncate(file, off_t(size)) == 0;
    return close(file) == 0 && written;
}

inline TTessarlineGame& FuzzRoot() {
    static TTessarlineGame root;
    return root;
}

// Empties the root after an input and lays it out for its own version again,
// so a load that stopped at an older layout does not shape the next input.
// Blocks of fields only older versions declare go first, by the layout that
// made them.
inline void FuzzResetRoot(TTessarlineGame& root) {
    root.FreeOutOfLineData();
    root.DeclareSchema(root.GetDataVersion());
    root.ClearAllObjects();
}

// Silences the log (a failing load is the expected outcome) and builds the
// root before the first input, so its cost is not charged to one input.
inline int FuzzStartWithRoot() {
    SetLogLevel(-1);
    FuzzRoot();
    return 0;
}
