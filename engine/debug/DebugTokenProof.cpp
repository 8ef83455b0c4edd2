/*
 * Makes and checks the keyed digests by which the two ends of a debug link show that they hold the
 * same token, and keeps that token in a per-port file. DebugProof is the core: PlayerHello joins
 * its result to a nonce, and CheckPlayerHello computes it again from the received nonce and
 * compares through SameDebugProof. Random bytes and digests become lower-case hex text before they
 * leave here. Failures come back as false or an empty string, and only writing the file also logs
 * them.
 */
#include "debug/DebugTokenProof.h"

#include "files/Digests.h"
#include "platform/Log.h"
#include "platform/TStandardPaths.h"
#include "platform/wxString.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kNonceBytes = 16;
// A token is 32 hex digits; a file holds nothing longer.
constexpr size_t kTokenDigits = 32;

std::string Hex(const uint8_t* bytes, size_t count) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 15];
    }
    return text;
}

bool IsToken(const std::string& text) {
    if (text.size() != kTokenDigits) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void LogError(const std::string& text) {
    // The text goes in as an argument, not as the format, so a percent sign in a path is printed
    // as it is.
    if (GetLogLevel() >= 0) Log(0, L"%s", wxString::FromStdString(text).wc_str());
}

} // namespace

std::string DebugProof(const std::string& token, const char* label, const std::string& nonce) {
    uint8_t digest[20];
    HmacSha1(token, std::string(label) + nonce, digest);
    return Hex(digest, sizeof digest);
}

std::string NewDebugNonce() {
    uint8_t bytes[kNonceBytes];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return std::string();
    return Hex(bytes, sizeof bytes);
}

bool SameDebugProof(const std::string& expected, const std::string& given) {
    if (expected.size() != given.size()) return false;
    // The XOR of two bytes is 0 only when they are equal, and the OR keeps each bit that ever
    // differed. Leaving the loop early would make the time depend on the first difference.
    unsigned char difference = 0;
    for (size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return difference == 0;
}

std::string PlayerHello(const std::string& token, const std::string& nonce) {
    return nonce + ";" + DebugProof(token, kPlayerProofLabel, nonce);
}

bool CheckPlayerHello(const std::string& token, const std::string& hello, std::string& nonce) {
    const size_t separator = hello.find(';');
    // The separator must stand at index 32, right after the 16 nonce bytes in hex. An empty token
    // is refused, since anyone could compute a proof under it.
    if (token.empty() || separator == std::string::npos || separator != kNonceBytes * 2) return false;
    const std::string given = hello.substr(0, separator);
    if (!SameDebugProof(DebugProof(token, kPlayerProofLabel, given), hello.substr(separator + 1)))
        return false;
    // Set only once the proof holds, so a refused hello leaves the caller's nonce as it was.
    nonce = given;
    return true;
}

std::string DebugTokenFilePath(int port) {
    return std::string(GetXdgDataHome().ToUtf8()) + "Tessarline Editor/debugger-" + std::to_string(port) +
           ".token";
}

bool WriteDebugTokenFile(int port, const std::string& token) {
    const std::string path = DebugTokenFilePath(port);
    const std::string folder = path.substr(0, path.rfind('/'));
    // The result is not looked at: the folder may well exist already, and if it could not be made,
    // the open below fails and is logged.
    mkdir(folder.c_str(), 0700);
    // A new file of the user's alone, then in place of the old one whole.
    const std::string written = path + ".new";
    // O_EXCL makes open fail on an existing name, so a leftover of an interrupted write has to go
    // first.
    unlink(written.c_str());
    const int file = open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        LogError("The debugger's token file " + written + " cannot be written: " + std::strerror(errno));
        return false;
    }
    const bool whole = write(file, token.data(), token.size()) == static_cast<ssize_t>(token.size());
    const bool closed = close(file) == 0;
    // The rename comes last, after a full write and a good close, so a reader finds either the old
    // token or the whole new one under the final name.
    if (!whole || !closed || rename(written.c_str(), path.c_str()) != 0) {
        LogError("The debugger's token file " + path + " cannot be written: " + std::strerror(errno));
        unlink(written.c_str());
        return false;
    }
    return true;
}

std::string ReadDebugTokenFile(int port) {
    const int file = open(DebugTokenFilePath(port).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0) return std::string();
    // One byte more than a token, so that a longer file shows itself: 32 digits and a newline read
    // as 33 bytes, which IsToken refuses.
    char text[kTokenDigits + 1];
    const ssize_t got = read(file, text, sizeof text);
    close(file);
    if (got <= 0) return std::string();
    const std::string token(text, static_cast<size_t>(got));
    return IsToken(token) ? token : std::string();
}

void RemoveDebugTokenFile(int port) {
    unlink(DebugTokenFilePath(port).c_str());
}
