#pragma once

// Held for a whole request-and-answer exchange over the debugger link. The
// log writer takes LogLock and then LinkLock to forward a line; an exchange
// that logs while it waits must take them in the same order, or a thread that
// logs meanwhile and this one would each wait for the other.

#include "platform/Log.h"
#include "platform/TMutex.h"

class TDebugLinkLock {
public:
    TDebugLinkLock() : m_log(&LogLock), m_link(&LinkLock) {}

private:
    TMutexLocker m_log;
    TMutexLocker m_link;
};
