/*
 * Forwards script calls on shaders, buffers, fonts and animations to the render backend, the font
 * manager and the state of the Lua graphics library. Shaders and fonts are looked up again on each
 * call from a number or an object reference, so a failed lookup ends in no action or a zero result
 * instead of an error. Framebuffers and buffers work differently: the script holds a counted owner
 * and must give its reference back through Release. Shader and font settings live outside this
 * code, in state shared with the Lua side, so a change made here is seen there too.
 */
#include "lua/ScriptGraphicsMembers.h"

#include "lua/LuaGraphics.h"
#include "lua/LuaGraphicsFunctions.h"
#include "lua/LuaGraphicsHost.h"
#include "platform/Log.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/math/Matrix3.h"
#include "text/TCFont.h"
#include "text/TFontManager.h"

// The members are defined here, where TFramebuffer and TBuffer are complete types, because the
// header only forward-declares them and unique_ptr needs the full type to delete one. The explicit
// instantiations below emit the code other sources link against; a further owned type needs its
// own line there.
template <class T> TScriptOwned<T>::TScriptOwned(std::unique_ptr<T> owned) : m_owned(std::move(owned)) {}
template <class T> TScriptOwned<T>::~TScriptOwned() = default;
// The count starts at 1 for the creator: one AddRef makes it 2, the first Release leaves 1 and the
// second reaches 0 and deletes. The object must therefore come from new, and a caller must not
// touch it after giving up its own reference. The count is a plain integer without locking.
template <class T> void TScriptOwned<T>::Release() {
    if (--m_references == 0) delete this;
}
template class TScriptOwned<TFramebuffer>;
template class TScriptOwned<TBuffer>;

namespace {

// The highest vertex attribute number the compiled scripts may set.
constexpr int32_t kMaxScriptAttribute = 16;

// The values may sit in a caller's local array, so the pointer is good only for the duration of
// this call.
void SetFloats(int32_t number, const std::string& name, const float* values, size_t count) {
    if (TShader* shader = ScriptShader(number)) shader->SetFloatList(name.c_str(), values, count);
}

or_Buffer* NewBuffer(bool index, bool dynamic, int32_t size) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    // A size of 0 and one of exactly kMaxScriptBufferBytes both pass. A missing device is refused
    // with the same message as a bad size.
    if (size < 0 || size > kMaxScriptBufferBytes || !graphics) {
        if (GetLogLevel() >= 0) Log(0, L"Graphics.CreateBuffer: buffer of %d bytes refused", size);
        return nullptr;
    }
    return new or_Buffer(std::unique_ptr<TBuffer>(graphics->CreateBuffer(index, dynamic, size)));
}

TCFont* FontOf(const TTesObjRef& font) {
    TFontManager* fonts = GetLuaGraphicsHost().GetFontManager();
    return fonts ? fonts->FindFont(font) : nullptr;
}

} // namespace

namespace ScriptGraphics {

or_Framebuffer* CreateFramebuffer(int32_t width, int32_t height) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    // Without a device the limit is 0, so even 1 x 1 is refused (1 > 0); that is what guarantees a
    // non-null graphics at the dereference below.
    const int32_t limit = graphics ? graphics->GetMaxTextureSize() : 0;
    if (width <= 0 || height <= 0 || width > limit || height > limit) {
        if (GetLogLevel() >= 0) Log(0, L"Graphics.CreateFramebuffer: %d x %d refused", width, height);
        return nullptr;
    }
    return new or_Framebuffer(std::unique_ptr<TFramebuffer>(CreateScriptFramebuffer(*graphics, width, height)));
}

or_Buffer* CreateBuffer(bool dynamic, int32_t size) { return NewBuffer(false, dynamic, size); }
or_Buffer* CreateIndexBuffer(bool dynamic, int32_t size) { return NewBuffer(true, dynamic, size); }

// The argument's type picks the overload: an integer goes to SetInt, a float to SetFloat.
void ShaderUniform(int32_t shader, const std::string& name, int32_t value) {
    if (TShader* found = ScriptShader(shader)) found->SetInt(name.c_str(), value);
}

void ShaderUniform(int32_t shader, const std::string& name, float value) {
    if (TShader* found = ScriptShader(shader)) found->SetFloat(name.c_str(), value);
}

void ShaderUniform(int32_t shader, const std::string& name, float x, float y) {
    const float values[] = {x, y};
    SetFloats(shader, name, values, 2);
}

