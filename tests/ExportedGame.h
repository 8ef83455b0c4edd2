#pragma once

// The Linux archive a build wrote, unpacked into an empty folder and started
// by its own start script: it plays the demo's garden as the demo played
// from its project does.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "platform/tests/TestDeadline.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace editortest {

// The pixel at a point of the demo's 640 x 360 frame: the exported
// config.ini starts the player full screen, scaled to the screen.
inline uint32_t AtGamePoint(const playertest::TWindowShot& shot, int x, int y) {
    return shot.At(x * shot.width / 640, y * shot.height / 360);
}

// Captures the game's window until its sky and lawn show (at most 30 s).
inline bool GardenShown() {
    return testwait::WaitUntil("the exported game's garden", 30000, [] {
        playertest::TWindowShot shot;
        return playertest::CaptureWindowTitled(demotest::kTitle, shot) &&
               demotest::Near(AtGamePoint(shot, 10, 10), 100, 159, 221) &&
               demotest::Near(AtGamePoint(shot, 10, 300), 81, 140, 55);
    });
}

inline bool Unzip(const std::string& archive, const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string command = "unzip -q '" + archive + "' -d '" + folder + "'";
    return std::system(command.c_str()) == 0;
}

struct ExportedPlay {
    bool unpacked = false;
    bool opened = false; // the start action ran
    bool shown = false;  // the garden's sky and lawn
    bool orlin = false;  // the Orlin behaviour ran
    std::string messages;
};

// Unpacks the archive under home/game and plays it with its data under
// home/player until the garden shows, then ends the player.
inline ExportedPlay PlayExportedArchive(const ScratchDir& home, const std::string& archive) {
    ExportedPlay play;
    const std::string game = home / "game";
    play.unpacked = Unzip(archive, game);
    if (!play.unpacked) return play;
    const std::string playerHome = home / "player";
    const std::string start = game + "/start.sh";
    const pid_t player = StartPlayerIn(start.c_str(), home.Path(), playerHome);
    const std::string messages = playerHome + "/Tessarline/Tessarline Demo/messages.log";
    play.opened = FileHolds(
        messages,
        [](const std::string& t) {
            return t.find("Demo start action: the garden opens") != std::string::npos;
        },
        30000);
    play.shown = playertest::WaitForWindowTitled(demotest::kTitle, 30000) && GardenShown();
    play.orlin = FileHolds(
        messages,
        [](const std::string& t) { return t.find("Demo Orlin: the garden waits") != std::string::npos; },
        30000);
    StopRealPlayer(player);
    play.messages = playertest::FileText(messages);
    return play;
}

} // namespace editortest
