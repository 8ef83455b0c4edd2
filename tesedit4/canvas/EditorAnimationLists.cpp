// The frame lists edited from outside the canvas: the frame-times grid, the
// pause and position fields, what the add and edit dialogs leave when they
// close, numbered picture sequences, and the strip's menu.

#include "canvas/EditorAnimation.h"
#include "canvas/SpriteText.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"
#include "datalayer/ValueWriters.h"

#include "canvas/AnimationDialogs.h"
#include "canvas/TEditableAnimation.h"
#include "commands/CopyPasteCommands.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "filedialog/FileDialog.h"
#include "lua/ObjectReferences.h"
#include "platform/TDir.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/UiScale.h"
#include "window/FieldNumberText.h"
#include "window/Grid.h"

#include <algorithm>
#include <string>

namespace {

// Changes the animation's sprites from values typed in a grid or field, left by a dialog or chosen
// as files. Each path copies or builds a TSprite, alters it and writes it whole with SpriteSet or
// SpriteInsert, on the edited object and not on the played animation. The add and edit close
// handlers receive a command group that is still open: they first cancel what should not stay,
// then run their own commands into it, and finally dispatch the link events. Loading a sequence
// goes from file chooser to folder listing to dialog, and inserts its pictures when that dialog is
// confirmed.
TEditCommand SpriteSet(const TSprite& sprite, const TTesObjRef& object, int32_t index) {
    return TEditCommand::SetElement(object, xn::AnimationSprites, TCommandValue::Sprite(sprite), index);
}

// Like SpriteSet this only builds the command. The caller runs it, or holds it as OnTimesDialogOk
// does until all rows are read.
TEditCommand SpriteInsert(const TSprite& sprite, const TTesObjRef& object, int32_t index) {
    return TEditCommand::InsertValue(object, xn::AnimationSprites, TCommandValue::Sprite(sprite), index);
}

// A whole decimal number of the cell, else false.
bool CellNumber(const std::string& text, int32_t& out) {
    long value = 0;
    if (!wxString::FromStdString(text).ToLong(&value, 10)) return false;
    out = int32_t(value);
    return true;
}

// Whether the property frame carries a sound or an action's parts.
bool CarriesSomething(const TTesObjRef& frame) {
    // Only the file name of the sound path counts, so a path that is no more than a folder is no
    // sound.
    const wxString sound = wxFileName::GetNameOnly(frame.GetPathWx(xn::AnimationFrameSound));
    const TTesObjRef action = frame.GetLink(xn::AnimationFrameAction);
    // An action without parts counts as nothing, the same as no action.
    const int32_t parts = action.IsEmpty() ? 0 : action.GetListCount(xn::ActionActionParts);
    return !sound.IsEmpty() || parts > 0;
}

} // namespace

// The translated text is the format and has to take one string, the object's name. The name is
// passed as an argument, so a per cent sign in it stays as it is.
wxString EditorAnimation::Captioned(const char* key, const TTesObjRef& object) {
    return wxString::Format(wxString::FromStdString(tr(key)).wc_str(), object.GetName().ToWx().wc_str());
}

// --- Frame times ---

void EditorAnimation::OnShowTimesDialogClick() {
    if (animation == nullptr) return;
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) root = GlobalRootContainer();
    // Without a container there is nothing to show the dialog in, so none is built.
    if (root == nullptr) return;
    auto* dialog = new Dialog(tr("AnimationTimeTip"));
    const float s = UiScale();
    dialog->SetRect({0, 0, root->width * 0.6f, root->height * 0.8f});
    auto* column = new AlignSizer(1);
    dialog->SetSizer(column);
    auto* grid = new Grid();
    column->Add(new ScrollPane(grid));
    const int32_t frames = int32_t(animation->GetFrameCount());
    grid->Resize(frames, 5);
    const char* titles[] = {"Frame", "Pause", "Path", "X", "Y"};
    const int32_t widths[] = {40, 40, 250, 20, 20};
    for (int32_t c = 0; c < 5; ++c) {
        grid->SetColumnHeader(c, titles[c]);
        // The widths are given for scale 1; at 1.5 the path column becomes 375 wide.
        grid->SetColumnWidth(c, int32_t(float(widths[c]) * s));
    }
    for (int32_t i = 0; i < frames; ++i) {
        const TPictureIO* frame = animation->GetFrame(size_t(i));
        // The frame number is not editable, because OnTimesDialogOk takes the row as the frame's
        // index.
        grid->SetCellText(i, 0, std::to_string(i));
        grid->SetCellEditableText(i, 1, std::to_string(frame->GetPause()));
        grid->SetCellEditableText(i, 2, std::string(frame->PathRef().c_str()));
        grid->SetCellEditableText(i, 3, std::to_string(frame->GetPosition().x));
        grid->SetCellEditableText(i, 4, std::to_string(frame->GetPosition().y));
    }
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    ok->clickHandlers.push_back([this, dialog, grid] {
        // The grid sits inside the dialog, so its cells are read before the dialog closes.
        OnTimesDialogOk(*grid);
        dialog->Close(1);
    });
    cancel->clickHandlers.push_back([dialog] { dialog->Close(0); });
    buttons->Add(ok, -1, 0);
    buttons->Add(cancel, -1, 0);
    // The close result is not needed: OK has written its changes by then, and every other close
    // drops them.
    dialog->ShowModal(root, [](char) {});
}

