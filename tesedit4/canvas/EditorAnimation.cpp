// Construction, the shown object and the four synchronisations of the
// timeline with the playing animation.

#include "canvas/EditorAnimation.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "animation/BonesSystem.h"
#include "animation/model/T3DModel.h"
#include "animation/model/T3DModelCache.h"
#include "animation/model/T3DModelInstance.h"
#include "application/EditorUiScale.h"
#include "canvas/AnimationDialogs.h"
#include "canvas/TEditableAnimation.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "fieldcontrols/EventLabelCtrl.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "lua/ObjectReferences.h"
#include "paintbox/TPaintBox.h"
#include "panels/EditorAnimationProperties.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/UiScale.h"
#include "window/TesComboBox.h"
#include "window/Toolbar.h"

#include <cmath>

namespace {

// BuildAnimation looks for the copy under this name only while its shared reference is empty. Once
// in use, the copy bears the name of the animation shown.
constexpr const wchar_t* kTempMirroredName = L"<TempMirroredAnimation>";

// One tool of the frame bar. The tool value is also the index into toolIds, so rows can be
// reordered without touching the handlers.
struct ToolRow {
    EditorAnimation::Tool tool;
    ToolbarType kind;
    const char* image;
    const char* tooltip;
    bool separatorBefore;
};

// The bar's order; Play's place in it differs from its member order.
constexpr ToolRow kTools[] = {
    {EditorAnimation::kEditor, kToolRadio, "toolbar_anim/anim_editor", "AnimationEditorTip", false},
    {EditorAnimation::kProperties, kToolRadio, "toolbar_anim/anim_properties", "AnimationPropertiesTip",
     false},
    {EditorAnimation::kSeekFirst, kToolButton, "toolbar_anim/anim_seekfirst", "AnimationSeekFirstFrameTip",
     true},
    {EditorAnimation::kSeekPrev, kToolButton, "toolbar_anim/anim_steprewind", "AnimationSeekPrevFrameTip",
     false},
    {EditorAnimation::kPlay, kToolToggle, "toolbar_anim/anim_play", "AnimationPlayTip", false},
    {EditorAnimation::kSeekNext, kToolButton, "toolbar_anim/anim_stepforward", "AnimationSeekNextFrameTip",
     false},
    {EditorAnimation::kSeekLast, kToolButton, "toolbar_anim/anim_seeklast", "AnimationSeekLastFrameTip",
     false},
    {EditorAnimation::kAddFrame, kToolButton, "toolbar_anim/anim_addframe.png", "AnimationAddFrameTip", true},
    {EditorAnimation::kDeleteFrame, kToolButton, "toolbar_anim/anim_deleteframe.png",
     "AnimationDeleteFrameTip", false},
    {EditorAnimation::kEditFrame, kToolButton, "toolbar_anim/anim_editframe", "AnimationEditLoadFrameTip",
     false},
    {EditorAnimation::kLoadSequence, kToolButton, "toolbar_anim/anim_loadsequence",
     "AnimationLoadFrameSequenceTip", false},
    {EditorAnimation::kOnion, kToolToggle, "toolbar_anim/anim_onion", "AnimationOnionSkinTip", true},
    {EditorAnimation::kFramePos, kToolToggle, "toolbar_anim/anim_framepos", "AnimationFramePositionTip",
     false},
    {EditorAnimation::kCenter, kToolToggle, "toolbar_anim/anim_center", "AnimationCenterTip", false},
    {EditorAnimation::kStudio, kToolButton, "toolbar_anim/anim_studio", "AnimationStudioTip", false},
    {EditorAnimation::kWalkcycle, kToolToggle, "toolbar_anim/anim_walkcycle", "AnimationWalkCycleTip", false},
    {EditorAnimation::kTime, kToolButton, "toolbar_anim/anim_time", "AnimationTimeTip", false},
};

// Returns the link it was given, so InitMembers can create and wire it in one expression. The
// editor keeps ownership and deletes the link in its destructor.
TDataLink* WatchingLink(TDataLink* link, Container* owner) {
    link->SetHandler(owner);
    link->SetWatching(true);
    return link;
}

} // namespace

