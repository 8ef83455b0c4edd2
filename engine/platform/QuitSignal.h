// A quit always quits. SDL turns SIGTERM and SIGINT into a quit event for
// the main loop, but a long run the loop waits on (a plug-in that loops, a
// layout of a huge text, a worker the end waits for) never gets back to it,
// and an end may hang on what it tears down. So the signals also set a flag
// that such runs read to stop at once, and a watchdog thread ends the
// process some time after the signal came: by the signal when the main loop
// has not ended then, or when the end waits on a background job; with the
// status the program was ending with when only its teardown is left, so a
// teardown cut short (a loaded machine's, or one that hangs) keeps the
// program's own status. Saving goes through a temporary file renamed over
// the old one, so a forced end comes between two whole files.
#pragma once

// What the watchdog writes to standard error as it ends the program.
inline constexpr char kQuitWatchdogLine[] =
    "The program did not end within its time after the quit signal: it is ended.\n";

// How long after SIGTERM or SIGINT the programs' main loop, their teardown
// or a background job the end waits for may take before the process is
// ended for it.
inline constexpr int kQuitGraceMs = 2000;

// After SDL_Init (whose handlers still run, after this one's): takes over
// SIGTERM and SIGINT and starts the watchdog. Once.
void InstallQuitSignal(int graceMs);
// True once SIGTERM or SIGINT came.
bool QuitSignalled();
// The main loop is over; what follows is the teardown, and the program's
// exit status.
void MainLoopEnded(int status);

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
