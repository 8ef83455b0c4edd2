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
// uploads and the conversion into the frame's target), 50 frames a side,
// finished on the GPU, against the plainest bare GL doing the same: the
// planes into one-byte textures and one draw converting them with the
// stream's colour matrix. Goal: at most 1.5 times the baseline. Also against
// the three plane uploads alone (no goal): on a GPU the conversion's pixels
// cost next to nothing and the uploads are the floor, but on software GL
// (llvmpipe under Xvfb) they are nearly all of the work. Needs a display:
// run under xvfb-run.

#include "BareGlState.h"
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

// The plainest conversion in bare GL: the three planes into one-byte
// textures, one draw of a quad whose shader reads a sample of each and
// applies the colour matrix of the stream (as uniforms: streams differ), into
// a 1280 x 720 target of its own. It leaves the GL state as it found it.
class TBareYuvConversion {
public:
    TBareYuvConversion() {
        program = BareGlProgram(kVertex, kFragment, "position");
        const TSavedGlState saved;
        glGenTextures(4, textures);
        for (int i = 0; i < 4; ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            const GLenum format = i < 3 ? GL_RED : GL_RGBA;
            glTexImage2D(GL_TEXTURE_2D, 0, i < 3 ? GL_R8 : GL_RGBA8, kSizes[i][0], kSizes[i][1], 0, format,
                         GL_UNSIGNED_BYTE, nullptr);
        }
        glGenFramebuffers(1, &target);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[3], 0);
        ready = program != 0 && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        const float quad[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
        glGenVertexArrays(1, &layout);
        glBindVertexArray(layout);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        glUseProgram(program);
        for (int i = 0; i < 3; ++i)
            glUniform1i(glGetUniformLocation(program, kSamplers[i]), i);
        float matrix[9], offset[3];
        VideoColourMatrix(VideoColourSpace(), matrix, offset);
        glUniformMatrix3fv(glGetUniformLocation(program, "yuvMatrix"), 1, GL_FALSE, matrix);
        glUniform3fv(glGetUniformLocation(program, "yuvOffset"), 1, offset);
    }
    ~TBareYuvConversion() {
        glDeleteVertexArrays(1, &layout);
        glDeleteBuffers(1, &buffer);
        glDeleteFramebuffers(1, &target);
        glDeleteTextures(4, textures);
        glDeleteProgram(program);
    }
    TBareYuvConversion(const TBareYuvConversion&) = delete;
    TBareYuvConversion& operator=(const TBareYuvConversion&) = delete;

    bool Ready() const { return ready; }

    void Frames(const Planes& planes, int count) {
        const TSavedGlState saved;
        glUseProgram(program);
        glBindVertexArray(layout);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, kSizes[3][0], kSizes[3][1]);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const uint8_t* data[3] = {planes.y.data(), planes.u.data(), planes.v.data()};
        for (int frame = 0; frame < count; ++frame) {
            for (int i = 0; i < 3; ++i) {
                glActiveTexture(GLenum(GL_TEXTURE0 + i));
                glBindTexture(GL_TEXTURE_2D, textures[i]);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSizes[i][0], kSizes[i][1], GL_RED, GL_UNSIGNED_BYTE,
                                data[i]);
            }
            glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        }
    }

private:
    // The planes, then the target.
    static constexpr int kSizes[4][2] = {{1280, 720}, {640, 360}, {640, 360}, {1280, 720}};
    static constexpr const char* kSamplers[3] = {"texy", "texu", "texv"};
    static constexpr char kVertex[] =
        "attribute vec2 position;\nvarying vec2 uv;\n"
        "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
    static constexpr char kFragment[] =
        "uniform sampler2D texy;\nuniform sampler2D texu;\nuniform sampler2D texv;\n"
        "uniform mat3 yuvMatrix;\nuniform vec3 yuvOffset;\nvarying vec2 uv;\n"
        "void main() {\n"
        "  vec3 yuv = vec3(texture2D(texy, uv).r, texture2D(texu, uv).r, texture2D(texv, uv).r);\n"
        "  gl_FragColor = vec4(yuvMatrix * (yuv - yuvOffset), 1.0);\n"
        "}\n";

    GLuint program = 0, target = 0, layout = 0, buffer = 0;
    GLuint textures[4] = {};
    bool ready = false;
};

// The renderer and its frame, and the textures of the bare uploads.
class TVideoUploadBench {
public:
    bool Open(benchmark::State& state) {
        if (!OpenBenchRendererOrSkip(state, context, renderer)) return false;
        frame = renderer->CreateVideoFrame(1280, 720, true);
        const int sizes[3][2] = {{320, 720}, {160, 360}, {160, 360}};
        for (int i = 0; i < 3; ++i) {
            textures[i].reset(context->GetGraphics().CreateTexture());
            textures[i]->Create(true, true, false, false, 4, sizes[i][0], sizes[i][1]);
        }
        return true;
    }
    ~TVideoUploadBench() {
        if (renderer) renderer->DestroyVideoFrame(frame);
        for (auto& texture : textures)
            texture.reset();
        renderer.reset();
    }

    TPairSide Convert() {
        return {"convert", [this] {
                    const uint8_t* data[4] = {planes.y.data(), planes.u.data(), planes.v.data(), nullptr};
                    const int32_t strides[4] = {1280, 640, 640, 0};
                    for (int i = 0; i < kUploadFrames; ++i)
                        renderer->DrawVideoFrameYUV(frame, data, strides);
                    glFinish();
                    return true;
                }};
    }
    bool Uploads() {
        for (int i = 0; i < kUploadFrames; ++i) {
            textures[0]->Upload(planes.y.data());
            textures[1]->Upload(planes.u.data());
            textures[2]->Upload(planes.v.data());
        }
        glFinish();
        return true;
    }

    Planes planes;

private:
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    VideoFrame* frame = nullptr;
    std::unique_ptr<TTexture> textures[3];
};

void BM_VideoFrameYuvAgainstPlainUploads(benchmark::State& state) {
    TVideoUploadBench bench;
    if (!bench.Open(state)) return;
    for (auto _ : state)
        ComparePaired(state, "DrawVideoFrameYUV / three plane uploads", bench.Convert(),
                      {"uploads", [&] { return bench.Uploads(); }});
}
BENCHMARK(BM_VideoFrameYuvAgainstPlainUploads)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_VideoFrameYuvAgainstBareConversion(benchmark::State& state) {
    TVideoUploadBench bench;
    if (!bench.Open(state)) return;
    TBareYuvConversion bare;
    if (!bare.Ready()) {
        state.SkipWithError("the bare GL conversion did not build");
        return;
    }
    for (auto _ : state)
        ComparePaired(state, "DrawVideoFrameYUV / bare GL uploads and conversion", bench.Convert(),
                      {"bare conversion", [&] {
                           bare.Frames(bench.planes, kUploadFrames);
                           glFinish();
                           return true;
                       }});
}
BENCHMARK(BM_VideoFrameYuvAgainstBareConversion)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