// A name that already has ".png" stays a PNG at any scale, with the suffix set before the
// extension: "anim_addframe.png" with "_disabled" gives "anim_addframe_disabled.png". A name
// without it gets .png at scale 1 and .svg at any other scale, so such an image must exist in both
// formats.
std::string AnimationToolImage(const std::string& name, const char* suffix) {
    const std::string ext = UiScale() == 1.0f ? ".png" : ".svg";
    const size_t dot = name.rfind(".png");
    if (dot != std::string::npos) return SkinImagePath() + name.substr(0, dot) + suffix + ".png";
    return SkinImagePath() + name + suffix + ext;
}

// One reference for all editors. BuildAnimation fills it on first need and overwrites the copy's
// fields on each later build of a mirrored animation.
TTesObjRef& EditorAnimation::TempMirroredAnimation() {
    static TTesObjRef temp;
    return temp;
}

// CreateControls also creates paintBox, through AddTools, so the canvas settings can only follow
// it.
EditorAnimation::EditorAnimation() {
    InitMembers();
    CreateControls();
    paintBox->ClearSuspended();
    paintBox->SetCanvasSize(wxSize(-1, -1));
    paintBox->SetFlagA(true);
    paintBox->SetFlagB(false);
    paintBox->SetDrawCallback(&EditorAnimation::DrawCanvas, this);
}

EditorAnimation::~EditorAnimation() {
    CloseFrameDialog();
    // The models the editor showed go with it: a use of every cached model
    // is given back, and the one only the editor's animation held is freed
    // once that animation lets go of its instance.
    T3DModelCache::Get().ReleaseAll();
    delete animation;
    animation = nullptr;
    // The links have this editor as their handler, so they must not outlive it.
    TDataLink::Delete(frameWatchLink);
    TDataLink::Delete(mirrorSourceLink);
    TDataLink::Delete(parentLink);
}

void EditorAnimation::InitMembers() {
    frameWatchLink = WatchingLink(new TDataLink(eAnimationFrames), this);
    mirrorSourceLink = WatchingLink(new TDataLink(), this);
    parentLink = WatchingLink(new TDataLink(), this);
}

void EditorAnimation::CreateControls() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    toolbar = new Toolbar(false, "toolbar");
    column->Add(toolbar, 0, 0);
    // The view's pointer position and zoom under the frame tools: beside
    // them a narrow editor squeezed their numbers to a sliver.
    viewBar = new Toolbar(false, "toolbar");
    column->Add(viewBar, 1, 0);
    // Creates paintBox, which is added to the column further down, so this call can't move below
    // that line.
    AddTools();
    timeline = new TimelineCtrl(this);
    column->Add(timeline, 2, 0);
    timeline->SetMinSize(kUnsetSize, 32);
    column->Add(paintBox, 3, 1);
    properties = new EditorAnimationProperties();
    properties->SetVisible(false);
    // Shares row 3 with the canvas. Only one of the two is meant to be visible; the handlers of
    // kEditor and kProperties swap them.
    column->Add(properties, 3, 1);
    toolbar->EnableLayout();
    viewBar->EnableLayout();
    // Comes last because the handlers are attached to the tools, the canvas and the timeline,
    // which must all exist by now.
    BindHandlers();
}

// Decides which bar a tool belongs to: BarOf looks for these three on viewBar and for the others
// on toolbar. A new tool on viewBar has to be added here, or its handler would be looked up on the
// wrong bar.
bool EditorAnimation::IsZoomTool(int32_t tool) {
    return tool == kZoomIn || tool == kZoomOriginal || tool == kZoomOut;
}

Toolbar& EditorAnimation::BarOf(int32_t tool) const {
    return IsZoomTool(tool) ? *viewBar : *toolbar;
}

