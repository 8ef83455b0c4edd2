/*
 * Keeps repeated float uniforms from reaching the shader: Set and Note both go through Unchanged,
 * which compares the values with the entry for the name and overwrites it on a difference, and Set
 * calls a setter only after such a difference.
 */
#include "render/renderer/TUniformMemo.h"

#include "render/backend/TShader.h"

#include <algorithm>
#include <cstring>

bool TUniformMemo::Unchanged(const char* name, const float* values, int32_t count) {
    const size_t bytes = sizeof(float) * size_t(count);
    auto same = [&](const Value& v) { return v.name == name || std::strcmp(v.name, name) == 0; };
    auto found = std::find_if(m_values.begin(), m_values.end(), same);
    // Bits, not numbers: the device gets the bits, and -0 is not 0 to it.
    if (found != m_values.end() && found->count == count && std::memcmp(found->floats.data(), values, bytes) == 0)
        return true;
    // The entry keeps the name pointer itself, not a copy, so the string has to stay valid and
    // unaltered until Forget; a string literal does.
    if (found == m_values.end()) found = m_values.insert(m_values.end(), Value{name, count, {}});
    found->count = count;
    // An entry has room for 16 floats, so count must not exceed 16.
    std::memcpy(found->floats.data(), values, bytes);
    return false;
}

void TUniformMemo::Note(const char* name, const float* values, int32_t count) {
    Unchanged(name, values, count);
}

void TUniformMemo::Set(TShader& shader, const char* name, const float* values, int32_t count) {
    if (Unchanged(name, values, count)) return;
    switch (count) {
    case 1:
        shader.SetFloat(name, values[0]);
        break;
    case 2:
        shader.SetVec2v(name, values);
        break;
    case 3:
        shader.SetVec3v(name, values);
        break;
    case 4:
        shader.SetVec4v(name, values);
        break;
    case 9:
        shader.SetMat3(name, values);
        break;
    default:
        shader.SetMat4(name, values);
        break;
    }
}
