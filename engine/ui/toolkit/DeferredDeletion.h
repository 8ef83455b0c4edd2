#pragma once

// The process-wide deferred-deletion list: components that must outlive the
// handler they are in. A root carries the deletions out at the next event
// that goes through its overlays (every type but 0, 1 and 18), and when it
// is destroyed.

#include <functional>

class Component;

// Schedules c; a component already scheduled is left alone. The caller
// first takes it out of its parent's children (Container::Detach).
void DeleteLater(Component* c);
bool IsDeleteLaterPending(const Component* c);

// For the root: deletes every scheduled component, oldest first, after
// calling beforeDelete with it. Components scheduled meanwhile go too.
void RunDeferredDeletions(const std::function<void(Component*)>& beforeDelete);

// Called by Component's destructor: a scheduled component deleted by other
// means leaves the list.
void ForgetDeferredDeletion(const Component* c);
