#pragma once

// FFmpeg, opened on first use (platform/LibraryFunctions.h) in two parts:
// its utilities with the sample converter, which the mixer needs for any
// sound not at 48000 Hz, and the file readers and decoders, which only
// sounds of other formats than Wave, Vorbis and Opus and videos need.

#include "platform/LibraryFunctions.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
}

// clang-format off
#define TES_FFMPEG_UTIL_FUNCTIONS(X) \
    X(av_malloc)                     \
    X(av_fast_malloc)                \
    X(av_free)                       \
    X(av_freep)                      \
    X(av_log)                        \
    X(av_log_set_flags)              \
    X(av_gettime_relative)           \
    X(av_rescale_q)                  \
    X(av_dict_set)                   \
    X(av_dict_get)                   \
    X(av_dict_free)                  \
    X(av_frame_alloc)                \
    X(av_frame_free)                 \
    X(av_frame_unref)                \
    X(av_frame_move_ref)             \
    X(av_get_bytes_per_sample)       \
    X(av_get_sample_fmt_name)        \
    X(av_samples_get_buffer_size)    \
    X(av_channel_layout_default)     \
    X(av_channel_layout_from_mask)   \
    X(av_channel_layout_copy)        \
    X(av_channel_layout_compare)     \
    X(av_channel_layout_uninit)      \
    X(swr_alloc_set_opts2)           \
    X(swr_init)                      \
    X(swr_convert)                   \
    X(swr_free)
// clang-format on

// clang-format off
#define TES_FFMPEG_CODEC_FUNCTIONS(X) \
    X(avformat_network_init)          \
    X(avio_alloc_context)             \
    X(avio_context_free)              \
    X(avio_feof)                      \
    X(avformat_alloc_context)         \
    X(avformat_open_input)            \
    X(avformat_find_stream_info)      \
    X(avformat_close_input)           \
    X(avformat_seek_file)             \
    X(av_seek_frame)                  \
    X(av_find_best_stream)            \
    X(av_read_frame)                  \
    X(av_read_pause)                  \
    X(av_read_play)                   \
    X(av_dump_format)                 \
    X(av_guess_frame_rate)            \
    X(av_guess_sample_aspect_ratio)   \
    X(av_packet_alloc)                \
    X(av_packet_free)                 \
    X(av_packet_ref)                  \
    X(av_packet_unref)                \
    X(av_packet_move_ref)             \
    X(avcodec_find_decoder)           \
    X(avcodec_alloc_context3)         \
    X(avcodec_free_context)           \
    X(avcodec_parameters_to_context)  \
    X(avcodec_open2)                  \
    X(avcodec_send_packet)            \
    X(avcodec_receive_frame)          \
    X(avcodec_flush_buffers)          \
    X(avcodec_decode_subtitle2)       \
    X(avsubtitle_free)
// clang-format on

struct TFFmpegUtilFunctions {
    TES_FFMPEG_UTIL_FUNCTIONS(TES_FUNCTION_POINTER)
};

struct TFFmpegCodecFunctions {
    TES_FFMPEG_CODEC_FUNCTIONS(TES_FUNCTION_POINTER)
};

// Whether a resampler is made for input at this rate: up to the highest
// rates sound is recorded at. Setting one up takes time that grows with the
// rate (4 ms at 768 kHz); the rate of a damaged header, hundreds of
// megahertz, would stall the caller for seconds.
constexpr int kMostResampledRate = 768000;
constexpr bool ResampledRate(int rate) {
    return rate > 0 && rate <= kMostResampledRate;
}

// Null when the libraries cannot be opened (logged once). The codecs open
// the utilities first: with the codecs, both are there.
const TFFmpegUtilFunctions* FFmpegUtil();
const TFFmpegCodecFunctions* FFmpegCodecs();