void EditorAnimation::AddTools() {
    for (const ToolRow& row : kTools) {
        if (row.separatorBefore) toolbar->AddSeparator();
        toolIds[row.tool] =
            toolbar->AddTool(row.kind, AnimationToolImage(row.image, ""),
                             AnimationToolImage(row.image, "_disabled"), tr(row.tooltip), 0, false);
    }
    toolbar->AddControl(new EmptySpace(10000, 20), 0, 9999);
    viewBar->AddControl(new EmptySpace(10000, 20), 0, 9999);
    // Created here and not in CreateControls, because the two labels take the canvas by reference.
    paintBox = new TPaintBox();
    cursorLabel = new EventLabelCtrl(*paintBox, "CursorPositionChanged");
    viewBar->AddControl(cursorLabel, 1, -1);
    const struct {
        Tool tool;
        const char* image;
        const char* tooltip;
    } zooms[] = {{kZoomIn, "toolbar/zoomin", "ZoomInButton"},
                 {kZoomOriginal, "toolbar/zoomoriginal", "ZoomOriginalButton"},
                 {kZoomOut, "toolbar/zoomout", "ZoomOutButton"}};
    for (const auto& zoom : zooms)
        toolIds[zoom.tool] =
            viewBar->AddTool(kToolButton, AnimationToolImage(zoom.image, ""), "", tr(zoom.tooltip), 1, false);
    zoomLabel = new EventLabelCtrl(*paintBox, "ZoomChanged");
    viewBar->AddControl(zoomLabel, 1, -1);
}

void EditorAnimation::BindHandlers() {
    paintBox->AddHandler(kEventLeftDown, [this](Event* e) { return OnMouseDown(*e); });
    paintBox->AddHandler(kEventLeftUp, [this](Event* e) { return OnMouseUp(*e); });
    paintBox->AddHandler(kEventMove, [this](Event* e) { return OnMouseMove(*e); });
    paintBox->AddHandler(kEventKeyDown, [this](Event* e) { return OnKeyDown(*e); });
    // Attaches an action to a tool on its own bar. Tools other than kEditor and the zoom tools
    // also get a check that asks IsToolEnabled. toolIds must be filled before this runs.
    const auto on = [this](Tool tool, std::function<void()> action) {
        BarOf(tool).Handlers(toolIds[tool]).push_back(std::move(action));
        if (tool != kEditor && !IsZoomTool(tool))
            toolbar->EnableCheck(toolIds[tool]) = [this, tool] { return IsToolEnabled(tool); };
    };
    on(kEditor, [this] {
        paintBox->SetVisible(true);
        viewBar->SetVisible(true);
        timeline->SetVisible(true);
        properties->SetVisible(false);
        SetNeedsLayout();
    });
    // The exact reverse of the kEditor handler. A control added to one view has to be switched in
    // both, or it stays behind when the user changes view.
    on(kProperties, [this] {
        paintBox->SetVisible(false);
        viewBar->SetVisible(false);
        timeline->SetVisible(false);
        properties->SetVisible(true);
        SetNeedsLayout();
        paintBox->SetNeedsLayout();
    });
    for (Tool seek : {kSeekFirst, kSeekPrev, kSeekNext, kSeekLast})
        on(seek, [this, seek] { OnSeekClick(seek); });
    on(kPlay, [this] { OnPlayClick(); });
    on(kAddFrame, [this] { OnAddFrameClick(); });
    on(kDeleteFrame, [this] { OnDeleteFrameClick(); });
    on(kEditFrame, [this] { OnLoadEditClick(); });
    on(kLoadSequence, [this] { OnLoadSequenceClick(); });
    on(kOnion, [this] { OnOnionClick(); });
    on(kFramePos, [this] { OnFramePosClick(); });
    on(kCenter, [this] { OnCenterClick(); });
    on(kStudio, [this] { OnShowAnimstudioClick(); });
    on(kWalkcycle, [this] { OnWalkcycleClick(); });
    on(kTime, [this] { OnShowTimesDialogClick(); });
    on(kZoomIn, [this] { paintBox->Zoom(1); });
    on(kZoomOriginal, [this] { paintBox->Zoom(0); });
    on(kZoomOut, [this] { paintBox->Zoom(-1); });

    // The timeline's events carry their value in different members: x holds a frame number, a
    // pause or a walk step, payload holds a centre or a frame position, and amount holds the menu
    // command.
    timeline->AddHandler(kEventFrameDragged, [this](Event* e) {
        OnFrameDragged(e->x);
        return true;
    });
    timeline->AddHandler(kEventCurrentFrameChanged, [this](Event* e) {
        GotoFrame(e->x);
        return true;
    });
    timeline->AddHandler(kEventOnionFrameChanged, [this](Event*) {
        Redraw();
        return false;
    });
    timeline->AddHandler(kEventCenterChanged, [this](Event* e) {
        OnCentreChanged(e->payload);
        return true;
    });
    timeline->AddHandler(kEventPauseChanged, [this](Event* e) {
        OnPauseChanged(e->x);
        return true;
    });
    timeline->AddHandler(kEventFramePositionChanged, [this](Event* e) {
        OnFramePositionChanged(e->payload);
        return true;
    });
    timeline->AddHandler(kEventWalkStepChanged, [this](Event* e) {
        OnWalkStepChanged(e->x);
        return true;
    });
    timeline->AddHandler(kEventFrameCommand, [this](Event* e) {
        OnFrameMenuCommand(e->amount);
        return true;
    });
}

