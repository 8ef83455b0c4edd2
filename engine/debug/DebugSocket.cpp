/*
 * Moves bytes over a connected socket, reading without waiting and writing until everything is
 * out. The three reads differ only in where the bytes land: each retries an interrupted call,
 * answers Nothing when no data has come, and sets errorText only along with Closed. WriteFrame
 * sends the header from DebugFrameHeader and then the payload, both through WriteAll. A reader
 * that got Nothing can sleep in WaitReadable before it tries again.
 */
#include "debug/DebugSocket.h"

#include "debug/DebugFrames.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

namespace debugsocket {

bool SetNonBlocking(int socket) {
    const int flags = fcntl(socket, F_GETFL, 0);
    return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

TReadResult ReadOnce(int socket, std::string& input, std::string& errorText) {
    char chunk[kChunk];
    for (;;) {
        // MSG_DONTWAIT keeps this call from blocking even on a socket that SetNonBlocking has not
        // touched.
        const ssize_t got = recv(socket, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (got > 0) {
            input.append(chunk, static_cast<size_t>(got));
            return TReadResult::Data;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return TReadResult::Nothing;
        errorText = got == 0 ? "closed" : std::strerror(errno);
        return TReadResult::Closed;
    }
}

TReadResult ReadInto(int socket, std::string& input, size_t most, std::string& errorText) {
    const size_t before = input.size();
    // Grown first so that recv can fill the end directly; each return cuts it back to what came.
    // With 10 bytes held, most 100 and 30 received, the size goes 10, 110, 40.
    input.resize(before + most);
    for (;;) {
        const ssize_t got = recv(socket, &input[before], most, MSG_DONTWAIT);
        if (got > 0) {
            input.resize(before + static_cast<size_t>(got));
            return TReadResult::Data;
        }
        if (got < 0 && errno == EINTR) continue;
        input.resize(before);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return TReadResult::Nothing;
        errorText = got == 0 ? "closed" : std::strerror(errno);
        return TReadResult::Closed;
    }
}

// most must be above 0: a recv of zero bytes returns 0, which counts here as closed.
TReadResult ReadAt(int socket, char* into, size_t most, size_t& got, std::string& errorText) {
    got = 0;
    for (;;) {
        const ssize_t read = recv(socket, into, most, MSG_DONTWAIT);
        if (read > 0) {
            got = static_cast<size_t>(read);
            return TReadResult::Data;
        }
        if (read < 0 && errno == EINTR) continue;
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return TReadResult::Nothing;
        errorText = read == 0 ? "closed" : std::strerror(errno);
        return TReadResult::Closed;
    }
}

bool WriteAll(int socket, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = send(socket, bytes, size < kChunk ? size : kChunk, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Sleeps without a time limit until the buffer has room. A broken connection ends the
            // poll too, and the next send then reports the error.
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

bool WriteFrame(int socket, uint32_t tag, const void* data, size_t size) {
    const std::string header = DebugFrameHeader(tag, size);
    // Two separate writes: threads sharing a socket need a lock around the whole call, or their
    // frames mix.
    return WriteAll(socket, header.data(), header.size()) && WriteAll(socket, data, size);
}

void WaitReadable(int socket, int milliseconds) {
    pollfd wanted{socket, POLLIN, 0};
    poll(&wanted, 1, milliseconds);
}

void IgnoreBrokenPipe() {
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace debugsocket
