/*
 * Turns a coverage image, 0 for empty and 1 for full, into a map of distances to the shape's edge,
 * and resizes images with a cubic filter. MakeDistanceMap measures once on the image and once on
 * its inverse, and scales the difference so that 0 is deep inside, 0.5 the edge and 1 far outside.
 * Each measurement takes gradients first, then sweeps offsets to edge pixels across the image
 * until nothing changes. Images are stored row by row.
 */
#include "text/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kFar = 1000000.0;
// A new distance must be smaller by more than this to be taken. Without the margin, rounding could
// keep the sweeps trading equal candidates.
constexpr double kEpsilon = 0.001;
constexpr double kDiagonal = 1.4142136;

struct Field {
    const double* image;
    const double* gx;
    const double* gy;
    int32_t width;
    int16_t* vx;
    int16_t* vy;
    double* distance;
};

// Tests neighbour n of pixel p, (dx, dy) being the step from n to p.
bool TestNeighbour(Field& f, int32_t p, int32_t n, int32_t dx, int32_t dy) {
    // The candidate for p is n's own edge pixel, one step further away. If n is itself an edge
    // pixel of coverage 0.5 and p lies to its right, the offset becomes (1, 0) and the distance 1
    // + (0.5 - 0.5) = 1.
    const int32_t cx = f.vx[n] + dx;
    const int32_t cy = f.vy[n] + dy;
    const double d = DistanceToEdgePixel(f.image, f.gx, f.gy, f.width, n, f.vx[n], f.vy[n], cx, cy);
    if (!(d < f.distance[p] - kEpsilon)) return false;
    f.vx[p] = int16_t(cx);
    f.vy[p] = int16_t(cy);
    f.distance[p] = d;
    return true;
}

// Rows are taken downwards and then upwards, each walked in both directions. Pixels changed early
// feed those after them, so an offset can cross much of the image in one call; the order of the
// loops matters for that.
bool Sweep(Field& f, int32_t height) {
    const int32_t w = f.width;
    bool changed = false;
    for (int32_t y = 1; y < height; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t p = y * w + x;
            if (!(f.distance[p] > 0)) continue;
            changed |= TestNeighbour(f, p, p - w, 0, 1);
            if (x < w - 1) changed |= TestNeighbour(f, p, p - w + 1, -1, 1);
            if (x > 0) {
                changed |= TestNeighbour(f, p, p - 1, 1, 0);
                changed |= TestNeighbour(f, p, p - w - 1, 1, 1);
            }
        }
        for (int32_t x = w - 2; x >= 0; --x) {
            const int32_t p = y * w + x;
            if (f.distance[p] > 0) changed |= TestNeighbour(f, p, p + 1, -1, 0);
        }
    }
    for (int32_t y = height - 2; y >= 0; --y) {
        for (int32_t x = w - 1; x >= 0; --x) {
            const int32_t p = y * w + x;
            if (!(f.distance[p] > 0)) continue;
            changed |= TestNeighbour(f, p, p + w, 0, -1);
            if (x > 0) changed |= TestNeighbour(f, p, p + w - 1, 1, -1);
            if (x < w - 1) {
                changed |= TestNeighbour(f, p, p + 1, -1, 0);
                changed |= TestNeighbour(f, p, p + w + 1, -1, -1);
            }
        }
        for (int32_t x = 1; x < w; ++x) {
            const int32_t p = y * w + x;
            if (f.distance[p] > 0) changed |= TestNeighbour(f, p, p - 1, 1, 0);
        }
    }
    return changed;
}

} // namespace

