/*
 * Keeps the open game pads and the haptic effects made on them, and turns stick positions into
 * cursor and walk values. OpenPad adds a record that the rumble and effect methods walk, and
 * ClosePad takes it out. Each effect builder fills one SDL effect from script parameters and hands
 * it to CreateHapticEffect, which makes it on the pads open at that moment and returns one id for
 * them all. Starting and stopping find the devices again through that id. Haptic calls go through
 * m_haptics, whereas the pads themselves are opened by SDL directly.
 */
#include "game/services/TGameController.h"

#include "game/services/PadHaptics.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The SDL effect type of each script effect code.
constexpr uint16_t kEffectTypes[] = {SDL_HAPTIC_CONSTANT,     SDL_HAPTIC_SINE,         SDL_HAPTIC_LEFTRIGHT,
                                     SDL_HAPTIC_TRIANGLE,     SDL_HAPTIC_SAWTOOTHUP,   SDL_HAPTIC_SAWTOOTHDOWN,
                                     SDL_HAPTIC_RAMP,         SDL_HAPTIC_SPRING,       SDL_HAPTIC_DAMPER,
                                     SDL_HAPTIC_INERTIA,      SDL_HAPTIC_FRICTION};
// Bounds the code before CreateHapticEffect indexes the table, so a type added there is accepted
// without a change here.
constexpr int32_t kEffectCodes = int32_t(std::size(kEffectTypes));
// Indexed by the script's direction code; slot 0 only fills the place, as SetDirection returns
// before reading it.
constexpr uint8_t kDirectionTypes[] = {0, SDL_HAPTIC_POLAR, SDL_HAPTIC_CARTESIAN, SDL_HAPTIC_SPHERICAL};
// Rumble strengths are scaled to this, not to the full 16 bits.
constexpr float kRumbleScale = 65000.0f;

// A parameter of -1 leaves its field 0.
template <typename Field> Field Param(int32_t value) {
    // Without this test a length of -1 would become 4294967295, SDL's infinite length. Other
    // values are narrowed unchecked: 70000 in a uint16_t field becomes 4464.
    return value == -1 ? Field(0) : Field(value);
}

void SetDirection(SDL_HapticDirection& target, const TGameController::TDirection& direction) {
    // A code outside 1 to 3 leaves the target's direction untouched.
    if (direction.code <= 0 || direction.code > 3) return;
    target.type = kDirectionTypes[direction.code];
    // Polar needs one angle, Cartesian three coordinates and spherical two angles.
    const int used = direction.code == 1 ? 1 : direction.code == 2 ? 3 : 2;
    for (int i = 0; i < used; ++i)
        target.dir[i] = direction.dir[i];
}

// A template because SDL's effect structs share these field names but no base type.
template <typename Kind> void SetEnvelope(Kind& kind, const TGameController::TEnvelope& envelope) {
    kind.attack_length = Param<uint16_t>(envelope.attackLength);
    kind.attack_level = Param<uint16_t>(envelope.attackLevel);
    kind.fade_length = Param<uint16_t>(envelope.fadeLength);
    kind.fade_level = Param<uint16_t>(envelope.fadeLevel);
}

// The builders' common refusal of a type code: its -1 is also what they return when no device
// takes the effect.
int32_t Unsupported() {
    if (GetLogLevel() > 0) Log(1, L"Unsupported property for haptic constant effect");
    return -1;
}

// SDL may have no name for a pad; the empty string keeps null out of the text conversion.
const char* PadName(SDL_GameController* pad) {
    const char* name = SDL_GameControllerName(pad);
    return name != nullptr ? name : "";
}

// The instance id stays with a pad while it is connected, unlike the device index, which shifts as
// others come and go.
SDL_JoystickID PadId(SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

} // namespace

// The controller keeps a reference, so an object passed in must outlive it.
TGameController::TGameController(TPadHaptics* haptics) : m_haptics(haptics ? *haptics : SdlPadHaptics()) {}

// Pads still open at the end go with SDL's shut-down.
TGameController::~TGameController() = default;

