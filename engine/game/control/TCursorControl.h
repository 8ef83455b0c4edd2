#pragma once

// The mouse cursor of the running game. Each of the game's cursors has an
// active and an inactive animation; command buttons name the cursor that
// belongs to them. The control keeps one record per cursor, knows which is
// current and in which look, plays that animation at the mouse position on
// an entity of its own, shows an item's picture instead while the player
// holds the item, and the game's wait cursor while the normal cursor is
// hidden. The running animations belong to the animation list; the control
// only points at them and forgets them when they go.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCAnimation;
class TItem;

struct TCursorRecord {
    TTesObjRef activeAnimation;
    TTesObjRef inactiveAnimation;
    bool showsActive = false;
    std::vector<int32_t> buttons; // object ids of the buttons naming this cursor
    TTesObjRef cursor;
};

class TCursorControl {
public:
    TCursorControl();
    ~TCursorControl();
    TCursorControl(const TCursorControl&) = delete;
    TCursorControl& operator=(const TCursorControl&) = delete;

    // Before another game is loaded: no cursors, no current one.
    void Reset();
    // Adds a cursor once; its animations loop endlessly and are preloaded.
    void AddCursor(const TTesObjRef& cursor);
    // Nothing when the cursor has no record.
    void AddCursorButton(const TTesObjRef& cursor, const TTesObjRef& button);
    void SetWaitCursor(const TTesObjRef& cursor) { m_waitCursor = cursor; }
    const TTesObjRef& GetWaitCursor() const { return m_waitCursor; }
    // Makes the cursor of a cursor or button object current in the look.
    void ShowCursor(bool active, const TTesObjRef& object);
    // The same, keeping the current look.
    void SetCursor(const TTesObjRef& object);
    // The cursor data object of the current record; empty when none.
    TTesObjRef GetCurrentCursor() const;
    void SetActive() { SwitchLook(true); }
    void SetInactive() { SwitchLook(false); }
    bool IsActiveLook() const;
    void SetPosition(int32_t x, int32_t y) { m_position = wxPoint(x, y); }
    const wxPoint& GetPosition() const { return m_position; }
    // Where an action text that follows the cursor starts: the right edge of
    // the item or cursor picture at the cursor's height.
    wxPoint GetTextAnchor() const;
    // An empty handle only removes the item shown.
    void SetItemCursor(const TTesObjRef& item);
    // Removes the item shown and chooses the look by what is under the cursor.
    void ClearItemCursor();
    bool HasItemCursor() const { return m_itemCursor != nullptr; }
    void DrawCursor();
    void DrawWaitCursor();
    // The animations shown now; null when none.
    TCAnimation* GetRunningAnimation() const { return m_runningAnimation; }
    TCAnimation* GetWaitAnimation() const { return m_waitAnimation; }
    uint32_t GetEntity() const { return m_entity; }

    // The normal cursor is shown; when false the wait cursor is drawn.
    bool shown = true;

private:
    static void OnAnimationGone(void* control, TCAnimation* animation);
    TCursorRecord* Current() const {
        return m_current < m_cursors.size() ? m_cursors[m_current].get() : nullptr;
    }
    TCAnimation* Start(const TTesObjRef& animation);
    void StartLook(TCursorRecord& record);
    void SwitchLook(bool active);
    void Forget(TCAnimation*& animation);
    void DrawAt(TCAnimation& animation);
    void ClearRecords();

    uint32_t m_entity;
    std::vector<std::unique_ptr<TCursorRecord>> m_cursors;
    size_t m_current = SIZE_MAX; // past the end: none
    wxPoint m_position;
    TCAnimation* m_runningAnimation = nullptr;
    TCAnimation* m_waitAnimation = nullptr;
    TTesObjRef m_waitCursor;
    std::unique_ptr<TItem> m_itemCursor;
};