void ComputeGradient(const double* img, int32_t w, int32_t h, double* gx, double* gy) {
    if (w < 3 || h < 3) return;
    const double s = kDiagonal;
    for (int32_t y = 1; y < h - 1; ++y)
        for (int32_t x = 1; x < w - 1; ++x) {
            const int32_t k = y * w + x;
            // Only partly covered inner pixels are written. The rest keep what the caller put
            // there, so gx and gy must be zeroed beforehand.
            if (!(img[k] > 0.0 && img[k] < 1.0)) continue;
            double x1 = -img[k - w - 1] - s * img[k - 1] - img[k + w - 1] + img[k - w + 1] + s * img[k + 1] + img[k + w + 1];
            double y1 = -img[k - w - 1] - s * img[k - w] - img[k - w + 1] + img[k + w - 1] + s * img[k + w] + img[k + w + 1];
            const double length = x1 * x1 + y1 * y1;
            if (length > 0.0) {
                const double root = std::sqrt(length);
                x1 /= root;
                y1 /= root;
            }
            gx[k] = x1;
            gy[k] = y1;
        }
}

double EdgeDistance(double gx, double gy, double a) {
    // An edge along an axis, or an unknown direction left at zero, needs no geometry: coverage 1
    // gives -0.5, coverage 0 gives 0.5.
    if (gx == 0.0 || gy == 0.0) return 0.5 - a;
    const double length = std::sqrt(gx * gx + gy * gy);
    gx = std::fabs(gx / length);
    gy = std::fabs(gy / length);
    if (gx < gy) std::swap(gx, gy);
    // Up to coverage a1 the edge cuts off a corner triangle, beyond 1 - a1 it leaves one, and
    // between them the distance is linear. For an exact diagonal a1 is 0.5, and half coverage
    // gives -0.707 + 0.707 = 0.
    const double a1 = 0.5 * gy / gx;
    if (a < a1) return 0.5 * (gx + gy) - std::sqrt(2.0 * gx * gy * a);
    if (a < 1.0 - a1) return (0.5 - a) * gx;
    return -0.5 * (gx + gy) + std::sqrt(2.0 * gx * gy * (1.0 - a));
}

double DistanceToEdgePixel(const double* img, const double* gx, const double* gy, int32_t w, int32_t c, int32_t xc,
                           int32_t yc, int32_t xi, int32_t yi) {
    const int32_t closest = c - xc - yc * w;
    const double a = std::min(img[closest], 1.0);
    // An empty pixel holds no edge. This answers for neighbours that have not yet found one, whose
    // offset still points at themselves.
    if (a <= 0.0) return kFar;
    const double di = std::sqrt(double(xi) * xi + double(yi) * yi);
    // A pixel that is its own edge pixel uses the gradient; from further away the direction of the
    // offset stands in for it.
    const double df = di == 0.0 ? EdgeDistance(gx[closest], gy[closest], a) : EdgeDistance(xi, yi, a);
    return di + df;
}

void AntiAliasedDistanceTransform(const double* img, const double* gx, const double* gy, int32_t w, int32_t h,
                                  int16_t* vx, int16_t* vy, double* distance) {
    const int64_t count = int64_t(w) * h;
    for (int64_t i = 0; i < count; ++i) {
        vx[i] = 0;
        vy[i] = 0;
        if (img[i] <= 0.0)
            distance[i] = kFar;
        else if (img[i] < 1.0)
            distance[i] = EdgeDistance(gx[i], gy[i], img[i]);
        else
            distance[i] = 0.0;
    }
    if (count == 0) return;
    Field field{img, gx, gy, w, vx, vy, distance};
    // This ends because each change lowers a distance by more than kEpsilon and distances cannot
    // fall without limit.
    while (Sweep(field, h)) {
    }
}

