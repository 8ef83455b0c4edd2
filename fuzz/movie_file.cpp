// The video player over an outside file: opening, probing and the first
// decoded pictures, subtitles and sound of whatever the bytes claim to be.
// Headless (no renderer): pictures count as shown once decoded.

#include "platform/Log.h"
#include "sound/TMoviePlayer.h"

extern "C" {
#include <libavutil/log.h>
}

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetLogLevel(-1);
    av_log_set_level(AV_LOG_QUIET);
    static const std::string path = "/tmp/tes-fuzz-movie-" + std::to_string(getpid());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    TMoviePlayer player;
    player.Open(path);
    for (int step = 0; step < 40 && player.StartInRect(0, 0, -1, -1); ++step) SDL_Delay(1);
    player.Close();
    return 0;
}
