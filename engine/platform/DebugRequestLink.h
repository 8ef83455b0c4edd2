#pragma once

// The request/reply side of the remote-debugger link that network files need.
// The debugger client registers one object of this kind with SetDebugLink; a
// registered link that is only a TDebugLink serves no files.

#include "platform/DebugLink.h"

#include <string>

class TDebugRequestLink : public TDebugLink {
public:
    // ReadMessage's answer while no complete frame is buffered.
    static constexpr uint32_t kNoMessage = 0xFFFFFFFFu;

    // Writes one frame; a failed write is the link's to log.
    virtual void Send(uint32_t tag, const std::string& payload) = 0;
    // Takes the first complete frame off the link, stores its payload and
    // returns its tag; kNoMessage when none is complete yet (never waits).
    virtual uint32_t ReadMessage(std::string& payload) = 0;
    // Waits for the answer to a request: the next frame of that tag. Frames
    // of other tags that arrive meanwhile are kept for the link's next
    // reader. False once the link is gone, or is no longer the one the
    // request went out on.
    virtual bool AwaitReply(uint32_t tag, std::string& payload) = 0;
};

// The registered link when it can carry requests and is connected; else null.
TDebugRequestLink* GetConnectedRequestLink();
