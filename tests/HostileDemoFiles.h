// The demo's Garden picture and music named each way a downloaded game or
// project might lead a program out of its folder or into a wait, for the
// player's and the editor's roads: the cases, the folder outside with the
// files they lead to, the links and pipes in a copy of the demo, and a
// watch on what was opened.
#pragma once

#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hostiledemo {

inline const std::string kDemo = std::string(TES_SOURCE_DIR) + "/data/demo";
// The ends of the refusals' lines, after the name.
constexpr const char* kOutsideLine = "': the name leads outside the game folder.";
constexpr const char* kPipeLine = "': it is not a regular file.";

struct NameCase {
    const char* what;
    std::string picture, music;
    const char* refusal; // the end of each refusal's line; null: both are read
};

// A folder of its own with the Garden's picture and music, where the cases
// lead.
inline std::string MakeOutsideFolder(const ScratchDir& home) {
    const std::string outside = home / "outside";
    std::filesystem::create_directories(outside);
    std::filesystem::copy_file(kDemo + "/pictures/garden.png", outside + "/garden.png");
    std::filesystem::copy_file(kDemo + "/sounds/garden.ogg", outside + "/garden.ogg");
    return outside;
}

inline std::vector<NameCase> NameCases(const std::string& outside) {
    return {
        {"absolute", outside + "/garden.png", outside + "/garden.ogg", kOutsideLine},
        {"a link out", "pictures/out.png", "sounds/out.ogg", kOutsideLine},
        {"..", "../outside/garden.png", "../outside/garden.ogg", kOutsideLine},
        {"a pipe", "pictures/pipe.png", "sounds/pipe.ogg", kPipeLine},
        {"a device", "/dev/zero", "/dev/urandom", kOutsideLine},
        {"a link inside", "pictures/in.png", "sounds/in.ogg", nullptr},
    };
}

// The game file's text with the Garden's picture and music named so.
inline bool NameGardenFiles(std::string& ked, const std::string& picture, const std::string& music) {
    for (const auto& [what, with] :
         {std::pair<std::string, std::string>{"path=\"pictures/garden.png\"", "path=\"" + picture + "\""},
          {"SceneBackgroundMusic=\"sounds/garden.ogg\"", "SceneBackgroundMusic=\"" + music + "\""}}) {
        const size_t at = ked.find(what);
        if (at == std::string::npos) return false;
        ked.replace(at, what.size(), with);
    }
    return true;
}

// In the copy of the demo at folder, in home: the links out and in, the
// pipes, and beside the copy the folder the ".." case climbs to (a link to
// the outside one, so that a name it let through would reach the files).
inline void LeadOut(const ScratchDir& home, const std::string& folder, const std::string& outside) {
    std::filesystem::create_symlink(outside, home / "outside");
    std::filesystem::create_symlink(outside + "/garden.png", folder + "/pictures/out.png");
    std::filesystem::create_symlink(outside + "/garden.ogg", folder + "/sounds/out.ogg");
    std::filesystem::create_symlink("garden.png", folder + "/pictures/in.png");
    std::filesystem::create_symlink("garden.ogg", folder + "/sounds/in.ogg");
    mkfifo((folder + "/pictures/pipe.png").c_str(), 0600);
    mkfifo((folder + "/sounds/pipe.ogg").c_str(), 0600);
}

inline size_t Occurrences(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// Which files of the watched folders something opened while it lived.
class FolderOpens {
public:
    explicit FolderOpens(const std::vector<std::string>& folders)
        : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const std::string& folder : folders)
            watched[inotify_add_watch(fd, folder.c_str(), IN_OPEN)] = folder;
    }
    ~FolderOpens() { close(fd); }
    FolderOpens(const FolderOpens&) = delete;
    FolderOpens& operator=(const FolderOpens&) = delete;

    std::vector<std::string> Opened() {
        std::vector<std::string> opened;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                opened.push_back(watched[event->wd] + "/" + (event->len > 0 ? event->name : ""));
                at += sizeof(inotify_event) + event->len;
            }
        return opened;
    }

private:
    int fd;
    std::map<int, std::string> watched;
};

} // namespace hostiledemo
