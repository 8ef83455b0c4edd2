/*
 * Forwards each haptic call to SDL and turns SDL's results into the interface's: null for no
 * device, true for success. The one stateless object is shared by its callers, and the devices it
 * opens are theirs to close.
 */
#include "game/services/PadHaptics.h"

#include <SDL.h>

namespace {

class TSdlPadHaptics final : public TPadHaptics {
public:
    SDL_Haptic* Open(SDL_GameController* pad) override {
        SDL_Joystick* joystick = SDL_GameControllerGetJoystick(pad);
        // SDL answers -1 on an error, so comparing with SDL_TRUE turns that away too.
        if (joystick == nullptr || SDL_JoystickIsHaptic(joystick) != SDL_TRUE) return nullptr;
        return SDL_HapticOpenFromJoystick(joystick);
    }
    void Close(SDL_Haptic* device) override { SDL_HapticClose(device); }
    int32_t MaxEffects(SDL_Haptic* device) override { return SDL_HapticNumEffects(device); }
    uint32_t Features(SDL_Haptic* device) override { return SDL_HapticQuery(device); }
    int32_t Axes(SDL_Haptic* device) override { return SDL_HapticNumAxes(device); }
    int32_t Create(SDL_Haptic* device, SDL_HapticEffect& effect) override {
        return SDL_HapticNewEffect(device, &effect);
    }
    bool Update(SDL_Haptic* device, int32_t effect, SDL_HapticEffect& data) override {
        // SDL reports success as 0 and failure as a negative number.
        return SDL_HapticUpdateEffect(device, effect, &data) == 0;
    }
    // The 1 is the iteration count: the effect plays once.
    bool Run(SDL_Haptic* device, int32_t effect) override { return SDL_HapticRunEffect(device, effect, 1) == 0; }
    bool Stop(SDL_Haptic* device, int32_t effect) override { return SDL_HapticStopEffect(device, effect) == 0; }
    bool StopAll(SDL_Haptic* device) override { return SDL_HapticStopAll(device) == 0; }
};

} // namespace

TPadHaptics& SdlPadHaptics() {
    static TSdlPadHaptics haptics;
    return haptics;
}
