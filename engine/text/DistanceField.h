#pragma once

// Distance-field glyph images: an anti-aliased coverage image (doubles, 0
// outside, 1 inside) becomes a signed distance field mapped to 0..1 (inside
// below 0.5), by the anti-aliased Euclidean distance transform of Gustavson
// and Strand; and a cubic (Mitchell-Netravali) resize of such images.

#include <cstdint>

void MakeDistanceMap(double* image, int32_t width, int32_t height);
void ComputeGradient(const double* image, int32_t width, int32_t height, double* gx, double* gy);
void AntiAliasedDistanceTransform(const double* image, const double* gx, const double* gy, int32_t width,
                                  int32_t height, int16_t* vectorX, int16_t* vectorY, double* distance);
double DistanceToEdgePixel(const double* image, const double* gx, const double* gy, int32_t width, int32_t pixel,
                           int32_t vectorX, int32_t vectorY, int32_t candidateX, int32_t candidateY);
double EdgeDistance(double gx, double gy, double coverage);
int ResizeImage(const double* source, int32_t sourceWidth, int32_t sourceHeight, double* destination,
                int32_t destinationWidth, int32_t destinationHeight);
float MitchellNetravaliKernel(float x);
float CubicInterpolate(float t, float y0, float y1, float y2, float y3);