void EditorAnimation::OnTimesDialogOk(Grid& grid) {
    if (animation == nullptr) return;
    const TTesObjRef object = GetObject();
    // Commands are collected first and run after the loop. The comparison thus reads frames that
    // no command has touched yet, and the number of changes is known when the group is named.
    std::vector<TEditCommand> commands;
    // The grid was filled when the dialog opened; the smaller count keeps both reads in range if
    // the animation has changed its length since.
    const int32_t frames = std::min(int32_t(animation->GetFrameCount()), grid.GetRowCount());
    for (int32_t i = 0; i < frames; ++i) {
        const TPictureIO* frame = animation->GetFrame(size_t(i));
        int32_t pause = 0, x = 0, y = 0;
        // A cell that is no number leaves its row as it is and says why.
        if (!CellNumber(grid.GetCellText(i, 1), pause) || !CellNumber(grid.GetCellText(i, 3), x) ||
            !CellNumber(grid.GetCellText(i, 4), y)) {
            ShowFieldMessage(tr(kMsgNotANumber));
            continue;
        }
        const std::string& path = grid.GetCellText(i, 2);
        // An unchanged row makes no command, so pressing OK without an edit changes no sprite.
        if (pause == frame->GetPause() && path == std::string(frame->PathRef().c_str()) &&
            x == frame->GetPosition().x && y == frame->GetPosition().y)
            continue;
        // Starting from the frame keeps whatever else the sprite holds besides the three values
        // set here.
        TSprite sprite(*frame);
        sprite.SetPause(pause);
        sprite.SetPath(TUtf8String::FromCStr(path.c_str()));
        sprite.SetPosition(wxPoint(x, y));
        commands.push_back(SpriteSet(sprite, object, i));
    }
    // Two or more changed rows share a named group, a single one gets an empty caption.
    CommandGroup group(commands.size() >= 2 ? wxString::FromStdString(tr("AnimationSpriteEdited"))
                                            : wxString());
    for (const TEditCommand& command : commands)
        command.Run();
}

// --- The timeline's pause and position ---

void EditorAnimation::OnPauseChanged(int32_t value) {
    if (animation == nullptr) return;
    const TTesObjRef object = GetObject();
    // The pause lives in two places: with pictures it is part of each sprite and is set for every
    // selected frame, with a spine it is an entry of AnimationPauses and is set for the current
    // frame.
    if (animation->GetPicture() != nullptr) {
        const std::vector<int32_t> selected = timeline->GetSelectedFrames();
        TSpriteList sprites;
        object.GetSprites(xn::AnimationSprites, sprites);
        for (const int32_t i : selected) {
            // Frames outside the edited object's list, and those that have this pause already, get
            // no command.
            if (i < 0 || i >= int32_t(sprites.size()) || sprites[size_t(i)].GetPause() == value) continue;
            TSprite sprite = sprites[size_t(i)];
            sprite.SetPause(value);
            SpriteSet(sprite, object, i).Run();
        }
        return;
    }
    if (!animation->HasSpine()) return;
    TIntList pauses;
    object.GetInts(xn::AnimationPauses, pauses);
    const int32_t k = timeline->GetCurrentFrame();
    if (k < 0) return;
    // SetElement needs an entry to write to, so a short list is lengthened first. With 2 pauses
    // and frame 4 current it grows to 5, entries 2 to 4 being -1, and then entry 4 gets the value.
    if (k >= int32_t(pauses.size())) {
        pauses.resize(size_t(k) + 1, -1);
        RunSetIntListCommand(object, xn::AnimationPauses, pauses);
    }
    TEditCommand::SetElement(object, xn::AnimationPauses, TCommandValue::Int(value), k).Run();
}

