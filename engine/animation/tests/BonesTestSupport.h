// What the skeleton back-end tests share: hand-made skeleton texts and a
// game folder holding their files.
#pragma once

#include "animation/BonesSystem.h"
#include "animation/SpineCache.h"
#include "files/ComposedFileRegistry.h"
#include "files/GameFileHooks.h"
#include "platform/tests/ScratchDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bonestest {

// A skeleton of an arm bone on the root with one slot showing the region
// "arm/upper" (20 × 10, centred on the arm bone at x 10) and the given
// animations (JSON members of "animations"). A version of "3.8…" makes it
// a 3.x export.
inline std::string Skeleton(const std::string& animations, const std::string& version = "4.1.17") {
    return R"({"skeleton":{"spine":")" + version +
           R"("},"bones":[{"name":"root"},{"name":"arm","parent":"root","length":20}],)"
           R"("slots":[{"name":"arm","bone":"arm","attachment":"arm/upper"}],)"
           R"("skins":[{"name":"default","attachments":{"arm":{"arm/upper":{"x":10,"width":20,"height":10}}}}],)"
           R"("animations":{)" +
           animations + "}}";
}

// An animation turning the arm by degrees over seconds.
inline std::string Turn(const std::string& name, float seconds, float degrees, bool v38 = false) {
    const char* key = v38 ? "angle" : "value";
    return "\"" + name + R"(":{"bones":{"arm":{"rotate":[{"time":0,")" + key + R"(":0},{"time":)" +
           std::to_string(seconds) + ",\"" + key + "\":" + std::to_string(degrees) + "}]}}}";
}

// One page "hero.png" (64 × 64) with the region "arm/upper".
inline const char* const kAtlas = "hero.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                                  "arm/upper\n  rotate: false\n  xy: 0, 0\n  size: 20, 10\n  orig: 20, 10\n"
                                  "  offset: 0, 0\n  index: -1\n";

// Releases every back end a test obtained, whatever it asserted.
struct CacheUses {
    std::vector<BonesSystem*> held;
    BonesSystem* Keep(BonesSystem* bones) {
        if (bones != nullptr) held.push_back(bones);
        return bones;
    }
    ~CacheUses() {
        for (BonesSystem* bones : held)
            SpineCache::Instance().Release(bones);
    }
};

// The game folder of a test: names from game data are read inside it.
class GameFolder {
public:
    GameFolder() { SetGameFolder(wxString::FromStdString(dir.Path())); }
    ~GameFolder() { SetGameFolder(wxString()); }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
        dir.Write(name, bytes);
    }
    const ScratchDir& Dir() const { return dir; }

private:
    ScratchDir dir;
};

// While it lives the game data counts as read from composed containers
// (only the flag: no container holds any file).
class ComposedData {
public:
    ComposedData() {
        marker.Write("main.tes", "TES5 not a real container");
        OpenMainComposedFile(wxString::FromStdString(marker / "main.tes"), wxString());
    }
    ~ComposedData() {
        marker.Write("plain.txt", "plain");
        OpenMainComposedFile(wxString::FromStdString(marker / "plain.txt"), wxString());
    }
    ComposedData(const ComposedData&) = delete;
    ComposedData& operator=(const ComposedData&) = delete;

private:
    ScratchDir marker;
};

} // namespace bonestest
