/*
 * Looks up editor settings for Lua scripts by key and, for three of the four commands, writes a
 * given default where the lookup fails. Each Lua call builds a fresh command object; its Run
 * copies the arguments into members and hands over to Execute, which does the lookup. The value
 * found or defaulted goes into the shared LastCommandResult and is pushed from there onto the
 * engine's Lua stack. Where Run or Execute returns false, nothing has been pushed.
 */
#include "commands/ConfigCommands.h"

#include <cstdio>
#include <memory>

#include "commands/CommandSupport.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "lua/CommandTable.h"
#include "lua/LuaState.h"
#include "lua/ScriptValueLua.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"

namespace {

// Null when no settings file is open, logged at level 0 and above; each Execute asks for it first
// and gives up on null, before it touches the shared result.
TConfigFile* Settings() {
    TConfigFile* settings = GetEditorSettings();
    if (!settings && GetLogLevel() >= 0) Log(0, L"The editor's settings file is not open.");
    return settings;
}

// On false the key is left as it was, and the caller's Run ends before Execute.
bool ReadKey(TCommand& command, wxString& key) {
    TScriptValue* value = nullptr;
    if (!command.GetArgument(0, &value) || !value) return false;
    key = value->GetString();
    return true;
}

// The optional second argument; false when the call did not give it.
TScriptValue* DefaultArgument(TCommand& command) {
    TScriptValue* value = nullptr;
    return command.GetArgument(1, &value) ? value : nullptr;
}

// A key holding a line break would write a line (and keys) of its own.
bool StoreInt(TConfigFile& settings, const wxString& key, int32_t value) {
    if (!IsStorableSettingText(key)) {
        if (GetLogLevel() >= 0) Log(0, L"Setting not stored: a key of the settings file may not hold a line break.");
        return false;
    }
    settings.SetInt(key, value);
    return true;
}

// A double entry as the C library's "%f" writes it (six decimals); the
// settings store's own text of a number is its shortest form.
bool ReadAsText(const TConfigFile& settings, const wxString& key, wxString& out) {
    double number = 0.0;
    // Only an entry stored as a double takes the "%f" route. The rest, a missing key included,
    // goes to GetString, whose false sends cfgString to its default.
    if (settings.HasKey(key) != TConfigEntry::kDouble || !settings.GetDouble(key, number))
        return settings.GetString(key, out);
    // Room for the longest "%f" text of a finite double: a sign, 309 digits, the point and six
    // decimals make 317 characters plus the terminator. A stored 0.5 comes out as "0.500000".
    char digits[400];
    std::snprintf(digits, sizeof digits, "%f", number);
    out = wxString::FromCStr(digits);
    return true;
}

// The result must be set before this is called, since it pushes whatever LastCommandResult holds.
// It returns true so that an Execute can end with it.
bool Deliver() {
    PushScriptValue(EngineLuaState(), LastCommandResult());
    return true;
}

} // namespace

int CmdCFGString::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdCFGString>(), "cfgString");
}

// The order here fixes the indexes Run reads: the key at 0, the default at 1. The same holds for
// the other commands that take a default.
void CmdCFGString::DefineSyntax(TCommandSyntax& syntax) {
    syntax.SetDescription(L"Reads a string from the configuration-file, takes a default value.");
    syntax.AddArgument(kScriptString, true);
    syntax.AddArgument(kScriptString, false);
}

bool CmdCFGString::Run() {
    if (!ReadKey(*this, m_key)) return false;
    TScriptValue* fallback = DefaultArgument(*this);
    // Kept apart from the value, because an empty string is a default like any other; cfgInt and
    // cfgBool need the same for 0 and false.
    m_hasDefault = fallback != nullptr;
    if (fallback) m_default = fallback->GetString();
    return Execute();
}

bool CmdCFGString::Execute() {
    TConfigFile* settings = Settings();
    if (!settings) return false;
    wxString result;
    // A stored entry wins over the default, which is used and written only when the read fails.
    // Without a default, a failed read fails the command.
    if (!ReadAsText(*settings, m_key, result)) {
        if (!m_hasDefault) return false;
        result = m_default;
        StoreEditorSetting(*settings, m_key, m_default);
    }
    LastCommandResult().SetString(result);
    return Deliver();
}

int CmdCFGInt::LuaEntry(lua_State* state) { return CommandLuaEntry(state, std::make_unique<CmdCFGInt>(), "cfgInt"); }

void CmdCFGInt::DefineSyntax(TCommandSyntax& syntax) {
    syntax.SetDescription(L"Reads a int from the configuration-file, takes a default value.");
    syntax.AddArgument(kScriptString, true);
    syntax.AddArgument(kScriptInt, false);
}

bool CmdCFGInt::Run() {
    if (!ReadKey(*this, m_key)) return false;
    TScriptValue* fallback = DefaultArgument(*this);
    m_hasDefault = fallback != nullptr;
    if (fallback) m_default = fallback->GetInt();
    return Execute();
}

