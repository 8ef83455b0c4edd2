// What each type group must hold, typed apart from the schema rows so that a
// row lost, added or given a wrong range shows up as a count that differs.
#pragma once

#include "data/schema/GameTables.h"

struct TExpectedGroup {
    int tableIndex;
    int declaredFields; // rows in the group's field list
    int fieldsAt209;    // fields laid out for the current version
    bool defaults, completed, text;
};

// In creation order, the game object first.
inline constexpr TExpectedGroup kExpectedGroups[] = {
    {eGameObject, 177, 165, true, true, false},
    {eLoadings, 4, 4, false, false, false},
    {eCharacters, 69, 63, true, true, false},
    {eInterfaces, 28, 25, true, true, false},
    {eButtons, 32, 30, true, true, false},
    {eFonts, 21, 21, true, false, false},
    {eScenes, 32, 32, true, true, false},
    {ePoints, 3, 3, false, false, false},
    {eObjects, 38, 36, true, true, false},
    {eActions, 5, 5, true, false, false},
    {eActionParts, 9, 9, true, false, true},
    {eAnimations, 25, 21, true, false, false},
    {eConditions, 11, 7, true, false, false},
    {eDialogs, 2, 2, false, false, false},
    {eDialogParts, 17, 16, true, true, false},
    {eSprites, 1, 1, false, false, false},
    {eTexts, 2, 1, false, false, true},
    {eCursors, 5, 2, true, false, false},
    {eCommentSets, 2, 1, false, false, false},
    {eOutfits, 36, 31, true, false, false},
    {eLanguages, 0, 0, false, false, false},
    {eTextLanguages, 3, 3, false, false, false},
    {eValues, 7, 6, false, false, false},
    // New emitters get no field defaults, so the table installs no handler.
    {eParticles, 56, 51, false, false, false},
    {eParticleContainers, 7, 7, true, false, false},
    {eActiveTexts, 13, 12, true, false, false},
    {eActiveActions, 7, 7, true, false, false},
    {eActiveAnimations, 16, 16, true, false, false},
    {eCommentSetEntries, 2, 2, true, false, false},
    {eAnimationFrames, 5, 5, true, false, false},
    {eWaySystems, 3, 3, false, false, false},
    {eScripts, 2, 2, true, false, false},
    {eInterfaceClasses, 1, 1, false, false, false},
    {eActionAreas, 3, 3, false, false, false},
    {eAreaActions, 5, 5, true, false, false},
    {eScriptVariables, 5, 5, false, false, false},
    // The fields' own ranges are open (from 140), so the current layout keeps
    // them even though the table itself is only written for 140 to 144.
    {eModels, 2, 2, false, false, false},
    {eShaders, 3, 3, true, false, false},
    {eAudioBusses, 8, 8, false, false, false},
    {eEvents, 3, 3, false, false, false},
    {ePlugins, 4, 4, false, false, false},
    {eBlockContainers, 5, 5, false, false, false},
    {eBlocks, 6, 6, true, false, false},
    {eCurves, 2, 2, true, false, false},
    {eComponents, 4, 4, true, false, false},
};
