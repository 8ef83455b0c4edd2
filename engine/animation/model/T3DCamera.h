#pragma once

// The fixed camera of a 3D model: one perspective projection that never
// changes (aspect 1, near 1, far 3) and a look-at view from a point on a
// circle of radius 2 around (0, height, 0) in the plane x = 0. Matrices are
// column-major (4 × column + row), as the shaders take them.

#include <array>

class T3DCamera {
public:
    using Matrix = std::array<float, 16>;

    // Stores both values (raising their change flags when they differ), the
    // up vector and the projection; the view waits for RebuildView.
    void Init(float height, float angle);
    void SetHeight(float height);
    void SetAngle(float angle);
    float GetHeight() const { return m_height; }
    float GetAngle() const { return m_angle; }
    const std::array<float, 3>& GetEyePosition() const { return m_eye; }

    // Angles beyond ±90 degrees act as ±89, so the eye never reaches the pole.
    void RebuildView();
    // True when the height or the angle changed since the last call.
    bool TakeChanged();

    Matrix GetProjectionMatrix() const { return m_projection; }
    Matrix GetViewMatrix() const { return m_view; }

private:
    std::array<float, 3> m_eye{};
    std::array<float, 3> m_up{0.0f, 1.0f, 0.0f};
    Matrix m_projection{};
    Matrix m_view{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_height = 0.0f;
    float m_angle = 0.0f;
    bool m_angleChanged = false;
    bool m_heightChanged = false;
};

// A right-handed look-at view, column-major.
std::array<float, 16> LookAtView(const std::array<float, 3>& eye, const std::array<float, 3>& target,
                                 const std::array<float, 3>& up);

// The model's one light. The position is kept with y negated (model space
// is y-up while the picture is y-down), and sent to the shaders as kept.
class T3DLight {
public:
    T3DLight(const float position[3], const float ambient[4], const float diffuse[4]);
    void SetPosition(float x, float y, float z);
    void SetAmbientColor(const float colour[4]);
    void SetDiffuseColor(const float colour[4]);
    const float* GetPosition() const { return m_position; }
    const float* GetAmbientColor() const { return m_ambient; }
    const float* GetDiffuseColor() const { return m_diffuse; }

private:
    float m_position[3] = {};
    float m_ambient[4] = {};
    float m_diffuse[4] = {};
};
