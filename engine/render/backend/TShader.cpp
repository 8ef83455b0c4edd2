/*
 * Gives the shader base its fallback Compile, which refuses, and a list setter that picks the
 * vector or matrix setter from the number of values.
 */
#include "render/backend/TShader.h"

#include "platform/Log.h"

TShader::~TShader() = default;

bool TShader::Compile(const char*, const char*, const char*, const char*) {
    if (GetLogLevel() >= 0) Log(0, L"SubSystem doesn't support runtime shaders");
    return false;
}

bool TShader::SetFloatList(const char* name, const float* values, size_t count) {
    switch (count) {
    case 2:
        SetVec2v(name, values);
        return true;
    case 3:
        SetVec3v(name, values);
        return true;
    // The count alone decides, so four numbers are a vector and never a 2×2 matrix.
    case 4:
        SetVec4v(name, values);
        return true;
    case 9:
        SetMat3(name, values);
        return true;
    case 16:
        SetMat4(name, values);
        return true;
    default:
        return false;
    }
}
