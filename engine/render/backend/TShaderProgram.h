#pragma once

// The device-independent half of a shader program, shared by the OpenGL
// shader and the recording one: loading from shader texts, the compile-once
// rule, the per-shader caches of uniform and attribute locations (misses
// included, so an absent name is asked for and logged once), the pictures
// assigned to samplers with their sampling settings, and every setter. A
// back end supplies the few device operations below.

#include "render/backend/TNameLocationTable.h"
#include "render/backend/TShader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TShaderPicture;
class TStateCache;

// How BindTextures samples an assigned picture. Wrap modes as TWrapMode.
struct TSamplerSetting {
    float border[4] = {0, 0, 0, 0};
    int32_t wrapMode = 0;
    bool nearest = false;
};

enum class TUniformKind { Int, Float, Vec2, Vec3, Vec4, Mat3, Mat4 };

class TShaderProgram : public TShader {
public:
    explicit TShaderProgram(TStateCache& cache);
    ~TShaderProgram() override;

    bool LoadByName(const char* name) override;
    bool LoadByNameOnFirstUse(const char* name) override;
    bool LoadBinary(const std::string& text, const char* name) override;
    bool Compile(const char* fragment, const char* vertex, const char* geometry,
                 const char* varying) override;
    // Nothing happens without a program: the device keeps the one it has.
    void Use() override;
    void BindTextures() override;
    // A program waiting for its first use counts.
    bool IsValid() override { return m_program != -1 || m_waiting; }

    void SetUniformAt(int32_t location, int32_t value) override;
    void SetInt(const char* name, int32_t value) override;
    void SetFloat(const char* name, float value) override;
    void SetVec2(const char* name, float x, float y) override;
    void SetVec3(const char* name, float x, float y, float z) override;
    void SetVec4(const char* name, float x, float y, float z, float w) override;
    void SetVec2v(const char* name, const float* v) override;
    void SetVec3v(const char* name, const float* v) override;
    void SetVec4v(const char* name, const float* v) override;
    void SetMat3(const char* name, const float* m) override;
    void SetMat4(const char* name, const float* m) override;
    void SetMat4Array(const char* name, int32_t count, const float* matrices) override;

    void SetTexture(const char* sampler, const char* path) override;
    void SetFramebufferTexture(const char* sampler, TFramebuffer* target) override;
    void SetAddressHandling(const char* sampler, int32_t wrapMode, float r, float g, float b,
                            float a) override;
    // Without a program every name is absent, and nothing is cached.
    int32_t GetUniformLocation(const char* name) override;
    int32_t GetAttribLocation(const char* name) override;

    int32_t GetProgramName() const { return m_program; }

protected:
    // The device's program name, or -1 after a failed compile or link, in
    // which case nothing the attempt made is left on the device.
    virtual int32_t CreateProgram(const char* fragment, const char* vertex, const char* geometry,
                                  const char* varying) = 0;
    virtual int32_t QueryUniformLocation(const char* name) = 0;
    virtual int32_t QueryAttribLocation(const char* name) = 0;
    virtual void MakeCurrent() = 0;
    virtual void WriteUniform(int32_t location, TUniformKind kind, int32_t count, const void* values) = 0;

    TStateCache& GetCache() { return m_cache; }

private:
    struct Assignment {
        int32_t location;
        std::unique_ptr<TShaderPicture> picture;
    };

    int32_t m_program = -1;
    TStateCache& m_cache;
    // A program loaded for its first use: its sources until then, and the
    // uniforms set meanwhile (the last value of each name).
    struct WaitingUniform {
        std::string name;
        TUniformKind kind;
        int32_t count;
        std::vector<float> values;
    };
    bool m_waiting = false;
    std::string m_waitingPixel, m_waitingVertex;
    std::vector<WaitingUniform> m_waitingUniforms;
    // Compiles a waiting program; false when none is, or could be, made.
    bool CompileWaiting();
    TNameLocationTable m_uniforms{512};
    TNameLocationTable m_attributes{32};
    std::map<int32_t, TSamplerSetting> m_samplers;
    std::vector<Assignment> m_assignments;

    void SetUniform(const char* name, TUniformKind kind, int32_t count, const void* values);
    TShaderPicture& PictureFor(int32_t location);
};
