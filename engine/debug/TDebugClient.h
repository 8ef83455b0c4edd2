#pragma once

// The player's end of the remote-debugger link: one TCP connection to the
// editor's server. Frames are the four tag letters, the payload length (4
// bytes, little endian) and the payload. So far the client connects, runs the
// start-up handshake and carries log lines and network-file requests; the
// breakpoint table, the per-frame commands and the profiler are not here yet,
// so breakpoints sent during the handshake are read and dropped.

#include "platform/DebugRequestLink.h"

#include <string>

class TDebugClient : public TDebugRequestLink {
public:
    static constexpr int kPort = 40001;

    TDebugClient() = default;
    ~TDebugClient() override;
    TDebugClient(const TDebugClient&) = delete;
    TDebugClient& operator=(const TDebugClient&) = delete;

    // Connects to host (a dotted IPv4 address or a name) and port. An attempt
    // that neither succeeds nor is refused within kConnectTimeoutMs counts as
    // failed. Logs the reason at info level and returns false on failure.
    bool Connect(const std::string& host, int port);
    // Sends "INIT" and reads messages until "STRT". False, with a log line,
    // when the connection is lost first: a closed link never sends "STRT".
    bool Handshake();
    void Disconnect();

    bool IsConnected() const override { return m_socket >= 0; }
    // The log writer's path: never logs.
    void SendData(uint32_t tag, const void* data, size_t size) override;
    void Send(uint32_t tag, const std::string& payload) override;
    uint32_t ReadMessage(std::string& payload) override;

    static constexpr int kConnectTimeoutMs = 2000;

    // A connect to a port of this machine with no listener can meet itself
    // when the system picks that same port for the local end (both ends'
    // opens cross); such a link would echo "INIT" back and never "STRT".
    static bool IsConnectedToItself(int socket);

private:
    bool WriteFrame(uint32_t tag, const void* data, size_t size);
    // Moves what has arrived into the input buffer without waiting; false
    // (and disconnected) when the peer closed the link or it failed.
    bool Receive();
    void WaitForInput(int milliseconds) const;

    int m_socket = -1;
    std::string m_input;
};
