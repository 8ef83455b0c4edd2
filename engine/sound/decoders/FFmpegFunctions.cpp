/*
 * Fills two tables of FFmpeg function pointers, each on its first request. The static initialisers
 * run once even with concurrent callers, so a failed opening is remembered and not tried again.
 */
#include "sound/decoders/FFmpegFunctions.h"

// Ties the file name to the headers' major version: 60 makes avcodec "libavcodec.so.60".
#define TES_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)

const TFFmpegUtilFunctions* FFmpegUtil() {
    static TFFmpegUtilFunctions table;
    static const bool opened =
        OpenLibraryFunctions({TES_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                              TES_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR)},
                             "convert sound samples", {TES_FFMPEG_UTIL_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}

const TFFmpegCodecFunctions* FFmpegCodecs() {
    static TFFmpegCodecFunctions table;
    static const bool opened =
        FFmpegUtil() != nullptr &&
        OpenLibraryFunctions({TES_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
                              TES_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR)},
                             "decode videos and sounds", {TES_FFMPEG_CODEC_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}
