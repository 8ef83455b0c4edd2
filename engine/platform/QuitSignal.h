// A quit always quits. SDL turns SIGTERM and SIGINT into a quit event for
// the main loop, but a long run the loop waits on (a plug-in that loops, a
// layout of a huge text) never gets back to it. So the signals also set a
// flag that such runs read to stop at once, and a watchdog thread ends the
// process should the main loop still not have ended some time after the
// signal. Saving goes through a temporary file renamed over the old one, so
// the end comes between two whole files.
#pragma once

// After SDL_Init (whose handlers keep running first): takes over SIGTERM and
// SIGINT and starts the watchdog, which ends the process by the signal
// graceMs after it came unless MainLoopEnded was called by then. Once.
void InstallQuitSignal(int graceMs);
// True once SIGTERM or SIGINT came.
bool QuitSignalled();
// The main loop is over: the watchdog lets the program end on its own.
void MainLoopEnded();
