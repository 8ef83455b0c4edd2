// The shader commands: scripts compile their own shaders into the renderer's
// list of run-time shaders (numbered from 1), set their uniforms, and define
// the render passes through which each frame is composed.

#include "game/actions/commands/PlayerCommand.h"

#include "files/Base64.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "platform/Log.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/renderer/RenderOptions.h"

#include <zlib.h>

#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kBinaryMark = "KSCBIN";
constexpr std::string_view kIntMark = "_i_";
constexpr std::string_view kTextureMark = "_t_";
constexpr std::string_view kTespath = "tespath:";
// Compressed shader texts are small; a size beyond this is a damaged header.
constexpr uint32_t kMaxInflatedShader = 64u << 20;

bool HasMark(const std::string& name, std::string_view mark) {
    return name.size() > mark.size() && name.compare(0, mark.size(), mark) == 0;
}

// The text of a compressed shader: base64 of a little-endian 32-bit size and
// a zlib stream. False when it does not inflate to that size.
bool InflateShaderText(const std::string& text, std::string& out) {
    const std::string bytes = Base64Decode(text.substr(kBinaryMark.size()));
    if (bytes.size() < 4) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const uint32_t size = b[0] | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    if (size == 0 || size > kMaxInflatedShader) return false;
    out.resize(size);
    uLongf length = size;
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, b + 4,
                   static_cast<uLong>(bytes.size() - 4)) != Z_OK)
        return false;
    out.resize(length);
    return true;
}

class CmdShaderCompile : public TPlayerCommand<CmdShaderCompile> {
public:
    static constexpr const char* kName = "shaderCompile";
    bool Run() override {
        ArgumentUtf8(*this, 0, m_vertex);
        ArgumentUtf8(*this, 1, m_fragment);
        TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
        if (!graphics) return false;
        TShader* shader = graphics->CreateShader();
        if (!shader) return false;
        // The number is taken whatever the loading gives.
        RuntimeShaderList().push_back(shader);
        if (!m_fragment.empty()) {
            shader->Compile(m_fragment.c_str(), m_vertex.c_str(), nullptr, nullptr);
        } else if (m_vertex.find(kBinaryMark) == std::string::npos) {
            shader->LoadByName(m_vertex.c_str());
        } else {
            std::string text;
            if (!InflateShaderText(m_vertex, text)) {
                if (GetLogLevel() >= 0) Log(0, L"decompressing shader failed");
                return false;
            }
            shader->LoadBinary(text, "memory-file");
        }
        return Execute();
    }
    bool Execute() override {
        ReturnInt(static_cast<int32_t>(RuntimeShaderList().size()));
        return true;
    }

private:
    std::string m_vertex;
    std::string m_fragment;
};

class CmdShaderUniform : public TPlayerCommand<CmdShaderUniform> {
public:
    static constexpr const char* kName = "shaderUniform";
    bool Run() override {
        int32_t number = 0;
        std::string name;
        ArgumentInt(*this, 0, number);
        ArgumentUtf8(*this, 1, name);
        TScriptValue* value = nullptr;
        if (!GetArgument(2, &value)) return false;
        const bool isInt = HasMark(name, kIntMark);
        if (isInt) name.erase(0, kIntMark.size());
        const std::vector<TShader*>& shaders = RuntimeShaderList();
        if (number < 1 || static_cast<size_t>(number) > shaders.size()) return Execute();
        TShader& shader = *shaders[number - 1];
        switch (value->Kind()) {
        case kScriptFloat:
        case kScriptInt:
            if (isInt)
                shader.SetInt(name.c_str(), static_cast<int32_t>(value->GetFloat()));
            else
                shader.SetFloat(name.c_str(), value->GetFloat());
            break;
        case kScriptFloatList: {
            const TFloatList& floats = value->GetFloatList();
            shader.SetFloatList(name.c_str(), floats.data(), floats.size());
            break;
        }
        case kScriptIntList: {
            const TIntList& ints = value->GetIntList();
            const std::vector<float> floats(ints.begin(), ints.end());
            shader.SetFloatList(name.c_str(), floats.data(), floats.size());
            break;
        }
        case kScriptString:
            SetTexture(shader, name, value->GetString().ToUtf8());
            break;
        default:
            return false;
        }
        return Execute();
    }
    bool Execute() override { return true; }

private:
    static void SetTexture(TShader& shader, const std::string& name, std::string path) {
        if (!HasMark(name, kTextureMark)) return;
        if (path.compare(0, kTespath.size(), kTespath) == 0) path.erase(0, kTespath.size());
        shader.SetTexture(name.substr(kTextureMark.size()).c_str(), path.c_str());
    }
};

