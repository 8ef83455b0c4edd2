#pragma once

// The static property System.CursorPos of scripts: the mouse position in
// game coordinates. The running game gives the accessors (its mouse
// position, and the move of the mouse that its event handling sees in the
// next frame); without them the position reads (0, 0) and a write does
// nothing.

#include <cstdint>
#include <string>

struct ScriptPoint;
struct ScriptRect;

struct TCursorAccess {
    void (*get)(int32_t& x, int32_t& y) = nullptr;
    void (*set)(int32_t x, int32_t y) = nullptr;
};
void SetCursorAccess(const TCursorAccess& access);

void OrlinGetCursorPos(ScriptPoint* result);
void OrlinSetCursorPos(const ScriptPoint* position);

// The game's statics of Tes beside the cursor: the rectangle of the window
// the game is drawn in, and the execution of the object under the cursor.
// Without the running game the rectangle reads (0, 0, 0, 0) and the
// execution does nothing.
struct TGameWindowAccess {
    void (*displayRect)(int32_t& x, int32_t& y, int32_t& width, int32_t& height) = nullptr;
    void (*executeObject)() = nullptr;
};
void SetGameWindowAccess(const TGameWindowAccess& access);

void OrlinGetDisplayResolution(ScriptRect* result);
void TesExecuteObject();

// Tes.SystemLanguage and Tes.SystemLanguageCode: the English name and the
// code of the user's language as the environment names it; "" when it
// names none the engine knows.
std::string* TesGetSystemLanguage();
std::string* TesGetSystemLanguageCode();
// Tes.Platform: the system the player runs on, always "linux".
std::string* TesGetPlatform();

// Tes.CreateEvent: a synthetic input event of a type numbered as
// CreateEventType, at a point, with two integers (the key or button and
// its device, or an axis's threshold and acceleration). The running game
// gives the poster; without it the events go nowhere.
using TSyntheticEventPoster = void (*)(int32_t type, int32_t x, int32_t y, int32_t first, int32_t second);
void SetSyntheticEventPoster(TSyntheticEventPoster poster);

void TesCreateEvent(int32_t type);
void TesCreateEventAt(int32_t type, const ScriptPoint* position);
void TesCreateEventWith(int32_t type, const ScriptPoint* position, int32_t first, int32_t second);
