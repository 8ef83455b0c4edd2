#include "debug/TDebugClient.h"

#include "debug/DebugFrames.h"
#include "debug/DebugSocket.h"
#include "debug/FrameProfiler.h"
#include "debug/LuaCallProfiler.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxString.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

wxString Wide(const std::string& text) {
    return wxString::FromStdString(text);
}

void LogInfo(const char* what, const std::string& host, int port, const char* reason) {
    if (GetLogLevel() < 2) return;
    Log(2, L"%s %s:%d: %s", wxString::FromCStr(what).wc_str(), Wide(host).wc_str(), port,
        wxString::FromCStr(reason).wc_str());
}

// A non-blocking connect waited for at most timeoutMs; 0 or an errno value.
int ConnectWithin(int socket, const sockaddr* address, socklen_t length, int timeoutMs) {
    if (connect(socket, address, length) == 0) return 0;
    if (errno != EINPROGRESS) return errno;
    pollfd wanted{socket, POLLOUT, 0};
    const int ready = poll(&wanted, 1, timeoutMs);
    if (ready == 0) return ETIMEDOUT;
    if (ready < 0) return errno;
    int error = 0;
    socklen_t size = sizeof(error);
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
}

[[noreturn]] void EndProcessNow(int status) {
    // No shut-down: nothing is saved, and the log has every line already.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

const TDebugClientSystem& TDebugClient::DefaultSystem() {
    static const TDebugClientSystem system{EndProcessNow, MonotonicNow, SleepMs};
    return system;
}

TDebugClient::TDebugClient()
    : m_system(DefaultSystem()), m_frameProfiler(std::make_unique<TFrameProfiler>(m_system.monotonicNow)),
      m_callProfiler(std::make_unique<TLuaCallProfiler>(m_system.monotonicNow)) {
    debugsocket::IgnoreBrokenPipe();
}

TDebugClient::~TDebugClient() {
    Disconnect();
}

void TDebugClient::SetSystem(const TDebugClientSystem& system) {
    m_system = system;
    m_frameProfiler->SetClock(system.monotonicNow);
    m_callProfiler->SetClock(system.monotonicNow);
}

bool TDebugClient::Connect(const std::string& host, int port) {
    Disconnect();
    m_host = host;
    m_port = port;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0) {
        LogInfo("Could not look up the debugger at", host, port, gai_strerror(error));
        return false;
    }
    int error = ECONNREFUSED;
    int connected = -1;
    for (addrinfo* a = found; a != nullptr && connected < 0; a = a->ai_next) {
        const int s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) {
            error = errno;
            continue;
        }
        error = debugsocket::SetNonBlocking(s) ? ConnectWithin(s, a->ai_addr, a->ai_addrlen, kConnectTimeoutMs)
                                                : errno;
        if (error == 0 && IsConnectedToItself(s)) error = ECONNREFUSED;
        if (error == 0) {
            const int on = 1;
            setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
            connected = s;
        } else {
            close(s);
        }
    }
    freeaddrinfo(found);
    if (connected < 0) {
        LogInfo("Could not connect to the debugger at", host, port, std::strerror(error));
        return false;
    }
    TMutexLocker lock(&LinkLock);
    ++m_connection;
    m_socket.store(connected);
    return true;
}

bool TDebugClient::IsConnectedToItself(int socket) {
    sockaddr_storage local{}, peer{};
    socklen_t localLength = sizeof(local), peerLength = sizeof(peer);
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) return false;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) return false;
    return localLength == peerLength && std::memcmp(&local, &peer, localLength) == 0;
}

void TDebugClient::Disconnect() {
    TMutexLocker lock(&LinkLock);
    const int socket = m_socket.exchange(-1);
    if (socket >= 0) close(socket);
    m_input.clear();
    m_inputAt = 0;
    m_setAside.clear();
    m_deferredConsole.clear();
}

void TDebugClient::SendTag(uint32_t tag) {
    Send(tag, std::string());
}

void TDebugClient::SendData(uint32_t tag, const void* data, size_t size) {
    WriteFrame(tag, data, size);
}

