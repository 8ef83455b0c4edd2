/*
 * Takes a shader from its text to a program with uniforms and textures, leaving the device work to
 * the virtual hooks. A load either compiles at once or parks both sources; while they are parked,
 * uniforms set by name are stored, and the first Use or location query compiles the program and
 * replays them. After that a named setter makes the program current, resolves the name through the
 * location cache and writes the value. Pictures and sampling settings are both filed under a
 * uniform location, and BindTextures brings them together.
 */
#include "render/backend/TShaderProgram.h"

#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "render/backend/BuiltinShaders.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TShaderPicture.h"
#include "render/backend/TStateCache.h"
#include "render/backend/TTexture.h"
#include "render/shaders/ShaderText.h"

#include <algorithm>
#include <cstring>

namespace {

// Sampler names carry this prefix; the program may declare them without it.
const char kSamplerPrefix[] = "_t_";

std::string SamplerName(const char* sampler) {
    return std::string(kSamplerPrefix) + (sampler != nullptr ? sampler : "");
}

void LogMissing(const wchar_t* format, const char* name) {
    if (GetLogLevel() > 1) Log(2, format, wxString::FromCStr(name).wc_str());
}

// A built-in shader of that name, else the file.
std::string ShaderTextByName(const char* name) {
    std::string text;
    if (!FindBuiltinShader(name, text)) text = ReadFileToString(name);
    return text;
}

bool ReadStages(const std::string& text, const char* name, ShaderStageLayout& pixel, ShaderStageLayout& vertex) {
    // Both stages are required; when the pixel entry is missing the vertex entry is not read.
    return ReadShaderBinary(text, name, "glsl", "ps", pixel) && ReadShaderBinary(text, name, "glsl", "vs", vertex);
}

} // namespace

TShaderProgram::TShaderProgram(TStateCache& cache) : m_cache(cache) {}

TShaderProgram::~TShaderProgram() = default;

bool TShaderProgram::LoadByName(const char* name) {
    return LoadBinary(ShaderTextByName(name), name);
}

// Compiling every built-in program when the renderer starts held back the
// first frame; most are first drawn with much later, or never.
bool TShaderProgram::LoadByNameOnFirstUse(const char* name) {
    if (IsValid()) return true;
    ShaderStageLayout pixel, vertex;
    // Returns before a member is touched, so after a failure the shader is still empty and can be
    // loaded again.
    if (!ReadStages(ShaderTextByName(name), name, pixel, vertex)) return false;
    m_waitingPixel = std::move(pixel.code);
    m_waitingVertex = std::move(vertex.code);
    m_waiting = true;
    return true;
}

bool TShaderProgram::CompileWaiting() {
    if (!m_waiting) return m_program != -1;
    // Compile clears the waiting members before it creates the program, so the sources must live
    // in locals: pointers into the members would see emptied strings. A failed compile is not
    // repeated, since m_waiting is false by then and later calls return at the line above.
    const std::string pixel = std::move(m_waitingPixel), vertex = std::move(m_waitingVertex);
    return Compile(pixel.c_str(), vertex.c_str(), nullptr, nullptr);
}

bool TShaderProgram::LoadBinary(const std::string& text, const char* name) {
    ShaderStageLayout pixel, vertex;
    if (!ReadStages(text, name, pixel, vertex)) return false;
    return Compile(pixel.code.c_str(), vertex.code.c_str(), nullptr, nullptr);
}

bool TShaderProgram::Compile(const char* fragment, const char* vertex, const char* geometry,
                             const char* varying) {
    if (m_program != -1) return false;
    // Sources given now replace a program waiting for its first use; the
    // uniforms set meanwhile reach whichever program is made.
    m_waiting = false;
    m_waitingPixel.clear();
    m_waitingVertex.clear();
    // Taken out before the program is created, so a failed compile also discards the stored
    // uniforms.
    std::vector<WaitingUniform> uniforms = std::move(m_waitingUniforms);
    m_waitingUniforms.clear();
    m_program = CreateProgram(fragment, vertex, geometry, varying);
    if (m_program == -1) return false;
    // The replay depends on m_waiting being false already; otherwise SetUniform would store the
    // values again instead of writing them.
    for (const WaitingUniform& uniform : uniforms)
        SetUniform(uniform.name.c_str(), uniform.kind, uniform.count, uniform.values.data());
    return true;
}

