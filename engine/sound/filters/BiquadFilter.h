#pragma once

// The two-pole, two-zero filter of every place that shapes a spectrum: the
// effect states, the shelves and equaliser of the sound busses and the
// video's sound. Each user keeps one record per channel and band, since the
// record holds its own history. Frequencies are fractions of the caller's
// sample rate. A zero-filled record is valid and outputs silence until
// SetParams; SetParams never touches the history.

enum BiquadType { HighShelf = 0, LowShelf = 1, Peaking = 2, LowPass = 3, HighPass = 4, BandPass = 5 };

struct BiquadFilter {
    float x1 = 0, x2 = 0; // the last and the second-to-last input
    float y1 = 0, y2 = 0; // the last and the second-to-last output
    float a1 = 0, a2 = 0; // feedback, divided by a0
    float b1 = 0, b2 = 0; // feed-forward, divided by a0
    float b0 = 0;

    // Any other type than the six passes the signal unchanged.
    void SetParams(int type, float gain, float frequency, float rcpQ);
    float ProcessSample(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    void Process(float* destination, const float* source, int count);
    // The history as if the block had passed unchanged.
    void FollowPassthrough(const float* source, int count);
};

// Mode 0 neither, 1 the first, 2 the second, 3 both in series; the filter
// that does not run follows the signal, so a change of mode between blocks
// does not click. The buffer that holds the result: the source when nothing
// ran, else the destination.
const float* ApplyFilterPair(BiquadFilter& first, BiquadFilter& second, float* destination, const float* source,
                             int count, int mode);

// The reciprocal Q of a shelf of the given slope.
float RcpQFromSlope(float gain, float slope);
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
