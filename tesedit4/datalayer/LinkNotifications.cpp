#include "datalayer/LinkNotifications.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "datalayer/EditorData.h"
#include "datalayer/LinkRegistry.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

struct TNotificationQueue {
    std::vector<TLinkNotification> queue;
    std::vector<TLinkNotification> pending;
    // Set when a handler discards the queue that is being delivered: the run
    // ends after the notice in hand, which stays whole until then.
    bool discarded = false;
    // Notices posted, and those delivered or thrown away; delivered counts
    // the run's delivered part of the queue.
    uint64_t posted = 0;
    uint64_t settled = 0;
    size_t delivered = 0;
};

// Empties the queue: what was not delivered of it will never arrive either.
void DropQueue(TNotificationQueue& queues) {
    queues.settled += queues.queue.size() - std::min(queues.delivered, queues.queue.size());
    queues.delivered = 0;
    queues.queue.clear();
}

TNotificationQueue& Queues() {
    static TNotificationQueue queues;
    return queues;
}

struct TPassWork {
    const void* owner = nullptr;
    std::function<void()> work;
};

std::vector<TPassWork>& PassWork() {
    static std::vector<TPassWork> work;
    return work;
}

// Each piece is taken out before it runs: work may ask for more work or
// cancel other owners' pieces.
void RunPassWork(std::vector<TPassWork>& waiting) {
    while (!waiting.empty()) {
        TPassWork next = std::move(waiting.front());
        waiting.erase(waiting.begin());
        if (next.work) next.work();
    }
}

struct TWriteSerials {
    int64_t last = 0;
    int64_t current = 0;
};

TWriteSerials& WriteSerials() {
    static TWriteSerials serials;
    return serials;
}

void LogError(const wchar_t* message) {
    if (GetLogLevel() >= 0) Log(0, L"%s", message);
}

void TraceName(const TTesObjRef& object) {
    if (GetLogLevel() > 2) Log(3, L"(%s)", object.GetName().ToWx().wc_str());
}

// Where a post goes: the queue, or the pending queue during a delivery run.
std::vector<TLinkNotification>& PostQueue() {
    TNotificationQueue& queues = Queues();
    return TLinkRegistry::Get().running ? queues.pending : queues.queue;
}

// A new notification about the object, made in its place at the end of the
// queue it goes to.
TLinkNotification& Post(int32_t kind, const TTesObjRef& object) {
    TLinkNotification& n = PostQueue().emplace_back();
    n.kind = kind;
    n.object = object;
    n.objectId = object.GetRef();
    n.writer = WriteSerials().current;
    return n;
}

void PostChildKind(int32_t kind, const TTesObjRef& parent, int32_t field, const TTesObjRef& child, bool flag,
                   int32_t steps) {
    TraceName(child);
    TLinkNotification& n = Post(kind, parent);
    n.second = child;
    n.secondId = child.GetRef();
    n.field = field;
    n.flag = flag;
    n.steps = steps;
}

bool FieldAccepted(int32_t field, const wchar_t* message) {
    if (field >= 1) return true;
    LogError(message);
    return false;
}

constexpr const wchar_t* kFieldMustBePositiveDe = L"Parameter 'field' muss > 0 sein.";
constexpr const wchar_t* kFieldMustBePositive = L"Parameter 'field' must be > 0.";

const TTesObjRef& Subject(const TLinkNotification& n) {
    switch (n.kind) {
    case ON_NEWGAME:
    case ON_MOVED:
    case ON_MOVED_UP:
    case ON_MOVED_DOWN:
        return n.second;
    case ON_ADD:
        return n.index < 0 ? n.second : n.object;
    default:
        return n.object;
    }
}

void Hand(EventHandler* handler, TesLinkEvent& event) {
    if (handler) handler->HandleEvent(&event);
}

// The first handler, then the second when it is another one.
void HandTwice(EventHandler* first, EventHandler* second, TesLinkEvent& event, bool keepExtra) {
    Hand(first, event);
    if (second == first) return;
    if (!keepExtra) event.extra = 0;
    Hand(second, event);
}

// A notification with what every link's delivery asks of it, found once.
struct TNotice {
    const TLinkNotification& n;
    const TTesObjRef& subject;
    int32_t subjectTable;
};

TNotice MakeNotice(const TLinkNotification& n) {
    const TTesObjRef& subject = Subject(n);
    return {n, subject, subject.GetRef().tableIndex};
}

