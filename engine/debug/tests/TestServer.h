#pragma once

// A one-connection TCP server on the loopback address for tests of the
// debugger link: it listens on a port of its own (or a given one) and speaks
// the link's frames.

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

class TestServer {
public:
    // Port 0 takes a free one.
    explicit TestServer(int port = 0) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_listen, 1) != 0) {
            close(m_listen);
            m_listen = -1;
            return;
        }
        socklen_t size = sizeof(address);
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    ~TestServer() {
        CloseClient();
        if (m_listen >= 0) close(m_listen);
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool IsListening() const { return m_listen >= 0; }
    int Port() const { return m_port; }

    bool Accept(int timeoutMs) {
        pollfd wanted{m_listen, POLLIN, 0};
        if (poll(&wanted, 1, timeoutMs) <= 0) return false;
        m_client = accept(m_listen, nullptr, nullptr);
        return m_client >= 0;
    }
    void CloseClient() {
        if (m_client >= 0) close(m_client);
        m_client = -1;
    }
    // Nobody can connect any more (a reconnect is refused).
    void StopListening() {
        if (m_listen >= 0) close(m_listen);
        m_listen = -1;
    }

    void SendRaw(const std::string& bytes) { send(m_client, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    static std::string Frame(const char* tag, const std::string& payload) {
        std::string frame(tag, 4);
        const auto length = static_cast<uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i)
            frame += static_cast<char>(length >> (8 * i) & 0xFF);
        return frame + payload;
    }
    void SendFrame(const char* tag, const std::string& payload = std::string()) {
        SendRaw(Frame(tag, payload));
    }

    // The next frame's tag and payload; false when none came in time.
    bool ReadFrame(std::string& tag, std::string& payload, int timeoutMs) {
        std::string header;
        if (!ReadBytes(header, 8, timeoutMs)) return false;
        uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = length << 8 | static_cast<unsigned char>(header[4 + i]);
        tag = header.substr(0, 4);
        payload.clear();
        return ReadBytes(payload, length, timeoutMs);
    }

    // The next frame that is no log line.
    bool ReadFrameSkippingLog(std::string& tag, std::string& payload, int timeoutMs) {
        do
            if (!ReadFrame(tag, payload, timeoutMs)) return false;
        while (tag == "LOGM");
        return true;
    }
    // True when nothing but log lines arrives within the time.
    bool NothingArrives(int timeoutMs) {
        std::string tag, payload;
        return !ReadFrameSkippingLog(tag, payload, timeoutMs);
    }

private:
    bool ReadBytes(std::string& out, size_t count, int timeoutMs) {
        while (out.size() < count) {
            pollfd wanted{m_client, POLLIN, 0};
            if (poll(&wanted, 1, timeoutMs) <= 0) return false;
            char buffer[4096];
            size_t want = count - out.size() < sizeof(buffer) ? count - out.size() : sizeof(buffer);
            ssize_t got = recv(m_client, buffer, want, 0);
            if (got <= 0) return false;
            out.append(buffer, static_cast<size_t>(got));
        }
        return true;
    }

    int m_listen = -1;
    int m_client = -1;
    int m_port = 0;
};