void ShaderUniform(int32_t shader, const std::string& name, float x, float y, float z) {
    const float values[] = {x, y, z};
    SetFloats(shader, name, values, 3);
}

void ShaderUniform(int32_t shader, const std::string& name, float x, float y, float z, float w) {
    const float values[] = {x, y, z, w};
    SetFloats(shader, name, values, 4);
}

// The 9 in the parameter is not enforced, since C++ passes a plain pointer; the caller must supply
// nine readable floats. The same goes for the sixteen of ShaderUniformMatrix4.
void ShaderUniformMatrix3(int32_t shader, const std::string& name, const float matrix[9]) {
    SetFloats(shader, name, matrix, 9);
}

void ShaderUniformMatrix4(int32_t shader, const std::string& name, const float matrix[16]) {
    SetFloats(shader, name, matrix, 16);
}

void ShaderUniform(int32_t shader, const std::string& name, const std::string& picturePath) {
    if (TShader* found = ScriptShader(shader)) SetScriptPictureTexture(*found, name, picturePath.c_str());
}

// Only the raw framebuffer pointer is handed over and the reference count stays as it was. A null
// target leaves the shader untouched.
void ShaderUniform(int32_t shader, const std::string& name, const or_Framebuffer* target) {
    TShader* found = ScriptShader(shader);
    if (found && target) found->SetFramebufferTexture(name.c_str(), target->Get());
}

int32_t ShaderAttrib(int32_t shader, const std::string& name) {
    TShader* found = ScriptShader(shader);
    return found ? found->GetAttribLocation(name.c_str()) : 0;
}

// Only the attribute number is checked; count, stride and offset reach the backend as given.
void SetupOffsets(int32_t attribute, int32_t count, int32_t stride, int32_t offset) {
    if (attribute < 0 || attribute > kMaxScriptAttribute) return;
    if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem())
        graphics->SetVertexAttribute(attribute, count, stride, offset, 4);
}

void ShaderUse(int32_t shader) {
    if (TShader* found = ScriptShader(shader)) {
        found->Use();
        found->BindTextures();
    }
}

void DrawIndexed(int32_t offset, int32_t count) {
    if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem()) graphics->DrawIndexedTriangles(offset, count);
}

int32_t GetFontShader() { return LuaGraphicsProperties().fontShader; }
void SetFontShader(int32_t shader) { LuaGraphicsProperties().fontShader = shader; }
// Returns a copy, so editing the result changes nothing until it is passed to SetFontIndizes,
// which replaces the whole list.
std::vector<int32_t> GetFontIndizes() { return LuaGraphicsProperties().fontShaderIndizes; }
void SetFontIndizes(const std::vector<int32_t>& indices) { LuaGraphicsProperties().fontShaderIndizes = indices; }

} // namespace ScriptGraphics

namespace ScriptFont {

TTesObjRef Current() {
    TFontManager* fonts = GetLuaGraphicsHost().GetFontManager();
    const TCFont* font = fonts ? fonts->GetCurrentFont() : nullptr;
    return font ? TTesObjRef(*font) : TTesObjRef();
}

int32_t LineHeight(const TTesObjRef& font) {
    TCFont* found = FontOf(font);
    return found ? found->GetLineHeight() : 0;
}

void Draw(const TTesObjRef& font, const std::string& text, const wxPoint& position, float alpha) {
    TCFont* found = FontOf(font);
    if (!found) return;
    float identity[9];
    Matrix3Identity(identity);
    // The text is converted with its explicit byte length, not up to a terminator. The identity
    // matrix adds no transform of its own to the position.
    found->DrawText(identity, wxString::FromUtf8(text.data(), text.size()), 0, position, -1, alpha, false);
}

wxPoint Dimension(const TTesObjRef& font, const std::string& text) {
    TCFont* found = FontOf(font);
    wxSize size(0, 0);
    if (found) found->GetTextWidth(wxString::FromUtf8(text.data(), text.size()), size);
    // Width travels in x and height in y: a text 40 wide and 12 high gives (40, 12).
    return wxPoint(size.width, size.height);
}

} // namespace ScriptFont

namespace ScriptActiveAnimation {

TRect GetInnerSize(const TTesObjRef& active) {
    // Zeroed first, because this rectangle is returned even when AnimationInnerRect writes nothing
    // into it.
    TRect inner(0, 0, 0, 0);
    AnimationInnerRect(active, inner);
    return inner;
}

} // namespace ScriptActiveAnimation
