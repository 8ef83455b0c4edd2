// The sound and volume commands, the game-pad haptic commands and the
// store-client commands.

#include "game/actions/commands/PlayerCommand.h"
#include "game/actions/commands/SoundGain.h"

#include "game/services/TGameClientSDK.h"
#include "game/services/TGameController.h"
#include "game/services/TGameState.h"
#include "platform/Log.h"
#include "platform/Process.h"
#include "platform/wxFileName.h"
#include "sound/TSoundFFMPEG.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {

// Lets scripts drive the sound player and the game pads. A command's Run reads the parsed
// arguments into members, gives false for a value it refuses, and otherwise goes on to Execute,
// which makes the device call and pushes a result if the command has one. Execute asks the game
// state for the device on the spot, so a missing device is handled there and not in the argument
// checks. The commands that create haptic effects share one template for both steps and add only a
// Create function. The table near the end ties each class to its script name.
TSoundFFMPEG* CommandSound() {
    TGameState* state = GetGameState();
    return state ? state->GetSound() : nullptr;
}

// Null only when there is no game state: the controller's address is taken directly, so there is
// no separate "no controller" case. The caller borrows the pointer.
TGameController* CommandPads() {
    TGameState* state = GetGameState();
    return state ? &state->GetGameController() : nullptr;
}

// A flag given by its short or its long name.
bool FlagByEitherName(TCommand& command, const wchar_t* shortName, const wchar_t* longName, TScriptValue** out) {
    // The short name wins when a script gives both, because the long one is looked up only after
    // the short one fails.
    return command.GetFlagValue(shortName, out) || command.GetFlagValue(longName, out);
}

// Without either flag, out keeps its value, so the initializers of the command members serve as
// defaults: volume=70 turns 100 into 70, no flag leaves 100.
void IntFlagByEitherName(TCommand& command, const wchar_t* shortName, const wchar_t* longName, int32_t& out) {
    TScriptValue* value = nullptr;
    if (FlagByEitherName(command, shortName, longName, &value)) out = value->GetInt();
}

// The index of the name in the list, or -1; names are case-sensitive.
template <size_t N> int32_t NameIndex(const std::array<const wchar_t*, N>& names, const wxString& name) {
    // The comparison is between texts, not pointers. "balance" looked up in kSoundPropertyNames
    // gives 1.
    const auto found = std::find_if(names.begin(), names.end(), [&](const wchar_t* n) { return name == n; });
    return found == names.end() ? -1 : int32_t(found - names.begin());
}

// ---- sound and volumes ----

constexpr uint32_t kVolumeTypes = 5;

// A true result guarantees a type from 0 to 4, which both volume commands rely on when they index
// an array with it.
bool ReadVolumeType(TCommand& command, int32_t& type) {
    ArgumentInt(command, 0, type);
    // The cast turns a negative number into a huge one, so one comparison covers both ends: 4
    // passes, 5 fails, and -1 becomes 4294967295 and fails.
    if (uint32_t(type) < kVolumeTypes) return true;
    if (GetLogLevel() > 0) Log(1, L"Invalid sound type %d.", type);
    return false;
}

class CmdGetVolume : public TPlayerCommand<CmdGetVolume> {
public:
    static constexpr const char* kName = "getVolume";
    bool Run() override { return ReadVolumeType(*this, m_type) && Execute(); }
    bool Execute() override {
        const TSoundFFMPEG* sound = CommandSound();
        int32_t volume = 0;
        if (sound) {
            // The order here fixes the meaning of the type number, 0 for music up to 4 for global,
            // and must stay the same as the parameter order of SetVolumes below.
            const int32_t volumes[] = {sound->GetMusicVolume(), sound->GetSoundVolume(), sound->GetSpeechVolume(),
                                       sound->GetMovieVolume(), sound->GetGlobalVolume()};
            volume = volumes[m_type];
        }
        ReturnInt(volume);
        return true;
    }

private:
    int32_t m_type = 0;
};

