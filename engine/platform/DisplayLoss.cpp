/*
 * Replaces Xlib's I/O error handler with one that logs and ends the process.
 */
#include "platform/DisplayLoss.h"

#include "platform/Log.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <unistd.h>

namespace {

int EndOnLoss(Display* /*display*/) {
    if (GetLogLevel() >= 0) Log(0, L"The connection to the X server is lost; the program ends.");
    // _exit writes out no stdio buffers, so they are flushed first.
    std::fflush(nullptr);
    _exit(1);
}

} // namespace

void EndProcessOnDisplayLoss() {
    XSetIOErrorHandler(EndOnLoss);
}
