/*
 * Runs the accepting end of the debugger link over TCP, with one client at a time. A call of
 * ReadMessage first lets Accept take a client or read its bytes, then hands out at most one
 * complete frame. Short frames gather in m_input, while a proven client's long frame is received
 * straight into m_frame. The send methods all go through WriteFrame, which shares m_sendLock with
 * accepting and dropping, so a client cannot be closed in the middle of a send. Listen has to
 * succeed before a client can be accepted.
 */
#include "debug/TDebugServer.h"

#include "debug/DebugFrames.h"
#include "debug/DebugSocket.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kBacklog = 32;
constexpr int kAcceptPauseMs = 300;
constexpr const char* kLoopback = "127.0.0.1";

void LogServerInfo(const wchar_t* text) {
    if (GetLogLevel() >= 2) Log(2, L"%s", text);
}

void LogServerError(const std::string& text) {
    if (GetLogLevel() >= 0) Log(0, L"%s", wxString::FromStdString(text).wc_str());
}

// The IPv4 address of a dotted text or a host name; false when it has none.
bool ResolveAddress(const std::string& address, in_addr& out) {
    // A dotted address is converted without a lookup; other text goes to the resolver, which may
    // block.
    if (inet_pton(AF_INET, address.c_str(), &out) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
    // The hints ask for AF_INET, which makes this cast valid. The first address found is copied
    // out before the list is freed.
    out = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

} // namespace

TDebugServer::TDebugServer() {
    // Writing to a closed connection would otherwise raise SIGPIPE, which ends the process by
    // default.
    debugsocket::IgnoreBrokenPipe();
}

TDebugServer::~TDebugServer() {
    if (m_client >= 0) close(m_client.load());
    if (m_listen >= 0) close(m_listen);
}

bool TDebugServer::Listen(const std::string& address, int port, std::string* problem) {
    const std::string host = address.empty() ? kLoopback : address;
    const auto fail = [problem](const std::string& line, const std::string& reason) {
        LogServerError(line);
        if (problem) *problem = reason;
        return false;
    };
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    // Resolved before the socket exists, so this failure has nothing to close.
    if (!ResolveAddress(host, where.sin_addr))
        return fail("The debugger cannot listen on '" + host + "': no such address.",
                    "no such address " + host);
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        const std::string reason = std::strerror(errno);
        return fail("The debugger cannot listen: " + reason, reason);
    }
    const int on = 1;
    // Lets the port be bound again soon after a restart, while old connections still linger in
    // TIME_WAIT.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (bind(s, reinterpret_cast<sockaddr*>(&where), sizeof(where)) != 0 || listen(s, kBacklog) != 0 ||
        !debugsocket::SetNonBlocking(s)) {
        // The text is taken before close, which may overwrite errno.
        const std::string reason = std::strerror(errno);
        close(s);
        return fail("The debugger cannot listen on " + host + ":" + std::to_string(port) + ": " + reason,
                    reason);
    }
    // An earlier listening socket is given up only once the new one is ready; a failed call leaves
    // it in place.
    if (m_listen >= 0) close(m_listen);
    m_listen = s;
    return true;
}

// Asks the socket rather than keeping Listen's argument, so a port picked by the system is
// reported too; -1 when not listening.
int TDebugServer::LocalPort() const {
    sockaddr_in where{};
    socklen_t size = sizeof(where);
    if (m_listen < 0 || getsockname(m_listen, reinterpret_cast<sockaddr*>(&where), &size) != 0) return -1;
    return ntohs(where.sin_port);
}

