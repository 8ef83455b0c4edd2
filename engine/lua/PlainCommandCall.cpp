#include "lua/PlainCommandCall.h"

#include <cstring>
#include <string>

#include "lua/CommandTable.h"
#include "lua/LuaApi.h"

namespace {

// Lua's registers bound a call's arguments; a command takes a handful.
constexpr size_t kMaxCallArguments = 16;
// Longer names and numbers are left to Lua.
constexpr size_t kMaxCallTokenLength = 63;

enum class TCallTokenKind { kNumber, kString, kName, kTrue, kFalse, kNil };

struct TCallToken {
    TCallTokenKind kind = TCallTokenKind::kNil;
    std::string_view text;
    bool negative = false;
};

struct TCallText {
    std::string_view name;
    TCallToken arguments[kMaxCallArguments];
    size_t count = 0;
};

// Lua's own classes of characters (no locale, no letters beyond ASCII).
bool IsLuaSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsLuaDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLuaNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsLuaNamePart(char c) { return IsLuaNameStart(c) || IsLuaDigit(c); }

bool IsLuaKeyword(std::string_view name) {
    static constexpr std::string_view kKeywords[] = {
        "and", "break", "do",   "else", "elseif", "end",    "false", "for",  "function", "goto", "if",
        "in",  "local", "nil",  "not",  "or",     "repeat", "return", "then", "true",     "until", "while",
    };
    for (std::string_view keyword : kKeywords)
        if (name == keyword) return true;
    return false;
}

class TCallReader {
public:
    explicit TCallReader(std::string_view text) : m_text(text) {}

    bool Read(TCallText& call) {
        SkipSpace();
        if (!ReadName(call.name) || IsLuaKeyword(call.name)) return false;
        SkipSpace();
        if (!Take('(')) return false;
        SkipSpace();
        if (!Take(')')) {
            for (;;) {
                if (call.count == kMaxCallArguments || !ReadArgument(call.arguments[call.count++])) return false;
                SkipSpace();
                if (Take(')')) break;
                if (!Take(',')) return false;
                SkipSpace();
            }
        }
        SkipSpace();
        return m_at == m_text.size();
    }

private:
    bool AtEnd() const { return m_at >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
    bool Take(char c) {
        if (AtEnd() || m_text[m_at] != c) return false;
        ++m_at;
        return true;
    }
    void SkipSpace() {
        while (!AtEnd() && IsLuaSpace(m_text[m_at])) ++m_at;
    }

    bool ReadName(std::string_view& name) {
        if (AtEnd() || !IsLuaNameStart(m_text[m_at])) return false;
        const size_t start = m_at;
        while (!AtEnd() && IsLuaNamePart(m_text[m_at])) ++m_at;
        name = m_text.substr(start, m_at - start);
        return name.size() <= kMaxCallTokenLength;
    }

    size_t SkipDigits() {
        const size_t start = m_at;
        while (!AtEnd() && IsLuaDigit(m_text[m_at])) ++m_at;
        return m_at - start;
    }

    // Digits with an optional fraction; a minus sign right before them. What
    // follows must end the argument, so "1e5", "0x10" and "1.2.3" are Lua's.
    bool ReadNumber(TCallToken& token) {
        token.kind = TCallTokenKind::kNumber;
        token.negative = Take('-');
        const size_t start = m_at;
        if (SkipDigits() == 0) return false;
        if (Take('.') && SkipDigits() == 0) return false;
        token.text = m_text.substr(start, m_at - start);
        return token.text.size() <= kMaxCallTokenLength;
    }

    // A short string without escapes: its bytes are the value as they stand.
    bool ReadString(TCallToken& token) {
        const char quote = m_text[m_at++];
        const size_t start = m_at;
        for (;; ++m_at) {
            if (AtEnd()) return false;
            const char c = m_text[m_at];
            if (c == quote) break;
            if (c == '\\' || c == '\n' || c == '\r') return false;
        }
        token.kind = TCallTokenKind::kString;
        token.text = m_text.substr(start, m_at - start);
        ++m_at;
        return true;
    }

    bool ReadArgument(TCallToken& token) {
        const char c = Peek();
        if (c == '\'' || c == '"') return ReadString(token);
        if (c == '-' || IsLuaDigit(c)) return ReadNumber(token);
        if (!ReadName(token.text)) return false;
        if (token.text == "true")
            token.kind = TCallTokenKind::kTrue;
        else if (token.text == "false")
            token.kind = TCallTokenKind::kFalse;
        else if (token.text == "nil")
            token.kind = TCallTokenKind::kNil;
        else if (IsLuaKeyword(token.text))
            return false;
        else
            token.kind = TCallTokenKind::kName;
        return true;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

// A global read as the compiled chunk reads it: the globals table has no
// metatable here, so that is a raw get.
void PushRawGlobal(lua_State* L, int globals, std::string_view name) {
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, globals);
}

// The number as Lua's lexer reads it (the same conversion), negated as its
// constant folding or the unary minus does.
bool PushLexedNumber(lua_State* L, const TCallToken& token) {
    char digits[kMaxCallTokenLength + 1];
    std::memcpy(digits, token.text.data(), token.text.size());
    digits[token.text.size()] = '\0';
    if (lua_stringtonumber(L, digits) == 0) return false;
    if (token.negative) lua_arith(L, LUA_OPUNM);
    return true;
}

bool PushCallArgument(lua_State* L, int globals, const TCallToken& token) {
    switch (token.kind) {
    case TCallTokenKind::kNumber: return PushLexedNumber(L, token);
    case TCallTokenKind::kString: lua_pushlstring(L, token.text.data(), token.text.size()); return true;
    case TCallTokenKind::kName: PushRawGlobal(L, globals, token.text); return true;
    case TCallTokenKind::kTrue: lua_pushboolean(L, 1); return true;
    case TCallTokenKind::kFalse: lua_pushboolean(L, 0); return true;
    case TCallTokenKind::kNil: lua_pushnil(L); return true;
    }
    return false;
}

// Only a command's own C function: a script's function may look further up
// the stack than the frame that stands in for the text's chunk.
bool IsCommandFunction(lua_State* L, std::string_view name) {
    char cname[kMaxCallTokenLength + 1];
    std::memcpy(cname, name.data(), name.size());
    cname[name.size()] = '\0';
    return lua_iscfunction(L, -1) && FindCommandSyntax(cname) != nullptr;
}

// The call runs from a Lua function of its own per command name,
// "function(...) name(...) end", so that the command sees a calling frame as
// it does under the text's chunk: it reads the global by that name, and
// Lua's messages name the function as they do there. The messages place
// themselves in that frame by the relays' chunk name, which is put back to
// the text's own (see ChunkPosition).
constexpr char kRelayChunkName[] = "=(command text)";
constexpr std::string_view kRelayPosition = "(command text):1: ";
const char kRelaysKey = 0;

// Pushes the relay of the name, which is at the given stack index (pushed
// once: pushing it again would hash it again).
bool PushRelay(lua_State* L, int nameIndex, std::string_view name) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kRelaysKey) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, &kRelaysKey);
    }
    const int relays = lua_gettop(L);
    lua_pushvalue(L, nameIndex);
    if (lua_rawget(L, relays) != LUA_TFUNCTION) {
        lua_pop(L, 1);
        std::string source = "return function(...) ";
        source.append(name);
        source += "(...) end";
        if (luaL_loadbufferx(L, source.data(), source.size(), kRelayChunkName, "t") != LUA_OK ||
            lua_pcall(L, 0, 1, 0) != LUA_OK || !lua_isfunction(L, -1))
            return false;
        lua_pushvalue(L, nameIndex);
        lua_pushvalue(L, -2);
        lua_rawset(L, relays);
    }
    lua_remove(L, relays);
    return true;
}

