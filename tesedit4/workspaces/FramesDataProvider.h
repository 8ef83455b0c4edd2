#pragma once

// The rows of the frame list on the Characters page: one per frame of the
// animation chosen in the outfits tree. Dragging a row moves the frame and
// the Delete button removes the selected frames; both are editor commands
// (one undo step each) that keep the walk steps and the per-frame property
// objects on the frames they belong to. The animation's own notices reload
// the rows. UI thread only.

#include "data/store/TSprite.h"
#include "data/store/TTesObjRef.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/Event.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataLink;

class FramesDataProvider : public DataProvider, public EventHandler {
public:
    FramesDataProvider();
    ~FramesDataProvider() override;

    uint64_t GetCount(bool measuring) override;
    // "%03d: %s" with the row and the frame's path; each provider keeps its
    // own text, so two lists drawing in turn never see each other's rows.
    const char* GetItemText(int64_t index) override;
    // One undo group: the copy inserted at to, the property objects'
    // frame indices moved along, the old frame removed. Nothing for a from
    // or to outside the frames.
    void MoveItem(int64_t from, int64_t to) override;
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>& rows) override;
    bool HandleEvent(Event* event) override;

    void Reload();
    void SetAnimation(const TTesObjRef& object);
    // Rows past the frames are left out.
    void DeleteSelected();

    const TTesObjRef& GetAnimation() const { return animation; }
    const std::vector<int64_t>& GetSelection() const { return selection; }

private:
    void DeleteFrame(int64_t frame);

    std::vector<TSprite> frames;
    TDataLink* link = nullptr; // owned, released through TDataLink::Delete
    TTesObjRef animation;
    std::vector<int64_t> selection;
    std::string rowText;
};
