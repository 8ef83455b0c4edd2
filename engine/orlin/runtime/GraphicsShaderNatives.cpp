/*
 * Passes the scripts' shader, vertex layout and indexed drawing calls on to ScriptGraphics and
 * keeps no state of its own. Names and picture paths go through ScriptText on the way, and
 * matrices are first copied into aligned local arrays. Uniforms, attributes and use all address a
 * shader by its run-time number.
 */
#include "orlin/runtime/GraphicsShaderNatives.h"

#include "lua/ScriptGraphicsMembers.h"
#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/VectorNatives.h"

#include <cstring>

namespace {

// Script values lie unpadded: the matrix is copied, not dereferenced.
template <class Matrix, size_t N> void CopyElements(const Matrix* matrix, float (&elements)[N]) {
    // Stops the build if the matrix type and the array differ in size, since the copy takes its
    // length from the array: 36 bytes for nine floats, 64 for sixteen.
    static_assert(sizeof(Matrix) == sizeof elements);
    std::memcpy(elements, matrix, sizeof elements);
}

} // namespace

void GraphicsShaderUniformInt(int32_t shader, const std::string* name, int32_t value) {
    // The value goes on as an int32_t, while GraphicsShaderUniform1 passes a float; the argument's
    // type is all that tells the two calls apart.
    ScriptGraphics::ShaderUniform(shader, ScriptText(name), value);
}

void GraphicsShaderUniform1(int32_t shader, const std::string* name, float x) {
    ScriptGraphics::ShaderUniform(shader, ScriptText(name), x);
}

void GraphicsShaderUniform2(int32_t shader, const std::string* name, float x, float y) {
    ScriptGraphics::ShaderUniform(shader, ScriptText(name), x, y);
}

void GraphicsShaderUniform3(int32_t shader, const std::string* name, float x, float y, float z) {
    ScriptGraphics::ShaderUniform(shader, ScriptText(name), x, y, z);
}

void GraphicsShaderUniform4(int32_t shader, const std::string* name, float x, float y, float z, float w) {
    ScriptGraphics::ShaderUniform(shader, ScriptText(name), x, y, z, w);
}

void GraphicsShaderUniformMat3(int32_t shader, const std::string* name, const ScriptMat3* matrix) {
    // A null matrix makes no call, so the uniform keeps its earlier value.
    if (matrix == nullptr) return;
    float elements[9];
    CopyElements(matrix, elements);
    ScriptGraphics::ShaderUniformMatrix3(shader, ScriptText(name), elements);
}

void GraphicsShaderUniformMat4(int32_t shader, const std::string* name, const ScriptMat4* matrix) {
    if (matrix == nullptr) return;
    float elements[16];
    CopyElements(matrix, elements);
    ScriptGraphics::ShaderUniformMatrix4(shader, ScriptText(name), elements);
}

void GraphicsShaderUniformPicture(int32_t shader, const std::string* name, const std::string* picture) {
    // Here the value is a text, the picture's path, rather than a number.
    ScriptGraphics::ShaderUniform(shader, ScriptText(name), ScriptText(picture));
}

int32_t GraphicsShaderAttrib(int32_t shader, const std::string* name) {
    return ScriptGraphics::ShaderAttrib(shader, ScriptText(name));
}

void GraphicsSetupOffsets(int32_t attribute, int32_t count, int32_t stride, int32_t offset) {
    ScriptGraphics::SetupOffsets(attribute, count, stride, offset);
}

void GraphicsShaderUse(int32_t shader) { ScriptGraphics::ShaderUse(shader); }

void GraphicsDrawIndexed(int32_t offset, int32_t count) { ScriptGraphics::DrawIndexed(offset, count); }

int32_t GraphicsGetFontShader() { return ScriptGraphics::GetFontShader(); }

void GraphicsSetFontShader(int32_t shader) { ScriptGraphics::SetFontShader(shader); }
