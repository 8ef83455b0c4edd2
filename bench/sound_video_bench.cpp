// The video player's costs against the plainest way to do the same work.
//
// Decoding: a 2 s 1280 × 720 clip (MPEG-4, 25 frames a second, made by
// ffmpeg once per run) read and decoded through the player's reader and
// decoder threads and queues, the pictures taken off the picture queue as
// fast as they come, against one loop of libavformat reads and libavcodec
// decodes on the calling thread (the same "threads auto" decoder). Goal:
// at most 1.25 times the baseline.
//
// Upload: DrawVideoFrameYUV of one 1280 × 720 4:2:0 frame (three plane
// uploads and the conversion into the frame's target) against the three
// plane uploads alone, 50 frames a side, finished on the GPU. Goal: at most
// 1.5 times the baseline. Needs a display: run under xvfb-run.

#include "BenchRenderer.h"
#include "PairedBench.h"

#include "platform/Log.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/ToolRun.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/backend/TTexture.h"
#include "render/renderer/VideoFrame.h"
#include "sound/movie/MoviePlayback.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kClipFrames = 50;
constexpr int kUploadFrames = 50;

const std::string& Clip720() {
    static const ScratchDir folder;
    static const std::string path = [] {
        const std::string file = folder / "clip720.mkv";
        const bool made = RunTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                   "testsrc=size=1280x720:rate=25:duration=2", "-c:v", "mpeg4", "-q:v", "4", file});
        return made ? file : std::string();
    }();
    return path;
}

// Every picture through the player's threads; the count of pictures.
int DecodeThroughPlayer(const std::string& path) {
    TMoviePlayback state;
    if (!StreamOpen(state, path)) return -1;
    int pictures = 0;
    for (;;) {
        if (state.pictures.Remaining() > 0) {
            state.pictures.Next();
            ++pictures;
            continue;
        }
        if (state.opened && state.videoDecoder.finished.load() != 0 &&
            state.videoDecoder.finished.load() == state.videoPackets.Serial())
            break;
        std::this_thread::yield();
    }
    StreamClose(state);
    return pictures;
}

int DecodeBare(const std::string& path) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return -1;
    avformat_find_stream_info(input, nullptr);
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVCodecContext* codec = avcodec_alloc_context3(nullptr);
    avcodec_parameters_to_context(codec, input->streams[index]->codecpar);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "threads", "auto", 0);
    avcodec_open2(codec, avcodec_find_decoder(codec->codec_id), &options);
    av_dict_free(&options);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int pictures = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(codec, frame) >= 0) {
            ++pictures;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == index) avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        drain();
    }
    avcodec_send_packet(codec, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&input);
    return pictures;
}

void BM_VideoDecodeThroughPlayerAgainstBareLoop(benchmark::State& state) {
    SetLogLevel(-1);
    const std::string& clip = Clip720();
    if (clip.empty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    for (auto _ : state)
        ComparePaired(state, "player threads / bare decode loop",
                      {"player", [&] { return DecodeThroughPlayer(clip) == kClipFrames; }},
                      {"bare", [&] { return DecodeBare(clip) == kClipFrames; }});
}
BENCHMARK(BM_VideoDecodeThroughPlayerAgainstBareLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

struct Planes {
    std::vector<uint8_t> y = std::vector<uint8_t>(1280 * 720, 120);
    std::vector<uint8_t> u = std::vector<uint8_t>(640 * 360, 90);
    std::vector<uint8_t> v = std::vector<uint8_t>(640 * 360, 200);
};

void BM_VideoFrameYuvAgainstPlainUploads(benchmark::State& state) {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    if (!OpenBenchRendererOrSkip(state, context, renderer)) return;
    Planes planes;
    VideoFrame* frame = renderer->CreateVideoFrame(1280, 720, true);
    TGraphicsSubSystem& graphics = context->GetGraphics();
    std::unique_ptr<TTexture> textures[3];
    const int sizes[3][2] = {{320, 720}, {160, 360}, {160, 360}};
    for (int i = 0; i < 3; ++i) {
        textures[i].reset(graphics.CreateTexture());
        textures[i]->Create(true, true, false, false, 4, sizes[i][0], sizes[i][1]);
    }
    const uint8_t* data[4] = {planes.y.data(), planes.u.data(), planes.v.data(), nullptr};
    const int32_t strides[4] = {1280, 640, 640, 0};
    for (auto _ : state)
        ComparePaired(state, "DrawVideoFrameYUV / three plane uploads",
                      {"convert",
                       [&] {
                           for (int i = 0; i < kUploadFrames; ++i) renderer->DrawVideoFrameYUV(frame, data, strides);
                           glFinish();
                           return true;
                       }},
                      {"uploads", [&] {
                           for (int i = 0; i < kUploadFrames; ++i) {
                               textures[0]->Upload(planes.y.data());
                               textures[1]->Upload(planes.u.data());
                               textures[2]->Upload(planes.v.data());
                           }
                           glFinish();
                           return true;
                       }});
    renderer->DestroyVideoFrame(frame);
    for (auto& texture : textures) texture.reset();
    renderer.reset();
}
BENCHMARK(BM_VideoFrameYuvAgainstPlainUploads)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