void MakeDistanceMap(double* image, int32_t w, int32_t h) {
    const size_t count = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    std::vector<double> gx(count, 0.0), gy(count, 0.0), outside(count), inside(count);
    std::vector<int16_t> vx(count), vy(count);
    ComputeGradient(image, w, h, gx.data(), gy.data());
    AntiAliasedDistanceTransform(image, gx.data(), gy.data(), w, h, vx.data(), vy.data(), outside.data());
    for (double& d : outside)
        d = std::max(d, 0.0);
    for (size_t i = 0; i < count; ++i)
        image[i] = 1.0 - image[i];
    std::fill(gx.begin(), gx.end(), 0.0);
    std::fill(gy.begin(), gy.end(), 0.0);
    ComputeGradient(image, w, h, gx.data(), gy.data());
    AntiAliasedDistanceTransform(image, gx.data(), gy.data(), w, h, vx.data(), vy.data(), inside.data());
    if (count == 0) return;
    float smallest = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < count; ++i) {
        outside[i] = outside[i] - std::max(inside[i], 0.0);
        smallest = std::min(smallest, float(outside[i]));
    }
    // Only whole units count: a deepest point of -3.7 gives r = 3, so distances are cut to -3 to
    // 3, and -3, 0 and 3 become 0, 0.5 and 1.
    const double r = std::fabs(std::trunc(double(smallest)));
    // No pixel lies a whole unit inside the shape (an empty image above
    // all): nothing can be scaled, so everything counts as outside.
    if (r == 0.0 || !std::isfinite(r)) {
        std::fill(image, image + count, 1.0);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const double d = std::clamp(outside[i], -r, r);
        image[i] = (d + r) / (2.0 * r);
    }
}

float MitchellNetravaliKernel(float x) {
    const float t = std::fabs(x);
    // The kernel smooths even on a sample: it is 16/18 at 0 and 1/18 at 1, so at t = 0 the result
    // is y0/18 + 16*y1/18 + y2/18.
    if (t < 1.0f) return (7.0f * t * t * t - 12.0f * t * t + 16.0f / 3.0f) / 6.0f;
    if (t < 2.0f) return (-(7.0f / 3.0f) * t * t * t + 12.0f * t * t - 20.0f * t + 32.0f / 3.0f) / 6.0f;
    return 0.0f;
}

float CubicInterpolate(float t, float y0, float y1, float y2, float y3) {
    // Each sample weighed by its distance from t (y1 at 0, y2 at 1), so the
    // weights add up to 1.
    const float value = y0 * MitchellNetravaliKernel(t + 1.0f) + y1 * MitchellNetravaliKernel(t) +
                        y2 * MitchellNetravaliKernel(1.0f - t) + y3 * MitchellNetravaliKernel(2.0f - t);
    // The kernel dips below zero between 1 and 2, so sharp steps can overshoot the range.
    return std::clamp(value, 0.0f, 1.0f);
}

int ResizeImage(const double* src, int32_t sw, int32_t sh, double* dst, int32_t dw, int32_t dh) {
    // Equal sizes are copied because the filter would blur the image even at scale 1.
    if (sw == dw && sh == dh) {
        std::copy(src, src + int64_t(sw) * sh, dst);
        return 0;
    }
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return 0;
    const double xs = double(sw) / dw;
    const double ys = double(sh) / dh;
    auto at = [&](int32_t x, int32_t y) {
        // Coordinates past the border repeat the border pixel, so the four-wide window needs no
        // special cases.
        return float(src[std::clamp(y, 0, sh - 1) * int64_t(sw) + std::clamp(x, 0, sw - 1)]);
    };
    for (int32_t j = 0; j < dh; ++j)
        for (int32_t i = 0; i < dw; ++i) {
            // Going from 4 to 8 columns, xs is 0.5: i = 3 gives sx = 1.5, so c = 1, tx = 0.5 and
            // columns 0 to 3 are read.
            const double sx = i * xs;
            const double sy = j * ys;
            const auto c = int32_t(sx);
            const auto r = int32_t(sy);
            // The offset inside the source pixel: a constant image stays
            // constant and the filter follows the source grid.
            const float tx = float(sx - c);
            const float ty = float(sy - r);
            float rows[4];
            for (int k = 0; k < 4; ++k)
                rows[k] = CubicInterpolate(tx, at(c - 1, r - 1 + k), at(c, r - 1 + k), at(c + 1, r - 1 + k),
                                           at(c + 2, r - 1 + k));
            dst[int64_t(j) * dw + i] = CubicInterpolate(ty, rows[0], rows[1], rows[2], rows[3]);
        }
    return 0;
}
