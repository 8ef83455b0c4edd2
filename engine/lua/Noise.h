// Smooth pseudo-random noise for scripts and text effects: classic gradient
// noise in one to four dimensions and simplex noise in one and two. Pure
// functions in single precision over one fixed permutation, so the same
// arguments give the same bits on every run and machine; games that store or
// compare noise values rely on that.
#pragma once

float PerlinNoise1D(float x);
float PerlinNoise2D(float x, float y);
float PerlinNoise3D(float x, float y, float z);
float PerlinNoise4D(float x, float y, float z, float w);

float SimplexNoise1D(float x);
float SimplexNoise2D(float x, float y);
