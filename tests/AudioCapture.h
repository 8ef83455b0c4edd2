#pragma once

// The mixed stream SDL's disk driver writes (48 kHz stereo float), read as
// the size of each frame's step: where a click starts and how loud a stretch
// of the stream moves.

#include "platform/tests/TestWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace audiocapture {

inline constexpr std::uintmax_t kBytesPerSecond = 48000 * 2 * sizeof(float);

// The bytes the disk driver has written to the capture so far; 0 before the
// file is there.
inline std::uintmax_t CapturedBytes(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Waits until the capture holds the seconds of sound after its first bytes
// (from): the device's own time, which the disk driver writes as the sound
// plays, so a loaded machine stretches the wait but never cuts the sound.
inline bool WaitForSound(const std::string& path, double seconds, std::uintmax_t from = 0, int budgetMs = 60000) {
    const auto wanted = from + std::uintmax_t(seconds * double(kBytesPerSecond));
    return testwait::WaitUntil(std::to_string(seconds) + " s of sound in " + path, budgetMs,
                               [&] { return CapturedBytes(path) >= wanted; });
}

// The captured samples, left and right of each frame in turn.
inline std::vector<float> Samples(const std::string& bytes) {
    std::vector<float> stereo(bytes.size() / 4);
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * 4);
    return stereo;
}

// The change from one frame to the next on the louder side: the slow
// music's changes stay small, a click stands out.
inline std::vector<float> Steps(const std::string& bytes) {
    const std::vector<float> stereo = Samples(bytes);
    std::vector<float> steps(stereo.size() / 2, 0.0f);
    for (size_t f = 1; f < steps.size(); ++f)
        steps[f] = std::max(std::fabs(stereo[2 * f] - stereo[2 * f - 2]), std::fabs(stereo[2 * f + 1] - stereo[2 * f - 1]));
    return steps;
}

inline float Loudest(const std::vector<float>& steps, size_t from, size_t to) {
    to = std::min(to, steps.size());
    return from >= to ? 0.0f : *std::max_element(steps.begin() + from, steps.begin() + to);
}

// Where a click starts: the first step of at least half the loudest one in
// the range. The loudest step itself may fall on the click's second or third
// frame, depending on the music under it, so it would move the click.
inline size_t Onset(const std::vector<float>& steps, size_t from, size_t to) {
    const float half = Loudest(steps, from, to) / 2;
    for (size_t f = from; f < to; ++f)
        if (steps[f] >= half) return f;
    return to;
}

// Each channel's change from one frame to the next, with its sign, left
// and right of each frame in turn: an echo's tap is the click's own
// changes, scaled, added to the music's.
inline std::vector<float> Changes(const std::string& bytes) {
    const std::vector<float> stereo = Samples(bytes);
    std::vector<float> changes(stereo.size(), 0.0f);
    for (size_t at = 2; at < changes.size(); ++at)
        changes[at] = stereo[at] - stereo[at - 2];
    return changes;
}

// Where in [from, to) the changes that begin at the click's onset come
// again most alike, or most alike turned over (the candidate's own
// loudness divided out): a tap no louder than the music is found by its
// likeness to the click, where the first step of half the loudest in its
// window may be the music's.
inline size_t Repeat(const std::vector<float>& changes, size_t click, size_t from, size_t to) {
    constexpr size_t kBefore = 4, kLength = 48;
    if (click < kBefore || from < kBefore) return to;
    double best = 0;
    size_t at = to;
    for (size_t start = from; start < to && 2 * (start - kBefore + kLength) <= changes.size(); ++start) {
        double alike = 0, energy = 0;
        for (size_t i = 0; i < 2 * kLength; ++i) {
            const double candidate = changes[2 * (start - kBefore) + i];
            alike += double(changes[2 * (click - kBefore) + i]) * candidate;
            energy += candidate * candidate;
        }
        const double score = energy > 0 ? std::fabs(alike) / std::sqrt(energy) : 0;
        if (score > best) {
            best = score;
            at = start;
        }
    }
    return at;
}

