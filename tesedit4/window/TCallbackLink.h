#pragma once

// A data link for pages built from lambdas: it owns one watching TDataLink
// whose events it receives and hands every change event (TesLinkEvent) to
// the callback. The owner assigns the callback before it binds the link.
// UI thread only.

#include "ui/toolkit/Event.h"

#include <functional>

class TDataLink;

class TCallbackLink : public EventHandler {
public:
    TCallbackLink();
    ~TCallbackLink() override;
    TCallbackLink(const TCallbackLink&) = delete;
    TCallbackLink& operator=(const TCallbackLink&) = delete;

    // Change events go to the callback; every event counts as handled.
    bool HandleEvent(Event* event) override;

    TDataLink* link; // owned, released through TDataLink::Delete
    std::function<void(Event*)> callback;
};
