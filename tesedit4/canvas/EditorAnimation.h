#pragma once

// The property editor of one animation: a toolbar, the timeline with its
// frame strip and frame fields, a paint box on which the current frame (or
// 3D model or skeleton) plays and is edited with the pointer, and the
// animation's properties panel in place of the two. Every change goes out
// as one command text (or one group of them) through the command runner;
// link events of the animation, its mirror source, its parent and the
// property frames keep the view in step without rebuilding it.
//
// The editor owns its editable animation and data links; its widgets are
// children. UI thread only. Its drawing, canvas, frames, lists, playback
// and events live in the files EditorAnimation*.cpp beside this one.

#include "data/store/TSprite.h"
#include "data/store/TTesObjRef.h"
#include "fieldcontrols/TimelineOwner.h"
#include "window/TesEditor.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class AnimationFrameDialog;
class CommandGroup;
class Dialog;
class EditorAnimationProperties;
class EventLabelCtrl;
class IPaintBox;
class TDataLink;
class TEditableAnimation;
class TPaintBox;
class TPictureIO;
class TimelineCtrl;
class Toolbar;

// The text before a name's last run of digits and the text after its last
// digit; false for an empty name, one without a digit or of 1024
// characters or more.
bool SplitNumberedName(const wxString& name, wxString& prefix, wxString& suffix);
// The number between the prefix and the suffix when the name is exactly
// prefix, digits, suffix; false otherwise (no pattern, no wildcards).
bool ReadSequenceNumber(const wxString& name, const wxString& prefix, const wxString& suffix,
                        int32_t& number);
// A toolbar picture of the skin: ".png" at a UI scale of exactly 1, ".svg"
// otherwise; a name that carries ".png" keeps it at every scale.
std::string AnimationToolImage(const std::string& name, const char* suffix);

class EditorAnimation : public TesEditor, public TimelineOwner {
public:
    EditorAnimation();
    ~EditorAnimation() override;

    void UpdateControls() override;
    void SetParameter(const wxString& name, const wxString& value) override;
    bool HandleEvent(Event* event) override;
    void ResetWalkCycle() override;

    // --- Showing (EditorAnimation.cpp) ---
    void Refresh(int32_t changedField);
    void GotoFrame(int32_t frame);
    void SyncTimeline();
    void SyncPause();
    void SyncFramePosition();
    void SyncWalkStep();
    // Once for each animation shown, when the canvas has its size: the
    // view that shows it whole (EditorAnimation.cpp).
    void PlaceView();

    // --- Drawing (EditorAnimationDraw.cpp) ---
    static void DrawCanvas(void* context);
    // One draw of the canvas on the box, and the next one asked for while
    // it plays.
    void DrawOn(IPaintBox& box);
    void Draw() override;

    // --- Canvas interaction (EditorAnimationCanvas.cpp) ---
    bool OnMouseDown(const Event& event);
    bool OnMouseMove(const Event& event);
    bool OnMouseUp(const Event& event);
    bool OnKeyDown(const Event& event);
    void MoveFrameOffset(int32_t dx, int32_t dy);

    // --- Frames (EditorAnimationFrames.cpp) ---
    void OnAddFrameClick();
    void OnLoadEditClick();
    void OnDeleteFrameClick();
    void OnFrameDragged(int32_t target);
    void OnCentreChanged(const wxString& text);
    void OnWalkStepChanged(int32_t value);

    // --- Frame lists (EditorAnimationLists.cpp) ---
    void OnShowTimesDialogClick();
    void OnPauseChanged(int32_t value);
    void OnFramePositionChanged(const wxString& text);
    void OnLoadSequenceClick();
    // Inserts the sequence after the current frame as one undo step.
    void OnLoadSequenceClosed(bool ok, const std::vector<std::pair<wxString, int32_t>>& sequence);
    // The numbered files beside the chosen one, by number.
    std::vector<std::pair<wxString, int32_t>> ListSequence(const wxString& folder, const wxString& prefix,
                                                           const wxString& suffix) const;
    void OnFrameMenuCommand(int32_t entry);

    // --- Playback and tool states (EditorAnimationPlayback.cpp) ---
    void OnSeekClick(int32_t tool);
    void OnPlayClick();
    void OnOnionClick();
    void OnFramePosClick();
    void OnCenterClick();
    void OnWalkcycleClick();
    void OnShowAnimstudioClick();
    bool IsToolEnabled(int32_t tool) const;

    // --- Data changes and drops (EditorAnimationEvents.cpp) ---
    void OnFileDropped(const wxString& path);

    // The tools in member order; ids are what the toolbar returned.
    enum Tool : int32_t {
        kPlay,
        kEditor,
        kProperties,
        kSeekFirst,
        kSeekPrev,
        kSeekNext,
        kSeekLast,
        kAddFrame,
        kDeleteFrame,
        kEditFrame,
        kLoadSequence,
        kOnion,
        kFramePos,
        kCenter,
        kStudio,
        kWalkcycle,
        kTime,
        kZoomIn,
        kZoomOriginal,
        kZoomOut,
        kToolCount
    };

