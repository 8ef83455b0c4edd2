/*
 * Creates the run-time object for an animation, pairs the two in a TEditableAnimation, loads its
 * frames, starts it and hands ownership to the caller.
 */
#include "canvas/PlayingAnimation.h"

#include "data/schema/GameTables.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"

std::unique_ptr<TEditableAnimation> PlayOnCanvas(const TTesObjRef& animation) {
    TTessarline* root = GetTessarline();
    // Checked before the guard below, so a refused call creates nothing.
    if (root == nullptr || animation.IsEmpty()) return nullptr;
    // Making the run-time object counts as a change of the data root.
    TActiveStateWrite quiet(animation);
    const TTesObjRef active = root->CreateActiveObject(eActiveAnimations, animation);
    auto playing = std::make_unique<TEditableAnimation>(active, animation);
    playing->LoadAllFrames();
    playing->Start(false, 100.0f);
    return playing;
}