void TShaderProgram::Use() {
    if (!CompileWaiting()) return;
    // The setters call Use each time, so the cache is asked first and MakeCurrent runs only when
    // it answers true.
    if (m_cache.UseProgram(uint32_t(m_program))) MakeCurrent();
}

int32_t TShaderProgram::GetUniformLocation(const char* name) {
    // Locations exist only in a linked program, so asking for one ends the wait. SetTexture,
    // SetFramebufferTexture and SetAddressHandling therefore compile a waiting program, while the
    // named uniform setters do not.
    if (!CompileWaiting()) return -1;
    if (const int32_t* cached = m_uniforms.Find(name)) return *cached;
    int32_t location = QueryUniformLocation(name);
    const size_t length = std::strlen(name);
    // "_t_mask" is tried again as "mask". Only the leading underscore is checked, and the length
    // test keeps name + 3 from passing the terminator.
    if (location == -1 && name[0] == '_' && length >= 3) location = QueryUniformLocation(name + 3);
    if (location == -1) LogMissing(L"no uniform %s in shader", name);
    // Filed under the name as asked, prefix included, so the second query above is not repeated
    // for that name either.
    m_uniforms.Add(name, location);
    return location;
}

int32_t TShaderProgram::GetAttribLocation(const char* name) {
    if (!CompileWaiting()) return -1;
    if (const int32_t* cached = m_attributes.Find(name)) return *cached;
    const int32_t location = QueryAttribLocation(name);
    if (location == -1) LogMissing(L"no attrib %s in shader", name);
    m_attributes.Add(name, location);
    return location;
}

namespace {

int32_t ComponentCount(TUniformKind kind) {
    switch (kind) {
    case TUniformKind::Vec2:
        return 2;
    case TUniformKind::Vec3:
        return 3;
    case TUniformKind::Vec4:
        return 4;
    case TUniformKind::Mat3:
        return 9;
    case TUniformKind::Mat4:
        return 16;
    // Int and Float take one component.
    default:
        return 1;
    }
}

} // namespace

void TShaderProgram::SetUniform(const char* name, TUniformKind kind, int32_t count, const void* values) {
    if (m_waiting) {
        // An int goes in a float's four bytes and comes back out as they were.
        static_assert(sizeof(int32_t) == sizeof(float));
        // Three 4×4 matrices need 16 * 3 = 48 floats; a negative count is taken as 0 here.
        const size_t floats = size_t(ComponentCount(kind)) * size_t(std::max(count, 0));
        auto same = [&](const WaitingUniform& u) { return u.name == name; };
        auto found = std::find_if(m_waitingUniforms.begin(), m_waitingUniforms.end(), same);
        if (found == m_waitingUniforms.end()) {
            m_waitingUniforms.push_back(WaitingUniform{name, kind, 0, {}});
            found = m_waitingUniforms.end() - 1;
        }
        // Setting a name again overwrites its entry in place, so the replay follows the order in
        // which names were first set.
        found->kind = kind;
        found->count = count;
        found->values.resize(floats);
        // memcpy must not be given a null pointer even for zero bytes, and both pointers may be
        // null when there is nothing to copy.
        if (floats > 0) std::memcpy(found->values.data(), values, floats * sizeof(float));
        return;
    }
    // OpenGL's plain uniform calls write to the current program, so this one has to be current
    // before WriteUniform.
    Use();
    const int32_t location = GetUniformLocation(name);
    if (location != -1) WriteUniform(location, kind, count, values);
}

void TShaderProgram::SetUniformAt(int32_t location, int32_t value) {
    // Nothing is stored for later on this path: a waiting program is compiled by Use before the
    // write.
    Use();
    WriteUniform(location, TUniformKind::Int, 1, &value);
}

void TShaderProgram::SetInt(const char* name, int32_t value) {
    SetUniform(name, TUniformKind::Int, 1, &value);
}

void TShaderProgram::SetFloat(const char* name, float value) {
    SetUniform(name, TUniformKind::Float, 1, &value);
}

void TShaderProgram::SetVec2(const char* name, float x, float y) {
    const float v[2] = {x, y};
    SetUniform(name, TUniformKind::Vec2, 1, v);
}

void TShaderProgram::SetVec3(const char* name, float x, float y, float z) {
    const float v[3] = {x, y, z};
    SetUniform(name, TUniformKind::Vec3, 1, v);
}

