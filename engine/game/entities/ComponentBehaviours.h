#pragma once

// The script behaviours that behaviour components (type 8) of the game, its
// scenes, interfaces, buttons and characters name: the component's settings
// name a compiled class derived from the kind's engine class ("sh"), and the
// class's constructor takes the owner's wrapper and the entity first (as far
// as it declares them), every further parameter from the member of its name.
// Component data is game data: settings that do not parse, another type, an
// unknown class or a failing constructor make nothing. Main thread.

#include "data/store/TTesObjRef.h"

#include <cstdint>

class ButtonBehaviour;
class CharacterBehaviour;
class GameBehaviour;
class InterfaceBehaviour;
class SceneBehaviour;

// The behaviour with one reference, or null. entity -1: none.
GameBehaviour* MakeGameComponentBehaviour(const TTesObjRef& game, const TTesObjRef& component);
SceneBehaviour* MakeSceneComponentBehaviour(const TTesObjRef& scene, const TTesObjRef& component,
                                            int64_t entity);
InterfaceBehaviour* MakeInterfaceComponentBehaviour(const TTesObjRef& interface, const TTesObjRef& component,
                                                    int64_t entity);
ButtonBehaviour* MakeButtonComponentBehaviour(const TTesObjRef& button, const TTesObjRef& component,
                                              int64_t entity);
CharacterBehaviour* MakeCharacterComponentBehaviour(const TTesObjRef& character, const TTesObjRef& component,
                                                    int64_t entity);