void TDebugClient::Send(uint32_t tag, const std::string& payload) {
    if (payload.size() > kMaxDebugPayload) {
        if (GetLogLevel() >= 0)
            Log(0, L"A %s message of %llu bytes is too long for the debugger link; it is not sent.",
                Wide(DebugTagText(tag)).wc_str(), static_cast<unsigned long long>(payload.size()));
        return;
    }
    if (!WriteFrame(tag, payload.data(), payload.size()) && IsConnected() && GetLogLevel() >= 0)
        Log(0, L"%s", wxString::FromCStr(std::strerror(errno)).wc_str());
}

bool TDebugClient::WriteFrame(uint32_t tag, const void* data, size_t size) {
    // One frame's parts stay together whichever thread logs meanwhile.
    TMutexLocker lock(&LinkLock);
    const int socket = m_socket.load();
    if (socket < 0 || size > kMaxDebugPayload) return false;
    return debugsocket::WriteFrame(socket, tag, data, size);
}

bool TDebugClient::Receive() {
    const int socket = m_socket.load();
    if (socket < 0) return false;
    std::string reason;
    if (debugsocket::ReadOnce(socket, m_input, reason) != debugsocket::TReadResult::Closed) return true;
    LinkLost(reason);
    return false;
}

void TDebugClient::LinkLost(const std::string& reason) {
    const std::string host = m_host;
    const int port = m_port;
    // Once more to the same editor; a new connection starts with no input.
    if (Connect(host, port)) {
        if (GetLogLevel() >= 2)
            Log(2, L"The debugger link to %s:%d was lost (%s) and is made again.", Wide(host).wc_str(), port,
                Wide(reason).wc_str());
        // The editor serves a link only once it is proven, and sends its
        // breakpoints anew with its answer.
        if (m_helloSent) {
            Debugger().breakpoints.RemoveAll();
            SendHello();
        }
        return;
    }
    if (GetLogLevel() >= 0)
        Log(0, L"The debugger link to %s:%d is lost (%s); the player ends.", Wide(host).wc_str(), port,
            Wide(reason).wc_str());
    EndProcess(kLostLinkStatus);
}

void TDebugClient::EndProcess(int status) {
    m_system.endProcess(status);
    // Only a test's stand-in returns: the link stays closed.
    Disconnect();
}

uint32_t TDebugClient::ReadMessage(std::string& payload) {
    if (!m_setAside.empty()) {
        TFrame frame = std::move(m_setAside.front());
        m_setAside.pop_front();
        if (!frame.payload.empty()) payload = std::move(frame.payload);
        return frame.tag;
    }
    return ReadFromLink(payload);
}

uint32_t TDebugClient::ReadFromLink(std::string& payload) {
    if (!IsConnected()) return kNoMessage;
    uint32_t tag = kNoMessage;
    uint64_t length = 0;
    TFrameTake take = TakeDebugFrame(m_input, m_inputAt, tag, payload, &length);
    // More is read only when no whole frame waits, so that a burst waits in
    // the system's buffer instead of ours.
    if (take == TFrameTake::Incomplete) {
        if (!Receive()) return kNoMessage;
        take = TakeDebugFrame(m_input, m_inputAt, tag, payload, &length);
    }
    switch (take) {
    case TFrameTake::Taken:
        return tag;
    case TFrameTake::Incomplete:
        return kNoMessage;
    case TFrameTake::Malformed:
        break;
    }
    if (GetLogLevel() >= 0)
        Log(0, L"The debugger sent a frame that is none (tag '%s', %llu bytes); the link is dropped.",
            Wide(DebugTagText(tag)).wc_str(), static_cast<unsigned long long>(length));
    Disconnect();
    return kNoMessage;
}

bool TDebugClient::AwaitReply(uint32_t tag, std::string& payload) {
    const uint64_t connection = m_connection;
    for (;;) {
        // A new connection never brings the answer to a question of the old one.
        if (!IsConnected() || m_connection != connection) return false;
        std::string body;
        const uint32_t got = ReadFromLink(body);
        if (got == tag) {
            payload = std::move(body);
            return true;
        }
        if (got != kNoMessage)
            m_setAside.push_back(TFrame{got, std::move(body)});
        else
            WaitForInput(10);
    }
}

void TDebugClient::WaitForInput(int milliseconds) const {
    const int socket = m_socket.load();
    if (socket < 0 || !m_setAside.empty()) return;
    debugsocket::WaitReadable(socket, milliseconds);
}

TDebugClient& DebugClient() {
    static TDebugClient client;
    return client;
}
