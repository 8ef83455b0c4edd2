// Change notifications: commands post them into a queue, DispatchLinkEvents
// later delivers them, oldest first, as TesLinkEvents to the handlers of
// every link that watches the object, its table or all tables.
#pragma once

#include <cstdint>
#include <functional>

#include "data/store/TObjectId.h"
#include "data/store/TTesObjRef.h"
#include "ui/toolkit/Event.h"

class TDataLink;
class wxString;

enum TLinkKind : int32_t {
    ON_NEWGAME = 0,
    ON_RENAME = 1,
    ON_CHANGE = 2,
    ON_CHANGEFIELD = 3,
    ON_DELETE = 4,
    ON_ADD = 5,
    ON_REMOVE = 6,
    ON_MOVED = 7,
    ON_MOVED_UP = 8,
    ON_MOVED_DOWN = 9,
    ON_SELECTED = 10,
};

constexpr int32_t kEventTesLink = 37;

// ON_DELETE's extra: the object stays in the data after delivery.
constexpr int64_t kKeepDeletedObject = 1;

struct TLinkNotification {
    TTesObjRef object; // for a child added, removed or moved: the parent
    TObjectId objectId;
    TTesObjRef second;
    TObjectId secondId;
    int32_t field = -1;
    int32_t index = -1;
    int32_t steps = -1;
    bool flag = false;
    // ON_CHANGEFIELD: a serial the poster hands its change handlers (0 none),
    // looked up by the receiver, never a pointer. ON_DELETE: kKeepDeletedObject
    // or 0.
    int64_t extra = 0;
    int32_t kind = ON_CHANGE;
    // The serial of the write that posted it (TLinkWriteScope), 0 for none.
    int64_t writer = 0;
};

class TesLinkEvent : public Event {
public:
    TesLinkEvent() { type = kEventTesLink; }
    Event* Clone() const override; // extra is not kept

    TDataLink* link = nullptr;
    TObjectId objectId;
    TTesObjRef object;
    TObjectId secondId;
    TTesObjRef second;
    int32_t field = -1;
    int32_t index = -1;
    int32_t steps = -1;
    bool flag = false;
    int32_t kind = ON_CHANGE;
    int64_t extra = 0;
    // The serial of the write whose command posted the notice, 0 for none.
    int64_t writer = 0;

    // Whether the write with that serial (TLinkWriteScope::Serial) posted
    // it: how a writer knows its own echo.
    bool PostedBy(int64_t write) const { return writer != 0 && writer == write; }
};

// Marks every notice posted while it lives with a serial of its own. A
// command's notices may arrive after the command returned (the dispatch of
// the pass delivers them), so a control that wrote recognises its own
// notices by this serial, not by a flag that is already down again.
// Scopes nest: the innermost one marks.
class TLinkWriteScope {
public:
    TLinkWriteScope();
    ~TLinkWriteScope();
    TLinkWriteScope(const TLinkWriteScope&) = delete;
    TLinkWriteScope& operator=(const TLinkWriteScope&) = delete;
    int64_t Serial() const { return m_serial; }

private:
    int64_t m_serial;
    int64_t m_outer;
};

// The posters; each refuses what its Part of the log names and posts nothing.
void PostRename(const TTesObjRef& object);
void PostFieldChange(const TTesObjRef& object, int32_t field, int64_t serial = 0);
void PostListElementChange(const TTesObjRef& object, int32_t field, int32_t index, int64_t serial = 0);
void PostObjectDelete(const TTesObjRef& object, bool deleteAfter);
void PostChildAdded(const TTesObjRef& parent, int32_t field, const TTesObjRef& child, bool flag);
void PostListElementInsert(const TTesObjRef& object, int32_t field, int32_t index);
void PostChildRemoved(const TTesObjRef& parent, int32_t field, const TTesObjRef& child, bool flag);
void PostListElementRemove(const TTesObjRef& object, int32_t field, int32_t index);
void PostMovedUp(const TTesObjRef& parent, int32_t field, const TTesObjRef& child, int32_t steps);
void PostMovedDown(const TTesObjRef& parent, int32_t field, const TTesObjRef& child, int32_t steps);
// Appends to the queue, or to the pending queue during a delivery run.
void PostNotification(const TLinkNotification& notification);
void PostNotification(TLinkNotification&& notification);
// Throws away what waits in the queue (not the pending queue). During a
// delivery run: what the run has not delivered yet; the notice in hand still
// reaches all its links.
void DiscardLinkNotifications();
size_t CountQueuedNotifications();

// A count of the notices posted so far, and whether one of them has not yet
// reached every link: a view that keeps what it built for data it no longer
// shows can take it back as it was while the count stands still and no
// notice was on its way when it put it aside.
uint64_t PostedNotificationCount();
bool NotificationsOnTheirWay();

// Delivers the queue; nested calls and calls while the data root is busy
// (IsDataRootBusy) deliver nothing and leave the queue as it is.
void DispatchLinkEvents();

// Work a receiver wants done once when the delivery run in progress ends
// (at once when none runs), so that the many notices of one pass cost it
// one rebuild. A later request of the same owner replaces its waiting one;
// an owner that goes away cancels its request first.
void RunAfterLinkPass(const void* owner, std::function<void()> work);
void CancelAfterLinkPass(const void* owner);

// The object the event is about: the child for kinds 0, 7, 8, 9 and for an
// added child, else the object.
TTesObjRef GetLinkEventObject(const TesLinkEvent& event);
const wchar_t* LinkKindName(int32_t kind);
void LogLinkEvent(const wxString& prefix, const TesLinkEvent& event);
