/*
 * Stores keyed values in parallel arrays and evaluates them at any time. AddFrame grows all four
 * arrays together, so one frame number indexes them all. ValueAt finds the segment with FrameAt,
 * asks Percent for the eased fraction and blends the two neighbouring values with it.
 */
#include "animation/skeleton/CurveFrames.h"

#include <algorithm>

namespace spine {

namespace {

// The end points are fixed at 0 and 1, so the first term vanishes and the last is s cubed. With p1
// = 0, p2 = 1 and s = 0.5 it gives 0.375 + 0.125 = 0.5.
float Cubic(float p1, float p2, float s) {
    const float r = 1.0f - s;
    return 3.0f * r * r * s * p1 + 3.0f * r * s * s * p2 + s * s * s;
}

// The curve's y where its x equals x; bisection keeps it bounded and exact
// enough for a time fraction, without allocation.
float SolveBezier(const float* c, float x) {
    float low = 0.0f, high = 1.0f, s = x;
    for (int i = 0; i < 32; ++i) {
        s = (low + high) * 0.5f;
        if (Cubic(c[0], c[2], s) < x)
            low = s;
        else
            high = s;
    }
    return Cubic(c[1], c[3], s);
}

} // namespace

void CurveFrames::AddFrame(float time, const float* frameValues) {
    times.push_back(time);
    values.insert(values.end(), frameValues, frameValues + channels);
    types.push_back(CurveType::Linear);
    beziers.insert(beziers.end(), static_cast<size_t>(channels) * 4, 0.0f);
}

void CurveFrames::SetStepped(int frame) { types[frame] = CurveType::Stepped; }

void CurveFrames::SetBezier(int frame, int channel, float x1, float y1, float x2, float y2) {
    types[frame] = CurveType::Bezier;
    float* c = &beziers[(static_cast<size_t>(frame) * channels + channel) * 4];
    // Control times outside the segment would make time run backwards.
    c[0] = std::clamp(x1, 0.0f, 1.0f);
    c[1] = y1;
    c[2] = std::clamp(x2, 0.0f, 1.0f);
    c[3] = y2;
}

int CurveFrames::FrameAt(float time) const {
    // Needs ascending times. For times 0, 1, 1, 2 and time 1 the result is 2, the later of the
    // equal frames.
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(next - times.begin()) - 1;
}

float CurveFrames::Percent(int frame, int channel, float time) const {
    if (frame < 0 || frame + 1 >= FrameCount() || types[frame] == CurveType::Stepped) return 0.0f;
    const float span = times[frame + 1] - times[frame];
    // Frames at the same time count as finished, which also avoids dividing by zero.
    if (span <= 0.0f) return 1.0f;
    const float x = std::clamp((time - times[frame]) / span, 0.0f, 1.0f);
    if (types[frame] == CurveType::Linear) return x;
    return SolveBezier(&beziers[(static_cast<size_t>(frame) * channels + channel) * 4], x);
}

float CurveFrames::ValueAt(int channel, float time) const {
    if (times.empty()) return 0.0f;
    const int frame = std::max(FrameAt(time), 0);
    const float from = Value(frame, channel);
    if (frame + 1 >= FrameCount()) return from;
    return from + (Value(frame + 1, channel) - from) * Percent(frame, channel, time);
}

} // namespace spine
