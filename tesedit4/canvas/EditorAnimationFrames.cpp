// Adding, editing, deleting and moving frames, the centre and walk-step
// fields, and the numbered names of picture sequences.

#include "canvas/EditorAnimation.h"
#include "canvas/SpriteText.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"
#include "datalayer/ValueWriters.h"

#include "canvas/AnimationDialogs.h"
#include "canvas/TEditableAnimation.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "lua/ObjectReferences.h"
#include "platform/Log.h"
#include "ui/toolkit/BaseContainer.h"

#include <algorithm>
#include <memory>

namespace {

// Turns the timeline's frame actions into commands on the edited animation, and splits and reads
// the numbered file names of picture sequences. Pictures and walk steps are found by list
// position, while a property frame carries its frame index as a field; adding, deleting or moving
// a frame therefore has to renumber the property frames too. Deleting and dragging collect their
// commands in a group, close it and only then dispatch the link events that update the canvas. The
// add and edit dialogs instead share a group with their close handler, which stays open as long as
// the dialog.
constexpr size_t kMaxNumberedName = 1024;

// Only 0 to 9 count, not the digits of other scripts, so a run accepted here is one that stol can
// read.
bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// On text that is no number, out keeps its old value.
bool ParseWholeInt(const wxString& text, int32_t& out) {
    long value = 0;
    if (!text.ToLong(&value, 10)) return false;
    out = int32_t(value);
    return true;
}

// The frame's walk step, property frame and picture go; the property frames
// after it move one place down.
void DeleteFrame(const TTesObjRef& object, int32_t f) {
    TFloatList steps;
    object.GetFloats(xn::AnimationWalkSteps, steps);
    // The walk-step list may be shorter than the sprite list; a frame without an entry of its own
    // has none to remove.
    if (f < int32_t(steps.size())) TEditCommand::RemoveValue(object, xn::AnimationWalkSteps, f).Run();
    TObjectVector frames;
    object.GetLinks(xn::AnimationPropertyFrames, 0, frames);
    for (const TTesObjRef& frame : frames) {
        // Deleting frame 2 with property frames at 1, 2 and 4 leaves 1, deletes the second and
        // moves the third to 3. The loop runs over a list read beforehand, so deleting an object
        // does not disturb it.
        const int32_t index = frame.GetInt(xn::AnimationFrameIndex);
        if (index == f)
            TEditCommand::DeleteObject(frame).Run();
        else if (index > f)
            RunSetValueCommand(frame, xn::AnimationFrameIndex, index - 1);
    }
    TEditCommand::RemoveValue(object, xn::AnimationSprites, f).Run();
}

} // namespace

// Sprite paths come from file names and drops: quoted as a Lua string, a
// quote, a backslash or a per cent sign stays a character of the path.
bool SplitNumberedName(const wxString& name, wxString& prefix, wxString& suffix) {
    const std::wstring text(name.wc_str());
    // The outputs are appended to, not assigned, so callers pass empty strings; on false they are
    // left untouched.
    if (text.empty() || text.size() >= kMaxNumberedName) return false;
    size_t last = text.size();
    while (last > 0 && !IsDigit(text[last - 1]))
        --last;
    if (last == 0) return false;
    suffix += wxString(text.substr(last).c_str());
    // The last run of digits is the number: "img2_07.png" gives prefix "img2_" and suffix ".png",
    // and the 2 stays in the prefix.
    size_t first = last - 1;
    while (first > 0 && IsDigit(text[first - 1]))
        --first;
    if (first > 0) prefix += wxString(text.substr(0, first).c_str());
    return true;
}

bool ReadSequenceNumber(const wxString& name, const wxString& prefix, const wxString& suffix,
                        int32_t& number) {
    const std::wstring text(name.wc_str()), head(prefix.wc_str()), tail(suffix.wc_str());
    // At least one character must remain between prefix and suffix. This also keeps the
    // subtractions below from wrapping around, and an overlap of the two from matching.
    if (text.size() <= head.size() + tail.size()) return false;
    if (text.compare(0, head.size(), head) != 0) return false;
    if (text.compare(text.size() - tail.size(), tail.size(), tail) != 0) return false;
    const std::wstring digits = text.substr(head.size(), text.size() - head.size() - tail.size());
    // Nine digits reach at most 999999999, which fits int32_t, so stol cannot throw. "walk012.png"
    // between "walk" and ".png" reads as 12, and so does "walk12.png".
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), IsDigit)) return false;
    number = int32_t(std::stol(digits));
    return true;
}

// --- Adding and editing ---

