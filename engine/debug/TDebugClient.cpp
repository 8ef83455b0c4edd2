#include "debug/TDebugClient.h"

#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxString.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr uint32_t kInitTag = MakeDebugTag("INIT");
constexpr uint32_t kStartTag = MakeDebugTag("STRT");
// A frame longer than this is no message of the editor's: the stream is out
// of step, and waiting for the rest would only eat memory.
constexpr uint32_t kMaxPayload = 512u << 20;

void LogInfo(const char* what, const std::string& host, int port, const char* reason) {
    if (GetLogLevel() < 2) return;
    Log(2, L"%s %s:%d: %s", wxString::FromCStr(what).wc_str(), wxString::FromStdString(host).wc_str(), port,
        wxString::FromCStr(reason).wc_str());
}

bool SetNonBlocking(int socket) {
    int flags = fcntl(socket, F_GETFL, 0);
    return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

// A non-blocking connect waited for at most timeoutMs; 0 or an errno value.
int ConnectWithin(int socket, const sockaddr* address, socklen_t length, int timeoutMs) {
    if (connect(socket, address, length) == 0) return 0;
    if (errno != EINPROGRESS) return errno;
    pollfd wanted{socket, POLLOUT, 0};
    int ready = poll(&wanted, 1, timeoutMs);
    if (ready == 0) return ETIMEDOUT;
    if (ready < 0) return errno;
    int error = 0;
    socklen_t size = sizeof(error);
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
}

bool WriteAll(int socket, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = send(socket, bytes, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd wanted{socket, POLLOUT, 0};
            if (poll(&wanted, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

TDebugClient::~TDebugClient() {
    Disconnect();
}

bool TDebugClient::Connect(const std::string& host, int port) {
    Disconnect();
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
    for (addrinfo* a = found; a != nullptr && m_socket < 0; a = a->ai_next) {
        int s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) {
            error = errno;
            continue;
        }
        error = SetNonBlocking(s) ? ConnectWithin(s, a->ai_addr, a->ai_addrlen, kConnectTimeoutMs) : errno;
        if (error == 0 && IsConnectedToItself(s)) error = ECONNREFUSED;
        if (error == 0) {
            int on = 1;
            setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
            m_socket = s;
        } else {
            close(s);
        }
    }
    freeaddrinfo(found);
    if (m_socket < 0) LogInfo("Could not connect to the debugger at", host, port, std::strerror(error));
    return m_socket >= 0;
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
    if (m_socket >= 0) close(m_socket);
    m_socket = -1;
    m_input.clear();
}

bool TDebugClient::Handshake() {
    Send(kInitTag, std::string());
    std::string payload;
    while (IsConnected()) {
        uint32_t tag = ReadMessage(payload);
        if (tag == kStartTag) return true;
        // "LSET" carries breakpoints for the script debugger, which has no
        // table to put them in yet; every other tag waits for "STRT" too.
        if (tag == kNoMessage) WaitForInput(100);
    }
    if (GetLogLevel() >= 0) Log(0, L"The debugger closed the connection before the game could start.");
    return false;
}

void TDebugClient::SendData(uint32_t tag, const void* data, size_t size) {
    WriteFrame(tag, data, size);
}

void TDebugClient::Send(uint32_t tag, const std::string& payload) {
    if (!WriteFrame(tag, payload.data(), payload.size()) && IsConnected() && GetLogLevel() >= 0)
        Log(0, L"%s", wxString::FromCStr(std::strerror(errno)).wc_str());
}

bool TDebugClient::WriteFrame(uint32_t tag, const void* data, size_t size) {
    // One frame's three parts stay together whichever thread logs meanwhile.
    TMutexLocker lock(&LinkLock);
    if (!IsConnected()) return false;
    unsigned char header[8];
    for (int i = 0; i < 4; ++i)
        header[i] = static_cast<unsigned char>(tag >> (24 - 8 * i));
    const auto length = static_cast<uint32_t>(size);
    for (int i = 0; i < 4; ++i)
        header[4 + i] = static_cast<unsigned char>(length >> (8 * i));
    return WriteAll(m_socket, header, sizeof(header)) && WriteAll(m_socket, data, size);
}

bool TDebugClient::Receive() {
    char chunk[8192];
    for (;;) {
        ssize_t got = recv(m_socket, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (got > 0) {
            m_input.append(chunk, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        Disconnect();
        return false;
    }
}

uint32_t TDebugClient::ReadMessage(std::string& payload) {
    if (!IsConnected()) return kNoMessage;
    Receive();
    if (m_input.size() < 8) return kNoMessage;
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_input.data());
    uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = length << 8 | bytes[4 + i];
    if (length > kMaxPayload) {
        if (GetLogLevel() >= 0)
            Log(0, L"The debugger sent a frame of %u bytes; the link is dropped.", length);
        Disconnect();
        return kNoMessage;
    }
    if (m_input.size() - 8 < length) return kNoMessage;
    uint32_t tag = 0;
    for (int i = 0; i < 4; ++i)
        tag = tag << 8 | bytes[i];
    if (length > 0) payload.assign(m_input, 8, length);
    m_input.erase(0, 8 + static_cast<size_t>(length));
    return tag;
}

void TDebugClient::WaitForInput(int milliseconds) const {
    pollfd wanted{m_socket, POLLIN, 0};
    poll(&wanted, 1, milliseconds);
}
