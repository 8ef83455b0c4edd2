#pragma once

// The one process-wide queue through which other threads reach widgets:
// workers post copies of events, the UI thread delivers them in posting
// order when the host drains the queue (once per frame, or before each
// platform event it feeds).

class Event;
class EventHandler;

// Any thread. The queue owns a clone of the event (Event::Clone); the caller
// keeps its own. A null target is allowed: the event is dropped at the drain.
void PostEvent(EventHandler* target, const Event& event);

// Called after every post, on the posting thread, so that a UI thread waiting
// for input wakes for the event; null for none. Set before the workers start.
void SetPostedEventWaker(void (*waker)());

// UI thread. Delivers and frees every queued event, including those posted
// while the drain runs. Each entry leaves the queue before it is delivered
// and the lock is not held during delivery, so a handler may post, or
// destroy itself or others, and a worker never waits for a whole drain.
// True when it delivered any.
bool DispatchPostedEvents();
