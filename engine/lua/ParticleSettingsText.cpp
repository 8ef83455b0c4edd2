// Particle systems from settings texts, the form particle containers keep
// them in: the text of one Lua table constructor of plain values (numbers,
// strings, booleans and nested tables). Game data is not a script: the text
// is checked to be such a table before Lua reads it, and read with no
// globals at all, so it can neither end the table and add statements nor
// call anything. Its values must have the types their settings take. A text
// that fails any of this makes no system; the log names the system and why.
#include <cstring>
#include <memory>

#include "animation/particles/ParticleNode.h"
#include "lua/LuaApi.h"
#include "lua/ParticleBindings.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// The tokens a table of plain values consists of. Lua itself reads the text
// afterwards; this only makes sure that nothing but such a table is there.
class TSettingsScanner {
public:
    explicit TSettingsScanner(const std::string& text) : m_text(text) {}

    // Empty when the text is one table constructor of plain values.
    std::string Check() {
        SkipSpace();
        if (!Peek('{')) return "it is not a table";
        int depth = 0;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '{') {
                ++depth;
                ++m_at;
            } else if (c == '}') {
                ++m_at;
                if (--depth == 0) break;
            } else if (std::strchr("[]=,;-", c) != nullptr) {
                ++m_at;
            } else if (c == '"' || c == '\'') {
                if (!SkipQuoted(c)) return "a string is not closed";
            } else if (IsDigit(c) || (c == '.' && IsDigit(Next()))) {
                SkipNumber();
            } else if (IsNameStart(c)) {
                if (!SkipName()) return "it holds a name that is no value: " + m_lastName;
            } else {
                return std::string("it holds '") + c + "', which no plain value has";
            }
            SkipSpace();
        }
        if (depth != 0) return "the table is not closed";
        SkipSpace();
        if (m_at != m_text.size()) return "text follows the table";
        return std::string();
    }

private:
    const std::string& m_text;
    size_t m_at = 0;
    std::string m_lastName;

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }
    bool Peek(char c) const { return m_at < m_text.size() && m_text[m_at] == c; }
    char Next() const { return m_at + 1 < m_text.size() ? m_text[m_at + 1] : '\0'; }

    // Blanks and "--" comments (a long comment's brackets are not special:
    // one that holds a line break simply continues as text and fails later).
    void SkipSpace() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
                ++m_at;
            } else if (c == '-' && Next() == '-') {
                while (m_at < m_text.size() && m_text[m_at] != '\n')
                    ++m_at;
            } else {
                return;
            }
        }
    }

    bool SkipQuoted(char quote) {
        for (++m_at; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (c == '\\') {
                ++m_at;
            } else if (c == quote) {
                ++m_at;
                return true;
            } else if (c == '\n') {
                return false;
            }
        }
        return false;
    }

    // Lua reads the number; here it only has to end where a number ends.
    void SkipNumber() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            const bool exponentSign = (c == '+' || c == '-') && m_at > 0 &&
                                      std::strchr("eEpP", m_text[m_at - 1]) != nullptr;
            if (!IsNameChar(c) && c != '.' && !exponentSign) return;
            ++m_at;
        }
    }

    // A name is a value (true, false, nil) or a key before "=".
    bool SkipName() {
        const size_t start = m_at;
        while (m_at < m_text.size() && IsNameChar(m_text[m_at]))
            ++m_at;
        m_lastName = m_text.substr(start, m_at - start);
        if (m_lastName == "true" || m_lastName == "false" || m_lastName == "nil") return true;
        SkipSpace();
        return Peek('=') && Next() != '=';
    }
};

enum TValueKind { kNumber, kString, kNumberOrString, kBoolean, kTable, kNumberList, kStringList, kPairList };

struct TExpected {
    const char* key;
    TValueKind kind;
};

const TExpected kSystemKeys[] = {
    {"warmup", kNumber},     {"creationRate", kNumber},        {"maximum", kNumber},
    {"shader", kNumber},     {"transferMode", kString},        {"imageChoice", kNumberOrString},
    {"images", kStringList}, {"imageCenter", kPairList},       {"emitter", kTable},
};

const TExpected kEmitterKeys[] = {
    {"emitterType", kString},
    {"image", kString},
    {"imageType", kString},
    {"center", kNumberList},
    {"length", kNumber},
    {"angle", kNumber},
    {"sizeX", kNumber},
    {"sizeY", kNumber},
    {"radius", kNumber},
    {"innerRadius", kNumber},
    {"duration", kNumber},
    {"loops", kNumber},
    {"directionToRotation", kBoolean},
    {"directionToRotationOffset", kNumber},
    {"emissionDirection", kNumberList},
    {"visibility", kNumberList},
    {"velocity", kNumberList},
    {"life", kNumberList},
    {"size", kNumberList},
    {"spin", kNumberList},
    {"rotation", kNumberList},
    {"angularVelocity", kNumberList},
    {"motionRandomness", kNumberList},
    {"weight", kNumberList},
    {"velocityOverLife", kNumberList},
    {"angularVelocityOverLife", kNumberList},
    {"motionRandomnessOverLife", kNumberList},
    {"sizeOverLife", kNumberList},
    {"spinOverLife", kNumberList},
    {"weightOverLife", kNumberList},
    {"visibilityOverLife", kNumberList},
    {"numberOfEmitted", kNumberList},
    {"colorOverLife", kNumberList},
};