// Takes SDL's device index but returns the instance id, which ClosePad expects. Opening a pad
// twice gives the same id and no second record.
int32_t TGameController::OpenPad(int32_t deviceIndex) {
    if (SDL_IsGameController(deviceIndex) != SDL_TRUE) return -1;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) return -1;
    const SDL_JoystickID id = PadId(pad);
    // SDL counts opens of one device: this close only drops the extra one.
    for (const TPadRecord& record : m_pads) {
        if (PadId(record.gamepad) != id) continue;
        SDL_GameControllerClose(pad);
        return id;
    }
    if (GetLogLevel() > 1) Log(2, L"Added controller: %s", wxString::FromCStr(PadName(pad)).wc_str());
    // A pad without a haptic device is recorded too, so that it can be closed later; the rumble
    // and effect methods skip it.
    TPadRecord record{pad, m_haptics.Open(pad), -1};
    if (record.haptic != nullptr) {
        if (GetLogLevel() > 1) {
            Log(2, L"Haptic Effects: %d", m_haptics.MaxEffects(record.haptic));
            Log(2, L"Haptic Query: %d", int(m_haptics.Features(record.haptic)));
        }
        // The rumble effect is made once, with no strength yet; StartRumble then only updates and
        // runs it. A failed creation leaves -1, which excludes the pad from rumble but not from
        // script effects.
        SDL_HapticEffect rumble{};
        rumble.type = SDL_HAPTIC_LEFTRIGHT;
        record.rumbleEffect = m_haptics.Create(record.haptic, rumble);
    }
    m_pads.push_back(record);
    return id;
}

int32_t TGameController::ClosePad(int32_t instanceId) {
    const auto found = std::find_if(m_pads.begin(), m_pads.end(),
                                    [&](const TPadRecord& record) { return PadId(record.gamepad) == instanceId; });
    if (found == m_pads.end()) return 0;
    if (found->haptic != nullptr) {
        // The device's effects go with it: their entries keep their ids and reach no pad any more.
        for (THapticEffectEntry& entry : m_effects)
            if (entry.device == found->haptic) entry.device = nullptr;
        // The haptic device was opened from the pad's joystick, so it is closed before the pad.
        // The entries were cleared first, as RunEffects would otherwise use a closed device.
        m_haptics.Close(found->haptic);
    }
    if (GetLogLevel() > 1)
        Log(2, L"Closed controller: %s", wxString::FromCStr(PadName(found->gamepad)).wc_str());
    SDL_GameControllerClose(found->gamepad);
    // The record goes last, because the steps above still read the pad and device through found.
    m_pads.erase(found);
    return instanceId;
}

// Strengths are fractions from 0 to 1: 0.5 gives a magnitude of 32500. A value much above 1 would
// no longer fit the 16-bit field. The result is true once at least one pad runs the effect.
bool TGameController::StartRumble(int32_t length, float strength, float smallStrength) {
    bool started = false;
    for (const TPadRecord& record : m_pads) {
        if (record.haptic == nullptr || record.rumbleEffect == -1) continue;
        SDL_HapticEffect rumble{};
        rumble.type = SDL_HAPTIC_LEFTRIGHT;
        rumble.leftright.length = static_cast<uint32_t>(length);
        rumble.leftright.large_magnitude = static_cast<uint16_t>(kRumbleScale * strength);
        rumble.leftright.small_magnitude = static_cast<uint16_t>(kRumbleScale * smallStrength);
        m_haptics.Update(record.haptic, record.rumbleEffect, rumble);
        if (m_haptics.Run(record.haptic, record.rumbleEffect)) started = true;
    }
    return started;
}

bool TGameController::StopRumble() {
    bool any = false;
    for (const TPadRecord& record : m_pads) {
        if (record.haptic == nullptr || record.rumbleEffect == -1) continue;
        // This stops whatever the device plays, script effects included. The result tells that a
        // pad with rumble was there, not that it was rumbling.
        m_haptics.StopAll(record.haptic);
        any = true;
    }
    return any;
}

