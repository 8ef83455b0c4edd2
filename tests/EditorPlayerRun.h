#pragma once

// The real player started beside the editor on the project a window test
// saved: in the project's folder, its data in a scratch folder, no sound,
// no message boxes. The caller ends it (SIGTERM) and waits for it. Needs
// TES_REAL_PLAYER, the player's path, defined by the test target.

#include "game/control/tests/player/PlayerRun.h"
#include "platform/MessageBox.h"
#include "platform/tests/ScratchDir.h"

#include <cstdlib>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace editortest {

inline pid_t StartRealPlayer(const std::string& folder, const ScratchDir& playerHome) {
    const pid_t child = fork();
    if (child != 0) return child;
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("XDG_DATA_HOME", playerHome.Path().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv(kNoMessageBoxVariable, "1", 1);
    playertest::KeepGLDriverLoaded();
    playertest::UnwindFastOnAllocation();
    execl(TES_REAL_PLAYER, TES_REAL_PLAYER, "-ll", "Info", static_cast<char*>(nullptr));
    _exit(127);
}

} // namespace editortest
