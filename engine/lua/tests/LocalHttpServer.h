#pragma once

// A small HTTP server on 127.0.0.1 for the download tests, on a port the
// system picks, answering every request on its own thread from a table of
// paths: "/ok/<n>" a body of n bytes, "/missing" a 404, "/cut" a promised
// body of 1000 bytes that stops after 100. "/slow/<n>" sends n bytes in
// pieces until told to go on. "/hop/<n>" redirects to "/hop/<n - 1>" and
// "/hop/0" to "/ok/10"; "/loop" redirects to itself. Any other path is a
// 404.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

class LocalHttpServer {
public:
    LocalHttpServer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int yes = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        listen(m_listener, 128);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        m_stopping = true;
        Release();
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_thread.join();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_active == 0; });
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // The redirects answered so far.
    int Redirects() const { return m_redirects; }
    // Lets the slow answers finish.
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_wake.notify_all();
    }
    // The body "/ok/<n>" answers with: bytes 'a' + i % 26.
    static std::string Body(size_t size) {
        std::string body(size, 'a');
        for (size_t i = 0; i < size; ++i)
            body[i] = static_cast<char>('a' + i % 26);
        return body;
    }
    // A port on which nobody listens.
    static int ClosedPort() {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        return ntohs(address.sin_port);
    }

private:
    void Serve() {
        while (!m_stopping) {
            const int connection = accept(m_listener, nullptr, nullptr);
            if (connection < 0) return;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_active;
            }
            std::thread([this, connection] {
                Answer(connection);
                std::lock_guard<std::mutex> lock(m_mutex);
                --m_active;
                m_wake.notify_all();
            }).detach();
        }
    }
    static void Send(int connection, const std::string& text) {
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    static std::string Head(int status, size_t length) {
        return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
               "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
    }
    void Answer(int connection) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        if (path.rfind("/ok/", 0) == 0) {
            const std::string body = Body(std::stoul(path.substr(4)));
            Send(connection, Head(200, body.size()) + body);
        } else if (path.rfind("/hop/", 0) == 0 || path == "/loop") {
            ++m_redirects;
            const unsigned long left = path == "/loop" ? 1 : std::stoul(path.substr(5));
            const std::string next = path == "/loop" ? path : left == 0 ? "/ok/10" : "/hop/" + std::to_string(left - 1);
            Send(connection, "HTTP/1.1 302 Found\r\nLocation: " + next +
                                 "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (path == "/cut") {
            Send(connection, Head(200, 1000) + Body(100));
        } else if (path.rfind("/slow/", 0) == 0) {
            const std::string body = Body(std::stoul(path.substr(6)));
            Send(connection, Head(200, body.size()) + body.substr(0, body.size() / 2));
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_released; });
            lock.unlock();
            Send(connection, body.substr(body.size() / 2));
        } else {
            Send(connection, Head(404, 0));
        }
        shutdown(connection, SHUT_WR);
        while (recv(connection, buffer, sizeof(buffer), 0) > 0) {
        }
        close(connection);
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_redirects{0};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake; // the slow answers' release, and the last answer's end
    bool m_released = false;
    int m_active = 0; // answers under way, each on a thread of its own
};
