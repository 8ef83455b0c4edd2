#pragma once

// The playback state of one running animation, shared by the player's running
// instances (TGAnimation, THAnimation) and the editor's animation editor. It
// keeps no clock: its owner adds the frame time to the elapsed time and calls
// NextFrame once per game frame. Everything scripts, savegames and the
// console may read lives in the active-animation object (table
// ActiveAnimations), written without notification; the animation data object
// is only read.
//
// Frames come from one picture per sprite, from a skeleton track, or from a
// 3D model: an outfit's model renders into a picture of its own
// (T3DModelInstance), which is drawn like a frame. A model that cannot be
// loaded leaves neither model nor frames: the animation is timed as one
// without frames and shows nothing until it is stopped.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class BonesSystem;
class T3DModelInstance;
class TPictureIO;
class TPicturePreloadQueue;
class TShader;

// The picture preloader while the renderer runs its threads; null otherwise.
TPicturePreloadQueue* RunningPreloader();

class TCAnimation {
public:
    // Builds the frame source; suspended until Start.
    TCAnimation(const TTesObjRef& active, const TTesObjRef& animation);
    virtual ~TCAnimation();
    TCAnimation(const TCAnimation&) = delete;
    TCAnimation& operator=(const TCAnimation&) = delete;

    virtual void Start(bool reverse, float size);
    // Whether the picture of the frame being left may give up its GPU sprite.
    virtual bool IsLastLoop();
    // After every change of the current frame.
    virtual void Update() {}
    // Passes left: 0 endless, 1 the last one.
    virtual int32_t GetLoops();
    // Whether a random wait may end.
    virtual bool IsPlayable() { return true; }

    // The entity lets go of the running instance; the last owner hides it
    // (RunningAnimations.cpp).
    void ReleaseOwner(uint32_t entity);

    // --- Playback (TCAnimation.cpp) ---
    void NextFrame(bool force);
    void SeekFrame(int32_t frame);
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }
    void SetSuspended(bool suspended) { m_suspended = suspended; }
    bool IsSuspended() const { return m_suspended; }
    void SetStartedByUser(bool byUser);
    // A size of -1 leaves AnimationSize.
    void SetPositionAndSize(const wxPoint& position, float size);
    void SetElapsedSeconds(float seconds) { m_elapsed = static_cast<int32_t>(seconds * 1000.0f); }
    void AddElapsed(float milliseconds) { m_elapsed = static_cast<int32_t>(float(m_elapsed) + milliseconds); }
    int32_t GetElapsed() const { return m_elapsed; }
    // Queues the frame pictures with the preloader: by frame index, or all at
    // priority 999.
    void QueueFramesForPreload(bool lowPriority);
    void LoadAllFrames();
    void ReleaseAllFrames();

    // --- Queries ---
    TTesObjRef GetAnimationRef() const { return m_animation; }
    const TTesObjRef& GetActiveObject() const { return m_active; }
    TPictureIO* GetPicture() const { return m_current; }
    int32_t GetFrameIndex() const;
    int32_t GetCurrentFrameIndex() const { return m_model != nullptr ? m_modelFrame : GetFrameIndex(); }
    bool HasValidFrame() const;
    // Frames, the skeleton's duration in 30ths of a second, or the model
    // animation's length in ticks.
    int32_t GetDuration() const;
    int32_t GetCurrentPause() const;
    // The milliseconds of elapsed time until NextFrame(false) moves the
    // animation on: 0 when it is due, and for a skeleton's or a model's,
    // which move on at every call; -1 when it never will by itself (not
    // active, or a frame held by a pause below 0).
    int32_t MsToNextFrame();
    // The current pause and the part of it that has passed (0 to 1).
    float GetFrameProgress(int32_t& pause) const;
    bool IsInactive() const;
    bool IsWaiting() const;
    bool IsEndless() const;
    bool IsLoopRandom() const;
    bool IsRandomOrder() const;
    bool HasMove() const;
    bool IsPreloaded() const;
    bool HasModel() const { return m_model != nullptr; }
    bool HasSpine() const { return m_skeleton != nullptr; }
    bool UsesFrames() const { return m_skeleton == nullptr && m_model == nullptr; }
    size_t GetFrameCount() const { return m_frames.size(); }
    TPictureIO* GetFrame(size_t index) const { return m_frames[index].get(); }
    BonesSystem* GetSkeleton() const { return m_skeleton; }
    int32_t GetTrack() const { return m_track; }
    bool IsOutfitAnimation() const { return m_outfitAnimation; }
    T3DModelInstance* GetModelAnimation() const { return m_model; }
    // Draws the instance's picture from now on; null: no model.
    void SetModelAnimation(T3DModelInstance* model);
    // 0 for a frame outside the model animation's length.
    void SetModelFrame(int32_t frame);
    int32_t GetModelFrame() const { return m_modelFrame; }

    // Skeleton time with per-frame pauses (AnimationPauses) and back.
    float SkeletonToPlayTime(float seconds) const;
    float PlayToSkeletonTime(float seconds) const;

    // --- Drawing (TCAnimationDrawing.cpp) ---
    // colour is 0x00BBGGRR (-1 white); alpha 0 to 1 as the pictures take it.
    void Draw(const float* transform, int32_t colour, int32_t modelArgument, TShader* shader, float alpha);
    void DrawSkeleton(const float* transform, int32_t colour, const std::vector<TCAnimation*>& mix,
                      bool poseOnly, float alpha);
    // The top-left corner of the current picture; (0, 0) without one.
    wxPoint GetFramePosition();
    // The part of a model's picture that the model covers, with a margin, on
    // the target; empty before the model was first drawn.
    TRect GetModelBounds();
    bool IsDrawable() const { return m_skeleton != nullptr || m_model != nullptr || m_current != nullptr; }
    bool HasContent() const { return IsDrawable(); }
    void EnsureFrameLoaded();
    // A point relative to the drawn frame's corner as a pixel of the picture:
    // divided by the size. False, and nothing computed, at size 0.
    bool MapToFramePixel(const wxPoint& offset, wxPoint& pixel) const;

protected:
    void RestartLoop();
    void StepFrame();
    bool IsAtEnd() const;
    void EndPass(int32_t loops);
    void BeginRandomWait();
    float GetSize() const;

    TTesObjRef m_active;
    TTesObjRef m_animation;
    std::vector<std::unique_ptr<TPictureIO>> m_frames;
    TPictureIO* m_current = nullptr;
    BonesSystem* m_skeleton = nullptr;
    int32_t m_track = -1;
    T3DModelInstance* m_model = nullptr;
    TPictureIO* m_modelPicture = nullptr;
    int32_t m_modelFrame = 0;
    // A draw moved the model animation's frames and no update has looked at
    // them yet: what it reached fires once, however many updates follow.
    bool m_modelFrameDrawn = false;
    bool m_outfitAnimation = false;
    int32_t m_elapsed = 0;
    bool m_paused = false;
    bool m_suspended = true;

private:
    void BuildSkeleton(const TTesObjRef& parent);
    void BuildModel(const TTesObjRef& outfit);
    void DrawModel(int32_t facingAngle);
    double GetModelSpeed() const;
    void StepFrameAnimation(bool force);
    bool FrameStepDue(int32_t pause, int32_t index, bool force) const;
    int32_t FirstFrame() const;
    int32_t LastFrame() const;
    void SetIndex(int32_t index);
};
