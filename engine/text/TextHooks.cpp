/*
 * Keeps the process-wide text settings in function-local statics, each built on first call and
 * handed out by reference, so a caller's write is seen by everyone who asks afterwards.
 */
#include "text/TextHooks.h"

namespace {

std::string& SystemFontPath() {
    static std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return path;
}

} // namespace

TTextSwitches& TextSwitches() {
    static TTextSwitches switches;
    return switches;
}

bool MultiresolutionTextOn() {
    return TextSwitches().multiresolution && TextSwitches().PlayerRuntimeFlag;
}

TTextHooks& TextHooks() {
    static TTextHooks hooks;
    return hooks;
}

std::vector<std::function<void(int32_t)>>& TextRevealListeners() {
    static std::vector<std::function<void(int32_t)>> listeners;
    return listeners;
}

// The name plays no part: every name gets the one path that SetSystemFontPath last stored.
const std::string& GetSystemFontPath(const std::string& /*name*/) {
    return SystemFontPath();
}

void SetSystemFontPath(const std::string& path) {
    SystemFontPath() = path;
}
