#pragma once

// Small sound files the tests make: WAV bytes put together by hand, and files
// in the other formats encoded by ffmpeg from a generated tone, once per test
// program into a scratch folder.

#include "platform/Process.h"
#include "platform/tests/ScratchDir.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace soundtest {

inline void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

inline std::string Chunk(const char* id, const std::string& body) {
    std::string chunk(id, 4);
    PutLe(chunk, static_cast<uint32_t>(body.size()), 4);
    return chunk + body;
}

inline std::string FormatBody(int tag, int channels, int rate, int bits) {
    std::string body;
    PutLe(body, tag, 2);
    PutLe(body, channels, 2);
    PutLe(body, rate, 4);
    PutLe(body, rate * channels * bits / 8, 4);
    PutLe(body, channels * bits / 8, 2);
    PutLe(body, bits, 2);
    return body;
}

// The extensible format: the sub-format's tag inside the wave GUID, and the
// channel mask.
inline std::string ExtensibleBody(int subTag, int channels, int rate, int bits, uint32_t mask) {
    std::string body = FormatBody(0xFFFE, channels, rate, bits);
    PutLe(body, 22, 2);
    PutLe(body, bits, 2);
    PutLe(body, mask, 4);
    PutLe(body, subTag, 4);
    return body + std::string("\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 12);
}

// A RIFF/WAVE file of those chunks.
inline std::string Riff(const std::string& chunks) {
    std::string file = "RIFF";
    PutLe(file, static_cast<uint32_t>(chunks.size() + 4), 4);
    return file + "WAVE" + chunks;
}

inline std::string Wave(int tag, int channels, int rate, int bits, const std::string& samples) {
    return Riff(Chunk("fmt ", FormatBody(tag, channels, rate, bits)) + Chunk("data", samples));
}

// 16-bit samples of a sine, the same in every channel.
inline std::string SineWave16(double hz, int rate, int frames, int channels, double amplitude = 0.5) {
    std::string samples;
    for (int i = 0; i < frames; ++i) {
        const int v = static_cast<int>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / rate)));
        for (int c = 0; c < channels; ++c)
            PutLe(samples, static_cast<uint16_t>(v), 2);
    }
    return Wave(1, channels, rate, 16, samples);
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline const ScratchDir& FixtureFolder() {
    static const ScratchDir folder;
    return folder;
}

// Runs ffmpeg from an argument list (never through a shell) to write path;
// false when it wrote nothing there.
inline bool RunFfmpeg(std::vector<std::string> args, const std::string& path) {
    args.insert(args.begin(), {"ffmpeg", "-nostdin", "-v", "error", "-y"});
    args.push_back(path);
    std::string output;
    int status = -1;
    if (RunProcessCaptureArgs(args, output, &status) != 0 || status != 0) return false;
    std::ifstream made(path, std::ios::binary | std::ios::ate);
    return made && made.tellg() > 0;
}

// The path of a file that ffmpeg encodes from a tone once per program:
// `tone` is a lavfi source ("sine=frequency=440:sample_rate=44100:duration=1"),
// `output` the options before the file name ("-ac 2 -c:a libmp3lame"), split
// at blanks with double quotes around an option that holds one.
inline std::string Encoded(const std::string& name, const std::string& tone, const std::string& output) {
    const std::string path = FixtureFolder() / name;
    std::ifstream made(path);
    if (made) return path;
    std::vector<std::string> args{"-f", "lavfi", "-i", tone};
    const std::vector<std::string> options = SplitCommandArguments(output);
    args.insert(args.end(), options.begin(), options.end());
    return RunFfmpeg(args, path) ? path : std::string();
}

// Like Encoded, with the options as arguments; `filter` is an -af graph, or
// empty.
inline std::string EncodedWith(const std::string& name, const std::string& tone, const std::string& filter,
                               const std::vector<std::string>& output) {
    const std::string path = FixtureFolder() / name;
    std::vector<std::string> args{"-f", "lavfi", "-i", tone};
    if (!filter.empty()) args.insert(args.end(), {"-af", filter});
    args.insert(args.end(), output.begin(), output.end());
    return RunFfmpeg(args, path) ? path : std::string();
}

// The 16-bit samples ffmpeg decodes from the input (a file, or a lavfi
// source with `lavfi` set), interleaved as the stream's channels are.
inline std::vector<int16_t> DecodedByFfmpeg(const std::string& input, bool lavfi = false) {
    static int made = 0;
    const std::string path = FixtureFolder() / ("decoded-" + std::to_string(++made) + ".raw");
    std::vector<std::string> args;
    if (lavfi) args.insert(args.end(), {"-f", "lavfi"});
    args.insert(args.end(), {"-i", input, "-f", "s16le", "-c:a", "pcm_s16le"});
    if (!RunFfmpeg(args, path)) return {};
    const std::string bytes = ReadBytes(path);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

inline std::string Tone(int hz, int rate, double seconds) {
    return "sine=frequency=" + std::to_string(hz) + ":sample_rate=" + std::to_string(rate) +
           ":duration=" + std::to_string(seconds);
}

} // namespace soundtest
