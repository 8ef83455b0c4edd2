#include "window/TCallbackLink.h"

#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"

TCallbackLink::TCallbackLink() : link(new TDataLink()) {
    link->SetHandler(this);
    link->SetWatching(true);
}

TCallbackLink::~TCallbackLink() { TDataLink::Delete(link); }

bool TCallbackLink::HandleEvent(Event* event) {
    if (event != nullptr && event->type == kEventTesLink && callback) callback(event);
    return true;
}
