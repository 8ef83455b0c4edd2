#include "lua/CommandSystem.h"

#include <cwchar>
#include <string>

#include "lua/CommandTable.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaState.h"
#include "lua/PlainCommandCall.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// Command texts come from the editor's own formatting and from users: a
// precompiled chunk is refused, since a crafted one can corrupt memory.
constexpr const char* kCommandTextMode = "t";

void LogCommandFailure(lua_State* L, const wxString& text) {
    if (GetLogLevel() < 0) return;
    size_t length = 0;
    const char* message = lua_tolstring(L, -1, &length);
    Log(0, L"%s", wxString::FromUtf8(message, length).wc_str());
    Log(0, L"Command string: %s", text.wc_str());
}

void AppendEscape(wxString& out, wchar_t unit, wchar_t next) {
    switch (unit) {
    case L'"':
        out += L"\\\"";
        return;
    case L'\\':
        out += L"\\\\";
        return;
    case L'\n':
        out += L"\\n";
        return;
    case L'\r':
        out += L"\\r";
        return;
    default:
        break;
    }
    // A short decimal escape would swallow a digit that follows it.
    const bool digitFollows = next >= L'0' && next <= L'9';
    out += wxString::Format(digitFollows ? L"\\%03d" : L"\\%d", static_cast<int>(unit));
}

// Command texts are nearly always ASCII, whose units are their own bytes:
// the text is encoded in one pass, into a buffer the runs share.
void CommandTextBytes(const wxString& text, std::string& out) {
    const wchar_t* units = text.wc_str();
    const size_t length = std::wcslen(units);
    out.resize(length);
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<uint32_t>(units[i]) >= 0x80) {
            out = text.ToUtf8();
            return;
        }
        out[i] = static_cast<char>(units[i]);
    }
}

// The buffer of the outermost run; a command text run by a command gets a
// buffer of its own. One long text does not keep its memory.
constexpr size_t kKeptTextBytes = 4096;

std::string& SpareTextBuffer() {
    static std::string spare;
    return spare;
}

bool NeedsEscape(wchar_t unit) {
    return unit == L'"' || unit == L'\\' || unit < 0x20 || unit == 0x7f;
}

bool RunCommandBytes(lua_State* L, TCommandQueue& queue, const wxString& text, const std::string& utf8,
                     TScriptValue** out, int32_t mark, const wxString& caption) {
    const int32_t before = queue.CurrentIndex();
    const int base = lua_gettop(L);
    int status = LUA_OK;
    switch (RunPlainCommandCall(L, utf8)) {
    case TPlainCallResult::kDone:
        break;
    case TPlainCallResult::kFailed:
        status = LUA_ERRRUN;
        break;
    case TPlainCallResult::kNotPlain:
        status = luaL_loadbufferx(L, utf8.data(), utf8.size(), utf8.c_str(), kCommandTextMode);
        if (status == LUA_OK) status = lua_pcall(L, 0, 0, 0);
        break;
    }
    const bool recorded = status == LUA_OK && queue.CurrentIndex() > before && queue.Count() > 0;
    // The last step of a change failed or recorded nothing: its group still
    // ends, or the next change would join this one's undo step.
    if (!recorded && mark == kMarkGroupEnd) CloseCommandGroup();
    if (status != LUA_OK) {
        LogCommandFailure(L, text);
        lua_settop(L, base);
        return false;
    }
    lua_settop(L, base);
    if (out) *out = &LastCommandResult();
    if (recorded) {
        TCommand* last = queue.CommandAt(queue.Count() - 1);
        last->SetMark(mark);
        last->SetCommandString(text);
        last->SetCallerCaption(caption);
    }
    return true;
}

} // namespace

bool InitCommandSystem(TTessarline* root, const wxString& localAppDir, const wxString& localResourcesDir) {
    if (!SetupLuaEnvironment(root, localAppDir, localResourcesDir)) return false;
    SetCommandQueue(std::make_unique<TCommandQueue>());
    return true;
}

void ShutdownCommandSystem() {
    LastCommandResult().Clear();
    SetCommandQueue(nullptr);
    ClearCommandTable();
    CloseLuaState();
}

bool ExecuteCommandString(const wxString& text, TScriptValue** out, int32_t mark, const wxString& caption) {
    lua_State* L = EngineLuaState();
    TCommandQueue* queue = CommandQueue();
    if (!L || !queue) {
        if (GetLogLevel() >= 0) {
            Log(0, L"No command system to run a command string in");
            Log(0, L"Command string: %s", text.wc_str());
        }
        return false;
    }
    std::string utf8;
    utf8.swap(SpareTextBuffer());
    CommandTextBytes(text, utf8);
    const bool ran = RunCommandBytes(L, *queue, text, utf8, out, mark, caption);
    if (utf8.capacity() <= kKeptTextBytes) SpareTextBuffer().swap(utf8);
    return ran;
}

wxString QuoteLuaString(const wxString& text) {
    wxString out = L"\"";
    const wchar_t* units = text.wc_str();
    const size_t length = text.Len();
    for (size_t i = 0; i < length; ++i) {
        const wchar_t unit = units[i];
        if (NeedsEscape(unit))
            AppendEscape(out, unit, i + 1 < length ? units[i + 1] : 0);
        else
            out += unit;
    }
    out += L"\"";
    return out;
}