// A script's blend factor 0 to 10 as the codes 1 to 11; anything else "one".
int16_t BlendCode(lua_Integer value) {
    return value >= 0 && value <= 10 ? static_cast<int16_t>(value + 1) : 2;
}

TRenderPass ReadPass(lua_State* L, int table) {
    TRenderPass pass;
    pass.comp_dst = 1; // zero
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        if (lua_type(L, -2) != LUA_TSTRING || !lua_isnumber(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        const std::string_view key = lua_tostring(L, -2);
        const lua_Number number = lua_tonumber(L, -1);
        const auto integer = static_cast<lua_Integer>(number);
        if (key == "shader")
            pass.shader = static_cast<int32_t>(integer);
        else if (key == "source")
            pass.source = static_cast<int32_t>(integer);
        else if (key == "target")
            pass.target = static_cast<int32_t>(integer);
        else if (key == "downsize")
            pass.downsize = static_cast<float>(number);
        else if (key == "comp_src")
            pass.comp_src = BlendCode(integer);
        else if (key == "comp_dst")
            pass.comp_dst = BlendCode(integer);
        else if (key == "clear")
            pass.clear = static_cast<int16_t>(integer);
        else if (GetLogLevel() >= 0)
            Log(0, L"ShaderSetOptions: %s option not recognized", wxString::FromCStr(key.data()).wc_str());
        lua_pop(L, 1);
    }
    return pass;
}

void ReadSetting(lua_State* L) {
    if (!lua_isnumber(L, -1)) return;
    const std::string_view key = lua_tostring(L, -2);
    const auto value = static_cast<int32_t>(lua_tonumber(L, -1));
    if (key == "renderbuffers")
        SetRenderBufferCount(value);
    else if (key == "transition")
        SetTransitionShaderIndex(value > 0 ? value : -1);
}

class CmdShaderSetOptions : public TPlayerCommand<CmdShaderSetOptions> {
public:
    static constexpr const char* kName = "shaderSetOptions";
    bool Run() override {
        int32_t id = 0;
        if (ArgumentInt(*this, 1, id) && id < 0) id = 0;
        auto& chains = PassChains();
        if (static_cast<size_t>(id) == chains.size()) chains.emplace_back();
        if (static_cast<size_t>(id) > chains.size()) {
            if (GetLogLevel() >= 0) Log(0, L"%s %d", L"invalid pass number", id);
            return false;
        }
        std::vector<TRenderPass>& passes = chains[id];
        passes.clear();
        // The table is the call's first argument.
        lua_State* L = EngineLuaState();
        constexpr int kTable = 1;
        lua_pushnil(L);
        while (lua_next(L, kTable) != 0) {
            if (lua_type(L, -2) == LUA_TNUMBER && lua_istable(L, -1))
                passes.push_back(ReadPass(L, lua_gettop(L)));
            else if (lua_type(L, -2) == LUA_TSTRING)
                ReadSetting(L);
            lua_pop(L, 1);
        }
        return Execute();
    }
    bool Execute() override { return true; }
};

const TPlayerCommandEntry kShaderEntries[] = {
    EntryOf<CmdShaderCompile>(),
    EntryOf<CmdShaderUniform>(),
    EntryOf<CmdShaderSetOptions>(),
};

} // namespace

std::span<const TPlayerCommandEntry> ShaderCommandEntries() {
    return kShaderEntries;
}