void EditorAnimation::Redraw() {
    paintBox->SetNeedsLayout();
}

void EditorAnimation::UpdateControls() {
    // -1 stands for no particular field, so an animation already built for the same object is
    // kept.
    Refresh(-1);
}

// --- Showing ---

void EditorAnimation::ShowEmpty() {
    // -1 is also what BuildAnimation and SyncPause show when there is no picture to take a pause
    // from.
    timeline->SetPause(-1);
    timeline->SetFramePosition(0, 0);
    timeline->SetCenter(0, 0);
    timeline->SetFrameCount(0);
    timeline->SetMirrored(false);
    timeline->SetFramesLocked(false);
    timeline->PauseField()->SetEnabled(false);
    currentFrame = nullptr;
}

// Shows the current object. If it is already shown and has an animation, only a change of model,
// outfit model or mirror leads to a rebuild; other fields return early and leave playback and
// modes alone. Otherwise the old animation is deleted and everything is built anew. currentFrame
// is cleared with it, since it points to a picture obtained from that animation.
void EditorAnimation::Refresh(int32_t changedField) {
    const TTesObjRef object = GetObject();
    // A mirrored animation plays its copy: the object shown is what counts.
    if (animation != nullptr && shownObject == object) {
        // A model's animation index picks the model instance the canvas plays.
        const bool rebuild =
            changedField == xn::AnimationModelFile || changedField == xn::AnimationModelName ||
            changedField == xn::AnimationModelAnimIndex || changedField == xn::OutfitModelFiles ||
            changedField == xn::AnimationMirror || changedField == xn::OutfitModel;
        if (!rebuild) return;
    }
    if (animation != nullptr && changedField == xn::OutfitModel) animation->SetModelAnimation(nullptr);
    delete animation;
    animation = nullptr;
    currentFrame = nullptr;
    // Must be worked out before shownObject is overwritten. A rebuild of the same object leaves
    // the flag false, so the author's scroll position survives a change of model.
    viewUnplaced = !object.IsEmpty() && shownObject != object;
    shownObject = object;
    if (object.IsEmpty()) {
        ShowEmpty();
    } else {
        // The repairs come before the build, so the timeline and the animation are filled from the
        // corrected data.
        RepairOnShowing(object);
        parentLink->SetObject(object.GetParent(), -1);
        timeline->SetMirrored(!object.GetLink(xn::AnimationMirror).IsEmpty());
        BuildAnimation(object);
        centreX = object.GetPoint(xn::AnimationCenter).x;
        centreY = object.GetPoint(xn::AnimationCenter).y;
    }
    LeaveModes();
    TObjectVector frames;
    // Without an object the list stays empty, which clears the action frames of the animation
    // shown before.
    if (!object.IsEmpty()) object.GetLinks(xn::AnimationPropertyFrames, 0, frames);
    timeline->SetActionFrames(frames);
    properties->SetObject(object);
}

