#pragma once

// The members of the Character class that reach the character's running
// instance (where its spoken text goes, its current animation), and those
// through which scripts look at running animations and measure and draw
// with fonts: ActiveAnimation's current picture and the font manager's
// fonts by their font objects. Without a running game (no graphics host)
// every animation and font query reads as empty.

#include <cstdint>
#include <string>

class TTesObjRef;
struct ScriptPoint;
struct ScriptRect;
struct ScriptSpriteValue;

// The running game's picture of the character: its current animation
// picture, scaled by the character's size, relative to its position; false
// when the character is not running.
using TCharacterPictureHook = bool (*)(const TTesObjRef& character, ScriptRect& picture);
void SetCharacterPictureHook(TCharacterPictureHook hook);

// Character.TextPosition: the top centre of the picture; (0, 0) when the
// character is not running.
void CharacterGetTextPosition(ScriptPoint* result, void* self);

// ActiveAnimation.GetSize: (width, height) of the current frame's picture;
// (0, 0) without one.
void ActiveAnimationGetSize(ScriptPoint* result, void* self);
// ActiveAnimation.GetInnerSize: the first part of the picture's sprite as
// corner and extent; zeros without one.
void ActiveAnimationGetInnerSize(ScriptRect* result, void* self);
// ActiveAnimation.GetCurrentSprite: a copy of the current frame's sprite;
// an empty sprite without one.
void ActiveAnimationGetCurrentSprite(ScriptSpriteValue* result, void* self);
// Character.CurrentAnimation: the character's current animation object,
// wrapped; null when the object names none (no running character).
void* CharacterGetCurrentAnimation(void* self);

// Font.Current (the font manager's current font object, or null),
// LineHeight, Dimension and Draw (left-aligned at the point); a font the
// manager has not loaded measures (0, 0) and draws nothing.
void* FontGetCurrent();
int32_t FontGetLineHeight(void* self);
void FontDimension(ScriptPoint* result, void* self, const std::string* text);
void FontDraw(void* self, const std::string* text, const ScriptPoint* position, float alpha);
