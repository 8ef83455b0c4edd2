#pragma once

// What drives bus and strip parameters from game values: automation records
// (a value through a transform into one parameter) and the blend tracks of a
// mix bus (crossfading its children along a value's range).

#include "animation/particles/ParticleCurves.h"
#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <vector>

namespace soundengine {

struct AutomationRecord {
    float currentValue = 0;
    // 0 curve, 1 dB to linear, 2 unchanged, 3 square root, 4 / 100, 5 * 100.
    int32_t m = 2;
    TTesObjRef value;
    int32_t tid = -1; // -1 the owner, else a child's index
    int32_t t = 0;    // the parameter
    std::vector<float> cv;
    std::vector<float> c; // the curve: key, value, key, value ...
    FloatCurve curve;     // c as a curve; set with SetCurve

    void SetCurve(std::vector<float> list);
    // The parameter value of the current value.
    float Transformed() const;
    // The current value from the bound game value.
    void Refresh() { currentValue = value.IsNull() ? 0.0f : value.GetFloat(ValueFloatField()); }
    static int32_t ValueFloatField();
};

struct BlendPoint {
    int32_t id = 0;  // the child's index
    float s = 0;     // start, in the normalised range 0 to 1
    float l = 0;     // length
    bool mi = false; // fades in
    bool mo = false; // fades out
    float bi = 0;    // share of the length the fade-in takes
    float bo = 0;    // share of the length at which the fade-out starts
};

struct BlendTrack {
    float currentValue = 0;
    float minimum = 0;
    float maximum = 0;
    TTesObjRef value;
    std::vector<BlendPoint> points;
};

} // namespace soundengine