// A newly shown animation stands in the middle of the canvas: its current
// frame's picture, or its centre where it has none, at the zoom the author
// left. A skeleton and a model are placed in the box by their drawing, so
// their view goes back to the canvas's origin. A box not laid out yet waits
// for its size.
void EditorAnimation::PlaceView() {
    if (!viewUnplaced || animation == nullptr) return;
    const float w = std::trunc(paintBox->width), h = std::trunc(paintBox->height);
    // The flag is still set here, so a later call tries again once the canvas has a size.
    if (w <= 0 || h <= 0) return;
    viewUnplaced = false;
    int32_t x = 0, y = 0;
    float zoom = 1.0f;
    paintBox->GetView(&x, &y, &zoom);
    if (animation->HasSpine() || animation->HasModel()) {
        x = y = 0;
    } else {
        float middleX = float(centreX), middleY = float(centreY);
        TPictureIO* picture = animation->GetPicture();
        if (picture != nullptr) {
            // The picture is loaded first because its width and height are read next.
            picture->EnsureLoaded(false);
            middleX = float(picture->GetPosition().x) + float(picture->GetWidth()) / 2;
            middleY = float(picture->GetPosition().y) + float(picture->GetHeight()) / 2;
        }
        // The view offset counts zoomed pixels, so the middle is scaled before half the canvas is
        // taken off. With a canvas 800 wide, zoom 2 and a middle at 100, x is 200 - 400 = -200,
        // which puts the middle at canvas pixel 400.
        x = int32_t(std::lround(middleX * zoom - w / 2));
        y = int32_t(std::lround(middleY * zoom - h / 2));
    }
    paintBox->SetView(x, y, zoom);
    paintBox->NotifyOffsetChanged();
}

// The fixes an object needs to be shown, each one command, made once per
// object shown (a rebuild of the same object finds nothing left to fix).
void EditorAnimation::RepairOnShowing(const TTesObjRef& object) {
    // With the centre tool switched off, a stored centre is set back to the origin. The comparison
    // keeps an animation that is already there from getting a command each time it is shown.
    if (!showCentre && object.GetPoint(xn::AnimationCenter) != wxPoint(0, 0))
        TEditCommand::SetValue(object, xn::AnimationCenter, TCommandValue::Point(wxPoint(0, 0))).Run();
    // A mirrored animation plays a copy of its source, so frames of its own would not be played.
    if (!object.GetLink(xn::AnimationMirror).IsEmpty()) ClearMirroredFrames(object);
}

void EditorAnimation::ClearMirroredFrames(const TTesObjRef& object) {
    TObjectVector frames;
    object.GetLinks(xn::AnimationPropertyFrames, 0, frames);
    if (frames.empty() && object.GetListCount(xn::AnimationWalkSteps) == 0 &&
        object.GetListCount(xn::AnimationSprites) == 0)
        return;
    // Opened only after the early return, so an animation with nothing to clear makes no group. It
    // must stay in scope until the last command below.
    CommandGroup group(CommandGroup::kNamedAfterLast);
    // The lists have no empty value to clear to: each is set empty.
    TEditCommand::SetValue(object, xn::AnimationWalkSteps, TCommandValue::List({})).Run();
    // The links were collected before the first command, so deleting frames does not disturb this
    // loop.
    for (const TTesObjRef& frame : frames)
        TEditCommand::DeleteObject(frame).Run();
    TEditCommand::ClearValue(object, xn::AnimationPropertyFrames).Run();
    // Runs from the end because each removal moves the later sprites down: three sprites go in the
    // order 2, 1, 0. Counting upwards would skip some.
    for (int32_t i = object.GetListCount(xn::AnimationSprites) - 1; i >= 0; --i)
        TEditCommand::RemoveValue(object, xn::AnimationSprites, i).Run();
}

