#include "render/backend/TShader.h"

#include "platform/Log.h"

TShader::~TShader() = default;

bool TShader::Compile(const char*, const char*, const char*, const char*) {
    if (GetLogLevel() >= 0) Log(0, L"SubSystem doesn't support runtime shaders");
    return false;
}