class CmdSetVolume : public TPlayerCommand<CmdSetVolume> {
public:
    static constexpr const char* kName = "setVolume";
    bool Run() override {
        if (!ReadVolumeType(*this, m_type)) return false;
        ArgumentInt(*this, 1, m_volume);
        // Unsigned comparison again: 0 and 100 pass, 101 and -1 are refused.
        if (uint32_t(m_volume) > 100) {
            if (GetLogLevel() > 0) Log(1, L"Invalid volume %d. Volume must be between 0 and 100.", m_volume);
            return false;
        }
        return Execute();
    }
    bool Execute() override {
        TSoundFFMPEG* sound = CommandSound();
        // A missing sound player is no error for the script; the command ends normally with
        // nothing set.
        if (!sound) return true;
        // -1 in the other places leaves those volumes.
        uint64_t volumes[kVolumeTypes] = {uint64_t(-1), uint64_t(-1), uint64_t(-1), uint64_t(-1), uint64_t(-1)};
        // Type 1 with volume 50 gives {-1, 50, -1, -1, -1}, so only the second volume changes.
        volumes[m_type] = uint64_t(m_volume);
        sound->SetVolumes(volumes[0], volumes[1], volumes[2], volumes[3], volumes[4]);
        return true;
    }

private:
    int32_t m_type = 0;
    int32_t m_volume = 0;
};

class CmdStartSound : public TPlayerCommand<CmdStartSound> {
public:
    static constexpr const char* kName = "startSound";
    bool Run() override {
        // The path is the one argument the command cannot do without; all the flags have defaults.
        if (!ArgumentString(*this, 0, m_path)) {
            if (GetLogLevel() > 0) Log(1, L"startSound without sounditem");
            return false;
        }
        // getSoundId passes its path through the same call, so a sound is started and looked up
        // under the same form of its path.
        NormalizePath(m_path);
        IntFlagByEitherName(*this, L"vol", L"volume", m_volume);
        IntFlagByEitherName(*this, L"bal", L"balance", m_balance);
        IntFlagByEitherName(*this, L"ofs", L"offset", m_offset);
        TScriptValue* loop = nullptr;
        if (FlagByEitherName(*this, L"lop", L"loop", &loop)) m_loop = loop->GetBool();
        return Execute();
    }
    bool Execute() override {
        TSoundFFMPEG* sound = CommandSound();
        // The percentage goes through VolumeGain first: 100 becomes 0 and 50 becomes -6. Without a
        // sound player the script gets -1 as the id.
        const int32_t id = sound ? sound->PlaySound(m_path, TTesObjRef(), float(VolumeGain(m_volume)), m_balance,
                                                    m_loop, 1, 0, m_offset)
                                 : -1;
        ReturnInt(id);
        return true;
    }

private:
    wxString m_path;
    int32_t m_volume = 100;
    int32_t m_balance = 0;
    bool m_loop = false;
    int32_t m_offset = 0;
};

// The commands that work on one sound by its id; id -1 reaches no sound.
template <class Self> class CmdOnSound : public TPlayerCommand<Self> {
public:
    // A call without an id leaves m_id at -1, which the derived commands treat as a case of its
    // own.
    bool Run() override {
        ArgumentInt(*this, 0, m_id);
        // The explicit this is required: Execute comes from a base that depends on Self, and the
        // compiler does not search such a base for a plain name.
        return this->Execute();
    }

protected:
    int32_t m_id = -1;
};

class CmdStopSound : public CmdOnSound<CmdStopSound> {
public:
    static constexpr const char* kName = "stopSound";
    bool Execute() override {
        TSoundFFMPEG* sound = CommandSound();
        // The tests run from left to right, so StopSound is reached only with a usable id and a
        // sound player. A failure is reported as the pushed false, while the command itself still
        // counts as run.
        ReturnBool(m_id != -1 && sound && sound->StopSound(m_id));
        return true;
    }
};

class CmdToggleSoundPause : public CmdOnSound<CmdToggleSoundPause> {
public:
    static constexpr const char* kName = "toggleSoundPause";
    bool Execute() override {
        TSoundFFMPEG* sound = CommandSound();
        ReturnBool(m_id != -1 && sound && sound->ToggleSoundPause(m_id));
        return true;
    }
};

class CmdGetSoundId : public TPlayerCommand<CmdGetSoundId> {
public:
    static constexpr const char* kName = "getSoundId";
    bool Run() override {
        if (!ArgumentString(*this, 0, m_path)) {
            if (GetLogLevel() > 0) Log(1, L"getSoundId without sounditem");
            return false;
        }
        NormalizePath(m_path);
        return Execute();
    }
    bool Execute() override {
        TSoundFFMPEG* sound = CommandSound();
        ReturnInt(sound ? sound->GetSoundId(m_path) : -1);
        return true;
    }

private:
    wxString m_path;
};

