#pragma once

// The POSIX socket calls both ends of the debugger link share. Sockets are
// kept non-blocking: a read takes what has arrived and never waits, a write
// waits until its bytes are out.

#include <cstddef>
#include <cstdint>
#include <string>

namespace debugsocket {

// At most this many bytes per read and per write call.
inline constexpr size_t kChunk = 8192;

enum class TReadResult { Data, Nothing, Closed };

bool SetNonBlocking(int socket);
// One read of at most kChunk bytes, appended to input. Closed covers the
// peer's end of stream and every error but "no data"; errorText says which.
TReadResult ReadOnce(int socket, std::string& input, std::string& errorText);
// As ReadOnce, of at most most bytes, received straight into input's end.
TReadResult ReadInto(int socket, std::string& input, size_t most, std::string& errorText);
// As ReadInto, into the given bytes; got says how many came.
TReadResult ReadAt(int socket, char* into, size_t most, size_t& got, std::string& errorText);
// Writes all bytes, waiting while the socket's buffer is full; false with
// errno set when the connection failed.
bool WriteAll(int socket, const void* data, size_t size);
// Writes a frame's header and payload; false when a write failed.
bool WriteFrame(int socket, uint32_t tag, const void* data, size_t size);
// Waits until the socket has something to read or milliseconds pass.
void WaitReadable(int socket, int milliseconds);
// Ignores the broken-pipe signal for the whole process: a write to a socket
// whose peer has gone must return an error instead of ending the program.
void IgnoreBrokenPipe();

} // namespace debugsocket