void EditorAnimation::OnFramePositionChanged(const wxString& text) {
    if (animation == nullptr || animation->GetPicture() == nullptr) return;
    const int comma = text.Find(wxString(L","));
    if (comma < 0) return;
    long x = 0, y = 0;
    if (!text.Left(comma).ToLong(&x, 10) || !text.Mid(comma + 1).ToLong(&y, 10)) return;
    TSprite sprite(*animation->GetPicture());
    // Text that names the present position makes no command.
    if (sprite.GetPosition() == wxPoint(int32_t(x), int32_t(y))) return;
    sprite.SetPosition(wxPoint(int32_t(x), int32_t(y)));
    // The sprite comes from the played animation and the index from the strip, so both have to
    // stand on the same frame here.
    SpriteSet(sprite, GetObject(), timeline->GetCurrentFrame()).Run();
}

// --- The add and edit dialogs' close ---

void EditorAnimation::OnAddFrameClosed(bool ok, const TSprite& sprite, const TTesObjRef& frame,
                                       CommandGroup& step, int32_t index) {
    // A property frame that carries nothing is no part of the new frame.
    if (!ok || frame.IsEmpty() || !CarriesSomething(frame)) step.Cancel();
    // Events are dispatched after a cancel too, so the editor follows the withdrawal of the
    // property frame.
    if (!ok) {
        DispatchLinkEvents();
        return;
    }
    // An empty property frame has been cancelled by now, but the picture is still added.
    AddFrameCommands(sprite, frame, index);
    DispatchLinkEvents();
    timeline->SetCurrentFrame(index);
    GotoFrame(index);
}

void EditorAnimation::AddFrameCommands(const TSprite& sprite, const TTesObjRef& frame, int32_t index) {
    const TTesObjRef object = GetObject();
    TObjectVector frames;
    object.GetLinks(xn::AnimationPropertyFrames, 0, frames);
    for (const TTesObjRef& other : frames) {
        const int32_t g = other.GetInt(xn::AnimationFrameIndex);
        // The dialog's own frame was created with this index and must keep it. For index 2, others
        // at 1, 2 and 5 become 1, 3 and 6.
        if (other == frame || g < index) continue;
        RunSetValueCommand(other, xn::AnimationFrameIndex, g + 1);
    }
    // Walk steps and speed are read from the animation that plays, which may be the mirror source,
    // while the write goes to the edited object.
    const TTesObjRef played = animation != nullptr ? animation->GetAnimationRef() : object;
    TFloatList steps;
    played.GetFloats(xn::AnimationWalkSteps, steps);
    // A walk step is set only where the list already reaches the new index; otherwise the list is
    // left as it is.
    if (!steps.empty() && index >= 0 && index < int32_t(steps.size()))
        TEditCommand::SetElement(object, xn::AnimationWalkSteps,
                                 TCommandValue::Int(played.GetParent().GetInt(xn::OutfitCharacterSpeed)),
                                 index)
            .Run();
    SpriteInsert(sprite, object, index).Run();
}

void EditorAnimation::OnEditFrameClosed(bool ok, const TSprite& sprite, const TTesObjRef& frame, bool existed,
                                        CommandGroup& step) {
    // Cancel also takes back a property frame that was created for this dialog.
    if (!ok) {
        step.Cancel();
        DispatchLinkEvents();
        return;
    }
    // A frame made for the dialog, or the dialog's edits of one that was
    // there, that left it carrying nothing go.
    const bool empty = frame.IsEmpty() || !CarriesSomething(frame);
    // A frame made for the dialog is undone with its creation. One that was there has its edits
    // undone, if there were any, and is deleted below. The delete has to follow the cancel, or it
    // would be taken back with the rest.
    if (empty && (!existed || step.Queued())) step.Cancel();
    const TTesObjRef object = GetObject();
    if (empty && existed && !frame.IsEmpty()) TEditCommand::DeleteObject(frame).Run();
    // The picture is written even when the property frame went, as the two are edited in the same
    // dialog but stored apart.
    SpriteSet(sprite, object, timeline->GetCurrentFrame()).Run();
    DispatchLinkEvents();
}

// --- Picture sequences ---

std::vector<std::pair<wxString, int32_t>>
EditorAnimation::ListSequence(const wxString& folder, const wxString& prefix, const wxString& suffix) const {
    std::vector<std::pair<wxString, int32_t>> list;
    TDir dir;
    wxString name;
    // A folder that cannot be opened gives an empty list, at which OnLoadSequenceClick stops.
    if (!dir.Open(folder)) return list;
    // Every file is read literally: characters of the chosen name are no
    // wildcards and no format.
    for (bool more = dir.GetFirst(name, wxString(), TDir::kFiles); more; more = dir.GetNext(name)) {
        int32_t number = 0;
        if (!ReadSequenceNumber(name, prefix, suffix, number)) continue;
        list.emplace_back(NormalizePathCopy(folder + L"/" + name), number);
    }
    // Sorting by number puts 9 before 10, which sorting by name would not. Names with equal
    // numbers, such as "a1.png" and "a01.png", stay in the order the folder gave them.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return list;
}

