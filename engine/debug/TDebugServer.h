#pragma once

// The accepting end of the debugger link, which the editor runs on a thread
// of its own: one client at a time, served by polling (each step accepts or
// reads once and never blocks for long). A client that goes away, or whose
// stream goes out of step, returns the server to accepting the next one.

#include "platform/TMutex.h"

#include <atomic>
#include <cstdint>
#include <string>

class TDebugServer {
public:
    static constexpr uint32_t kNoMessage = 0xFFFFFFFFu;
    // A partial frame that has not grown over this many reads is given up.
    static constexpr int kStaleReads = 100;
    // Reads of at most kReadBytes one step takes while bytes keep coming.
    static constexpr int kReadsPerStep = 32;
    static constexpr size_t kReadBytes = 64 << 10;
    // A proven client's frame longer than one read is received straight
    // into its own payload: no copy of it is made.
    static constexpr size_t kDirectFrameBytes = kReadBytes;

    TDebugServer();
    ~TDebugServer();
    TDebugServer(const TDebugServer&) = delete;
    TDebugServer& operator=(const TDebugServer&) = delete;

    // Listens on the address and port; an empty address is this machine's
    // loopback address, so only a program of this machine can attach unless
    // the caller names another. False, with a log line, on failure: the
    // server then never accepts a client.
    // problem, when given, receives the reason of a failure.
    bool Listen(const std::string& address, int port, std::string* problem = nullptr);
    // One service step: with a client, what it sent (up to kReadsPerStep
    // reads of kReadBytes); without one, a 300 ms pause and an attempt to accept a client
    // without waiting.
    void Accept();
    // Whether the last step read bytes: a frame may be on its way, which
    // the next step reads on at once.
    bool ReadBytesLastStep() const { return m_readBytes; }
    // Waits until the client (or, without one, a program that connects)
    // has something for the next step, or milliseconds pass.
    void WaitForInput(int milliseconds) const;
    // Accept, then the next complete frame's tag and payload, or kNoMessage.
    uint32_t ReadMessage(std::string& payload);

    void SendTag(uint32_t tag);
    void Send(uint32_t tag, const std::string& payload);
    void SendData(uint32_t tag, const void* data, size_t size);

    bool IsConnected() const { return m_client >= 0; }
    // Whether the connected client proved its run's token: only such a
    // client is the editor's player (its serving thread says so).
    bool IsProven() const { return m_client >= 0 && m_proven; }
    void SetProven() { m_proven = true; }
    // Ends the connection to the client; the next step accepts another.
    void DropPeer() { DropClient(L"dropped"); }
    // The bytes received and not yet taken as frames.
    size_t PendingBytes() const { return m_input.size() - m_inputAt + (m_inFrame ? 8 + m_frameFilled : 0); }
    // "a.b.c.d:port" of the client, or "getpeername failed".
    std::string GetPeerName() const;
    // The port listened on (a port of 0 given to Listen picks a free one).
    int LocalPort() const;

private:
    bool HoldsWholeFrame() const;
    // Moves a long frame's header and first bytes out of m_input into the
    // frame received straight.
    void BeginDirectFrame();
    // One read of the frame received straight; false when the link closed.
    bool ReadFrameBytes(bool& gotBytes);
    void ForgetInput();
    void WriteFrame(uint32_t tag, const void* data, size_t size);
    void DropClient(const wchar_t* why);

    int m_listen = -1;
    // Changed by the serving thread only, under the send lock.
    std::atomic<int> m_client{-1};
    std::string m_input;
    // Where the next frame starts in m_input.
    size_t m_inputAt = 0;
    // The size of the partial frame seen last, and on how many reads in a row.
    size_t m_staleSize = 0;
    int m_staleCount = 0;
    bool m_readBytes = false;
    // The long frame being received straight: its tag, payload and how much
    // of it has come.
    bool m_inFrame = false;
    uint32_t m_frameTag = 0;
    std::string m_frame;
    size_t m_frameFilled = 0;
    std::atomic<bool> m_proven{false};
    TMutex m_sendLock;
};