void EditorAnimation::OpenFrameDialog(AnimationFrameDialog* dialog,
                                      std::function<void(bool, const TSprite&)> closed) {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) root = GlobalRootContainer();
    // Stored before the dialog shows, so that CloseFrameDialog can reach it from a link event
    // while it is open.
    frameDialog = dialog;
    // Escape, the close button and a closing editor all close it with 0:
    // every close but OK runs the Cancel path.
    dialog->ShowModal(root, [this, closed, dialog](char result) {
        // Cleared before the handler runs: the handler dispatches link events, and one that calls
        // CloseFrameDialog must not close this dialog a second time.
        frameDialog = nullptr;
        closed(result == 1, dialog->GetSprite());
    });
}

Dialog* EditorAnimation::GetOpenFrameDialog() const {
    return frameDialog;
}

void EditorAnimation::CloseFrameDialog() {
    if (frameDialog != nullptr) frameDialog->Close(0);
    frameDialog = nullptr;
}

void EditorAnimation::OnAddFrameClick() {
    if (animation == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"Can't add frame, no animation selected.");
        return;
    }
    AnimationFrameDialog* dialog = NewAnimationFrameDialog();
    if (dialog == nullptr) return;
    const TTesObjRef object = GetObject();
    const int32_t c = timeline->GetCurrentFrame();
    // A model keeps its frames, so the property frame goes to the current one; a picture animation
    // gets a new frame behind it. Current frame 3 gives 3 or 4, and -1 gives 0 either way.
    const int32_t k = std::max(0, animation->HasModel() ? c : c + 1);
    // The new frame, the dialog's edits and its close are one step, open
    // while the dialog is.
    auto step = std::make_shared<CommandGroup>(Captioned("CmdAddAnimationFrame%s", object));
    // Created after the group is opened, so that cancelling the group takes the property frame
    // back as well.
    const TTesObjRef frame = CreatePropertyFrame(object, k);
    dialog->ShowPictureControls(animation->UsesFrames());
    dialog->SetPropertyFrame(frame);
    // The lambda's copy of step keeps the group alive after this method returns. Close comes after
    // the handler, whose own commands still belong to the step.
    OpenFrameDialog(dialog, [this, frame, k, step](bool ok, const TSprite& sprite) {
        OnAddFrameClosed(ok, sprite, frame, *step, k);
        step->Close();
    });
}

// A new property frame of the animation for the frame index, named after
// the animation, silent.
TTesObjRef EditorAnimation::CreatePropertyFrame(const TTesObjRef& object, int32_t index) {
    const TTesObjRef frame =
        TEditCommand::CreateObject(eAnimationFrames, object, xn::AnimationPropertyFrames).RunForObject();
    // A failed creation is handed on as an empty reference; the close handlers test for it.
    if (frame.IsEmpty()) return frame;
    TEditCommand::SetName(frame, object.GetName().ToWx() + L" - Property Frame").Run();
    TEditCommand::SetValue(frame, xn::AnimationFrameIndex, TCommandValue::Int(index)).Run();
    TEditCommand::SetValue(frame, xn::AnimationFrameSoundVolume, TCommandValue::Int(0)).Run();
    TEditCommand::SetValue(frame, xn::AnimationFrameSoundBalance, TCommandValue::Int(0)).Run();
    return frame;
}

void EditorAnimation::OnLoadEditClick() {
    if (animation == nullptr) return;
    AnimationFrameDialog* dialog = NewAnimationFrameDialog();
    if (dialog == nullptr) return;
    const TTesObjRef object = GetObject();
    const int32_t c = timeline->GetCurrentFrame();
    TObjectVector frames;
    object.GetLinks(xn::AnimationPropertyFrames, 0, frames);
    TTesObjRef frame;
    for (const TTesObjRef& candidate : frames)
        if (candidate.GetInt(xn::AnimationFrameIndex) == c) {
            frame = candidate;
            break;
        }
    // The close handler needs this: a frame made for the dialog is taken back if it ends up empty,
    // one that was there before is deleted.
    const bool existed = !frame.IsEmpty();
    // What is left of a new frame's creation and of the dialog's edits is
    // one step with its close, open while the dialog is.
    auto step = std::make_shared<CommandGroup>(Captioned("CmdEditAnimationFrame%s", object));
    if (!existed) frame = CreatePropertyFrame(object, c);
    dialog->ShowPictureControls(animation->UsesFrames());
    dialog->SetPropertyFrame(frame);
    if (!animation->UsesFrames())
        dialog->SetTitle(tr("EditAnimationFrameTitle"));
    else if (currentFrame != nullptr)
        dialog->LoadSprite(TSprite(*currentFrame));
    OpenFrameDialog(dialog, [this, frame, existed, step](bool ok, const TSprite& sprite) {
        OnEditFrameClosed(ok, sprite, frame, existed, *step);
        step->Close();
    });
}

