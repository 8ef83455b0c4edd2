/*
 * Answers the player's file requests out of the open project's folder. Handle picks the request by
 * its tag; the two that carry a path, exists and open, send it through MapPath first, and an empty
 * result is answered like a missing file. An open file lives in a slot, and the slot's index is
 * the handle that later reads and closes name. Exists, Open and Read reply once on each path
 * through them, while Close sends nothing back.
 */
#include "debugger/NetworkFiles.h"

#include "application/DebugFields.h"
#include "debug/DebugFrames.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t kExistsTag = MakeDebugTag("EXIS");
constexpr uint32_t kOpenTag = MakeDebugTag("OPEN");
constexpr uint32_t kReadTag = MakeDebugTag("READ");
constexpr uint32_t kCloseTag = MakeDebugTag("CLOS");

// Turns backslashes into slashes and folds runs of slashes into one, so "a\\b//c" comes out as
// "a/b/c".
std::string Normalized(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string out;
    for (const char c : path)
        if (c != '/' || out.empty() || out.back() != '/') out += c;
    return out;
}

} // namespace

// Walks the segments with a running depth and fails as soon as it drops below the start folder,
// even if later segments would climb back in. "a/../b" goes 1, 0, 1 and passes; "a/../../b" goes
// 1, 0, -1 and is refused. Empty and "." segments leave the depth alone.
bool StaysInside(const std::string& relative) {
    int depth = 0;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string segment = relative.substr(start, end - start);
        if (segment == "..") {
            if (--depth < 0) return false;
        } else if (!segment.empty() && segment != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

std::string NetworkFileTable::MapPath(const std::string& requested) const {
    const std::string normalized = Normalized(project);
    const size_t slash = normalized.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : normalized.substr(0, slash + 1);
    // The fixed name "<tes>" asks for the project file itself, so it skips the checks made for
    // names chosen by the player.
    if (requested == "<tes>") return folder + normalized.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!StaysInside(requested)) return Refused(requested);
    // A link in the project may lead anywhere: what the name reaches once
    // its links are followed is served, and only when it is in the folder.
    const std::string path = folder + requested;
    const wxString real = RealPath(wxString::FromStdString(path));
    if (real.IsEmpty()) return path;
    // A project path without a slash has an empty folder part, which stands for the current
    // directory; "." gives RealPath something to resolve.
    const wxString realFolder = RealPath(wxString::FromStdString(folder.empty() ? std::string(".") : folder));
    if (realFolder.IsEmpty() || !IsRealPathWithin(real, realFolder)) return Refused(requested);
    return std::string(real.ToUtf8());
}

std::string NetworkFileTable::Refused(const std::string& requested) {
    if (GetLogLevel() >= 0)
        Log(0, L"network file refused, it leaves the project folder: %ls", wxString::FromStdString(requested).wc_str());
    return {};
}

bool NetworkFileTable::Handle(uint32_t tag, const std::string& payload, const Reply& reply) {
    if (tag == kExistsTag) {
        Exists(payload, reply);
    } else if (tag == kOpenTag) {
        Open(payload, reply);
    } else if (tag == kReadTag) {
        Read(payload, reply);
    } else if (tag == kCloseTag) {
        Close(payload);
    } else {
        return false;
    }
    return true;
}

void NetworkFileTable::Exists(const std::string& payload, const Reply& reply) {
    size_t position = 0;
    std::string requested;
    ReadCountedField(payload, position, requested);
    const std::string path = MapPath(requested);
    const bool exists = !path.empty() && FileExists(wxString::FromStdString(path));
    reply(kExistsTag, exists ? "1" : "");
}

void NetworkFileTable::Open(const std::string& payload, const Reply& reply) {
    size_t position = 0;
    std::string requested;
    ReadCountedField(payload, position, requested);
    const std::string path = MapPath(requested);
    auto stream = std::make_unique<TFileStream>();
    if (path.empty() || !FileExists(wxString::FromStdString(path)) ||
        !stream->Open(wxString::FromStdString(path), L"rb")) {
        reply(kOpenTag, "");
        return;
    }
    const int64_t length = stream->Length();
    TFileStream* file = stream.get();
    // The lowest freed slot is taken again before the table grows, and open files never move, so
    // their handles stay valid.
    auto empty = std::find(slots.begin(), slots.end(), nullptr);
    const size_t handle = size_t(empty - slots.begin());
    if (empty == slots.end())
        slots.push_back(std::move(stream));
    else
        *empty = std::move(stream);
    std::string answer = std::to_string(handle) + ";" + std::to_string(length) + ";";
    // The answer is "handle;length;" and, for a non-empty file below the limit, its bytes: 5 bytes
    // in slot 0 give "0;5;" and the 5 bytes. A file of exactly the limit gets the header alone.
    if (length < kWholeFileLimit && length > 0) {
        const size_t header = answer.size();
        answer.resize(header + size_t(length));
        file->Seek(0, SEEK_SET);
        // The second resize cuts the answer to what was really read, so a short read leaves no
        // padding.
        answer.resize(header + file->ReadBytes(answer.data() + header, size_t(length)));
    }
    reply(kOpenTag, answer);
}

void NetworkFileTable::Read(const std::string& payload, const Reply& reply) {
    int32_t handle = 0;
    int32_t offset = 0;
    int32_t count = 0;
    size_t position = 0;
    ParseSemicolonInt(handle, payload, position);
    ParseSemicolonInt(offset, payload, position);
    ParseSemicolonInt(count, payload, position);
    if (handle < 0 || size_t(handle) >= slots.size()) {
        reply(kReadTag, "");
        if (GetLogLevel() >= 0) Log(0, L"read: file is closed");
        return;
    }
    TFileStream* file = slots[size_t(handle)].get();
    // The count is the peer's word; the buffer holds what the file has.
    if (file == nullptr || offset < 0 || count <= 0) {
        reply(kReadTag, "");
        return;
    }
    const int64_t length = file->Length();
    // Counted in 64 bits and floored at 0: with 100 bytes in the file, offset 90 and count 50
    // yield 10 bytes, and offset 120 yields none.
    const int64_t available = std::max<int64_t>(0, length - offset);
    std::string bytes(size_t(std::min<int64_t>(count, available)), '\0');
    if (!bytes.empty() && file->Seek(offset, SEEK_SET)) bytes.resize(file->ReadBytes(bytes.data(), bytes.size()));
    else bytes.clear();
    reply(kReadTag, bytes);
}

void NetworkFileTable::Close(const std::string& payload) {
    // Stays -1 until a digit is seen, so a payload without a number closes nothing. The cap at
    // INT32_MAX in each step keeps a long run of digits from overflowing.
    int64_t handle = -1;
    size_t i = 0;
    bool negative = false;
    if (i < payload.size() && payload[i] == '-') {
        negative = true;
        ++i;
    }
    for (; i < payload.size() && payload[i] >= '0' && payload[i] <= '9'; ++i)
        handle = std::min<int64_t>((handle < 0 ? 0 : handle) * 10 + (payload[i] - '0'), INT32_MAX);
    if (negative) handle = -1;
    if (handle < 0 || size_t(handle) >= slots.size() || slots[size_t(handle)] == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"close: file is closed");
        return;
    }
    // The slot is emptied but not erased, because erasing would shift the handles of the files
    // behind it.
    slots[size_t(handle)].reset();
}