void TDebugServer::Accept() {
    m_readBytes = false;
    if (m_listen < 0) return;
    if (m_client >= 0) {
        std::string reason;
        // Only while no whole frame waits: what is read stays bounded by one
        // frame and one read, however fast a peer sends.
        for (int read = 0; read < kReadsPerStep && !HoldsWholeFrame(); ++read) {
            // Tried before each read, because the last one may have completed the header of a long
            // frame.
            if (!m_inFrame) BeginDirectFrame();
            if (m_inFrame) {
                bool got = false;
                if (!ReadFrameBytes(got)) return;
                if (!got) return;
                m_readBytes = true;
                continue;
            }
            const debugsocket::TReadResult result =
                debugsocket::ReadInto(m_client, m_input, kReadBytes, reason);
            if (result == debugsocket::TReadResult::Closed) {
                DropClient(L"disconnected");
                return;
            }
            if (result == debugsocket::TReadResult::Nothing) return;
            m_readBytes = true;
        }
        return;
    }
    // Reached only without a client. The pause keeps a loop over this method from spinning;
    // connections made meanwhile wait in the backlog.
    SleepMs(kAcceptPauseMs);
    const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) return;
    const int on = 1;
    // Small frames go out at once instead of being held back to be joined with later ones.
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    TMutexLocker lock(&m_sendLock);
    // Cleared before the new descriptor is published: IsProven reads both without the lock and
    // must not credit this client with its predecessor's proof.
    m_proven = false;
    m_client = client;
    ForgetInput();
}

void TDebugServer::ForgetInput() {
    m_input.clear();
    m_inputAt = 0;
    m_staleSize = 0;
    m_staleCount = 0;
    m_inFrame = false;
    // A fresh string gives back the memory of a long payload, which clear() would usually keep.
    m_frame = std::string();
    m_frameFilled = 0;
}

void TDebugServer::BeginDirectFrame() {
    // Only for a proven client: another's declared length must not make
    // the server take that much memory before it is refused.
    const size_t pending = m_input.size() - m_inputAt;
    if (!m_proven || pending < 8) return;
    const auto* header = reinterpret_cast<const unsigned char*>(m_input.data() + m_inputAt);
    uint32_t tag = 0;
    uint64_t length = 0;
    for (int i = 0; i < 4; ++i) {
        if (!IsTagLetter(header[i])) return;
        tag = tag << 8 | header[i];
    }
    // The tag is read high byte first, the length low byte first: length bytes 00 00 02 00 give
    // 0x00020000, or 131072, which is above kDirectFrameBytes and so qualifies.
    for (int i = 3; i >= 0; --i)
        length = length << 8 | header[4 + i];
    // A malformed length is TakeDebugFrame's to report.
    if (length <= kDirectFrameBytes || length > kMaxDebugPayload || pending - 8 >= length) return;
    const size_t arrived = pending - 8;
    m_frame.resize(static_cast<size_t>(length));
    m_input.copy(m_frame.data(), arrived, m_inputAt + 8);
    m_frameFilled = arrived;
    m_frameTag = tag;
    m_inFrame = true;
    // Everything pending belonged to this frame, so m_input can be emptied. Later reads ask for
    // the frame's missing bytes only, which leaves the next frame in the socket.
    m_input.clear();
    m_inputAt = 0;
}

// True with gotBytes false means that nothing has arrived yet. After false the client is already
// dropped and m_frame emptied, so the caller must stop reading.
bool TDebugServer::ReadFrameBytes(bool& gotBytes) {
    std::string reason;
    size_t got = 0;
    const debugsocket::TReadResult result = debugsocket::ReadAt(m_client, m_frame.data() + m_frameFilled,
                                                                m_frame.size() - m_frameFilled, got, reason);
    if (result == debugsocket::TReadResult::Closed) {
        DropClient(L"disconnected");
        return false;
    }
    m_frameFilled += got;
    gotBytes = got > 0;
    return true;
}

bool TDebugServer::HoldsWholeFrame() const {
    if (m_inFrame) return m_frameFilled == m_frame.size();
    const size_t pending = PendingBytes();
    if (pending < 8) return false;
    const auto* header = reinterpret_cast<const unsigned char*>(m_input.data() + m_inputAt);
    uint64_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = length << 8 | header[4 + i];
    // The 8 header bytes count too: a payload of 100 bytes is whole once 108 are pending.
    return pending >= 8 + length;
}

