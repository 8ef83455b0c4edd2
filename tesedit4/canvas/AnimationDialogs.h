#pragma once

// The dialogs the animation editor opens belong to the application
// dialogs, a higher library: it registers their factories at start-up. The
// editor asks for a dialog here and, without a registered factory, logs and
// changes nothing. UI thread only.

#include "data/store/TSprite.h"
#include "data/store/TTesObjRef.h"
#include "fieldcontrols/FieldDialogs.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TEditableAnimation;

// The frame dialog: the graphic dialog bound to a property frame, whose
// sound and action it edits, with the frame's picture controls.
class AnimationFrameDialog : public GraphicDialog {
public:
    explicit AnimationFrameDialog(const std::string& title) : GraphicDialog(title) {}
    virtual void SetPropertyFrame(const TTesObjRef& frame) = 0;
    virtual void ShowPictureControls(bool show) = 0;
    // The frame's sprite to start from.
    virtual void LoadSprite(const TSprite& sprite) = 0;
};

// A numbered picture sequence before it is loaded: the paths in order.
class LoadSequenceDialog : public Dialog {
public:
    explicit LoadSequenceDialog(const std::string& title) : Dialog(title) {}
    virtual void SetSequence(const std::vector<std::pair<wxString, int32_t>>& entries) = 0;
};

// Compares the shown animation with another one to align their centres.
class AnimationStudioDialog : public Dialog {
public:
    explicit AnimationStudioDialog(const std::string& title) : Dialog(title) {}
    // Not owned; the studio stops it and returns it to its frame on Restore.
    virtual void SetAnimation(TEditableAnimation* animation) = 0;
    virtual void Restore() = 0;
    virtual void GetCentre(float& x, float& y) const = 0;
};

struct AnimationDialogFactories {
    std::function<AnimationFrameDialog*()> frame;
    std::function<LoadSequenceDialog*()> sequence;
    std::function<AnimationStudioDialog*()> studio;
};

// Empty factories restore "none".
void SetAnimationDialogFactories(AnimationDialogFactories factories);
// Null, with a log line, when the factory is missing.
AnimationFrameDialog* NewAnimationFrameDialog();
LoadSequenceDialog* NewLoadSequenceDialog();
AnimationStudioDialog* NewAnimationStudioDialog();