// The position of a name is the case number in the switch of CmdGetSoundProperty, so a change of
// order here has to be made there too.
constexpr std::array<const wchar_t*, 7> kSoundPropertyNames = {L"volume", L"balance", L"offset", L"duration",
                                                            L"loop",   L"playing", L"paused"};

class CmdGetSoundProperty : public TPlayerCommand<CmdGetSoundProperty> {
public:
    static constexpr const char* kName = "getSoundProperty";
    bool Run() override {
        m_id = -1;
        ArgumentInt(*this, 0, m_id);
        wxString name;
        ArgumentString(*this, 1, name);
        // A missing or unknown name gives -1 and ends the command before Execute, so the switch
        // sees only 0 to 6.
        m_property = NameIndex(kSoundPropertyNames, name);
        if (m_property < 0) {
            LogUnsupported(L"property", name);
            return false;
        }
        return Execute();
    }
    bool Execute() override {
        TSoundFFMPEG* sound = CommandSound();
        // The number -1 stands for "no sound" with every property, also with those that otherwise
        // give a bool.
        if (m_id == -1 || !sound) {
            ReturnInt(-1);
            return true;
        }
        switch (m_property) {
        case 0:
            ReturnInt(sound->GetSoundItemVolume(m_id));
            break;
        case 1:
            ReturnInt(sound->GetSoundBalance(m_id));
            break;
        case 2:
            ReturnInt(sound->GetSoundPosition(m_id));
            break;
        case 3:
            ReturnInt(sound->GetSoundDuration(m_id));
            break;
        case 4:
            ReturnBool(sound->GetSoundLoop(m_id));
            break;
        case 5:
            ReturnBool(sound->IsSoundPlaying(m_id));
            break;
        // Only 6, "paused", can arrive here.
        default:
            ReturnBool(sound->IsSoundPaused(m_id));
            break;
        }
        return true;
    }

private:
    int32_t m_id = -1;
    int32_t m_property = 0;
};

class CmdSetSoundProperty : public TPlayerCommand<CmdSetSoundProperty> {
public:
    static constexpr const char* kName = "setSoundProperty";
    bool Run() override {
        ArgumentInt(*this, 0, m_id);
        IntFlagByEitherName(*this, L"vol", L"volume", m_volume);
        IntFlagByEitherName(*this, L"bal", L"balance", m_balance);
        IntFlagByEitherName(*this, L"ofs", L"offset", m_offset);
        TScriptValue* loop = nullptr;
        if (FlagByEitherName(*this, L"lop", L"loop", &loop)) {
            m_loop = loop->GetBool();
        } else if (m_id != -1 && CommandSound()) {
            // Without the flag the sound keeps looping as it does.
            m_loop = CommandSound()->GetSoundLoop(m_id);
        }
        return Execute();
    }
    bool Execute() override {
        TSoundFFMPEG* sound = CommandSound();
        // The parameter order differs from PlaySound: the loop flag comes after the constant 1
        // here and before it there.
        ReturnBool(m_id != -1 && sound &&
                   sound->SetSoundProperties(m_id, VolumeGain(m_volume), m_balance, 1, m_loop, m_offset));
        return true;
    }

private:
    int32_t m_id = -1;
    int32_t m_volume = 100;
    int32_t m_balance = 0;
    bool m_loop = false;
    int32_t m_offset = 0;
};

// ---- haptics ----

bool ReadRumbleStrength(TCommand& command, size_t index, int32_t& out, const wchar_t* warning) {
    // Both callers start out at -1, which the range test below refuses, so a strength that was
    // left out ends the command just like one above 100.
    ArgumentInt(command, index, out);
    if (uint32_t(out) <= 100) return true;
    if (GetLogLevel() > 0) Log(1, warning);
    return false;
}

class CmdStartHapticRumble : public TPlayerCommand<CmdStartHapticRumble> {
public:
    static constexpr const char* kName = "startHapticRumble";
    bool Run() override {
        if (!ReadRumbleStrength(*this, 0, m_strength, L"Strength is out of range.")) return false;
        if (!ReadRumbleStrength(*this, 1, m_small, L"Small strength is out of range.")) return false;
        ArgumentInt(*this, 2, m_length);
        return Execute();
    }
    bool Execute() override {
        TGameController* pads = CommandPads();
        // Scales 0 to 100 down to 0.0 to 1.0, so 75 becomes 0.75. The length goes first here
        // although it is the script's last argument.
        ReturnBool(pads && pads->StartRumble(m_length, float(m_strength) / 100.0f, float(m_small) / 100.0f));
        return true;
    }

private:
    int32_t m_strength = -1;
    int32_t m_small = -1;
    int32_t m_length = 0;
};

