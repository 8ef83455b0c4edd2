// The player's config.ini from anywhere (a game's folder, a user's edits):
// any text reads without faults, and every setting it leaves is one the
// player can use.

#include "FuzzInputSupport.h"
#include "game/control/ConfigFile.h"
#include "game/control/TPlayerSettings.h"

#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzInputPath("player_config", ".ini");
    static const int quiet = (SetLogLevel(-1), 0);
    (void)quiet;
    if (!FuzzWriteInput(path, data, size)) return 0;
    TPlayerSettings record;
    ReadConfigFile(wxString::FromStdString(path), record, size > 0 && (data[0] & 1));
    for (uint64_t volume : {record.MusicVolume, record.SoundVolume, record.SpeechVolume, record.MovieVolume,
                            record.GlobalVolume})
        Check(volume <= 100);
    Check(record.resolutionMode >= kResolutionGame && record.resolutionMode <= kResolutionSize);
    Check(record.width >= 0 && record.height >= 0);
    Check(record.LogLevel >= 0 && record.LogLevel <= 3);
    return 0;
}
