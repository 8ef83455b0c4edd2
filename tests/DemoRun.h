// The demo game as the tests play it: the player started in the demo's folder
// as ./run.sh starts it (its config.ini names the game), its data under a
// scratch home, logging at Info into the game's own folder there.
#pragma once

#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"

#include <string>

namespace demotest {

inline const std::string kDemo = std::string(TES_SOURCE_DIR) + "/data/demo";
inline const char* const kTitle = "Tessarline Demo";

inline playertest::PlayerRun DemoRun(const ScratchDir& home) {
    playertest::PlayerRun run;
    run.args = {"-ll", "Info"};
    run.workDir = kDemo;
    run.dataHome = home.Path();
    run.logFile = home / "Tessarline/Tessarline Demo/messages.log";
    return run;
}

} // namespace demotest
