#pragma once

// The OpenGL shader program. A stage given no source is 0; a failed compile
// or link deletes what it made, so the shader can be compiled again.

#include "render/backend/TShaderProgram.h"

class GLShader : public TShaderProgram {
public:
    GLShader();
    ~GLShader() override;

protected:
    int32_t CreateProgram(const char* fragment, const char* vertex, const char* geometry,
                          const char* varying) override;
    int32_t QueryUniformLocation(const char* name) override;
    int32_t QueryAttribLocation(const char* name) override;
    void MakeCurrent() override;
    void WriteUniform(int32_t location, TUniformKind kind, int32_t count, const void* values) override;

private:
    int32_t m_fragment = -1;
    int32_t m_vertex = -1;
    int32_t m_geometry = -1;

    void DeleteStages();
};
