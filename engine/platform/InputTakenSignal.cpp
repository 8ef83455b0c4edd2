/*
 * Counts two kinds of probes as they are noted and, when the caller asks, writes one byte per
 * counted probe to the descriptor. The counts and the descriptor are function statics shared
 * without a lock; a failed write sets the descriptor to -1, which turns counting off too.
 */
#include "platform/InputTakenSignal.h"

#include "platform/Log.h"

#include <unistd.h>

#include <cstdlib>

namespace {

// The descriptor, or -1 without the variable (or once a write failed).
int& SignalFd() {
    static int fd = InputTakenFdFrom(std::getenv("TES_INPUT_TAKEN_FD"));
    return fd;
}

int& PendingProbes(InputProbe probe) {
    static int pending[2] = {0, 0};
    return pending[probe == InputProbe::Taken ? 0 : 1];
}

} // namespace

int InputTakenFdFrom(const char* text) {
    if (text == nullptr) return -1;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Text without digits or with anything after them is refused: "7" gives 7, "7x" gives -1.
    return end != text && *end == '\0' && value >= 0 && value < 65536 ? int(value) : -1;
}

bool InputProbesWanted() {
    return SignalFd() >= 0;
}

void NoteInputProbe(InputProbe probe) {
    if (InputProbesWanted()) ++PendingProbes(probe);
}

bool InputProbesPending() {
    return PendingProbes(InputProbe::Taken) > 0 || PendingProbes(InputProbe::Drawn) > 0;
}

void AnswerInputProbes(InputProbe probe) {
    if (PendingProbes(probe) == 0 || !InputProbesWanted()) return;
    const char byte = probe == InputProbe::Taken ? 'I' : 'D';
    // The count drops only after its byte was written.
    for (; PendingProbes(probe) > 0; --PendingProbes(probe)) {
        if (write(SignalFd(), &byte, 1) == 1) continue;
        if (GetLogLevel() >= 1) Log(1, L"the input-taken signal could not be written: no more are sent");
        SignalFd() = -1;
        PendingProbes(InputProbe::Taken) = 0;
        PendingProbes(InputProbe::Drawn) = 0;
        return;
    }
}
