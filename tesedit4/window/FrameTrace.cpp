/*
 * Logs how many pixels a frame covered; neither log function checks FramesTraced itself.
 */
#include "window/FrameTrace.h"

#include "platform/Log.h"

#include <cstdlib>

bool FramesTraced() {
    // Read once, so a later change of the environment goes unseen.
    static const bool traced = std::getenv("TES_TRACE_FRAMES") != nullptr;
    return traced;
}

void LogWholeFrame(int32_t width, int32_t height) {
    Log(0, L"Frame drawn: the whole window, %lld px", static_cast<long long>(width) * height);
}

void LogAreaFrame(const std::vector<UiRect>& areas) {
    double pixels = 0;
    // Overlapping areas count twice.
    for (const UiRect& area : areas)
        pixels += double(area.width) * double(area.height);
    Log(0, L"Frame drawn: %d areas, %.0f px", static_cast<int>(areas.size()), pixels);
}
