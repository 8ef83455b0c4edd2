// The natives behind the compiled scripts' classes Graphics, Font and
// ActiveAnimation: what their static members, properties and methods do,
// over the same state the Lua graphics library keeps (script shaders by
// 1-based number, the font shader and its glyph list, the font manager's
// fonts). The script runtime binds them by name when it registers the
// engine's script API. Main thread only.
#pragma once

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBuffer;
class TFramebuffer;

// A reference-counted owner of what a compiled script made, made with one
// reference; the last Release deletes it with what it owns. Made for render
// targets and buffers only (ScriptGraphicsMembers.cpp).
template <class T> class TScriptOwned {
public:
    explicit TScriptOwned(std::unique_ptr<T> owned);
    TScriptOwned(const TScriptOwned&) = delete;
    TScriptOwned& operator=(const TScriptOwned&) = delete;

    void AddRef() { ++m_references; }
    void Release();
    T* Get() const { return m_owned.get(); }

private:
    ~TScriptOwned();
    int32_t m_references = 1;
    std::unique_ptr<T> m_owned;
};

using or_Framebuffer = TScriptOwned<TFramebuffer>;
using or_Buffer = TScriptOwned<TBuffer>;

// Graphics. Shader numbers outside the script shader list do nothing; uniform
// names are taken as they are (no "_i_" or "_t_" marks).
namespace ScriptGraphics {
// One reference for the caller; null (logged) for a size out of range or
// without a graphics device.
or_Framebuffer* CreateFramebuffer(int32_t width, int32_t height);
or_Buffer* CreateBuffer(bool dynamic, int32_t size);
or_Buffer* CreateIndexBuffer(bool dynamic, int32_t size);

void ShaderUniform(int32_t shader, const std::string& name, int32_t value);
void ShaderUniform(int32_t shader, const std::string& name, float value);
void ShaderUniform(int32_t shader, const std::string& name, float x, float y);
void ShaderUniform(int32_t shader, const std::string& name, float x, float y, float z);
void ShaderUniform(int32_t shader, const std::string& name, float x, float y, float z, float w);
void ShaderUniformMatrix3(int32_t shader, const std::string& name, const float matrix[9]);
void ShaderUniformMatrix4(int32_t shader, const std::string& name, const float matrix[16]);
// The picture file's texture for the sampler of that name.
void ShaderUniform(int32_t shader, const std::string& name, const std::string& picturePath);
// The render target's colour texture for the sampler of that name.
void ShaderUniform(int32_t shader, const std::string& name, const or_Framebuffer* target);
// 0 for a shader number out of range.
int32_t ShaderAttrib(int32_t shader, const std::string& name);
// Float components; attributes below 0 and from 17 on are ignored.
void SetupOffsets(int32_t attribute, int32_t count, int32_t stride, int32_t offset);
void ShaderUse(int32_t shader);
void DrawIndexed(int32_t offset, int32_t count);

int32_t GetFontShader();
void SetFontShader(int32_t shader);
std::vector<int32_t> GetFontIndizes();
void SetFontIndizes(const std::vector<int32_t>& indices);
} // namespace ScriptGraphics

// Font: a font object of the game, found by its object in the font manager.
namespace ScriptFont {
// The font manager's current font; an empty reference without one.
TTesObjRef Current();
// 0 when the manager has no such font.
int32_t LineHeight(const TTesObjRef& font);
// Left-aligned at the position; nothing without such a font.
void Draw(const TTesObjRef& font, const std::string& text, const wxPoint& position, float alpha);
// Width and height; (0, 0) without such a font.
wxPoint Dimension(const TTesObjRef& font, const std::string& text);
} // namespace ScriptFont

namespace ScriptActiveAnimation {
// As graphics.getAnimationInnerSize; all zero without a running animation,
// picture or part.
TRect GetInnerSize(const TTesObjRef& active);
} // namespace ScriptActiveAnimation