// What Lua's luaO_chunkid makes of a one-line text loaded as a string chunk,
// with the line: "[string \"text\"]:1: ", the text cut to fit 60 bytes.
std::string ChunkPosition(std::string_view text) {
    constexpr size_t kIdSize = 60;
    constexpr size_t kRoom = kIdSize - (sizeof("[string \"...\"]") - 1) - 1;
    std::string out = "[string \"";
    if (text.size() < kRoom) {
        out.append(text);
    } else {
        out.append(text.substr(0, kRoom));
        out += "...";
    }
    out += "\"]:1: ";
    return out;
}

void PlaceMessage(lua_State* L, std::string_view text) {
    if (lua_type(L, -1) != LUA_TSTRING) return;
    size_t length = 0;
    const char* message = lua_tolstring(L, -1, &length);
    const std::string_view view(message, length);
    if (view.substr(0, kRelayPosition.size()) != kRelayPosition) return;
    std::string placed = ChunkPosition(text);
    placed.append(view.substr(kRelayPosition.size()));
    lua_pop(L, 1);
    lua_pushlstring(L, placed.data(), placed.size());
}

} // namespace

TPlainCallResult RunPlainCommandCall(lua_State* L, std::string_view text) {
    // One line without terminators: the chunk's messages then say line 1
    // and quote the text from its start.
    if (text.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) return TPlainCallResult::kNotPlain;
    TCallText call;
    if (!TCallReader(text).Read(call)) return TPlainCallResult::kNotPlain;
    // The globals, the name, the function, the relays and a relay being made.
    if (!lua_checkstack(L, static_cast<int>(call.count) + 8)) return TPlainCallResult::kNotPlain;
    const int base = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    const int globals = lua_gettop(L);
    // Nothing read so far has effects: a text this path refuses after here
    // is compiled and read again from the start.
    auto refuse = [L, base] {
        lua_settop(L, base);
        return TPlainCallResult::kNotPlain;
    };
    if (lua_getmetatable(L, globals)) return refuse();
    lua_pushlstring(L, call.name.data(), call.name.size());
    const int name = lua_gettop(L);
    lua_pushvalue(L, name);
    lua_rawget(L, globals);
    if (!IsCommandFunction(L, call.name)) return refuse();
    lua_pop(L, 1);
    if (!PushRelay(L, name, call.name)) return refuse();
    for (size_t i = 0; i < call.count; ++i)
        if (!PushCallArgument(L, globals, call.arguments[i])) return refuse();
    // The relay and its arguments alone above the base.
    lua_remove(L, name);
    lua_remove(L, globals);
    if (lua_pcall(L, static_cast<int>(call.count), 0, 0) == LUA_OK) return TPlainCallResult::kDone;
    PlaceMessage(L, text);
    return TPlainCallResult::kFailed;
}
