#include "application/FirstFrameSignal.h"

#include <unistd.h>

#include <cstdlib>

namespace {

// Frames still to start before the byte goes: the first is the one that
// draws the opened project, the second starts once it was presented.
int& FramesToGo() {
    static int frames = 0;
    return frames;
}

} // namespace

void ArmFirstFrameSignal() {
    FramesToGo() = 2;
}

void NoteFrameStart() {
    int& frames = FramesToGo();
    if (frames == 0 || --frames > 0) return;
    const char* fd = std::getenv("TES_FIRST_FRAME_FD");
    if (fd == nullptr) return;
    const char byte = 'F';
    if (write(std::atoi(fd), &byte, 1) != 1) return;
}
