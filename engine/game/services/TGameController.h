#pragma once

// The game pads the player has opened, their haptic devices, the rumble and
// the haptic effects scripts create, and the stick positions that steer the
// cursor and the current character every frame.

#include "platform/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TPadHaptics;
struct _SDL_GameController;
struct _SDL_Haptic;
union SDL_HapticEffect;

class TGameController {
public:
    // The direction values of the constant, periodic and ramp effects.
    struct TDirection {
        int32_t code = 0; // 0 none, 1 polar, 2 cartesian, 3 spherical
        int32_t dir[3] = {0, 0, 0};
    };
    // Attack and fade of an effect; -1 leaves a field 0.
    struct TEnvelope {
        int32_t attackLength = -1, attackLevel = -1, fadeLength = -1, fadeLevel = -1;
    };

    explicit TGameController(TPadHaptics* haptics = nullptr);
    virtual ~TGameController();

    // The pad's joystick instance id, or -1 when the device is no game pad.
    int32_t OpenPad(int32_t deviceIndex);
    // The id, or 0 when no open pad has it.
    int32_t ClosePad(int32_t instanceId);
    size_t PadCount() const { return m_pads.size(); }

    bool StartRumble(int32_t length, float strength, float smallStrength);
    bool StopRumble();

    int32_t CreateHapticEffectConstant(int32_t type, const TDirection& direction, int32_t length, int32_t delay,
                                       int32_t level, const TEnvelope& envelope);
    int32_t CreateHapticEffectPeriodic(int32_t type, const TDirection& direction, int32_t length, int32_t delay,
                                       int32_t period, int32_t magnitude, int32_t offset, int32_t phase,
                                       const TEnvelope& envelope);
    int32_t CreateHapticEffectRamp(int32_t type, const TDirection& direction, int32_t length, int32_t delay,
                                   int32_t start, int32_t end, const TEnvelope& envelope);
    int32_t CreateHapticEffectLeftRight(int32_t type, int32_t length, int32_t large, int32_t small);
    int32_t CreateHapticEffectCondition(int32_t type, int32_t length, int32_t delay, int32_t rightSat,
                                        int32_t leftSat, int32_t rightCoeff, int32_t leftCoeff, int32_t deadBand,
                                        int32_t center);
    int32_t CreateHapticEffect(int32_t type, SDL_HapticEffect& effect);
    bool StartHapticEffect(int32_t id);
    bool StopHapticEffect(int32_t id);
    bool StopAllHapticEffects();
    // Whether a script's effect id names an effect created so far.
    bool HasHapticEffect(int32_t id) const;

    void SetCursorVelocityFromStick(const wxPoint& stick, int32_t threshold, int32_t acceleration);
    void SetWalkDirectionFromStick(const wxPoint& stick, int32_t threshold);
    const wxPoint& CursorVelocity() const { return m_cursorVelocity; }
    const wxPoint& WalkDirection() const { return m_walkDirection; }
    void SetWalkDirection(const wxPoint& direction) { m_walkDirection = direction; }
    bool DirectionChanged() const { return m_directionChanged; }
    void ClearDirectionChanged() { m_directionChanged = false; }

private:
    struct TPadRecord {
        _SDL_GameController* gamepad = nullptr;
        _SDL_Haptic* haptic = nullptr;
        int32_t rumbleEffect = -1;
    };
    struct THapticEffectEntry {
        int32_t id = 0;
        int32_t effect = -1;
        _SDL_Haptic* device = nullptr; // null once its pad is closed
    };
    // The pads in the order they were opened; the effects in creation order
    // and never removed, as a new effect's id is one above their count.
    using PadList = std::vector<TPadRecord>;
    using HapticEffectList = std::vector<THapticEffectEntry>;
    bool RunEffects(int32_t id, bool start);

    TPadHaptics& m_haptics;
    PadList m_pads;
    HapticEffectList m_effects;
    wxPoint m_cursorVelocity{0, 0};
    wxPoint m_walkDirection{0, 0};
    bool m_directionChanged = false;
};
