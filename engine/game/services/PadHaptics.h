#pragma once

// The haptic device calls the game-pad controller makes. The SDL form talks to
// the pads' force-feedback devices; tests put a recording form in its place,
// as virtual pads have no haptic device.

#include <cstdint>

struct _SDL_GameController;
struct _SDL_Haptic;
union SDL_HapticEffect;

class TPadHaptics {
public:
    virtual ~TPadHaptics() = default;
    // The pad's haptic device, opened; null when it has none.
    virtual _SDL_Haptic* Open(_SDL_GameController* pad) = 0;
    virtual void Close(_SDL_Haptic* device) = 0;
    virtual int32_t MaxEffects(_SDL_Haptic* device) = 0;
    virtual uint32_t Features(_SDL_Haptic* device) = 0;
    virtual int32_t Axes(_SDL_Haptic* device) = 0;
    // The device's effect number, or -1.
    virtual int32_t Create(_SDL_Haptic* device, SDL_HapticEffect& effect) = 0;
    virtual bool Update(_SDL_Haptic* device, int32_t effect, SDL_HapticEffect& data) = 0;
    virtual bool Run(_SDL_Haptic* device, int32_t effect) = 0;
    virtual bool Stop(_SDL_Haptic* device, int32_t effect) = 0;
    virtual bool StopAll(_SDL_Haptic* device) = 0;
};

// The form that drives the pads' real devices.
TPadHaptics& SdlPadHaptics();
