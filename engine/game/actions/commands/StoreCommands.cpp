// The store-client commands: Steam is asked first, then Galaxy, whose answer
// wins where both are up.

#include "game/actions/commands/PlayerCommand.h"

#include "game/services/TGameClientSDK.h"
#include "game/services/TGameState.h"
#include "platform/Log.h"
#include "platform/Process.h"

namespace {

// The one place that reaches the store clients. It gives null when there is no game state, so
// callers test a single pointer before they touch steam or galaxy.
TGameClientSDK* StoreClients() {
    TGameState* state = GetGameState();
    return state ? state->GetGameClientSDK() : nullptr;
}

// The answer of the initialised clients, Galaxy's replacing Steam's; the
// fallback when neither is up.
template <typename Result, typename SteamCall, typename GalaxyCall>
Result AskClients(Result fallback, SteamCall steam, GalaxyCall galaxy) {
    // Both clients are called when both are up, so a call that writes takes effect in each store
    // even though Galaxy's answer alone is returned. With Steam answering 7 and Galaxy 3 the
    // result is 3; with Galaxy down it is 7. A null client set returns the fallback before either
    // call runs.
    TGameClientSDK* clients = StoreClients();
    if (!clients) return fallback;
    Result result = fallback;
    if (clients->steam.IsInitialized()) result = steam(clients->steam);
    if (clients->galaxy.IsInitialized()) result = galaxy(clients->galaxy);
    return result;
}

class CmdInitGameClient : public TPlayerCommand<CmdInitGameClient> {
public:
    static constexpr const char* kName = "initGameClient";
    // As in the other commands here, Run copies the script's arguments into fields and Execute
    // works from those fields alone.
    bool Run() override {
        for (size_t i = 0; i < 5; ++i)
            ArgumentString(*this, i, m_strings[i]);
        return Execute();
    }
    bool Execute() override {
        TGameClientSDK* clients = StoreClients();
        ReturnBool(clients && clients->galaxy.IsInitialized() && clients->galaxy.Init(m_strings[0], m_strings[1]));
        return true;
    }

private:
    wxString m_strings[5];
};

// Answers 0 when no client is up, which a script can't tell from a statistic whose value is 0.
class CmdGetGameClientStat : public TPlayerCommand<CmdGetGameClientStat> {
public:
    static constexpr const char* kName = "getGameClientStat";
    bool Run() override {
        ArgumentString(*this, 0, m_name);
        return Execute();
    }
    bool Execute() override {
        ReturnInt(AskClients<int32_t>(
            0, [&](TSteamSDK& s) { return s.GetStat(m_name); }, [&](TGalaxySDK& g) { return g.GetStat(m_name); }));
        return true;
    }

private:
    wxString m_name;
};

class CmdSetGameClientStat : public TPlayerCommand<CmdSetGameClientStat> {
public:
    static constexpr const char* kName = "setGameClientStat";
    bool Run() override {
        ArgumentString(*this, 0, m_name);
        ArgumentInt(*this, 1, m_value);
        return Execute();
    }
    bool Execute() override {
        // The lambdas capture by reference, which holds because AskClients runs them before it
        // returns. Setting a statistic reaches each initialised store, and the script sees
        // Galaxy's success if Galaxy is up, otherwise Steam's.
        ReturnBool(AskClients<bool>(
            false, [&](TSteamSDK& s) { return s.SetStat(m_name, m_value); },
            [&](TGalaxySDK& g) { return g.SetStat(m_name, m_value); }));
        return true;
    }

private:
    wxString m_name;
    int32_t m_value = 0;
};

class CmdResetGameClientStats : public TPlayerCommand<CmdResetGameClientStats> {
public:
    static constexpr const char* kName = "resetGameClientStats";
    bool Run() override {
        ArgumentBool(*this, 0, m_achievements);
        return Execute();
    }
    // The achievements flag reaches Steam alone: the Galaxy call takes no argument, so its lambda
    // captures nothing.
    bool Execute() override {
        ReturnBool(AskClients<bool>(
            false, [&](TSteamSDK& s) { return s.ResetAllStats(m_achievements); },
            [](TGalaxySDK& g) { return g.ResetStats(); }));
        return true;
    }

private:
    bool m_achievements = false;
};

class CmdGetGameClientAchievement : public TPlayerCommand<CmdGetGameClientAchievement> {
public:
    static constexpr const char* kName = "getGameClientAchievement";
    bool Run() override {
        ArgumentString(*this, 0, m_name);
        return Execute();
    }
    // Doesn't go through AskClients, because here the answers are joined instead of replaced: an
    // achievement held in either store counts. Steam true and Galaxy false gives true, where
    // AskClients would give false.
    bool Execute() override {
        TGameClientSDK* clients = StoreClients();
        bool achieved = false;
        if (clients && clients->steam.IsInitialized()) achieved = clients->steam.GetAchievement(m_name);
        // GetAchievement stands left of the || so that Galaxy is asked even when Steam has already
        // said yes; swapping the operands would skip the call.
        if (clients && clients->galaxy.IsInitialized()) achieved = clients->galaxy.GetAchievement(m_name) || achieved;
        ReturnBool(achieved);
        return true;
    }

private:
    wxString m_name;
};

class CmdSetGameClientAchievement : public TPlayerCommand<CmdSetGameClientAchievement> {
public:
    static constexpr const char* kName = "setGameClientAchievement";
    bool Run() override {
        ArgumentString(*this, 0, m_name);
        TScriptValue* clear = nullptr;
        // Either spelling of the flag works, and "clear" is looked up only when "clr" is absent.
        // The flag's value decides, not its presence: a false value still sets the achievement.
        // The pointer is read only after a lookup has succeeded.
        if (GetFlagValue(L"clr", &clear) || GetFlagValue(L"clear", &clear)) m_clear = clear->GetBool();
        return Execute();
    }
    bool Execute() override {
        ReturnBool(AskClients<bool>(
            false,
            [&](TSteamSDK& s) { return m_clear ? s.ClearAchievement(m_name) : s.SetAchievement(m_name); },
            [&](TGalaxySDK& g) { return m_clear ? g.ClearAchievement(m_name) : g.SetAchievement(m_name); }));
        return true;
    }

private:
    wxString m_name;
    bool m_clear = false;
};

// Only web addresses go to the desktop's opener: a script's text never
// opens a local file or starts another scheme's handler.
bool IsWebAddress(const wxString& url) {
    // Lowered in a copy, so the scheme matches in any letter case while the caller's address keeps
    // its own. The match starts at the first character and includes both slashes, so leading
    // blanks or a bare "http:" fail.
    wxString lower = url;
    lower.MakeLower();
    return lower.StartsWith(L"http://") || lower.StartsWith(L"https://");
}

class CmdStartDefaultBrowser : public TPlayerCommand<CmdStartDefaultBrowser> {
public:
    static constexpr const char* kName = "startDefaultBrowser";
    bool Run() override {
        ArgumentString(*this, 0, m_url);
        return Execute();
    }
    // The store clients get the address first, and the desktop's opener is used only when the
    // answer from them is false, which includes neither being up. The prefix test has to stay
    // ahead of OpenWithDefaultApplication.
    bool Execute() override {
        const bool shown = AskClients<bool>(
            false, [&](TSteamSDK& s) { return s.OpenWebPage(m_url); },
            [&](TGalaxySDK& g) { return g.OpenWebPage(m_url); });
        if (shown) {
            ReturnBool(true);
            return true;
        }
        if (!IsWebAddress(m_url)) {
            if (GetLogLevel() > 0) Log(1, L"Only http and https addresses are opened: '%s'.", m_url.wc_str());
            // The refusal is an answer to the script, not a failed command: the script reads false
            // while Execute returns true.
            ReturnBool(false);
            return true;
        }
        ReturnBool(OpenWithDefaultApplication(m_url));
        return true;
    }

private:
    wxString m_url;
};

const TPlayerCommandEntry kStoreEntries[] = {
    EntryOf<CmdInitGameClient>(),           EntryOf<CmdGetGameClientStat>(),
    EntryOf<CmdSetGameClientStat>(),        EntryOf<CmdResetGameClientStats>(),
    EntryOf<CmdGetGameClientAchievement>(), EntryOf<CmdSetGameClientAchievement>(),
    EntryOf<CmdStartDefaultBrowser>(),
};

} // namespace

// The span points into the constant array above, which lives as long as the program, so callers
// may keep it. A new command must be added to that array to be handed out here.
std::span<const TPlayerCommandEntry> StoreCommandEntries() {
    return kStoreEntries;
}