void TDebugServer::WaitForInput(int milliseconds) const {
    const int client = m_client.load();
    const int watched = client >= 0 ? client : m_listen;
    if (watched < 0) {
        SleepMs(milliseconds);
        return;
    }
    debugsocket::WaitReadable(watched, milliseconds);
}

void TDebugServer::DropClient(const wchar_t* why) {
    LogServerInfo(why);
    // Holding the send lock keeps another thread from writing to a descriptor that is being
    // closed, or that the system has already given to something else.
    TMutexLocker lock(&m_sendLock);
    m_proven = false;
    const int client = m_client.exchange(-1);
    if (client >= 0) close(client);
    ForgetInput();
}

uint32_t TDebugServer::ReadMessage(std::string& payload) {
    Accept();
    // A frame received straight is handed out first; m_input has been empty since it began.
    if (m_inFrame && m_frameFilled == m_frame.size()) {
        payload = std::move(m_frame);
        m_frame = std::string();
        m_inFrame = false;
        m_frameFilled = 0;
        m_staleCount = 0;
        return m_frameTag;
    }
    uint32_t tag = kNoMessage;
    uint64_t length = 0;
    switch (TakeDebugFrame(m_input, m_inputAt, tag, payload, &length)) {
    case TFrameTake::Taken:
        m_staleCount = 0;
        return tag;
    case TFrameTake::Malformed:
        LogServerError("The debugged program sent a frame that is none (tag '" + DebugTagText(tag) + "', " +
                 std::to_string(length) + " bytes); its link is dropped.");
        DropClient(L"disconnected");
        return kNoMessage;
    case TFrameTake::Incomplete:
        break;
    }
    // Includes the 8 header bytes and the filled part of a frame received straight, so the stall
    // check below covers both ways of receiving.
    const size_t pending = PendingBytes();
    if (pending == 0) return kNoMessage;
    if (pending != m_staleSize) {
        m_staleSize = pending;
        m_staleCount = 1;
        return kNoMessage;
    }
    // The first sight of a size counts as 1, so the link is dropped on the 100th read in a row
    // that finds the same size.
    if (++m_staleCount < kStaleReads) return kNoMessage;
    // What follows a given-up frame would be read out of step: begin anew
    // with the next client instead.
    LogServerError("The debugged program's message stopped arriving halfway; its link is dropped.");
    DropClient(L"disconnected");
    return kNoMessage;
}

void TDebugServer::SendTag(uint32_t tag) {
    WriteFrame(tag, nullptr, 0);
}

void TDebugServer::Send(uint32_t tag, const std::string& payload) {
    WriteFrame(tag, payload.data(), payload.size());
}

void TDebugServer::SendData(uint32_t tag, const void* data, size_t size) {
    WriteFrame(tag, data, size);
}

void TDebugServer::WriteFrame(uint32_t tag, const void* data, size_t size) {
    TMutexLocker lock(&m_sendLock);
    if (m_client < 0) return;
    if (size > kMaxDebugPayload) {
        LogServerError("A " + DebugTagText(tag) + " message of " + std::to_string(size) +
                 " bytes is too long for the debugger link; it is not sent.");
        return;
    }
    // A failed write is logged and the client stays; it is dropped when a read reports the link
    // closed.
    if (!debugsocket::WriteFrame(m_client, tag, data, size)) LogServerError(std::strerror(errno));
    // Logs the size with and without the header: a payload of 100 bytes gives "108 100".
    if (GetLogLevel() >= 2) Log(2, L"%d %d", static_cast<int>(size + 8), static_cast<int>(size));
}

std::string TDebugServer::GetPeerName() const {
    sockaddr_in peer{};
    socklen_t size = sizeof(peer);
    char text[INET_ADDRSTRLEN] = {};
    if (m_client < 0 || getpeername(m_client, reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
        peer.sin_family != AF_INET || inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text)) == nullptr)
        return "getpeername failed";
    return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}