bool CmdCFGInt::Execute() {
    TConfigFile* settings = Settings();
    if (!settings) return false;
    int result = 0;
    // Whatever makes GetInt return false counts as a missing value: the default, if there is one,
    // is then stored under the key and returned.
    if (!settings->GetInt(m_key, result)) {
        if (!m_hasDefault) return false;
        result = m_default;
        // The outcome of the store is not looked at: for a key refused because of a line break,
        // the script still gets the default.
        StoreInt(*settings, m_key, m_default);
    }
    LastCommandResult().SetInt(result);
    return Deliver();
}

int CmdCFGBool::LuaEntry(lua_State* state) { return CommandLuaEntry(state, std::make_unique<CmdCFGBool>(), "cfgBool"); }

void CmdCFGBool::DefineSyntax(TCommandSyntax& syntax) {
    syntax.SetDescription(L"Reads a bool from the configuration-file, takes a default value.");
    syntax.AddArgument(kScriptString, true);
    syntax.AddArgument(kScriptBool, false);
}

bool CmdCFGBool::Run() {
    if (!ReadKey(*this, m_key)) return false;
    TScriptValue* fallback = DefaultArgument(*this);
    m_hasDefault = fallback != nullptr;
    if (fallback) m_default = fallback->GetBool();
    return Execute();
}

bool CmdCFGBool::Execute() {
    TConfigFile* settings = Settings();
    if (!settings) return false;
    int stored = 0;
    bool result = false;
    // Read as an int to match the form written below, so any number but 0 gives true: a stored 2
    // reads as true.
    if (settings->GetInt(m_key, stored)) {
        result = stored != 0;
    } else {
        if (!m_hasDefault) return false;
        result = m_default;
        // Stored as the int 0 or 1, as the editor's options are.
        StoreInt(*settings, m_key, m_default ? 1 : 0);
    }
    LastCommandResult().SetBool(result);
    return Deliver();
}

int CmdCFGRead::LuaEntry(lua_State* state) { return CommandLuaEntry(state, std::make_unique<CmdCFGRead>(), "cfgRead"); }

void CmdCFGRead::DefineSyntax(TCommandSyntax& syntax) {
    syntax.SetDescription(L"Reads an arbitrary value from the configuration-file.");
    syntax.AddArgument(kScriptString, true);
}

bool CmdCFGRead::Run() {
    if (!ReadKey(*this, m_key)) return false;
    return Execute();
}

bool CmdCFGRead::Execute() {
    TConfigFile* settings = Settings();
    if (!settings) return false;
    TScriptValue& result = LastCommandResult();
    bool read = false;
    // The stored kind picks both the getter and the type the script receives. Kind 0 returns
    // before the shared result is touched.
    switch (settings->HasKey(m_key)) {
    case 0:
        if (GetLogLevel() > 0) Log(1, L"Can't read key of unknown type: %s", m_key.wc_str());
        return false;
    case TConfigEntry::kString: {
        wxString text;
        read = settings->GetString(m_key, text);
        result.SetString(text);
        break;
    }
    case TConfigEntry::kBool: {
        bool value = false;
        read = settings->GetBool(m_key, value);
        result.SetBool(value);
        break;
    }
    case TConfigEntry::kInt: {
        int value = 0;
        read = settings->GetInt(m_key, value);
        result.SetInt(value);
        break;
    }
    case TConfigEntry::kDouble: {
        double value = 0.0;
        read = settings->GetDouble(m_key, value);
        // Narrowed to float precision on the way out: a stored 0.1 reaches the script as about
        // 0.10000000149, while cfgString would give "0.100000".
        result.SetFloat(static_cast<double>(static_cast<float>(value)));
        break;
    }
    // A kind without a case of its own leaves read false and so ends in the log message below.
    default: break;
    }
    // The shared result may already hold the empty or zero value set above, but returning here
    // keeps it off the Lua stack.
    if (!read) {
        if (GetLogLevel() > 0) Log(1, L"Can't read from key: %s", m_key.wc_str());
        return false;
    }
    return Deliver();
}

void RegisterConfigCommands() {
    RegisterCmdCFGRead();
    RegisterCmdCFGString();
    RegisterCmdCFGBool();
    RegisterCmdCFGInt();
}

// Each name is repeated in the LuaEntry of its class, so a rename has to touch both places.
void RegisterCmdCFGString() { RegisterEditorCommand("cfgString", &CmdCFGString::LuaEntry, &CmdCFGString::DefineSyntax); }
void RegisterCmdCFGRead() { RegisterEditorCommand("cfgRead", &CmdCFGRead::LuaEntry, &CmdCFGRead::DefineSyntax); }
void RegisterCmdCFGInt() { RegisterEditorCommand("cfgInt", &CmdCFGInt::LuaEntry, &CmdCFGInt::DefineSyntax); }
void RegisterCmdCFGBool() { RegisterEditorCommand("cfgBool", &CmdCFGBool::LuaEntry, &CmdCFGBool::DefineSyntax); }