void TShaderProgram::SetVec4(const char* name, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    SetUniform(name, TUniformKind::Vec4, 1, v);
}

void TShaderProgram::SetVec2v(const char* name, const float* v) {
    SetUniform(name, TUniformKind::Vec2, 1, v);
}

void TShaderProgram::SetVec3v(const char* name, const float* v) {
    SetUniform(name, TUniformKind::Vec3, 1, v);
}

void TShaderProgram::SetVec4v(const char* name, const float* v) {
    SetUniform(name, TUniformKind::Vec4, 1, v);
}

void TShaderProgram::SetMat3(const char* name, const float* m) {
    SetUniform(name, TUniformKind::Mat3, 1, m);
}

void TShaderProgram::SetMat4(const char* name, const float* m) {
    SetUniform(name, TUniformKind::Mat4, 1, m);
}

void TShaderProgram::SetMat4Array(const char* name, int32_t count, const float* matrices) {
    SetUniform(name, TUniformKind::Mat4, count, matrices);
}

// Finds the picture assigned to a location or appends a new one. Assignments are not removed or
// reordered, so a sampler keeps its place and with it its texture unit. The returned reference is
// to the heap object, so it outlives growth of the vector.
TShaderPicture& TShaderProgram::PictureFor(int32_t location) {
    for (Assignment& assignment : m_assignments) {
        if (assignment.location != location) continue;
        // A reused picture gives up its sprite before the caller gives it a new source.
        assignment.picture->ReleaseSprite();
        return *assignment.picture;
    }
    m_assignments.push_back({location, NewShaderPicture()});
    return *m_assignments.back().picture;
}

void TShaderProgram::SetTexture(const char* sampler, const char* path) {
    Use();
    // The sampler is looked up as named, whereas the two setters below put the prefix in front
    // first. Given "mask" for a uniform declared as "mask", both ways reach the same location.
    const int32_t location = GetUniformLocation(sampler);
    if (location == -1) return;
    wxString widePath = wxString::FromCStr(path != nullptr ? path : "");
    NormalizePath(widePath);
    PictureFor(location).LoadFile(widePath);
}

void TShaderProgram::SetFramebufferTexture(const char* sampler, TFramebuffer* target) {
    const int32_t location = GetUniformLocation(SamplerName(sampler).c_str());
    if (location == -1) return;
    PictureFor(location).SetFromFramebuffer(target);
}

void TShaderProgram::SetAddressHandling(const char* sampler, int32_t wrapMode, float r, float g, float b,
                                        float a) {
    const int32_t location = GetUniformLocation(SamplerName(sampler).c_str());
    if (location == -1) return;
    // Kept by location and apart from the assignment, so the wrap mode may be set before or after
    // the picture. A second call replaces the whole setting.
    TSamplerSetting& setting = m_samplers[location];
    setting = TSamplerSetting();
    setting.border[0] = r;
    setting.border[1] = g;
    setting.border[2] = b;
    setting.border[3] = a;
    setting.wrapMode = wrapMode;
}

void TShaderProgram::BindTextures() {
    Use();
    // Units 0 and 1 belong to the drawing code; assignments take 2 and up by
    // their position, so a picture not drawable yet keeps the others' units.
    for (size_t i = 0; i < m_assignments.size(); ++i) {
        const Assignment& assignment = m_assignments[i];
        // The third assignment gets unit 4 even when the second is skipped.
        const int32_t unit = 2 + int32_t(i);
        const TShaderPictureTexture texture = assignment.picture->GetTexture();
        if (texture.target != nullptr) {
            // A render target is bound without the settings from SetAddressHandling; they are
            // applied only to the texture branch below.
            texture.target->BindColorTexture(unit);
        } else if (texture.texture != nullptr) {
            texture.texture->Bind(unit);
            const auto found = m_samplers.find(assignment.location);
            // A sampler without a setting still sends the defaults, so sampling set on the texture
            // earlier does not carry over.
            const TSamplerSetting setting = found != m_samplers.end() ? found->second : TSamplerSetting();
            texture.texture->SetSampling(setting.nearest, setting.wrapMode, setting.border[0],
                                         setting.border[1], setting.border[2], setting.border[3]);
        } else {
            continue;
        }
        // Reached only after a bind, so a skipped picture leaves its sampler uniform as it was.
        SetUniformAt(assignment.location, unit);
    }
}
