/*
 * Compiles up to three stages, links them into an OpenGL program and passes lookups and uniform
 * writes on to OpenGL. CreateProgram keeps the stage names in members until DeleteStages runs, on
 * failure or in the destructor, while the program name is returned and read back through
 * GetProgramName. Uniform writes go to whichever program is current, so MakeCurrent has to take
 * effect first.
 */
#include "render/backend/GLShader.h"

#include "platform/Log.h"
#include "platform/wxString.h"
#include "render/backend/GLStateCache.h"

#include <GL/glew.h>

#include <cstring>
#include <vector>

namespace {

// Writes a shader's or a program's info log at info level, when it has one.
void WriteInfoLog(GLuint name) {
    GLint length = 0;
    const bool shader = glIsShader(name) == GL_TRUE;
    if (shader) {
        glGetShaderiv(name, GL_INFO_LOG_LENGTH, &length);
    } else if (glIsProgram(name) == GL_TRUE) {
        glGetProgramiv(name, GL_INFO_LOG_LENGTH, &length);
    } else {
        // Name 0, which a stage without source has, is neither a shader nor a program and ends up
        // here.
        if (GetLogLevel() >= 0) Log(0, L"printlog: Not a shader or a program\n");
        return;
    }
    if (length <= 0) return;
    // The extra zeroed byte keeps the text terminated, and an empty log is recognized by its first
    // byte.
    std::vector<char> text(size_t(length) + 1, '\0');
    if (shader)
        glGetShaderInfoLog(name, length, nullptr, text.data());
    else
        glGetProgramInfoLog(name, length, nullptr, text.data());
    if (text[0] != '\0' && GetLogLevel() > 1) Log(2, L"log: %s", wxString::FromCStr(text.data()).wc_str());
}

// 0 when there is no source.
GLuint CompileStage(GLenum kind, const char* source) {
    if (source == nullptr) return 0;
    const GLuint stage = glCreateShader(kind);
    const GLint length = GLint(std::strlen(source));
    glShaderSource(stage, 1, &source, &length);
    glCompileShader(stage);
    return stage;
}

bool Compiled(GLuint stage) {
    // A stage without source counts as compiled, so leaving out the geometry stage does not fail
    // the program.
    if (stage == 0) return true;
    GLint status = GL_FALSE;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

void DeleteStage(int32_t& stage) {
    // Skips both 0 (no source) and -1 (nothing held). Resetting to -1 lets DeleteStages run again
    // without deleting a name twice.
    if (stage > 0) glDeleteShader(GLuint(stage));
    stage = -1;
}

} // namespace

GLShader::GLShader() : TShaderProgram(GLStateCache()) {}

GLShader::~GLShader() {
    if (GetProgramName() != -1) {
        const GLuint program = GLuint(GetProgramName());
        // The cache is told before the deletion, because OpenGL may give the freed name to a later
        // program.
        GetCache().ForgetProgram(program);
        glDeleteProgram(program);
    }
    DeleteStages();
}

void GLShader::DeleteStages() {
    DeleteStage(m_fragment);
    DeleteStage(m_vertex);
    DeleteStage(m_geometry);
}

int32_t GLShader::CreateProgram(const char* fragment, const char* vertex, const char* geometry,
                                const char* varying) {
    const GLuint fragmentStage = CompileStage(GL_FRAGMENT_SHADER, fragment);
    const GLuint vertexStage = CompileStage(GL_VERTEX_SHADER, vertex);
    const GLuint geometryStage = CompileStage(GL_GEOMETRY_SHADER, geometry);
    m_fragment = int32_t(fragmentStage);
    m_vertex = int32_t(vertexStage);
    if (geometry != nullptr) m_geometry = int32_t(geometryStage);
    WriteInfoLog(fragmentStage);
    WriteInfoLog(vertexStage);
    if (geometry != nullptr) WriteInfoLog(geometryStage);

    const GLuint program = glCreateProgram();
    for (GLuint stage : {vertexStage, fragmentStage, geometryStage})
        if (stage != 0) glAttachShader(program, stage);
    // Transform feedback varyings take effect at the next link, so they must be set before
    // glLinkProgram.
    if (varying != nullptr) glTransformFeedbackVaryings(program, 1, &varying, GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(program);
    WriteInfoLog(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Compile results are checked only here, after the info logs of all stages and of the link
    // have been written.
    if (linked == GL_TRUE && Compiled(fragmentStage) && Compiled(vertexStage) && Compiled(geometryStage))
        return int32_t(program);
    // Deleting the program first detaches the stages, so deleting them next can free them at once.
    glDeleteProgram(program);
    DeleteStages();
    return -1;
}

int32_t GLShader::QueryUniformLocation(const char* name) {
    return glGetUniformLocation(GLuint(GetProgramName()), name);
}

int32_t GLShader::QueryAttribLocation(const char* name) {
    return glGetAttribLocation(GLuint(GetProgramName()), name);
}

void GLShader::MakeCurrent() {
    glUseProgram(GLuint(GetProgramName()));
}

// count is the number of array elements, not of floats: two Vec3 values mean count 2 and 6 floats.
void GLShader::WriteUniform(int32_t location, TUniformKind kind, int32_t count, const void* values) {
    const auto* floats = static_cast<const GLfloat*>(values);
    switch (kind) {
    case TUniformKind::Int:
        glUniform1iv(location, count, static_cast<const GLint*>(values));
        break;
    case TUniformKind::Float:
        glUniform1fv(location, count, floats);
        break;
    case TUniformKind::Vec2:
        glUniform2fv(location, count, floats);
        break;
    case TUniformKind::Vec3:
        glUniform3fv(location, count, floats);
        break;
    case TUniformKind::Vec4:
        glUniform4fv(location, count, floats);
        break;
    case TUniformKind::Mat3:
        // GL_FALSE means no transposing: the values are read column by column.
        glUniformMatrix3fv(location, count, GL_FALSE, floats);
        break;
    case TUniformKind::Mat4:
        glUniformMatrix4fv(location, count, GL_FALSE, floats);
        break;
    }
}
