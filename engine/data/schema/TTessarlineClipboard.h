// The clipboard data root: the game schema's 44 tables under a root object of
// its own ("Clipboard", listing the copied objects in ClipboardObjects). The
// editor uses it as a scratch root for copying and pasting objects as text,
// and as its store of removed objects for undo: each stored object tree is a
// frame on a stack, restored into a project with its ids, its parent link
// and the links other objects held to it.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

#include "data/store/TTessarline.h"

class TTessarlineClipboard : public TTessarline {
public:
    // The root object's fields.
    static constexpr int32_t kClipboardObjects = 38;
    static constexpr int32_t kClipboardParentTable = 56;
    static constexpr int32_t kClipboardParentField = 57;

    // The XML names must be registered (a game root does that).
    TTessarlineClipboard();
    ~TTessarlineClipboard() override;

    // The fields are laid out once, for the current version, whatever
    // version a text being read names.
    void DeclareSchema(int32_t version) override;

    // The frame store. Storing pushes a frame with copies of the object and
    // its children and the links others hold to them; the caller deletes the
    // objects afterwards. Restoring and discarding pop the newest frame.
    void StoreObjects(const TTesObjRef& object);
    // Restores the newest frame stored for top (not simply the newest frame)
    // and gives the handle of top in target; empty (with a warning) when it
    // is not there, and empty when no frame holds top.
    TTesObjRef RestoreObjects(const TObjectId& top, TTessarline& target);
    void DiscardStoredObjects(const TObjectId& top);
    // Whether a frame stored for top is there to restore.
    bool HoldsStoredObjects(const TObjectId& top) const { return FrameOf(top) != m_frames.size(); }
    // The newest frame's objects; out stays as it was on an empty store.
    void GetStoredObjects(TObjectVector& out) const;
    size_t GetFrameCount() const { return m_frames.size(); }

    // Copying into a scratch root (ClipboardCopyPaste.cpp).
    void AddObjects(const TObjectVector& objects);
    // The copy of object (empty when this root already holds its id), with
    // copies of its children.
    TTesObjRef CopyObjectTree(const TTesObjRef& object);
    // frames: ascending sprite indexes of the animation.
    void AddAnimationFrames(const TTesObjRef& animation, const std::vector<int32_t>& frames);

    // Pasting from a scratch root into target: duplicates with new ids whose
    // links among each other name the duplicates. False, with nothing
    // changed, when the listed objects do not fit the parent's field.
    bool PasteObjectsInto(TTessarline& target, const TTesObjRef& parent, int32_t fieldId, TObjectVector& out);
    TTesObjRef DuplicateObjectTree(TTessarline& target, const TTesObjRef& source, const TTesObjRef& parent,
                                   int32_t fieldId, TObjectVector& out, bool topLevel);
    // Inserts the copied frames before the sprite at position; out receives
    // the new frame-property objects.
    bool PasteAnimationFramesInto(TTessarline& target, const TTesObjRef& animation, TObjectVector& out,
                                  int32_t position);

private:
    struct Frame {
        TObjectVector objects; // storing order, every object before its children
        std::vector<TBackRef> references;
    };
    // One duplicated tree: the source objects met, and each duplicate with
    // its source and the source ids of the children it adopted.
    struct PasteWalk;
    // What the trees of one paste duplicated.
    struct PasteRecord;

    TObjectVector ListedObjects() const;
    // The index of the newest frame stored for top; the frame count for none.
    size_t FrameOf(const TObjectId& top) const;
    TTesObjRef CopyTree(const TTesObjRef& object, std::unordered_set<int64_t>& visited);
    void RemoveCopy(TTessarlineObject* copy);
    TTesObjRef DuplicateTree(TTessarline& target, TTessarlineObject* source, const TObjectId& parent,
                             int32_t fieldId, PasteWalk& walk);
    TTesObjRef DuplicateObjectTree(TTessarline& target, const TTesObjRef& source, const TTesObjRef& parent,
                                   int32_t fieldId, TObjectVector& out, bool topLevel, PasteRecord& record);
    // Remaps the duplicates of the paste (RemapDuplicatedLinks) and gives
    // each tree its own copies back.
    static void FinishPaste(TTessarline& target, const PasteRecord& record);

    std::deque<Frame> m_frames;
};
