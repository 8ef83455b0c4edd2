#pragma once

// A shader program: loaded once (from a shader text, by built-in name or file,
// or from sources), then fed uniforms by name and textures by sampler name
// ("_t_" marks a sampler name) and made current before drawing. Names the
// program lacks are ignored by every setter. Matrices are column-major, sent
// untransposed.
//
// Three hooks ride along for the 2D renderer and the Lua binding: the names
// of a Lua draw callback and a Lua callback, and a native pre-draw hook.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class TFramebuffer;

class TShader {
public:
    TShader() = default;
    TShader(const TShader&) = delete;
    TShader& operator=(const TShader&) = delete;
    virtual ~TShader();

    // The built-in text of that name, else the file of that name.
    virtual bool LoadByName(const char* name) = 0;
    // As LoadByName, but a back end may compile the program only when it is
    // first used; uniforms set before then reach it as it is made. False
    // when the text has no program; a compile that fails later leaves the
    // shader empty, as a failed LoadByName does. Nothing happens when the
    // shader has a program or one waiting.
    virtual bool LoadByNameOnFirstUse(const char* name) { return IsValid() || LoadByName(name); }
    // Compiles the "glsl" pixel and vertex entries of a plain shader text;
    // name only shows in log lines.
    virtual bool LoadBinary(const std::string& text, const char* name) = 0;
    // Each source may be null. False when the back end has no run-time
    // compiler, when a program exists already, or when compiling or linking
    // fails (the shader then stays empty and may be compiled again).
    virtual bool Compile(const char* fragment, const char* vertex, const char* geometry, const char* varying);
    virtual void Use() = 0;
    // Binds the pictures assigned to samplers on units 2 and up.
    virtual void BindTextures() = 0;
    virtual bool IsValid() = 0;

    virtual void SetUniformAt(int32_t location, int32_t value) = 0;
    virtual void SetInt(const char* name, int32_t value) = 0;
    virtual void SetFloat(const char* name, float value) = 0;
    virtual void SetVec2(const char* name, float x, float y) = 0;
    virtual void SetVec3(const char* name, float x, float y, float z) = 0;
    virtual void SetVec4(const char* name, float x, float y, float z, float w) = 0;
    virtual void SetVec2v(const char* name, const float* v) = 0;
    virtual void SetVec3v(const char* name, const float* v) = 0;
    virtual void SetVec4v(const char* name, const float* v) = 0;
    virtual void SetMat3(const char* name, const float* m) = 0;
    virtual void SetMat4(const char* name, const float* m) = 0;
    virtual void SetMat4Array(const char* name, int32_t count, const float* matrices) = 0;
    void SetMat3B(const char* name, const float* m) { SetMat3(name, m); }
    void SetMat4B(const char* name, const float* m) { SetMat4(name, m); }
    // Scripts hand uniforms over as lists: 2, 3 or 4 numbers set a vector,
    // 9 a 3×3 and 16 a 4×4 matrix; false for any other count, setting nothing.
    bool SetFloatList(const char* name, const float* values, size_t count);

    // Loads the picture at a UTF-8 path for the sampler; a second call for
    // the same sampler reuses its picture.
    virtual void SetTexture(const char* sampler, const char* path) = 0;
    virtual void SetFramebufferTexture(const char* sampler, TFramebuffer* target) = 0;
    // Wrap mode as TTexture::SetSampling; takes effect at the next BindTextures.
    virtual void SetAddressHandling(const char* sampler, int32_t wrapMode, float r, float g, float b,
                                    float a) = 0;
    // -1 when absent.
    virtual int32_t GetUniformLocation(const char* name) = 0;
    virtual int32_t GetAttribLocation(const char* name) = 0;

    const std::string& GetDrawCallbackName() const { return m_drawCallbackName; }
    void SetDrawCallbackName(const std::string& name) { m_drawCallbackName = name; }
    const std::string& GetCallbackName() const { return m_callbackName; }
    void SetCallbackName(const std::string& name) { m_callbackName = name; }
    const std::function<void()>& GetNativeHook() const { return m_nativeHook; }
    void SetNativeHook(std::function<void()> hook) { m_nativeHook = std::move(hook); }

private:
    std::string m_drawCallbackName;
    std::string m_callbackName;
    std::function<void()> m_nativeHook;
};
