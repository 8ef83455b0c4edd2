#pragma once

// The float uniforms one shader was last given by the code that owns the
// record, so that a draw that would give the same values again sends
// nothing: most draws of a frame share one projection, and the colours of
// the toolkit's faces repeat. The record is right only while every change
// of those uniforms goes through it: whoever hands the shader out, or makes
// it anew, calls Forget. A skipped value is no call at all, not even the
// shader's Use that a setter makes: callers make the shader current first.

#include <array>
#include <cstdint>
#include <vector>

class TShader;

class TUniformMemo {
public:
    // The count floats of a float, vec2, vec3, vec4, 3×3 or 4×4 matrix
    // uniform (1, 2, 3, 4, 9 or 16).
    void Set(TShader& shader, const char* name, const float* values, int32_t count);
    void SetFloat(TShader& shader, const char* name, float value) { Set(shader, name, &value, 1); }
    // Remembers values sent some other way.
    void Note(const char* name, const float* values, int32_t count);
    void Forget() { m_values.clear(); }

private:
    struct Value {
        const char* name;
        int32_t count;
        std::array<float, 16> floats;
    };
    std::vector<Value> m_values;

    // True when the values are those last noted for the name; else notes them.
    bool Unchanged(const char* name, const float* values, int32_t count);
};