int32_t TGameController::CreateHapticEffect(int32_t type, SDL_HapticEffect& effect) {
    if (type < 0 || type >= kEffectCodes) return -1;
    // The id is the entry count plus one, and each device that takes the effect adds an entry.
    // With two such pads the first effect gets id 1 and the next one 3. Ids stay unique only while
    // entries are never erased, which is why ClosePad just clears their device.
    const int32_t id = int32_t(m_effects.size()) + 1;
    bool created = false;
    for (const TPadRecord& record : m_pads) {
        if (record.haptic == nullptr) continue;
        // SDL's effect types are bits of the feature mask, so one test tells whether the device
        // can play this one.
        if ((m_haptics.Features(record.haptic) & kEffectTypes[type]) == 0) {
            if (GetLogLevel() > 0)
                Log(1, L"controller: %s does not support this effect",
                    wxString::FromCStr(PadName(record.gamepad)).wc_str());
            continue;
        }
        const int32_t number = m_haptics.Create(record.haptic, effect);
        // One device's failure does not stop the others; the id is valid if any of them made the
        // effect. A pad opened later does not get it.
        if (number < 0) continue;
        m_effects.push_back({id, number, record.haptic});
        created = true;
    }
    return created ? id : -1;
}

int32_t TGameController::CreateHapticEffectConstant(int32_t type, const TDirection& direction, int32_t length,
                                                    int32_t delay, int32_t level, const TEnvelope& envelope) {
    if (type != 0) return Unsupported();
    SDL_HapticEffect effect{};
    SDL_HapticConstant& constant = effect.constant;
    // The forms in SDL's effect union all begin with the type, which tells the device which form
    // to read.
    constant.type = kEffectTypes[type];
    SetDirection(constant.direction, direction);
    constant.length = Param<uint32_t>(length);
    constant.delay = Param<uint16_t>(delay);
    constant.level = Param<int16_t>(level);
    SetEnvelope(constant, envelope);
    return CreateHapticEffect(type, effect);
}

int32_t TGameController::CreateHapticEffectPeriodic(int32_t type, const TDirection& direction, int32_t length,
                                                    int32_t delay, int32_t period, int32_t magnitude,
                                                    int32_t offset, int32_t phase, const TEnvelope& envelope) {
    if (type < 1 || type > 5) return Unsupported();
    SDL_HapticEffect effect{};
    SDL_HapticPeriodic& periodic = effect.periodic;
    periodic.type = kEffectTypes[type];
    SetDirection(periodic.direction, direction);
    periodic.length = Param<uint32_t>(length);
    periodic.delay = Param<uint16_t>(delay);
    periodic.period = Param<uint16_t>(period);
    periodic.magnitude = Param<int16_t>(magnitude);
    periodic.offset = Param<int16_t>(offset);
    periodic.phase = Param<uint16_t>(phase);
    SetEnvelope(periodic, envelope);
    return CreateHapticEffect(type, effect);
}

int32_t TGameController::CreateHapticEffectRamp(int32_t type, const TDirection& direction, int32_t length,
                                                int32_t delay, int32_t start, int32_t end,
                                                const TEnvelope& envelope) {
    if (type != 6) return Unsupported();
    SDL_HapticEffect effect{};
    SDL_HapticRamp& ramp = effect.ramp;
    ramp.type = kEffectTypes[type];
    SetDirection(ramp.direction, direction);
    ramp.length = Param<uint32_t>(length);
    ramp.delay = Param<uint16_t>(delay);
    // The strength runs from start to end over the effect's length.
    ramp.start = Param<int16_t>(start);
    ramp.end = Param<int16_t>(end);
    SetEnvelope(ramp, envelope);
    return CreateHapticEffect(type, effect);
}

// Takes no direction, delay or envelope, as SDL's left-right form has only a length and two
// magnitudes.
int32_t TGameController::CreateHapticEffectLeftRight(int32_t type, int32_t length, int32_t large, int32_t small) {
    if (type != 2) return Unsupported();
    SDL_HapticEffect effect{};
    effect.leftright.type = SDL_HAPTIC_LEFTRIGHT;
    effect.leftright.length = Param<uint32_t>(length);
    effect.leftright.large_magnitude = Param<uint16_t>(large);
    effect.leftright.small_magnitude = Param<uint16_t>(small);
    return CreateHapticEffect(type, effect);
}

