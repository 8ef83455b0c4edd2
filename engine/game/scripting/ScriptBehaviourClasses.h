#pragma once

// The game's compiled scene-object behaviour classes (derived from
// ObjectBehaviour) entered in the engine's script class table once its
// scripts are compiled, so that components name them: each with its
// constructor's parameters after the data object and the id, the hooks it
// overrides, and a constructor that reads the component's settings. Main
// thread, while a game loads.

// Enters the classes of the batch compiled last; earlier compiled entries
// of another game go.
void PublishScriptBehaviourClasses();
// Removes the entries entered for a game, for one without compiled scripts.
void WithdrawScriptBehaviourClasses();