// The longest stretch of sound between silences (at least 20 ms of frames
// below a thousandth) of the left channel: its length, its frequency from
// its zero crossings and its peak.
struct Tone {
    double seconds = 0, hertz = 0, peak = 0;
};

inline Tone LongestTone(const std::string& capture, int rate = 48000) {
    const std::vector<float> stereo = Samples(capture);
    const size_t frames = stereo.size() / 2;
    const size_t quiet = size_t(rate / 50);
    Tone best;
    size_t start = 0, lastLoud = 0, silent = quiet;
    bool inTone = false;
    const auto close = [&](size_t end) {
        size_t crossings = 0;
        float peak = 0;
        for (size_t f = start + 1; f <= end; ++f) {
            if ((stereo[2 * f] < 0) != (stereo[2 * f - 2] < 0)) ++crossings;
            peak = std::max(peak, std::fabs(stereo[2 * f]));
        }
        const double seconds = double(end + 1 - start) / rate;
        if (seconds > best.seconds) best = {seconds, crossings / 2.0 / seconds, peak};
    };
    for (size_t f = 0; f < frames; ++f) {
        const bool loud = std::fabs(stereo[2 * f]) >= 0.001f;
        silent = loud ? 0 : silent + 1;
        if (loud && !inTone) {
            inTone = true;
            start = f;
        }
        if (loud) lastLoud = f;
        if (inTone && silent >= quiet) {
            close(lastLoud);
            inTone = false;
        }
    }
    if (inTone) close(lastLoud);
    return best;
}

// The size of a click's step and of the music's loudest step before its
// first tap: the music adds to the click's step by at most its own.
struct ClickStep {
    float click = 0;
    float music = 0;
};

// How many frames before its loudest step a click may start.
constexpr size_t kClickLead = 32;

// The click in the captured stream (a step of at least minimum) and the
// echo's taps, each heard the given number of frames after it (within the
// slack) and, with louder set, louder than the music between; a tap that is
// not louder is found by its likeness to the click. A click of 0 when there
// is none.
inline ClickStep ExpectClickWithTaps(const std::string& capture, const std::vector<size_t>& taps, size_t slack,
                                 float minimum = 0.4f, bool louder = true) {
    const std::vector<float> steps = Steps(capture);
    const std::vector<float> changes = Changes(capture);
    EXPECT_FALSE(steps.empty()) << "nothing was captured";
    if (steps.empty()) return {};
    const size_t peak = static_cast<size_t>(std::max_element(steps.begin(), steps.end()) - steps.begin());
    EXPECT_GT(steps[peak], minimum) << "no click in " << steps.size() << " frames";
    if (steps[peak] <= minimum) return {};
    // A click through a lowered strip has had its loudest step ten frames
    // and more into it, where the music under it added to a later frame
    // (seen under load): the onset is looked for well before the peak; the
    // music's own steps stay far below half the click's.
    const size_t click = Onset(steps, peak >= kClickLead ? peak - kClickLead : 0, peak + 1);
    // The echo's taps are copies of the click, each starting near where it
    // is due; the music between the click and the first tap shows
    // how loud a step of the music alone is.
    const float music = Loudest(steps, click + 20, click + taps.front() - 11);
    for (const size_t tap : taps) {
        const size_t from = click + tap - 10 - slack;
        const size_t width = 21 + 2 * slack;
        EXPECT_LT(from + width, steps.size()) << "the capture ends before the tap at " << tap;
        if (from + width >= steps.size()) return {steps[peak], music};
        const size_t found = louder ? Onset(steps, from, from + width) : Repeat(changes, click, from, from + width);
        const size_t heard = found - click;
        EXPECT_LE(heard, tap + slack) << "tap " << tap;
        EXPECT_GE(heard + slack, tap) << "tap " << tap;
        if (louder)
            EXPECT_GT(Loudest(steps, from, from + width), 3 * music)
                << "tap " << tap << " of the click " << steps[peak];
    }
    return {steps[peak], music};
}

// The demo garden's click with the echo's two taps 4801 and 9601 frames
// after it.
inline void ExpectClickWithEchoes(const std::string& capture) { ExpectClickWithTaps(capture, {4801, 9601}, 0); }

} // namespace audiocapture