    Toolbar* GetToolbar() const { return toolbar; }
    // The zoom tools stand on the view's bar, every other tool on the
    // frames' bar.
    Toolbar& BarOf(int32_t tool) const;
    static bool IsZoomTool(int32_t tool);
    TimelineCtrl* GetTimeline() const { return timeline; }
    TPaintBox* GetPaintBox() const { return paintBox; }
    EditorAnimationProperties* GetProperties() const { return properties; }
    TEditableAnimation* GetAnimation() const { return animation; }
    int32_t ToolId(Tool tool) const { return toolIds[tool]; }
    bool IsWalkCycleMode() const { return walkCycleMode; }
    bool IsCentreMode() const { return centreMode; }
    bool IsResumePlayback() const { return resumePlayback; }
    wxPoint GetCentre() const { return {centreX, centreY}; }
    TPictureIO* GetCurrentFramePicture() const { return currentFrame; }
    // The dialog of an add or edit still open, or null.
    Dialog* GetOpenFrameDialog() const;
    static TTesObjRef& TempMirroredAnimation();

private:
    bool walkCycleMode = false;
    TEditableAnimation* animation = nullptr; // owned
    bool resumePlayback = false;
    bool showCentre = false;
    bool showStudio = false;
    bool showWalkCycle = false;
    TPictureIO* currentFrame = nullptr; // not owned
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    TDataLink* frameWatchLink = nullptr;   // owned
    TDataLink* mirrorSourceLink = nullptr; // owned
    TDataLink* parentLink = nullptr;       // owned
    bool centreMode = false;
    bool dragging = false;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t pressX = 0;
    int32_t pressY = 0;
    Toolbar* toolbar = nullptr;
    Toolbar* viewBar = nullptr;
    EventLabelCtrl* cursorLabel = nullptr;
    EventLabelCtrl* zoomLabel = nullptr;
    TimelineCtrl* timeline = nullptr;
    TPaintBox* paintBox = nullptr;
    EditorAnimationProperties* properties = nullptr;
    int32_t toolIds[kToolCount] = {};
    // The add or edit dialog open now: every way it closes runs its Cancel
    // path unless it closed with OK.
    AnimationFrameDialog* frameDialog = nullptr;
    // The object the editable animation was built for.
    TTesObjRef shownObject;
    // The shown animation waits for its view (PlaceView).
    bool viewUnplaced = false;

    void InitMembers();
    void CreateControls();
    void AddTools();
    void BindHandlers();
    void ShowEmpty();
    void RepairOnShowing(const TTesObjRef& object);
    void ClearMirroredFrames(const TTesObjRef& object);
    void BuildAnimation(const TTesObjRef& object);
    void ShowModelAnimations();
    void ShowSkeleton(const TTesObjRef& object);
    void LeaveModes();
    void HideWalkControls();
    void PadWalkSteps();
    void Redraw();
    void StopPlayback();
    void CloseFrameDialog();

    void DrawFrame(IPaintBox& box);
    void RequestNextFrame();
    void DrawModel(IPaintBox& box, TPictureIO*& picture);
    void DrawSkeleton(IPaintBox& box);
    void DrawWalkCycle(IPaintBox& box, TPictureIO* picture);
    void DrawCross(IPaintBox& box, int32_t x, int32_t y);
    int32_t FramePause(int32_t frame, const TTesObjRef& data);
    wxPoint SkeletonRoot() const;

    void WalkStepFromPointer();
    void OpenFrameDialog(AnimationFrameDialog* dialog, std::function<void(bool, const TSprite&)> closed);
    TTesObjRef CreatePropertyFrame(const TTesObjRef& object, int32_t index);
    // The added frame's picture and the renumbering after it.
    void AddFrameCommands(const TSprite& sprite, const TTesObjRef& frame, int32_t index);
    // The caption key's "%s" filled with the object's name.
    static wxString Captioned(const char* key, const TTesObjRef& object);

public:
    // step: the undo scope held open while the dialog was, which ends after
    // these; a cancel takes its commands back, so the undo list is as it was
    // before the dialog opened.
    void OnAddFrameClosed(bool ok, const TSprite& sprite, const TTesObjRef& frame, CommandGroup& step,
                          int32_t index);
    void OnEditFrameClosed(bool ok, const TSprite& sprite, const TTesObjRef& frame, bool existed,
                           CommandGroup& step);
    void OnTimesDialogOk(class Grid& grid);

private:
    void OnFieldChanged(const class TesLinkEvent& link);
    void OnFramesChanged(const class TesLinkEvent& link);
};
