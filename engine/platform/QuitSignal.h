// A quit always quits. SDL turns SIGTERM and SIGINT into a quit event for
// the main loop, but a long run the loop waits on (a plug-in that loops, a
// layout of a huge text, a worker the end waits for) never gets back to it.
// So the signals also set a flag that such runs read to stop at once, and a
// watchdog thread ends the process by the signal when the main loop has not
// ended some time after the signal came, or when the end waits on a
// background job then. An end that only takes its time (a loaded machine's
// teardown) runs its course, so its status stays the program's own. Saving
// goes through a temporary file renamed over the old one, so a forced end
// comes between two whole files.
#pragma once

// What the watchdog writes to standard error as it ends the program.
inline constexpr char kQuitWatchdogLine[] =
    "The program did not end within its time after the quit signal: it is ended.\n";

// After SDL_Init (whose handlers still run, after this one's): takes over
// SIGTERM and SIGINT and starts the watchdog. Once.
void InstallQuitSignal(int graceMs);
// True once SIGTERM or SIGINT came.
bool QuitSignalled();
// The main loop is over.
void MainLoopEnded();

// While one lives the program waits for a background job (a build, a
// check) to finish: graceMs after the signal the watchdog ends the program
// instead.
class TQuitJobWait {
public:
    TQuitJobWait();
    ~TQuitJobWait();
    TQuitJobWait(const TQuitJobWait&) = delete;
    TQuitJobWait& operator=(const TQuitJobWait&) = delete;
};
