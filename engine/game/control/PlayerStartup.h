#pragma once

#include <cstdint>

// The player's life: main's sequence (log, command line, SDL, start-up, the
// frame loop), the start-up Init that builds everything in its order, and the
// orderly end. Everything runs on the main thread.

class TGameControl;
class wxCmdLineParser;
struct TPlayerState;
struct TWorkingSettings;

// main's body; the process's exit status: 0 after a run or after "v" and
// "doc", 255 after any start-up failure.
int PlayerMain(int argc, char** argv);

// True when the game is loaded and its first frame may run. The parser holds
// the command line when argc is 2 or more.
bool Init(int argc, wxCmdLineParser& parser);

// Init's last steps: the intro, then the start action, or the savegame the
// command line named, and the start scene.
void StartGame(TGameControl& control, const TWorkingSettings& working, const TPlayerState& state);

// Ends the running game; writeSettings writes config.ini back first.
void Shutdown(bool writeSettings);

// How many picture preloader threads the renderer starts for the game's
// GamePreloadPicThreads: at least one, and no more than the player has
// processors to run them on (at least the three a new game asks for); a
// line says so when the game asks for more.
int32_t PreloadThreadCount(int32_t requested);
