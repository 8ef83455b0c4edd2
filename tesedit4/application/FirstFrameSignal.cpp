#include "application/FirstFrameSignal.h"

#include <unistd.h>

#include <cstdlib>

namespace {

// Whether the next presented frame, the first to show the opened project,
// sends the byte.
bool& Armed() {
    static bool armed = false;
    return armed;
}

} // namespace

void ArmFirstFrameSignal() {
    Armed() = true;
}

void NoteFramePresented() {
    if (!Armed()) return;
    Armed() = false;
    const char* fd = std::getenv("TES_FIRST_FRAME_FD");
    if (fd == nullptr) return;
    const char byte = 'F';
    if (write(std::atoi(fd), &byte, 1) != 1) return;
}