// Whether a link bound to an object (or unbound) takes the notification.
bool ObjectLinkTakes(const TDataLink& link, const TLinkNotification& n, int32_t subjectTable) {
    if (link.table == TDataLink::kAllTables || subjectTable == link.table) return true;
    if (link.table != TDataLink::kNoTables) return false;
    if (link.field == -1) return true;
    if (n.field != -1 && n.field != link.field) return false;
    return n.kind != ON_RENAME;
}

void Deliver(const TNotice& notice, TDataLink& link) {
    const TLinkNotification& n = notice.n;
    if (n.kind != ON_NEWGAME && !ObjectLinkTakes(link, n, notice.subjectTable)) return;
    TesLinkEvent event;
    event.link = &link;
    event.object = n.object;
    event.objectId = n.objectId;
    event.kind = n.kind;
    event.writer = n.writer;
    switch (n.kind) {
    case ON_NEWGAME:
        Hand(link.newGameHandler, event);
        return;
    case ON_RENAME:
        Hand(link.renameHandler, event);
        return;
    case ON_CHANGE:
        Hand(link.changeHandler, event);
        return;
    case ON_CHANGEFIELD:
        event.field = n.field;
        event.index = n.index;
        event.extra = n.extra;
        HandTwice(link.changeHandler, link.fieldChangeHandler, event, false);
        return;
    case ON_DELETE:
        Hand(link.deleteHandler, event);
        return;
    case ON_ADD:
    case ON_REMOVE:
        event.second = n.second;
        event.secondId = n.secondId;
        event.field = n.field;
        event.index = n.index;
        event.flag = n.flag;
        HandTwice(link.changeHandler, n.kind == ON_ADD ? link.addHandler : link.removeHandler, event, true);
        return;
    case ON_MOVED:
    case ON_MOVED_UP:
    case ON_MOVED_DOWN:
        event.second = n.second;
        event.secondId = n.secondId;
        event.field = n.field;
        event.steps = n.steps;
        HandTwice(link.changeHandler, link.moveHandler, event, true);
        return;
    default:
        if (GetLogLevel() >= 0) Log(0, L"Unknown notification %d.", n.kind);
        return;
    }
}

using TLinkArray = TLinkRegistry::TLinkArray;

