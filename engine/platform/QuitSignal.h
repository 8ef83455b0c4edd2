// A quit always quits. SDL turns SIGTERM and SIGINT into a quit event for
// the main loop, but a long run the loop waits on (a plug-in that loops, a
// layout of a huge text, a worker the end waits for) never gets back to it.
// So the signals also set a flag that such runs read to stop at once, and a
// watchdog thread ends the process by the signal when it still runs some
// time after the signal came. Saving goes through a temporary file renamed
// over the old one, so such an end comes between two whole files.
#pragma once

// After SDL_Init (whose handlers still run, after this one's): takes over
// SIGTERM and SIGINT and starts the watchdog, which ends the process by the
// signal graceMs after it came. Once.
void InstallQuitSignal(int graceMs);
// True once SIGTERM or SIGINT came.
bool QuitSignalled();
