#pragma once

// The editor's playing copy of one animation: the player's TCAnimation,
// looping for ever, playing the sounds of its property frames, with frame
// navigation and the frame-list edits the animation editor makes. Each
// live instance stands in EditableAnimationList, whose per-pass hook adds
// the window loop's elapsed time to it. Owned by the tool or editor that
// makes it.
//
// The active-animation object it plays is run-time state, not project
// data: its writes notify their listeners but never mark the project
// modified (TActiveStateWrite). Main thread only.

#include "game/objects/TCAnimation.h"

#include <cstdint>

class TPictureIO;
class TSprite;
class TTessarline;

// While it lives, writes to the run-time objects a canvas plays leave the
// project's modified mark as it was: the project shows no "*" for them.
class TActiveStateWrite {
public:
    explicit TActiveStateWrite(const TTesObjRef& object);
    ~TActiveStateWrite();
    TActiveStateWrite(const TActiveStateWrite&) = delete;
    TActiveStateWrite& operator=(const TActiveStateWrite&) = delete;

private:
    TTessarline* root;
    bool wasModified;
};

// The project's modified mark around the construction and destruction of
// an editable animation, which name and delete its run-time object.
class TActiveStateMark {
protected:
    explicit TActiveStateMark(const TTesObjRef& object);
    ~TActiveStateMark();
    TActiveStateMark(const TActiveStateMark&) = delete;
    TActiveStateMark& operator=(const TActiveStateMark&) = delete;
    void Remember();
    void Restore();

private:
    TTessarline* root;
    bool wasModified = false;
};

// The mark's part comes first: it is built before the TCAnimation part and
// destroyed after it.
class TEditableAnimation : private TActiveStateMark, public TCAnimation {
public:
    TEditableAnimation(const TTesObjRef& active, const TTesObjRef& animation);
    // Leaves EditableAnimationList; the frame pictures go with TCAnimation.
    ~TEditableAnimation() override;

    // As TCAnimation's, without marking the project modified.
    void Start(bool reverse, float size) override;
    // Plays the sounds of the property frames the current frame reaches.
    void Update() override;
    // Always 0: the animation restarts at the end of every loop.
    int32_t GetLoops() override { return 0; }
    bool IsPlayable() override { return playable; }

    void SetPlayable(bool on) { playable = on; }
    // What the animation covers over its whole pass, relative to its
    // position, once a canvas has measured it; false until then.
    bool GetReach(TRect& reach) const {
        reach = playReach;
        return playReachKnown;
    }
    void SetReach(const TRect& reach) {
        playReach = reach;
        playReachKnown = true;
    }
    // AnimationActive on again and the frame time from 0.
    void Activate();
    // As MsToNextFrame, for a canvas that draws only when the drawing would
    // change: a single frame that plays no sound steps to itself, and never
    // changes it (-1).
    int32_t MsToNextChange();

    // Each writes the new index (notifying) and makes its picture current,
    // or none for an invalid index.
    void GotoFrame(int32_t n);
    void GotoFirstFrame();
    void GotoLastFrame();
    // Nothing on frame 0.
    void GotoPreviousFrame();
    // Nothing on the last frame; from -1 to 0.
    void GotoNextFrame();

    // The first frame picture (null without frames), its drawing position
    // stored in AnimationCurrentSpritePos: a still preview while nothing plays.
    TPictureIO* PositionFirstFrame();

    // Keep the pictures in step with edits of AnimationSprites, which the
    // callers make through commands; an index out of range does nothing.
    // The current picture stays current where it still exists.
    void DeleteFrame(int32_t n);
    void InsertFrame(int32_t n, const TSprite& sprite);
    void ReloadFrame(int32_t n);

private:
    bool playable = true;
    TRect playReach;
    bool playReachKnown = false;

    int32_t FrameCount() const { return int32_t(m_frames.size()); }
    void SetCurrentIndex(int32_t index);
    void SetFrameCount();
    void PlayFrameSound(const TTesObjRef& property);
};

// The window loop's pass hook: adds the elapsed milliseconds to every
// animation of EditableAnimationList, front to back.
void AdvanceEditableAnimations(int32_t elapsedMs);
