#pragma once

// The saved form of the Lua handler registry and the running object tweens,
// kept in GameRegisteredEventHandlers across savegames: ten sections
// "kind:value" joined by ";", lists joined by ",", a mouse entry as its name
// and codes joined by "|", each object tween as nine pieces joined by "#"
// and ended by "|". Reading loses only what does not parse.

#include "game/services/TweenLists.h"

#include <string>
#include <vector>

class TTessarline;
struct TLuaHandlers;

// The four single handler names kept by the animation and text code.
struct TSingleHandlerNames {
    std::string animationStarted;
    std::string animationStopped;
    std::string textStarted;
    std::string textStopped;
};

// Object tweens whose first tween repeats are left out.
std::string WriteEventHandlerForm(const TLuaHandlers& handlers, const TSingleHandlerNames& names,
                                  const std::vector<ObjectTween>& tweens);
// A section with an empty value leaves its list or name as it was; one with
// a value replaces it. Tweens name their objects in root; true when the
// tween section had a value (tweens then holds its tweens).
bool ReadEventHandlerForm(const std::string& text, TLuaHandlers& handlers, TSingleHandlerNames& names,
                          std::vector<ObjectTween>& tweens, TTessarline* root);
// A name the form can hold: not empty and without ";", ":", "," or "|".
bool IsStorableHandlerName(const std::string& name);
