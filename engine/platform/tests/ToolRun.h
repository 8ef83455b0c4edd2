#pragma once

// Fixtures that a command-line tool makes (ffmpeg, pngcheck, dwebp, the demo
// maker) start it from an argument list through the platform's process start,
// so a path with a quote or a blank in it stays one argument.

#include "platform/Process.h"

#include <string>
#include <vector>

// True when the tool started and exited with status 0; its joined output (the
// first 4096 bytes) goes to output when given, for a failure message.
inline bool RunTool(const std::vector<std::string>& args, std::string* output = nullptr) {
    std::string kept;
    int status = -1;
    if (RunProcessCaptureArgs(args, kept, &status) != 0) return false;
    if (output != nullptr) *output = kept;
    return status == 0;
}