int32_t TGameController::CreateHapticEffectCondition(int32_t type, int32_t length, int32_t delay, int32_t rightSat,
                                                     int32_t leftSat, int32_t rightCoeff, int32_t leftCoeff,
                                                     int32_t deadBand, int32_t center) {
    if (type < 7 || type > 10) return Unsupported();
    SDL_HapticEffect effect{};
    SDL_HapticCondition& condition = effect.condition;
    condition.type = kEffectTypes[type];
    condition.length = Param<uint32_t>(length);
    condition.delay = Param<uint16_t>(delay);
    // One effect serves all pads, so it is filled for the pad with the most axes. Starting at 0
    // also discards a negative error result.
    int32_t axes = 0;
    for (const TPadRecord& record : m_pads)
        if (record.haptic != nullptr) axes = std::max(axes, m_haptics.Axes(record.haptic));
    // SDL's condition arrays hold three axes. With pads of one and two axes, indexes 0 and 1 get
    // the same script values.
    for (int32_t i = 0; i < std::min(axes, 3); ++i) {
        condition.right_sat[i] = Param<uint16_t>(rightSat);
        condition.left_sat[i] = Param<uint16_t>(leftSat);
        condition.right_coeff[i] = Param<int16_t>(rightCoeff);
        condition.left_coeff[i] = Param<int16_t>(leftCoeff);
        condition.deadband[i] = Param<uint16_t>(deadBand);
        condition.center[i] = Param<int16_t>(center);
    }
    return CreateHapticEffect(type, effect);
}

// An effect number belongs to the device that created it: it runs there only.
bool TGameController::RunEffects(int32_t id, bool start) {
    bool done = false;
    for (const THapticEffectEntry& entry : m_effects) {
        // Several entries can share the id, one per device; those of closed pads are passed over.
        // One success is enough for true.
        if (entry.id != id || entry.device == nullptr) continue;
        if (start ? m_haptics.Run(entry.device, entry.effect) : m_haptics.Stop(entry.device, entry.effect))
            done = true;
    }
    return done;
}

bool TGameController::StartHapticEffect(int32_t id) {
    return RunEffects(id, true);
}

bool TGameController::StopHapticEffect(int32_t id) {
    return RunEffects(id, false);
}

bool TGameController::StopAllHapticEffects() {
    bool any = false;
    for (const TPadRecord& record : m_pads) {
        if (record.haptic == nullptr) continue;
        // Unlike StopRumble, this also reaches devices on which no rumble effect could be made.
        m_haptics.StopAll(record.haptic);
        any = true;
    }
    return any;
}

bool TGameController::HasHapticEffect(int32_t id) const {
    // Entries of closed pads count as well, so this can be true for an id that StartHapticEffect
    // can no longer run.
    return std::any_of(m_effects.begin(), m_effects.end(), [&](const THapticEffectEntry& e) { return e.id == id; });
}

void TGameController::SetCursorVelocityFromStick(const wxPoint& stick, int32_t threshold, int32_t acceleration) {
    // Equal threshold and acceleration leave no divisor: the stick then does not move the cursor.
    const int32_t divisor = threshold - acceleration;
    const auto axis = [&](int32_t value) {
        // With threshold 8000 and acceleration 7000 the divisor is 1000: a stick at 12000 gives
        // 12, one at 8000 gives 0. An acceleration below the threshold keeps the stick's sign.
        return divisor != 0 && std::abs(value) > threshold ? value / divisor : 0;
    };
    m_cursorVelocity = wxPoint(axis(stick.x), axis(stick.y));
}

// Stores the raw stick value for an axis beyond the threshold and 0 for one at rest. The change
// flag is only raised here, never cleared.
void TGameController::SetWalkDirectionFromStick(const wxPoint& stick, int32_t threshold) {
    const wxPoint before = m_walkDirection;
    bool xAtRest = false;
    if (std::abs(stick.x) > threshold) {
        m_walkDirection.x = stick.x;
    } else {
        // True only when the last direction was purely horizontal. From (9000, 0) a centred stick
        // raises the flag; from (9000, 9000) letting go of x alone does not, as y still leads.
        if (std::abs(before.x) + std::abs(before.y) != 0 && before.y == 0) m_directionChanged = true;
        m_walkDirection.x = 0;
        xAtRest = true;
    }
    if (std::abs(stick.y) > threshold) {
        m_walkDirection.y = stick.y;
        return;
    }
    // Both axes are at rest now, so a direction with a vertical part has just ended. The test
    // needs the copy in before, since x has already been overwritten.
    if (xAtRest && before.y != 0) m_directionChanged = true;
    m_walkDirection.y = 0;
}