class CmdStopHapticRumble : public TPlayerCommand<CmdStopHapticRumble> {
public:
    static constexpr const char* kName = "stopHapticRumble";
    bool Run() override { return Execute(); }
    bool Execute() override {
        TGameController* pads = CommandPads();
        ReturnBool(pads && pads->StopRumble());
        return true;
    }
};

// An effect id from a script must name an effect created so far.
bool KnownHapticEffect(TGameController& pads, int32_t id) {
    if (pads.HasHapticEffect(id)) return true;
    if (GetLogLevel() > 0) Log(1, L"Unknown haptic effect %d.", id);
    return false;
}

// Takes only the reading of the id from CmdOnSound; the id here names a haptic effect, not a
// sound.
class CmdStartHapticEffect : public CmdOnSound<CmdStartHapticEffect> {
public:
    static constexpr const char* kName = "startHapticEffect";
    bool Execute() override {
        TGameController* pads = CommandPads();
        // The pad test must come before KnownHapticEffect, which gets a dereferenced pointer. With
        // id -1 the chain stops early and no warning is logged.
        ReturnBool(m_id != -1 && pads && KnownHapticEffect(*pads, m_id) && pads->StartHapticEffect(m_id));
        return true;
    }
};

class CmdStopHapticEffect : public CmdOnSound<CmdStopHapticEffect> {
public:
    static constexpr const char* kName = "stopHapticEffect";
    bool Execute() override {
        TGameController* pads = CommandPads();
        if (!pads) {
            ReturnBool(false);
            return true;
        }
        // Id -1, which is also what a call without an argument leaves, stops all effects. The &&
        // binds tighter than the ?:, so the check and the single stop together form the other
        // branch.
        ReturnBool(m_id == -1 ? pads->StopAllHapticEffects() : KnownHapticEffect(*pads, m_id) && pads->StopHapticEffect(m_id));
        return true;
    }
};

// The index is the type code that the create commands check and pass on: 0 constant, 1 to 5
// periodic, 6 ramp, 7 to 10 condition. "leftright", 2, is accepted by two commands.
constexpr std::array<const wchar_t*, 11> kHapticEffectNames = {
    L"constant", L"sine", L"leftright", L"triangle", L"sawtoothup", L"sawtoothdown",
    L"ramp",     L"spring", L"damper",  L"inertia",  L"friction"};
constexpr std::array<const wchar_t*, 4> kHapticDirectionNames = {L"none", L"polar", L"cartesian", L"spherical"};

// What every create command shares: the type name checked against the
// command's own codes, then its int parameters in order, then (for the kinds
// with a direction) the direction name and values.
template <class Self, int32_t First, int32_t Last, size_t Ints, bool Directed>
class CmdCreateHapticEffect : public TPlayerCommand<Self> {
public:
    bool Run() override {
        wxString name;
        ArgumentString(*this, 0, name);
        m_type = NameIndex(kHapticEffectNames, name);
        // An unknown name is -1 and falls below every First, so this one test refuses it along
        // with names of other kinds: "ramp" is 6 and fails the periodic range 1 to 5.
        if (m_type < First || m_type > Last) {
            LogUnsupported(L"property", name);
            return false;
        }
        // Parameters the script leaves out reach the controller as -1, not as the 0 of the
        // initializer.
        m_params.fill(-1);
        for (size_t i = 0; i < Ints; ++i)
            ArgumentInt(*this, 1 + i, m_params[i]);
        // Compiled only for kinds with a direction. The argument positions follow from Ints: with
        // 7 parameters they are arguments 1 to 7, the direction name is 8 and its values are 9 to
        // 11.
        if constexpr (Directed) {
            wxString direction;
            ArgumentString(*this, 1 + Ints, direction);
            // A name outside the list keeps the direction unset.
            m_direction.code = std::max(0, NameIndex(kHapticDirectionNames, direction));
            for (size_t i = 0; i < 3; ++i)
                ArgumentInt(*this, 2 + Ints + i, m_direction.dir[i]);
        }
        return this->Execute();
    }
    bool Execute() override {
        TGameController* pads = CommandPads();
        // Calls the derived class's Create without a virtual function, so every Self has to supply
        // one that takes the controller and returns the effect id.
        ReturnInt(pads ? static_cast<Self*>(this)->Create(*pads) : -1);
        return true;
    }

protected:
    int32_t m_type = 0;
    std::array<int32_t, Ints> m_params{};
    TGameController::TDirection m_direction;
};

