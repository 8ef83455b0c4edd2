// A polynomial arctangent (error about 0.005 rad) for particle rotations and
// curve directions. Where |y| > |x| its result lies one full turn away from
// atan2: 2π above it for y > 0, 2π below for y < 0. Sine and cosine do not
// notice, and scripts that read curve directions have always seen these
// values, so they stay.
#pragma once

float FastAtan2(float y, float x);
