/*
 * Keeps a model's viewing settings and turns them into matrices. The setters only store a value
 * and raise a flag, TakeChanged reads and lowers both flags, and RebuildView works out the eye and
 * the view from the stored height and angle, so a new setting reaches the view only through that
 * call. The light shares no state with the camera.
 */
#include "animation/model/T3DCamera.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kFocal = 1.792591f;

// NaN on either side counts as a change.
bool Differs(float a, float b) {
    return !(a == b);
}

std::array<float, 3> Normalised(std::array<float, 3> v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector comes back unchanged, as dividing by its length would give NaN.
    if (length > 0.0f)
        for (float& c : v)
            c /= length;
    return v;
}

std::array<float, 3> Cross(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Dot(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

void T3DCamera::Init(float height, float angle) {
    SetHeight(height);
    SetAngle(angle);
    m_up = {0.0f, 1.0f, 0.0f};
    // The depth terms follow from near 1 and far 3: (3 + 1) / (1 - 3) = -2 and 2 * 3 * 1 / (1 - 3)
    // = -3. The -1 puts the negated view z into w.
    m_projection = {kFocal, 0, 0, 0, 0, kFocal, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0};
    m_eye = {0.0f, 0.0f, 0.0f};
}

void T3DCamera::SetHeight(float height) {
    if (Differs(height, m_height)) m_heightChanged = true;
    m_height = height;
}

void T3DCamera::SetAngle(float angle) {
    if (Differs(angle, m_angle)) m_angleChanged = true;
    m_angle = angle;
}

void T3DCamera::RebuildView() {
    // The values of ±89 degrees, as the float computation gives them.
    constexpr float kPoleZ = 0.034904767f;
    constexpr float kPoleS = 1.9996954f;
    // At the pole the view direction runs parallel to m_up, so their cross product vanishes and
    // LookAtView has no side axis left.
    float z = kPoleZ;
    float s = 0.0f;
    if (m_angle >= 90.0f) {
        s = -kPoleS;
    } else if (m_angle <= -90.0f) {
        s = kPoleS;
    } else {
        // A positive angle lowers the eye: 30 degrees gives z = 1.732 and s = -1, so height 0.5
        // puts the eye at (0, -0.5, 1.732).
        const float r = -m_angle * 3.1415927f / 180.0f;
        z = 2.0f * std::cos(r);
        s = 2.0f * std::sin(r);
    }
    m_eye = {0.0f, m_height + s, z};
    m_view = LookAtView(m_eye, {0.0f, m_height, 0.0f}, m_up);
}

std::array<float, 16> LookAtView(const std::array<float, 3>& eye, const std::array<float, 3>& target,
                                 const std::array<float, 3>& up) {
    const auto f = Normalised({target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]});
    const auto side = Normalised(Cross(f, up));
    // Needs no normalising: side and f are perpendicular unit vectors.
    const auto u = Cross(side, f);
    return {side[0], u[0], -f[0], 0, side[1], u[1], -f[1], 0,
            side[2], u[2], -f[2], 0, -Dot(side, eye), -Dot(u, eye), Dot(f, eye), 1};
}

bool T3DCamera::TakeChanged() {
    const bool changed = m_angleChanged || m_heightChanged;
    m_angleChanged = false;
    m_heightChanged = false;
    return changed;
}

T3DLight::T3DLight(const float position[3], const float ambient[4], const float diffuse[4]) {
    SetPosition(position[0], position[1], position[2]);
    SetAmbientColor(ambient);
    SetDiffuseColor(diffuse);
}

void T3DLight::SetPosition(float x, float y, float z) {
    m_position[0] = x;
    // (1, 2, 3) is kept as (1, -2, 3), so passing GetPosition's values back in would flip y again.
    m_position[1] = -y;
    m_position[2] = z;
}

void T3DLight::SetAmbientColor(const float colour[4]) {
    std::memcpy(m_ambient, colour, sizeof m_ambient);
}

void T3DLight::SetDiffuseColor(const float colour[4]) {
    std::memcpy(m_diffuse, colour, sizeof m_diffuse);
}