const char* KindText(TValueKind kind) {
    switch (kind) {
    case kNumber: return "a number";
    case kString: return "a text";
    case kNumberOrString: return "a number or a text";
    case kBoolean: return "true or false";
    case kTable: return "a table";
    case kNumberList: return "a list of numbers";
    case kStringList: return "a list of texts";
    case kPairList: return "a list of number pairs";
    }
    return "";
}

// Every value of the table at the index of the Lua type.
bool AllOfType(lua_State* L, int table, int type) {
    bool all = true;
    lua_pushnil(L);
    while (all && lua_next(L, table) != 0) {
        all = lua_type(L, -1) == type;
        lua_pop(L, 1);
    }
    if (!all) lua_pop(L, 1);
    return all;
}

bool AllPairs(lua_State* L, int table) {
    bool all = true;
    lua_pushnil(L);
    while (all && lua_next(L, table) != 0) {
        all = lua_istable(L, -1) && AllOfType(L, lua_gettop(L), LUA_TNUMBER);
        lua_pop(L, 1);
    }
    if (!all) lua_pop(L, 1);
    return all;
}

bool HasKind(lua_State* L, int value, TValueKind kind) {
    const int type = lua_type(L, value);
    switch (kind) {
    case kNumber: return type == LUA_TNUMBER;
    case kString: return type == LUA_TSTRING;
    case kNumberOrString: return type == LUA_TNUMBER || type == LUA_TSTRING;
    case kBoolean: return type == LUA_TBOOLEAN;
    case kTable: return type == LUA_TTABLE;
    case kNumberList: return type == LUA_TTABLE && AllOfType(L, value, LUA_TNUMBER);
    case kStringList: return type == LUA_TTABLE && AllOfType(L, value, LUA_TSTRING);
    case kPairList: return type == LUA_TTABLE && AllPairs(L, value);
    }
    return false;
}

template <size_t N>
std::string CheckTypes(lua_State* L, int table, const TExpected (&expected)[N], const char* where) {
    for (const TExpected& entry : expected) {
        lua_getfield(L, table, entry.key);
        const bool present = !lua_isnil(L, -1);
        const bool fits = !present || HasKind(L, lua_gettop(L), entry.kind);
        lua_pop(L, 1);
        if (!fits) return std::string(where) + entry.key + " must be " + KindText(entry.kind);
    }
    return std::string();
}

// The table the text makes, on top of the stack; false with the reason.
bool EvaluateSettings(lua_State* L, const std::string& text, std::string& reason) {
    const std::string chunk = "return " + text;
    if (luaL_loadbufferx(L, chunk.data(), chunk.size(), "=particle settings", "t") != LUA_OK) {
        reason = lua_tostring(L, -1) ? lua_tostring(L, -1) : "it does not read as Lua";
        lua_pop(L, 1);
        return false;
    }
    // No globals: _ENV, the chunk's only upvalue, becomes an empty table.
    lua_newtable(L);
    lua_setupvalue(L, -2, 1);
    if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
        reason = lua_tostring(L, -1) ? lua_tostring(L, -1) : "it cannot be read";
        lua_pop(L, 1);
        return false;
    }
    if (!lua_istable(L, -1)) {
        reason = "it is not a table";
        lua_pop(L, 1);
        return false;
    }
    return true;
}

std::string CheckSettingsTable(lua_State* L, int table) {
    std::string reason = CheckTypes(L, table, kSystemKeys, "");
    if (!reason.empty()) return reason;
    lua_getfield(L, table, "emitter");
    if (lua_istable(L, -1)) reason = CheckTypes(L, lua_gettop(L), kEmitterKeys, "emitter.");
    lua_pop(L, 1);
    return reason;
}

// Under lua_pcall: the table (argument 1) into the node (argument 2), so
// that a Lua error on the way cannot unwind through the caller.
int BuildFromTable(lua_State* L) {
    auto* node = static_cast<std::unique_ptr<ParticleNode>*>(lua_touserdata(L, 2));
    *node = NewParticleSystem(L, 1);
    return 0;
}

void LogRefusal(const wxString& system, const std::string& reason) {
    if (GetLogLevel() >= 0)
        Log(0, L"Particle system %s: settings refused, %s", system.wc_str(),
            wxString::FromUtf8(reason.data(), reason.size()).wc_str());
}

} // namespace

std::unique_ptr<ParticleNode> ParticleSystemFromSettings(lua_State* L, const std::string& text,
                                                         const wxString& system) {
    std::string reason = TSettingsScanner(text).Check();
    if (!reason.empty() || !lua_checkstack(L, 8)) {
        LogRefusal(system, reason.empty() ? "no room on the Lua stack" : reason);
        return nullptr;
    }
    const int base = lua_gettop(L);
    std::unique_ptr<ParticleNode> node;
    if (EvaluateSettings(L, text, reason)) reason = CheckSettingsTable(L, lua_gettop(L));
    if (reason.empty()) {
        const int table = lua_gettop(L);
        lua_pushcfunction(L, BuildFromTable);
        lua_pushvalue(L, table);
        lua_pushlightuserdata(L, &node);
        if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
            reason = lua_tostring(L, -1) ? lua_tostring(L, -1) : "it could not be built";
            node.reset();
        }
    }
    lua_settop(L, base);
    if (!reason.empty()) LogRefusal(system, reason);
    return node;
}