// --- Deleting and moving ---

void EditorAnimation::OnDeleteFrameClick() {
    const int32_t c = timeline->GetCurrentFrame();
    // A model may have its current frame beyond GetDuration, so the upper bound holds for pictures
    // alone.
    if (animation == nullptr || (c >= animation->GetDuration() && !animation->HasModel())) {
        if (GetLogLevel() >= 0) Log(0, L"Can't delete frame, no animation or no valid frame selected.");
        return;
    }
    const TTesObjRef object = GetObject();
    // Highest index first, which relies on the selection being in ascending order. For 2 and 5,
    // removing 5 leaves 2 in place; removing 2 first would make 5 name the former frame 6.
    std::vector<int32_t> doomed = timeline->GetSelectedFrames();
    std::reverse(doomed.begin(), doomed.end());
    {
        CommandGroup group(CommandGroup::kNamedAfterLast);
        for (const int32_t f : doomed)
            if (f >= 0) DeleteFrame(object, f);
    }
    DispatchLinkEvents();
}

void EditorAnimation::OnFrameDragged(int32_t t) {
    if (animation == nullptr) return;
    const TTesObjRef object = GetObject();
    const int32_t c = timeline->GetCurrentFrame();
    const bool model = animation->HasModel();
    TSpriteList sprites;
    const int32_t n = object.GetSprites(xn::AnimationSprites, sprites);
    // t is a gap between frames, not a frame, so t == n is valid and means behind the last one. A
    // model has no sprite list to check against and gets the lower bounds only.
    if (c < 0 || (c >= n && !model) || t < 0 || (t > n && !model)) return;
    const wxString caption = wxString::FromStdString(tr("CmdMoveAnimationSprite%s"));
    {
        CommandGroup group(wxString::Format(caption.wc_str(), object.GetName().ToWx().wc_str()));
        if (!model)
            TEditCommand::InsertValue(object, xn::AnimationSprites, TCommandValue::Sprite(sprites[size_t(c)]),
                                      t)
                .Run();
        TObjectVector frames;
        object.GetLinks(xn::AnimationPropertyFrames, 0, frames);
        for (const TTesObjRef& frame : frames) {
            const int32_t e = frame.GetInt(xn::AnimationFrameIndex);
            int32_t moved = e;
            // Dragging frame 1 to gap 4 puts it at 3, because its old place closes, and moves 2
            // and 3 to 1 and 2. Dragging frame 3 to gap 1 puts it at 1 and moves 1 and 2 to 2 and
            // 3. Frames outside the span keep their index.
            if (e == c)
                moved = c < t ? t - 1 : t;
            else if (c < e && e < t)
                moved = e - 1;
            else if (t <= e && e < c)
                moved = e + 1;
            if (moved != e) RunSetValueCommand(frame, xn::AnimationFrameIndex, moved);
        }
        // The copy is already in the list, so an insert before c has pushed the original to c + 1;
        // an insert behind it has not moved it.
        if (!model) TEditCommand::RemoveValue(object, xn::AnimationSprites, t < c ? c + 1 : c, true).Run();
    }
    DispatchLinkEvents();
    timeline->SetCurrentFrame(t);
    GotoFrame(t);
}

// --- The timeline's fields ---

void EditorAnimation::OnCentreChanged(const wxString& text) {
    if (animation == nullptr) return;
    const int comma = text.Find(wxString(L","));
    if (comma < 0) return;
    int32_t x = 0, y = 0;
    // Both halves must parse before anything is written: "120,-8" sets the point, "120," changes
    // nothing.
    if (!ParseWholeInt(text.Left(comma), x) || !ParseWholeInt(text.Mid(comma + 1), y)) return;
    TEditCommand::SetValue(GetObject(), xn::AnimationCenter, TCommandValue::Point(wxPoint(x, y))).Run();
    centreX = x;
    centreY = y;
}

void EditorAnimation::OnWalkStepChanged(int32_t value) {
    if (animation == nullptr) return;
    const int32_t c = animation->GetCurrentFrameIndex();
    // Only an existing entry is changed; a frame beyond the end of the walk-step list gets none
    // from here.
    if (c < 0 || c >= GetObject().GetListCount(xn::AnimationWalkSteps)) return;
    TEditCommand::SetElement(GetObject(), xn::AnimationWalkSteps, TCommandValue::Fixed(value), c).Run();
}
