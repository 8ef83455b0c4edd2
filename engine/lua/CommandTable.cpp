#include "lua/CommandTable.h"

#include <string>
#include <string_view>

#include "lua/CommandArguments.h"
#include "lua/FixedHashMap.h"
#include "lua/LuaApi.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"

namespace {

// A few hundred commands between the engine and the editor.
constexpr size_t kCommandBuckets = 128;

using TCommandTable = TFixedHashMap<std::string, std::unique_ptr<TCommandSyntax>, kCommandBuckets>;

TCommandTable& CommandTable() {
    static TCommandTable table;
    return table;
}

// The syntax found last: edits come in runs of one command (a control's
// every change is a setValue), each looked for twice on its way in.
struct TLastSyntax {
    std::string name;
    const TCommandSyntax* syntax = nullptr;
};

TLastSyntax& LastSyntax() {
    static TLastSyntax last;
    return last;
}

} // namespace

bool RegisterCommandSyntax(const wxString& name, std::unique_ptr<TCommandSyntax> syntax) {
    if (!syntax) return false;
    if (CommandTable().Insert(name.ToUtf8(), std::move(syntax))) return true;
    if (GetLogLevel() >= 0) Log(0, L"Command \"%s\" already defined.", name.wc_str());
    return false;
}

const TCommandSyntax* FindCommandSyntax(const char* name) {
    TLastSyntax& last = LastSyntax();
    if (last.syntax && last.name == name) return last.syntax;
    const std::unique_ptr<TCommandSyntax>* syntax = CommandTable().Find(std::string_view(name));
    if (!syntax) return nullptr;
    last.name = name;
    last.syntax = syntax->get();
    return last.syntax;
}

void ClearCommandTable() {
    LastSyntax() = TLastSyntax();
    CommandTable().Clear();
}

TScriptValue& LastCommandResult() {
    static TScriptValue result;
    return result;
}

namespace {

enum class TCommandOutcome { kDone, kInvalidSyntax, kFailed };

// Runs the command and lets go of it (queued or deleted) before returning,
// so that the Lua error of a refused or failed call is raised with no C++
// object of the command left on the way.
TCommandOutcome RunCommandObject(lua_State* L, std::unique_ptr<TCommand> command,
                                 const TCommandSyntax& syntax, int& pushed) {
    if (!ParseCommandArguments(L, command->Arguments(), syntax)) return TCommandOutcome::kInvalidSyntax;
    // What this command pushes, counted here: a hook it runs may call other
    // commands, which leave their own results in LastCommandResult.
    const int base = lua_gettop(L);
    if (!command->Run()) return TCommandOutcome::kFailed;
    pushed = lua_gettop(L) - base;
    TCommandQueue* queue = CommandQueue();
    if (queue && command->IsUndoable()) queue->Add(std::move(command));
    return TCommandOutcome::kDone;
}

} // namespace

int CommandLuaEntry(lua_State* L, std::unique_ptr<TCommand> command, const char* name) {
    const TCommandSyntax* syntax = FindCommandSyntax(name);
    if (!syntax) {
        if (GetLogLevel() >= 0)
            Log(0, L"No syntax defined for command %s", wxString::FromCStr(name).wc_str());
        return 0;
    }
    LastCommandResult().Clear();
    int pushed = 0;
    switch (RunCommandObject(L, std::move(command), *syntax, pushed)) {
    case TCommandOutcome::kInvalidSyntax:
        return luaL_error(L, "Invalid syntax for command %s", name);
    case TCommandOutcome::kFailed:
        return luaL_error(L, "Failed to execute command %s", name);
    case TCommandOutcome::kDone:
        break;
    }
    return pushed > 0 ? pushed : 0;
}
