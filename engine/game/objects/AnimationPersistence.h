#pragma once

// What the rest of the game asks of the running list beyond playback: which
// running animations a savegame keeps and how they come back after a load,
// holding them still while a menu scene is shown, and the lookups and
// descriptions of the debug console. A running animation is saved by saving
// its active-animation object (the savegame writes the data objects that are
// not marked temporary), and rebuilt from it. Main thread only.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TCAnimation;
class TTessarline;

// Before a savegame is written: animations that are preloaded, or that an
// action part started and that still play, keep their active-animation
// object with its elapsed time; all others (those their owners start again
// after a load) are marked temporary and stay out of the savegame.
void PrepareAnimationsForSave();
void PrepareAnimationForSave(TCAnimation& instance);
// After a savegame's data has been loaded: the running list is emptied and
// built anew from the ActiveAnimations table, each instance going on where
// it stood (nothing is started again).
void RestoreAnimations();
// The same from the ActiveAnimations table of that game.
void RestoreAnimationsFrom(TTessarline& root);

// Entering a menu scene from a scene holds every animation that does not
// belong to a menu scene where it stands; leaving the menu lets them go on.
void SuspendAnimationsForMenu();
void ResumeAnimationsAfterMenu();
void ResumeAnimationAfterMenu(TCAnimation& instance);

// Lookups by name (compared on the UTF-8 form, case-sensitively); empty
// handles when nothing matches.
TTesObjRef FindSceneObjectAnimation(const TTesObjRef& scene, const wxString& name);
TTesObjRef FindObjectAnimation(const TTesObjRef& scene, const wxString& objectName, const wxString& animationName);
TTesObjRef FindCharacterAnimation(const TTesObjRef& character, const wxString& name);
// Active-animation objects of running instances.
TTesObjRef FindActiveAnimationByName(const wxString& name);
TTesObjRef FindActiveAnimationByDataId(int32_t objectId);
void CollectActiveAnimations(TObjectVector& out);

// Bytes of graphics memory of every frame picture of every running instance.
int64_t GetAnimationsGraphicsMemory();
// The console's lines about the instance at that place of the running list.
void DescribeAnimation(size_t position, std::vector<wxString>& lines);
void ListRunningAnimations(std::vector<wxString>& lines, bool preloadedOnly);
// A preview of the instance in a 256 × 256 box at the point over a filled
// rectangle of the colour (0x00BBGGRR) and alpha, and its description.
void ShowAnimationInfo(size_t position, const wxPoint& topLeft, int32_t colour, std::vector<wxString>& lines,
                       bool showFirstFrame, float alpha);