// Creates the playing animation and fills the timeline from it. A plain animation plays its own
// object. A mirrored one plays the shared temporary copy, filled from its source, while the
// run-time object is still created for the animation shown. The last part then sets up the
// timeline by kind: model, skeleton or single pictures.
void EditorAnimation::BuildAnimation(const TTesObjRef& object) {
    TTessarline* data = object.GetRoot();
    const TTesObjRef source = object.GetLink(xn::AnimationMirror);
    TTesObjRef played = object;
    if (!source.IsEmpty()) {
        TTesObjRef& temp = TempMirroredAnimation();
        // A copy that already exists in the data is taken over; a new one is created only if the
        // name is not found.
        if (temp.IsEmpty() && !data->FindObjectByName(temp, eAnimations, kTempMirroredName)) {
            const bool wasModified = data->IsModified();
            temp = data->CreateObject(eAnimations, TTesObjRef(), -1, true);
            temp.SetName(TUtf8String::FromWx(kTempMirroredName));
            temp.SetMarked(true);
            data->SetModified(wasModified);
        }
        const bool wasModified = data->IsModified();
        // The copy takes the source's fields first; the direction, name and parent of the shown
        // animation are set afterwards, or the source's values would replace them. The modified
        // state is saved before and put back after, because filling the copy is no edit by the
        // author.
        temp.CopyFieldsFrom(source, false, nullptr);
        temp.SetInt(xn::AnimationDirection, object.GetInt(xn::AnimationDirection), kSetQuiet);
        temp.SetName(object.GetName());
        TSpriteList sprites;
        temp.GetSprites(xn::AnimationSprites, sprites);
        for (TSprite& sprite : sprites)
            sprite.SetFlag2(true);
        // The loop changed only the local list, so it has to be written back to the copy.
        temp.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
        temp.SetParentRef(object.GetParent().GetRef());
        data->SetModified(wasModified);
        played = temp;
        // Watching the source lets the editor hear of changes made there, since the copy does not
        // follow them by itself.
        mirrorSourceLink->SetObject(source, -1);
    } else {
        // Drops the source of a mirrored animation shown before.
        mirrorSourceLink->Unregister();
    }
    // The run-time object is no change of the project; only a model's
    // corrected speed is.
    const bool wasModified = data->IsModified();
    const TTesObjRef active = data->CreateActiveObject(eActiveAnimations, object);
    animation = new TEditableAnimation(active, played);
    if (!animation->HasModel()) data->SetModified(wasModified);
    animation->LoadAllFrames();
    // Frame 0 is selected before the picture is fetched, so the pause and position shown below
    // belong to the first frame.
    animation->GotoFrame(0);
    currentFrame = animation->GetPicture();
    timeline->SetPause(currentFrame != nullptr ? currentFrame->GetPause() : -1);
    const wxPoint at = currentFrame != nullptr ? currentFrame->GetPosition() : wxPoint(0, 0);
    timeline->SetFramePosition(at.x, at.y);
    timeline->SetCenter(object.GetPoint(xn::AnimationCenter).x, object.GetPoint(xn::AnimationCenter).y);
    SyncWalkStep();
    resumePlayback = false;
    if (animation->HasModel()) {
        ShowModelAnimations();
        // Cleared again for a model: there is no picture whose pause or position could be edited,
        // and SyncFramePosition returns early on null.
        currentFrame = nullptr;
        timeline->SetFrameCount(animation->GetDuration());
        timeline->PauseField()->SetEnabled(false);
        timeline->SetFramesLocked(true);
    } else if (animation->HasSpine()) {
        ShowSkeleton(object);
    } else {
        timeline->SetFrameCount(animation->GetDuration());
        timeline->PauseField()->SetEnabled(object.GetBool(xn::AnimationUseIndividualPause));
        timeline->SetFramesLocked(false);
    }
}

// The index written is the animation's position in the model.
void EditorAnimation::ShowModelAnimations() {
    // The names must be added in the model's own order, because their place in the list is the
    // index stored. The list is filled before UpdateFromData, and without a model it is left
    // empty.
    TesComboBox& names = *properties->modelAnimIndex;
    names.Clear();
    T3DModelInstance* instance = animation->GetModelAnimation();
    T3DModel* model = instance != nullptr ? instance->GetModel() : nullptr;
    if (model != nullptr)
        for (const wxString& name : model->GetAnimationNames()) names.Append(name.ToUtf8());
    names.UpdateFromData();
}

