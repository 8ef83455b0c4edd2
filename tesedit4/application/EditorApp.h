#pragma once

// The editor's whole run: crash handler, command line (the help, the version
// and a refused option are answered and end the run, as does a missing
// display, with status 255), SDL, the main frame and its OpenGL context, the
// renderer, the data layer, the widget tree, the project named on the
// command line (and the build "-b" asks for), the event loop until the quit
// event (SIGTERM among its sources, which ends the process within 2 s
// whatever it is doing), then the teardown. Returns the exit status: 0 after
// a normal end (and the help and the version), 2 for a refused option,
// non-zero when the window or the renderer could not start or a command-line
// build failed or was cut short.
int RunEditor(int argc, char** argv);