void EditorAnimation::OnLoadSequenceClick() {
    if (animation == nullptr) return;
    std::string defaultFolder, defaultName;
    // The chooser starts at the first frame's picture: "pics/walk/01.png" gives the folder
    // "pics/walk/" and the name "01.png". A path without a slash is all name.
    if (animation->GetFrameCount() > 0) {
        const std::string path = std::string(animation->GetFrame(0)->PathRef().c_str());
        const size_t slash = path.rfind('/');
        defaultFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        defaultName = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    TFileDialog chooser(false, tr("AnimationLoadFrameSequenceTip"), tr("ImageFileWildcard"), defaultFolder,
                        defaultName);
    if (!chooser.Show()) return;
    const wxString chosen = wxString::FromStdString(chooser.path);
    const wxString file = wxFileName::GetFullName(chosen);
    wxString relative = chosen;
    wxFileName::MakeRelativeToCwd(relative);
    const wxString folder = GetPathDirectory(relative);
    // Checked before any insert or listing, so a rejected path changes nothing.
    if (!CheckProjectRelativePath(relative)) return;
    wxString prefix, suffix;
    wxString shownFolder = folder.IsEmpty() ? wxString(L".") : folder;
    // The joins below add their own slash, so one at the end is cut off.
    if (shownFolder.EndsWith(L"/")) shownFolder = shownFolder.Left(int(shownFolder.Len()) - 1);
    // A name without a digit is no sequence: that one picture goes in behind the current frame and
    // no dialog opens.
    if (!SplitNumberedName(file, prefix, suffix)) {
        TSprite sprite(NormalizePathCopy(shownFolder + L"/" + file));
        sprite.SetPause(-1);
        SpriteInsert(sprite, GetObject(), std::max(0, timeline->GetCurrentFrame() + 1)).Run();
        return;
    }
    const std::vector<std::pair<wxString, int32_t>> list = ListSequence(shownFolder, prefix, suffix);
    if (list.empty()) return;
    LoadSequenceDialog* dialog = NewLoadSequenceDialog();
    if (dialog == nullptr) return;
    dialog->SetSequence(list);
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) root = GlobalRootContainer();
    // The list is captured by value, because the handler runs after the local one may be gone.
    dialog->ShowModal(root, [this, list](char result) { OnLoadSequenceClosed(result == 1, list); });
}

void EditorAnimation::OnLoadSequenceClosed(bool ok,
                                           const std::vector<std::pair<wxString, int32_t>>& sequence) {
    // The animation is tested again, since it may have gone while the dialog was open.
    if (!ok || sequence.empty() || animation == nullptr) return;
    const TTesObjRef object = GetObject();
    // The pictures go in behind the current frame in number order: with frame 4 current, three of
    // them take 5, 6 and 7. A current frame of -1 starts at 0.
    int32_t at = std::max(0, timeline->GetCurrentFrame() + 1);
    {
        CommandGroup group(Captioned("CmdLoadSequence%s", object));
        for (const auto& entry : sequence) {
            TSprite sprite(entry.first);
            sprite.SetPause(-1);
            SpriteInsert(sprite, object, at++).Run();
        }
    }
    // Dispatched once the group's scope has ended, so the canvas follows after the whole sequence
    // is in the list.
    DispatchLinkEvents();
}

// --- The strip's menu ---

void EditorAnimation::OnFrameMenuCommand(int32_t entry) {
    switch (entry) {
    case kFrameAdd:
        OnAddFrameClick();
        return;
    case kFrameDelete:
        OnDeleteFrameClick();
        return;
    case kFrameEditLoad:
        OnLoadEditClick();
        return;
    case kFrameLoadSequence:
        OnLoadSequenceClick();
        return;
    // Copy and paste leave the switch and share the checks below; the other entries go to handlers
    // that make their own.
    case kFrameCopy:
    case kFramePaste:
        break;
    default:
        return;
    }
    if (animation == nullptr) return;
    const int32_t c = timeline->GetCurrentFrame();
    if (c >= animation->GetDuration() && !animation->HasModel()) return;
    if (entry == kFramePaste) {
        // Pastes behind the current frame, whereas copying takes the whole selection.
        TEditCommand::PasteValue(GetObject(), c + 1).Run();
        return;
    }
    TEditCommand::CopyValue(GetObject(), timeline->GetSelectedFrames()).Run();
}
