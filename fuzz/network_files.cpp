// The player's file requests ("EXIS", "OPEN", "READ", "CLOS") the editor
// answers from the open project's folder: any payload is answered without
// harm, and nothing outside the folder is served, neither by a climb out
// nor through the links to a file and a folder outside that it holds.

#include "debugger/NetworkFiles.h"
#include "platform/DebugLink.h"
#include "platform/Log.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr const char* kSecret = "SECRET-OUTSIDE";

// A scratch project folder beside a secret, for the process's life.
struct ProjectBesideASecret {
    std::filesystem::path root;
    ProjectBesideASecret() {
        char pattern[] = "/tmp/tes-fuzz-network-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "game/scenes");
        std::ofstream(root / "game/game.ked") << "STORY";
        std::ofstream(root / "game/scenes/a.png") << "PNG";
        std::ofstream(root / "secret.txt") << kSecret;
        std::filesystem::create_symlink(root / "secret.txt", root / "game/out");
        std::filesystem::create_directory_symlink("..", root / "game/up");
    }
    ~ProjectBesideASecret() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ProjectBesideASecret project;
    static NetworkFileTable files;
    // Every refusal is a log line: thousands a second say nothing here.
    SetLogLevel(-1);
    files.SetProjectFile((project.root / "game/game.ked").string());
    const std::string payload(reinterpret_cast<const char*>(data), size);
    for (const uint32_t tag :
         {MakeDebugTag("EXIS"), MakeDebugTag("OPEN"), MakeDebugTag("READ"), MakeDebugTag("CLOS")})
        files.Handle(tag, payload, [](uint32_t, const std::string& reply) {
            if (reply.find(kSecret) != std::string::npos) std::abort();
        });
    // The table grows by one slot per opened file while a player stays.
    if (files.SlotCount() > 64) files.Clear();
    return 0;
}
