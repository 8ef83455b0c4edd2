/*
 * Keeps one process-wide provider pointer without owning it; each set replaces the last.
 */
#include "data/schema/AudioBusDefaults.h"

namespace {

TAudioBusDefaults* g_provider = nullptr;

} // namespace

void SetAudioBusDefaults(TAudioBusDefaults* provider) {
    g_provider = provider;
}
TAudioBusDefaults* GetAudioBusDefaults() {
    return g_provider;
}