class CmdCreateHapticEffectConstant : public CmdCreateHapticEffect<CmdCreateHapticEffectConstant, 0, 0, 7, true> {
public:
    static constexpr const char* kName = "createHapticEffectConstant";
    int32_t Create(TGameController& pads) {
        const auto& p = m_params;
        // The braces group the last four parameters, which the syntax record lists as attack
        // length, attack level, fade length and fade level.
        return pads.CreateHapticEffectConstant(m_type, m_direction, p[0], p[1], p[2], {p[3], p[4], p[5], p[6]});
    }
};

// "leftright" here sends the left/right type with a periodic record.
class CmdCreateHapticEffectPeriodic : public CmdCreateHapticEffect<CmdCreateHapticEffectPeriodic, 1, 5, 10, true> {
public:
    static constexpr const char* kName = "createHapticEffectPeriodic";
    int32_t Create(TGameController& pads) {
        const auto& p = m_params;
        return pads.CreateHapticEffectPeriodic(m_type, m_direction, p[0], p[1], p[2], p[3], p[4], p[5],
                                               {p[6], p[7], p[8], p[9]});
    }
};

// Codes 7 to 10 with eight parameters and no direction, so the script's arguments end after the
// ints.
class CmdCreateHapticEffectCondition
    : public CmdCreateHapticEffect<CmdCreateHapticEffectCondition, 7, 10, 8, false> {
public:
    static constexpr const char* kName = "createHapticEffectCondition";
    int32_t Create(TGameController& pads) {
        const auto& p = m_params;
        return pads.CreateHapticEffectCondition(m_type, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    }
};

class CmdCreateHapticEffectRamp : public CmdCreateHapticEffect<CmdCreateHapticEffectRamp, 6, 6, 8, true> {
public:
    static constexpr const char* kName = "createHapticEffectRamp";
    int32_t Create(TGameController& pads) {
        const auto& p = m_params;
        return pads.CreateHapticEffectRamp(m_type, m_direction, p[0], p[1], p[2], p[3], {p[4], p[5], p[6], p[7]});
    }
};

class CmdCreateHapticEffectLeftRight
    : public CmdCreateHapticEffect<CmdCreateHapticEffectLeftRight, 2, 2, 3, false> {
public:
    static constexpr const char* kName = "createHapticEffectLeftRight";
    int32_t Create(TGameController& pads) {
        return pads.CreateHapticEffectLeftRight(m_type, m_params[0], m_params[1], m_params[2]);
    }
};

// A command class becomes reachable through DeviceCommandEntries only by its line here; the name
// comes from its kName.
const TPlayerCommandEntry kDeviceEntries[] = {
    EntryOf<CmdGetVolume>(),
    EntryOf<CmdSetVolume>(),
    EntryOf<CmdStartSound>(),
    EntryOf<CmdStopSound>(),
    EntryOf<CmdGetSoundId>(),
    EntryOf<CmdGetSoundProperty>(),
    EntryOf<CmdSetSoundProperty>(),
    EntryOf<CmdToggleSoundPause>(),
    EntryOf<CmdStartHapticRumble>(),
    EntryOf<CmdStopHapticRumble>(),
    EntryOf<CmdStartHapticEffect>(),
    EntryOf<CmdStopHapticEffect>(),
    EntryOf<CmdCreateHapticEffectConstant>(),
    EntryOf<CmdCreateHapticEffectPeriodic>(),
    EntryOf<CmdCreateHapticEffectCondition>(),
    EntryOf<CmdCreateHapticEffectRamp>(),
    EntryOf<CmdCreateHapticEffectLeftRight>(),
};

} // namespace

// Turns a percentage into whole decibels, 20 times the base-10 logarithm of volume / 100. The cast
// cuts toward zero: 50 gives -6.02 and so -6, 70 gives -3.1 and so -3, 100 gives 0.
int32_t VolumeGain(int32_t volume) {
    // Must come before the logarithm: log10 of 0 is minus infinity, which cannot be converted to
    // an int. The lowest int stands for silence instead.
    if (volume <= 0) return INT32_MIN;
    return int32_t(std::log10(double(volume) / 100.0) * 20.0);
}

// The span only refers to the static table, so it stays valid for the whole run and the caller
// frees nothing.
std::span<const TPlayerCommandEntry> DeviceCommandEntries() {
    return kDeviceEntries;
}
