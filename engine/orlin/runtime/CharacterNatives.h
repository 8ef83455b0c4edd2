#pragma once

// The members of the Character class that reach the character's running
// instance: where its spoken text goes.

class TTesObjRef;
struct ScriptPoint;
struct ScriptRect;

// The running game's picture of the character: its current animation
// picture, scaled by the character's size, relative to its position; false
// when the character is not running.
using TCharacterPictureHook = bool (*)(const TTesObjRef& character, ScriptRect& picture);
void SetCharacterPictureHook(TCharacterPictureHook hook);

// Character.TextPosition: the top centre of the picture; (0, 0) when the
// character is not running.
void CharacterGetTextPosition(ScriptPoint* result, void* self);