void EditorAnimation::ShowSkeleton(const TTesObjRef& object) {
    currentFrame = nullptr;
    BonesSystem* skeleton = animation->GetSkeleton();
    if (skeleton == nullptr) return;
    TesComboBox& files = *properties->modelFile;
    files.Clear();
    for (const wxString& file : skeleton->GetFiles()) files.Append(file.ToUtf8());
    wxString path = object.GetPathWx(xn::AnimationModelFile);
    // Stored paths may use backslashes. They are turned into slashes before the search, so that
    // "a\b.json" can match a file listed as "a/b.json".
    path.Replace(L"\\", L"/");
    int32_t file = FindComboItem(files, path.ToUtf8());
    // A missing choice is the author's data to fix: one command, with undo.
    if (file < 0 && files.GetCount() > 0) {
        TEditCommand::SetValue(object, xn::AnimationModelFile,
                               TCommandValue::Text(wxString::FromStdString(files.GetItem(0)->text)))
            .Run();
        file = 0;
    }
    files.UpdateFromData();
    TesComboBox& names = *properties->modelName;
    names.Clear();
    const std::vector<std::string> animationNames = skeleton->GetAnimationNames(file);
    names.AppendStrings(animationNames);
    std::string name = std::string(object.GetString(xn::AnimationModelName).c_str());
    // Only an empty name is replaced by the first animation. A name that is not in the list is
    // left as the author wrote it.
    if (name.empty() && !animationNames.empty()) {
        name = animationNames[0];
        TEditCommand::SetValue(object, xn::AnimationModelName,
                               TCommandValue::Text(wxString::FromStdString(name)))
            .Run();
    }
    names.UpdateFromData();
    const bool mirrored = !object.GetLink(xn::AnimationMirror).IsEmpty();
    const float seconds = skeleton->GetInstanceDuration(animation->GetTrack());
    // The timeline counts 30 frames a second plus the one at time zero: 2 seconds give 61 frames,
    // numbered 0 to 60. SyncTimeline uses the same formula; if the two differed, it would set the
    // count again after the build.
    timeline->SetFrameCount(int32_t(seconds * 30.0f + 1.0f));
    timeline->PauseField()->SetEnabled(!mirrored);
    timeline->SetFramesLocked(true);
}

void EditorAnimation::HideWalkControls() {
    timeline->WalkStepField()->SetVisible(false);
    timeline->WalkCycleResetButton()->SetVisible(false);
    timeline->UpdateSize();
    timeline->SetNeedsLayout();
}

// Refresh calls this after each rebuild, so play, centre and walk cycle mode don't carry over to
// the next animation. The onion skin and frame position tools keep their state.
void EditorAnimation::LeaveModes() {
    toolbar->CheckTool(toolIds[kPlay], false);
    toolbar->CheckTool(toolIds[kCenter], false);
    centreMode = false;
    if (walkCycleMode) {
        toolbar->CheckTool(toolIds[kWalkcycle], false);
        walkCycleMode = false;
        HideWalkControls();
    }
    timeline->WalkStepField()->SetEnabled(true);
    timeline->WalkCycleResetButton()->SetEnabled(true);
}

void EditorAnimation::SetParameter(const wxString& name, const wxString& value) {
    // Any value other than "true", in upper or lower case, switches the option off. The parameter
    // names must match exactly.
    const bool on = value.CmpNoCase(L"true") == 0;
    bool* flag = nullptr;
    Tool tool = kCenter;
    if (name == wxString(L"ShowAnimationCenter")) {
        // This flag does more than enable the tool: while it is false, RepairOnShowing resets the
        // centre of each animation shown.
        flag = &showCentre;
    } else if (name == wxString(L"ShowAnimationStudio")) {
        flag = &showStudio;
        tool = kStudio;
    } else if (name == wxString(L"ShowAnimationWalkCycle")) {
        flag = &showWalkCycle;
        tool = kWalkcycle;
    }
    if (flag == nullptr) {
        if (GetLogLevel() > 1) Log(2, L"Invalid parameter '%s' for animation editor.", name.wc_str());
        return;
    }
    *flag = on;
    toolbar->EnableTool(toolIds[tool], on);
}

