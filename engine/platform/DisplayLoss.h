#pragma once

// The X server a program's windows are on can go away under it (the desktop
// session ends, the server dies). Xlib's own answer leaves through the exit
// handlers, and SDL's among them then waits for a reply of the dead server
// without end, spinning. Once the video is up, this answer is installed in
// its place: it logs the loss and ends the process at once with status 1.
void EndProcessOnDisplayLoss();
