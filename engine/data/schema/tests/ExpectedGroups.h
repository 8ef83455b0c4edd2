// What each type group must hold, typed apart from the schema rows so that a
// row lost, added or given a wrong range shows up as a count that differs.
#pragma once

#include <cstdint>

#include "data/schema/GameTables.h"

struct TExpectedGroup {
    int tableIndex;
    int declaredFields; // rows in the group's field list
    int fieldsAt209;    // fields laid out for the current version
    bool defaults, completed, text;
    // FNV-1a over each row's id, type, target, storage and four range bounds
    // (as 32-bit little-endian values), taken from the reference listing.
    uint64_t rowDigest;
};

// In creation order, the game object first. The game object's GameBehaviours
// links components, as the editor stores them (the listing names the blocks'
// table, whose links the readers would drop).
inline constexpr TExpectedGroup kExpectedGroups[] = {
    {eGameObject, 177, 165, true, true, false, 0xa918db4adcd7bcbfu},
    {eLoadings, 4, 4, false, false, false, 0x9d7610203bb06a8fu},
    {eCharacters, 69, 63, true, true, false, 0x8ae68c5d6253203bu},
    {eInterfaces, 28, 25, true, true, false, 0x9b558e892e9fe6aau},
    {eButtons, 32, 30, true, true, false, 0x1e9657e2df5b60c5u},
    {eFonts, 21, 21, true, false, false, 0xdcde182141bbc9c0u},
    {eScenes, 32, 32, true, true, false, 0xee298bdc5de67a9du},
    {ePoints, 3, 3, false, false, false, 0x983a320734508b70u},
    {eObjects, 38, 36, true, true, false, 0xa854d0be6598cacfu},
    {eActions, 5, 5, true, false, false, 0xa05d3bdea800ab46u},
    {eActionParts, 9, 9, true, false, true, 0x2ef662af5192bf9u},
    {eAnimations, 25, 21, true, false, false, 0xf4db686f92fc8ac2u},
    {eConditions, 11, 7, true, false, false, 0x6551f4dd61187756u},
    {eDialogs, 2, 2, false, false, false, 0xd37c0dce7c75f27cu},
    {eDialogParts, 17, 16, true, true, false, 0x4269a2856f65c608u},
    {eSprites, 1, 1, false, false, false, 0x9e7397a650c68954u},
    {eTexts, 2, 1, false, false, true, 0x953ad644cdf5f843u},
    {eCursors, 5, 2, true, false, false, 0x5883f34ec42c3c9au},
    {eCommentSets, 2, 1, false, false, false, 0x8eadc432c867919cu},
    {eOutfits, 36, 31, true, false, false, 0x6bdd0fde1ac197b7u},
    {eLanguages, 0, 0, false, false, false, 0xcbf29ce484222325u},
    {eTextLanguages, 3, 3, false, false, false, 0xeb8db5c104686164u},
    {eValues, 7, 6, false, false, false, 0x7f2b8c923a9fdf19u},
    // New emitters get no field defaults, so the table installs no handler.
    {eParticles, 56, 51, false, false, false, 0x242a9c591a1c6f0au},
    {eParticleContainers, 7, 7, true, false, false, 0xddd18bc3de77de1au},
    {eActiveTexts, 13, 12, true, false, false, 0xd74e017f8f11a18au},
    {eActiveActions, 7, 7, true, false, false, 0x88133b3a34832f6au},
    {eActiveAnimations, 16, 16, true, false, false, 0xc9f35ec34eb9fcau},
    {eCommentSetEntries, 2, 2, true, false, false, 0xe439d3fe85baed1au},
    {eAnimationFrames, 5, 5, true, false, false, 0xcefa508688aa81aau},
    {eWaySystems, 3, 3, false, false, false, 0x60be20c6dd7e7f21u},
    {eScripts, 2, 2, true, false, false, 0x14b663ec1e079b63u},
    {eInterfaceClasses, 1, 1, false, false, false, 0x8b8cc761e7e3283au},
    {eActionAreas, 3, 3, false, false, false, 0xd1be50a8a37d4082u},
    {eAreaActions, 5, 5, true, false, false, 0x83be6f35c39a14ebu},
    {eScriptVariables, 5, 5, false, false, false, 0xe89d19488b78ffacu},
    // The fields' own ranges are open (from 140), so the current layout keeps
    // them even though the table itself is only written for 140 to 144.
    {eModels, 2, 2, false, false, false, 0x98dfc6816532b270u},
    {eShaders, 3, 3, true, false, false, 0xac980c3d947908eu},
    {eAudioBusses, 8, 8, false, false, false, 0x62561b87255f1d0du},
    {eEvents, 3, 3, false, false, false, 0x245d30759443f4ffu},
    {ePlugins, 4, 4, false, false, false, 0xeb053f32abdfe631u},
    {eBlockContainers, 5, 5, false, false, false, 0x9c933332552c2969u},
    {eBlocks, 6, 6, true, false, false, 0x9929b7db5a2c9870u},
    {eCurves, 2, 2, true, false, false, 0xe4604241ea44af53u},
    {eComponents, 4, 4, true, false, false, 0x806baf126480f786u},
};