// --- Synchronisation ---

void EditorAnimation::GotoFrame(int32_t frame) {
    // Moves the animation to a frame chosen on the timeline, the opposite direction of
    // SyncTimeline. A skeleton is placed by time, so frame 45 becomes 1.5 seconds. Only the
    // picture kind updates currentFrame and the frame position.
    if (animation == nullptr) return;
    if (animation->HasModel()) {
        animation->SetModelFrame(frame);
    } else if (animation->HasSpine()) {
        if (BonesSystem* skeleton = animation->GetSkeleton())
            skeleton->SetTime(animation->GetTrack(), float(frame) / 30.0f);
        SyncPause();
    } else {
        animation->GotoFrame(frame);
        currentFrame = animation->GetPicture();
        SyncPause();
        SyncFramePosition();
    }
    SyncWalkStep();
    Redraw();
}

void EditorAnimation::SyncTimeline() {
    // Carries the state of the playing animation to the timeline. The frame count of a model or
    // skeleton is compared first and set only when it differs.
    if (animation == nullptr) return;
    if (animation->HasModel()) {
        if (timeline->GetFrameCount() != animation->GetDuration())
            timeline->SetFrameCount(animation->GetDuration());
        timeline->SetCurrentFrame(animation->GetModelFrame());
    } else if (animation->HasSpine()) {
        BonesSystem* skeleton = animation->GetSkeleton();
        if (skeleton != nullptr) {
            const int32_t n = int32_t(skeleton->GetInstanceDuration(animation->GetTrack()) * 30.0f + 1.0f);
            if (timeline->GetFrameCount() != n) timeline->SetFrameCount(n);
            // The time is cut down to whole frames: 1.51 seconds is 45.3 and shows frame 45.
            timeline->SetCurrentFrame(int32_t(skeleton->GetInstanceTime(animation->GetTrack()) * 30.0f));
        }
    } else {
        timeline->SetCurrentFrame(animation->GetFrameIndex());
        // Keeps currentFrame on the picture now playing, which SyncPause and SyncFramePosition
        // read.
        currentFrame = animation->GetPicture();
    }
}

void EditorAnimation::SyncPause() {
    int32_t pause = currentFrame != nullptr ? currentFrame->GetPause() : -1;
    // A skeleton has no current picture, so its pause comes from the animation's list, by timeline
    // frame. With three pauses stored, frame 3 is past the end and shows -1.
    if (animation != nullptr && animation->HasSpine()) {
        TIntList pauses;
        animation->GetAnimationRef().GetInts(xn::AnimationPauses, pauses);
        const int32_t current = timeline->GetCurrentFrame();
        if (current >= 0 && current < int32_t(pauses.size())) pause = pauses[size_t(current)];
    }
    // The field is written only when the value differs, so a sync without news leaves it
    // untouched.
    if (pause != timeline->PauseField()->GetValue()) timeline->SetPause(pause);
}

void EditorAnimation::SyncFramePosition() {
    // Null for models and skeletons, whose position fields are left as they are.
    if (currentFrame == nullptr) return;
    const wxPoint at = currentFrame->GetPosition();
    if (at.x != timeline->FramePosXField()->GetValue() || at.y != timeline->FramePosYField()->GetValue())
        timeline->SetFramePosition(at.x, at.y);
}

void EditorAnimation::SyncWalkStep() {
    if (animation == nullptr) return;
    const int32_t c = animation->GetCurrentFrameIndex();
    TFloatList steps;
    animation->GetAnimationRef().GetFloats(xn::AnimationWalkSteps, steps);
    // A frame without a stored step leaves the field as it was, so the last step shown stays
    // visible.
    if (c < 0 || c >= int32_t(steps.size())) return;
    // Steps are stored as floats but shown as whole numbers: 2.75 appears as 2.
    const int32_t step = int32_t(steps[size_t(c)]);
    if (step != timeline->WalkStepField()->GetValue()) timeline->SetWalkStep(step);
}
