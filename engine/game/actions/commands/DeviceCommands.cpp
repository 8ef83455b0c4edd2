// The sound, game-pad haptic and store-client commands. Their globals and
// syntax records exist so that scripts see every player command; their work
// is not wired to the sound system, the pads and the store clients yet, so a
// call logs that and fails like any failed command.

#include "game/actions/commands/PlayerCommand.h"

#include "platform/Log.h"

namespace {

template <const char* Name> class CmdNotWired : public TPlayerCommand<CmdNotWired<Name>> {
public:
    static constexpr const char* kName = Name;
    bool Run() override { return Execute(); }
    bool Execute() override {
        if (GetLogLevel() > 0)
            Log(1, L"The command %s is not available in this player.", wxString::FromCStr(Name).wc_str());
        return false;
    }
};

constexpr char kGetVolume[] = "getVolume";
constexpr char kSetVolume[] = "setVolume";
constexpr char kStartSound[] = "startSound";
constexpr char kStopSound[] = "stopSound";
constexpr char kGetSoundId[] = "getSoundId";
constexpr char kGetSoundProperty[] = "getSoundProperty";
constexpr char kSetSoundProperty[] = "setSoundProperty";
constexpr char kToggleSoundPause[] = "toggleSoundPause";
constexpr char kStartHapticRumble[] = "startHapticRumble";
constexpr char kStopHapticRumble[] = "stopHapticRumble";
constexpr char kStartHapticEffect[] = "startHapticEffect";
constexpr char kStopHapticEffect[] = "stopHapticEffect";
constexpr char kCreateHapticEffectConstant[] = "createHapticEffectConstant";
constexpr char kCreateHapticEffectPeriodic[] = "createHapticEffectPeriodic";
constexpr char kCreateHapticEffectCondition[] = "createHapticEffectCondition";
constexpr char kCreateHapticEffectRamp[] = "createHapticEffectRamp";
constexpr char kCreateHapticEffectLeftRight[] = "createHapticEffectLeftRight";
constexpr char kInitGameClient[] = "initGameClient";
constexpr char kGetGameClientStat[] = "getGameClientStat";
constexpr char kSetGameClientStat[] = "setGameClientStat";
constexpr char kResetGameClientStats[] = "resetGameClientStats";
constexpr char kGetGameClientAchievement[] = "getGameClientAchievement";
constexpr char kSetGameClientAchievement[] = "setGameClientAchievement";
constexpr char kStartDefaultBrowser[] = "startDefaultBrowser";

template <const char* Name> constexpr TPlayerCommandEntry NotWired() {
    return EntryOf<CmdNotWired<Name>>();
}

const TPlayerCommandEntry kDeviceEntries[] = {
    NotWired<kGetVolume>(),
    NotWired<kSetVolume>(),
    NotWired<kStartSound>(),
    NotWired<kStopSound>(),
    NotWired<kGetSoundId>(),
    NotWired<kGetSoundProperty>(),
    NotWired<kSetSoundProperty>(),
    NotWired<kToggleSoundPause>(),
    NotWired<kStartHapticRumble>(),
    NotWired<kStopHapticRumble>(),
    NotWired<kStartHapticEffect>(),
    NotWired<kStopHapticEffect>(),
    NotWired<kCreateHapticEffectConstant>(),
    NotWired<kCreateHapticEffectPeriodic>(),
    NotWired<kCreateHapticEffectCondition>(),
    NotWired<kCreateHapticEffectRamp>(),
    NotWired<kCreateHapticEffectLeftRight>(),
    NotWired<kInitGameClient>(),
    NotWired<kGetGameClientStat>(),
    NotWired<kSetGameClientStat>(),
    NotWired<kResetGameClientStats>(),
    NotWired<kGetGameClientAchievement>(),
    NotWired<kSetGameClientAchievement>(),
    NotWired<kStartDefaultBrowser>(),
};

} // namespace

std::span<const TPlayerCommandEntry> DeviceCommandEntries() {
    return kDeviceEntries;
}