// Null slots are erased where they are met; so are links released during
// this run (freed when the run ends), which get nothing more.
bool SkipGone(TLinkArray& array, size_t at) {
    TDataLink* link = array[at];
    if (link && !link->pendingDelete) return false;
    array.erase(array.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

bool FilterRejects(const TDataLink& link, const TNotice& notice) {
    if (!link.filter || notice.n.kind == ON_NEWGAME) return false;
    return !notice.subject.IsEmpty() && !link.filter->Matches(notice.subject);
}

void Offer(const TNotice& notice, TDataLink& link) {
    if (!FilterRejects(link, notice)) Deliver(notice, link);
}

// Null slots and released links are dropped on the way.
void WalkOne(const TNotice& notice, TLinkArray& array) {
    for (size_t i = 0; i < array.size();) {
        if (SkipGone(array, i)) continue;
        Offer(notice, *array[i++]);
    }
}

// Merges the arrays by the order in which their links were listed.
void WalkMerged(const TNotice& notice, TLinkArray* const* arrays, size_t* positions, size_t count) {
    if (count == 1) return WalkOne(notice, *arrays[0]);
    for (;;) {
        size_t best = count;
        for (size_t a = 0; a < count; ++a) {
            TLinkArray& array = *arrays[a];
            while (positions[a] < array.size() && SkipGone(array, positions[a])) {}
            if (positions[a] >= array.size()) continue;
            if (best == count || array[positions[a]]->ListOrder() < (*arrays[best])[positions[best]]->ListOrder())
                best = a;
        }
        if (best == count) return;
        Offer(notice, *(*arrays[best])[positions[best]++]);
    }
}

// The table links that may take the notification, in the order they were
// listed: those of its subject's table and of all tables, or every one for
// a new game.
void WalkTableLinks(const TNotice& notice) {
    TLinkRegistry& registry = TLinkRegistry::Get();
    if (notice.n.kind == ON_NEWGAME) {
        std::vector<TLinkArray*> all = registry.AllTableArrays();
        std::vector<size_t> positions(all.size(), 0);
        if (!all.empty()) WalkMerged(notice, all.data(), positions.data(), all.size());
        return;
    }
    TLinkArray* arrays[2] = {nullptr, nullptr};
    size_t positions[2] = {0, 0};
    size_t count = 0;
    const int32_t table = notice.subjectTable;
    if (TLinkArray* own = registry.TableArray(table)) arrays[count++] = own;
    if (table != TDataLink::kAllTables)
        if (TLinkArray* every = registry.TableArray(TDataLink::kAllTables)) arrays[count++] = every;
    if (count > 0) WalkMerged(notice, arrays, positions, count);
}

// A notification of one field reaches only the links of that field and of
// the whole object, in the order they were listed.
void WalkObjectLinks(const TNotice& notice) {
    const TLinkNotification& n = notice.n;
    TLinkRegistry& registry = TLinkRegistry::Get();
    if (n.field >= 0 && n.kind != ON_DELETE) {
        TLinkArray* arrays[2] = {nullptr, nullptr};
        size_t positions[2] = {0, 0};
        size_t count = 0;
        bool wholeToo = true;
        if (TLinkArray* field = registry.FieldLinks(n.objectId, n.field, &wholeToo)) arrays[count++] = field;
        if (wholeToo)
            if (TLinkArray* whole = registry.FieldLinks(n.objectId, -1)) arrays[count++] = whole;
        if (count > 0) WalkMerged(notice, arrays, positions, count);
        return;
    }
    TLinkRegistry::TObjectLinks* links = registry.ObjectLinks(n.objectId);
    if (!links) return;
    TLinkArray& all = links->all;
    for (size_t i = 0; i < all.size();) {
        if (SkipGone(all, i)) continue;
        TDataLink* link = all[i];
        Deliver(notice, *link);
        if (n.kind != ON_DELETE) {
            ++i;
            continue;
        }
        // The object goes: its links are unbound. A handler may have rebound
        // the link already, which left a null slot here.
        if (all[i] == link) all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
        if (link->inObjectMap && link->listedKey == n.objectId) {
            link->inObjectMap = false;
            link->table = TDataLink::kNoTables;
            link->object.Reset();
            link->field = -1;
        }
    }
    if (all.empty()) registry.DropEntry(n.objectId);
}

void DeliverOne(const TLinkNotification& n) {
    const TNotice notice = MakeNotice(n);
    WalkTableLinks(notice);
    WalkObjectLinks(notice);
    if (n.kind == ON_DELETE && n.extra != kKeepDeletedObject) {
        TTesObjRef doomed = n.object;
        doomed.DeleteObject();
    }
}

} // namespace

Event* TesLinkEvent::Clone() const {
    TesLinkEvent* copy = new TesLinkEvent(*this);
    copy->extra = 0;
    return copy;
}

void PostNotification(const TLinkNotification& notification) {
    PostNotification(TLinkNotification(notification));
}

TLinkWriteScope::TLinkWriteScope() : m_serial(++WriteSerials().last), m_outer(WriteSerials().current) {
    WriteSerials().current = m_serial;
}

TLinkWriteScope::~TLinkWriteScope() { WriteSerials().current = m_outer; }

void PostNotification(TLinkNotification&& notification) {
    if (notification.writer == 0) notification.writer = WriteSerials().current;
    PostQueue().push_back(std::move(notification));
    ++Queues().posted;
}

void PostRename(const TTesObjRef& object) {
    TraceName(object);
    if (object.IsEmpty()) return LogError(L"Object does no longer exist.");
    Post(ON_RENAME, object);
}

void PostFieldChange(const TTesObjRef& object, int32_t field, int64_t serial) {
    PostListElementChange(object, field, -1, serial);
}

void PostListElementChange(const TTesObjRef& object, int32_t field, int32_t index, int64_t serial) {
    TraceName(object);
    if (object.IsEmpty()) return LogError(L"Object does no longer exist.");
    TLinkNotification& n = Post(field >= 0 ? ON_CHANGEFIELD : ON_CHANGE, object);
    n.field = field;
    n.index = index;
    n.extra = serial;
}

void PostObjectDelete(const TTesObjRef& object, bool deleteAfter) {
    TraceName(object);
    if (object.IsEmpty())
        return LogError(L"Empty object! Better delete the object *after* you have called this function.");
    Post(ON_DELETE, object).extra = deleteAfter ? 0 : kKeepDeletedObject;
}

void PostChildAdded(const TTesObjRef& parent, int32_t field, const TTesObjRef& child, bool flag) {
    if (!FieldAccepted(field, kFieldMustBePositiveDe)) return;
    PostChildKind(ON_ADD, parent, field, child, flag, -1);
}

void PostListElementInsert(const TTesObjRef& object, int32_t field, int32_t index) {
    if (!FieldAccepted(field, kFieldMustBePositiveDe)) return;
    TraceName(object);
    TLinkNotification& n = Post(ON_ADD, object);
    n.field = field;
    n.index = index;
}

void PostChildRemoved(const TTesObjRef& parent, int32_t field, const TTesObjRef& child, bool flag) {
    if (!FieldAccepted(field, kFieldMustBePositiveDe)) return;
    PostChildKind(ON_REMOVE, parent, field, child, flag, -1);
}

void PostListElementRemove(const TTesObjRef& object, int32_t field, int32_t index) {
    if (!FieldAccepted(field, kFieldMustBePositiveDe)) return;
    TraceName(object);
    TLinkNotification& n = Post(ON_REMOVE, object);
    n.field = field;
    n.index = index;
}

void PostMovedUp(const TTesObjRef& parent, int32_t field, const TTesObjRef& child, int32_t steps) {
    if (!FieldAccepted(field, kFieldMustBePositive)) return;
    PostChildKind(ON_MOVED_UP, parent, field, child, false, steps);
}

void PostMovedDown(const TTesObjRef& parent, int32_t field, const TTesObjRef& child, int32_t steps) {
    if (!FieldAccepted(field, kFieldMustBePositive)) return;
    PostChildKind(ON_MOVED_DOWN, parent, field, child, false, steps);
}

void DiscardLinkNotifications() {
    TNotificationQueue& queues = Queues();
    if (TLinkRegistry::Get().running)
        queues.discarded = true;
    else
        DropQueue(queues);
}

uint64_t PostedNotificationCount() {
    return Queues().posted;
}

bool NotificationsOnTheirWay() {
    const TNotificationQueue& queues = Queues();
    return queues.settled != queues.posted;
}

size_t CountQueuedNotifications() {
    const TNotificationQueue& queues = Queues();
    return (queues.discarded ? 0 : queues.queue.size()) + queues.pending.size();
}

void DispatchLinkEvents() {
    TLinkRegistry& registry = TLinkRegistry::Get();
    // Delivering ON_DELETE removes objects from the data, which a worker
    // loading or saving it meanwhile must not see: the queue waits for it.
    if (registry.running || IsDataRootBusy()) return;
    registry.running = true;
    registry.deferring = true;
    TNotificationQueue& queues = Queues();
    // Posts during the run go to the pending queue, so the queue stays where
    // it is and each notice is delivered in place.
    for (size_t i = 0; i < queues.queue.size() && !queues.discarded; ++i) {
        DeliverOne(queues.queue[i]);
        ++queues.settled;
        ++queues.delivered;
    }
    DropQueue(queues);
    queues.discarded = false;
    registry.FinishRun();
    // Appended, not swapped: both keep their storage, so a steady flow of
    // posts allocates nothing.
    if (!queues.pending.empty()) {
        queues.queue.insert(queues.queue.end(), queues.pending.begin(), queues.pending.end());
        queues.pending.clear();
    }
    registry.running = false;
    if (std::vector<TPassWork>& waiting = PassWork(); !waiting.empty()) RunPassWork(waiting);
}

void RunAfterLinkPass(const void* owner, std::function<void()> work) {
    if (!TLinkRegistry::Get().running) {
        if (work) work();
        return;
    }
    CancelAfterLinkPass(owner);
    PassWork().push_back({owner, std::move(work)});
}

void CancelAfterLinkPass(const void* owner) {
    std::vector<TPassWork>& waiting = PassWork();
    std::erase_if(waiting, [owner](const TPassWork& piece) { return piece.owner == owner; });
}

TTesObjRef GetLinkEventObject(const TesLinkEvent& event) {
    switch (event.kind) {
    case ON_NEWGAME:
    case ON_MOVED:
    case ON_MOVED_UP:
    case ON_MOVED_DOWN:
        return event.second;
    case ON_ADD:
        return event.index < 0 ? event.second : event.object;
    default:
        return event.object;
    }
}

const wchar_t* LinkKindName(int32_t kind) {
    static const wchar_t* const kNames[] = {L"ON_NEWGAME",  L"ON_RENAME", L"ON_CHANGE",   L"ON_CHANGEFIELD",
                                            L"ON_DELETE",   L"ON_ADD",    L"ON_REMOVE",   L"ON_MOVED",
                                            L"ON_MOVED_UP", L"ON_MOVED_DOWN", L"ON_SELECTED"};
    if (kind < 0 || kind > ON_SELECTED) return L"UNKNOWN";
    return kNames[kind];
}

void LogLinkEvent(const wxString& prefix, const TesLinkEvent& event) {
    if (GetLogLevel() > 1) Log(2, L"%s: Link-Event: %s\n", prefix.wc_str(), LinkKindName(event.kind));
}
