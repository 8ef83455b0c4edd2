#pragma once

// The statics of Graphics that drive the run-time shaders (numbered from 1)
// and the vertex layout, over the engine's script graphics. Shader numbers
// outside the list do nothing and read 0. Strings come as the script's text
// words, matrices by address.

#include <cstdint>
#include <string>

struct ScriptMat3;
struct ScriptMat4;

void GraphicsShaderUniformInt(int32_t shader, const std::string* name, int32_t value);
void GraphicsShaderUniform1(int32_t shader, const std::string* name, float x);
void GraphicsShaderUniform2(int32_t shader, const std::string* name, float x, float y);
void GraphicsShaderUniform3(int32_t shader, const std::string* name, float x, float y, float z);
void GraphicsShaderUniform4(int32_t shader, const std::string* name, float x, float y, float z, float w);
void GraphicsShaderUniformMat3(int32_t shader, const std::string* name, const ScriptMat3* matrix);
void GraphicsShaderUniformMat4(int32_t shader, const std::string* name, const ScriptMat4* matrix);
// The picture file's texture for the sampler of that name.
void GraphicsShaderUniformPicture(int32_t shader, const std::string* name, const std::string* picture);
int32_t GraphicsShaderAttrib(int32_t shader, const std::string* name);
// Float components, for attribute numbers 0 to 16 only.
void GraphicsSetupOffsets(int32_t attribute, int32_t count, int32_t stride, int32_t offset);
void GraphicsShaderUse(int32_t shader);
void GraphicsDrawIndexed(int32_t offset, int32_t count);
int32_t GraphicsGetFontShader();
void GraphicsSetFontShader(int32_t shader);
