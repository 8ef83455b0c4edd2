/*
 * Numbers an animation's sprites as list rows and turns drags and deletions into edit commands on
 * the animation. The provider keeps a cached frame list for drawing, while the edits read the
 * animation itself. SetAnimation and the data link's events both lead to Reload, which refreshes
 * that cache, resets the owner's item state and sets the link's object again. Each edit runs its
 * commands inside one group and dispatches the link events after the group's scope has ended.
 */
#include "workspaces/FramesDataProvider.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"
#include "datalayer/ValueWriters.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "lua/ObjectReferences.h"
#include "ui/toolkit/ListBox.h"

#include <cstdio>

namespace {

constexpr int32_t kWholeObject = -3;
constexpr int32_t kListOrder = 0;

// Where a property object's frame goes when the frame at from moves in
// front of the one at to.
int32_t MovedIndex(int32_t index, int32_t from, int32_t to) {
    // Removing the old frame closes a slot in front of a later target, so a move from 1 to 4 lands
    // at 3; a move from 4 to 1 lands at 1.
    if (index == from) return from < to ? to - 1 : to;
    if (from < index && index <= to) return index - 1;
    // A move from 4 to 1 pushes frames 1, 2 and 3 to 2, 3 and 4.
    if (to <= index && index < from) return index + 1;
    return index;
}

} // namespace

FramesDataProvider::FramesDataProvider() {
    dragEnabled = true;
    editable = false;
    filtered = false;
    link = new TDataLink();
    link->SetHandler(this);
    link->SetWatching(true);
}

FramesDataProvider::~FramesDataProvider() { TDataLink::Delete(link); }

uint64_t FramesDataProvider::GetCount(bool) { return frames.size(); }

const char* FramesDataProvider::GetItemText(int64_t index) {
    if (index < 0 || size_t(index) >= frames.size()) return "";
    char number[32];
    std::snprintf(number, sizeof number, "%03d: ", int(index));
    // The text lives in a member because the caller gets a bare pointer into it; the next call
    // with a valid row overwrites it.
    rowText = number + frames[size_t(index)].GetPath().ToUtf8();
    return rowText.c_str();
}

void FramesDataProvider::MoveItem(int64_t from, int64_t to) {
    TSpriteList sprites;
    animation.GetSprites(xn::AnimationSprites, sprites);
    const wxString caption = wxString::Format(wxString::FromStdString(tr("CmdMoveAnimationSprite%s")).wc_str(),
                                              wxString::FromCStr(animation.GetName().c_str()).wc_str());
    // The target may equal the frame count, which puts the frame after the last one; the source
    // must be an existing frame.
    if (from < 0 || size_t(from) >= sprites.size() || to < 0 || size_t(to) > sprites.size()) return;
    {
        CommandGroup group(caption);
        TEditCommand::InsertValue(animation, xn::AnimationSprites,
                                  TCommandValue::Sprite(sprites[size_t(from)]), int32_t(to))
            .Run();
        TObjectVector properties;
        animation.GetLinkObjects(xn::AnimationPropertyFrames, kListOrder, properties);
        for (const TTesObjRef& property : properties) {
            const int32_t index = property.GetInt(xn::AnimationFrameIndex);
            const int32_t moved = MovedIndex(index, int32_t(from), int32_t(to));
            if (moved != index) RunSetValueCommand(property, xn::AnimationFrameIndex, moved);
        }
        // The copy is already in the list: moving 4 to 1 has pushed the old frame to 5, while a
        // copy inserted at or behind the old frame leaves its index as it was.
        const int64_t old = from > to ? from + 1 : from;
        TEditCommand::RemoveValue(animation, xn::AnimationSprites, int32_t(old), true).Run();
    }
    DispatchLinkEvents();
}

void FramesDataProvider::OnSelectionChanged(const std::vector<uint64_t>& rows) {
    selection.assign(rows.begin(), rows.end());
}

bool FramesDataProvider::HandleEvent(Event*) {
    Reload();
    return true;
}

void FramesDataProvider::Reload() {
    frames.clear();
    animation.GetSprites(xn::AnimationSprites, frames);
    // There is no owner to reset until a list has taken this provider.
    if (owner != nullptr) owner->ClearItemState(-1);
    link->SetObject(animation, -1);
}

void FramesDataProvider::SetAnimation(const TTesObjRef& object) {
    animation = object;
    Reload();
}

void FramesDataProvider::DeleteFrame(int64_t frame) {
    TObjectVector properties;
    animation.GetLinkObjects(xn::AnimationPropertyFrames, kListOrder, properties);
    const int32_t steps = animation.GetListCount(xn::AnimationWalkSteps);
    {
        // The step reads as the removal of the picture.
        CommandGroup group(CommandGroup::kNamedAfterLast);
        // The walk step list can be shorter than the sprite list, so a frame past its end has no
        // step to remove.
        if (frame < steps) TEditCommand::RemoveValue(animation, xn::AnimationWalkSteps, int32_t(frame)).Run();
        for (const TTesObjRef& property : properties) {
            const int32_t index = property.GetInt(xn::AnimationFrameIndex);
            if (index == frame)
                TEditCommand::DeleteObject(property).Run();
            else if (index > frame)
                RunSetValueCommand(property, xn::AnimationFrameIndex, index - 1);
        }
        // This stays the last command, since the group takes its name from it.
        TEditCommand::RemoveValue(animation, xn::AnimationSprites, int32_t(frame)).Run();
    }
    DispatchLinkEvents();
}

void FramesDataProvider::DeleteSelected() {
    // Works on a copy whose indices are corrected as frames disappear.
    std::vector<int64_t> rows = selection;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int64_t frame = rows[i];
        // A row the list no longer has (the frames changed since it was
        // chosen) would leave a group open on a failing removal.
        if (frame < 0 || frame >= animation.GetListCount(xn::AnimationSprites)) continue;
        DeleteFrame(frame);
        // With rows 2 and 5 chosen, deleting 2 moves the other frame to 4, so its entry must
        // follow; this holds in whatever order the rows were chosen.
        for (size_t j = i + 1; j < rows.size(); ++j)
            if (rows[j] > frame) --rows[j];
    }
    selection.clear();
    if (auto* list = dynamic_cast<ListBox*>(owner)) list->ClearSelection();
}
