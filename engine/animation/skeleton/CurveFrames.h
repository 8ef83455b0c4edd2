#pragma once

// Keyed values of one timeline: per frame a time, `channels` values and the
// curve that leads to the next frame. Bezier curves are kept normalised per
// segment and channel (time and value fractions from 0 to 1), which is what
// both the 3.8 encoding (one curve for every channel) and the 4.1 encoding
// (absolute control points per channel) reduce to.

#include <cstdint>
#include <vector>

namespace spine {

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

class CurveFrames {
public:
    explicit CurveFrames(int channels = 1) : channels(channels) {}

    int Channels() const { return channels; }
    int FrameCount() const { return static_cast<int>(times.size()); }
    float Time(int frame) const { return times[frame]; }
    float Value(int frame, int channel) const { return values[frame * channels + channel]; }
    float LastTime() const { return times.empty() ? 0.0f : times.back(); }

    // Appends a frame; its curve is linear until SetStepped or SetBezier.
    void AddFrame(float time, const float* frameValues);
    void SetStepped(int frame);
    // Control points as fractions of the segment's time and of the channel's
    // value change.
    void SetBezier(int frame, int channel, float x1, float y1, float x2, float y2);

    // The last frame at or before time; -1 before the first.
    int FrameAt(float time) const;
    // How far along the segment after `frame` the curve is at time (0 at
    // the frame, 1 at the next); 0 on the last frame and on stepped curves.
    float Percent(int frame, int channel, float time) const;
    // The keyed value at time, held before the first and after the last frame.
    float ValueAt(int channel, float time) const;

private:
    int channels;
    std::vector<float> times;
    std::vector<float> values;
    std::vector<CurveType> types;
    std::vector<float> beziers; // four per frame and channel
};

} // namespace spine
