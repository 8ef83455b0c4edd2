// Disk and network file streams, the network-aware existence test and the
// existence cache that spares repeated questions to the editor.

#include "platform/TFileStream.h"

#include "platform/DebugRequestLink.h"
#include "platform/Log.h"
#include "platform/TMutex.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::atomic<bool> NetworkFilesEnabled{false};

namespace {

// A read of anything but a regular file is refused before it can wait: a
// pipe's open blocks until someone writes, a device never ends, and stdio
// opens a folder whose "length" is no byte count. The open does not wait
// (O_NONBLOCK), and what it opened is looked at before it is read.
FILE* OpenRegularFileForReading(const std::string& utf8Path) {
    const int fd = open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
        close(fd);
        errno = error;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
}

bool IsReadMode(const wxString& mode) {
    return mode == wxString(L"rb") || mode == wxString(L"r");
}

constexpr uint32_t kNetOpenTag = MakeDebugTag("OPEN");
constexpr uint32_t kNetReadTag = MakeDebugTag("READ");
constexpr uint32_t kNetExistsTag = MakeDebugTag("EXIS");
constexpr uint32_t kNetCloseTag = MakeDebugTag("CLOS");

// A request holds the link from its send until its reply has been taken. The
// link's failure path logs while we wait, so the log's lock is taken first:
// the order is LogLock before LinkLock everywhere, and the failure path's Log
// only re-enters a lock this thread already holds.
class NetLinkRequestLock {
public:
    NetLinkRequestLock() : m_log(&LogLock), m_link(&LinkLock) {}

private:
    TMutexLocker m_log;
    TMutexLocker m_link;
};

// "%d;%s;": the byte count of the path and the path.
std::string NetPathPayload(const std::string& utf8Path) {
    return std::to_string(utf8Path.size()) + ";" + utf8Path + ";";
}

bool NetIsRelative(const std::string& utf8Path) {
    return utf8Path.empty() || utf8Path[0] != '/';
}

// Existence answers of the editor, for the whole run. Readers take no lock:
// chains only ever grow at their end, and each link is published with a
// release store after its node is complete.
class NetExistsCache {
public:
    static constexpr size_t kBuckets = 1024;

    static size_t Bucket(const std::string& key) {
        uint64_t h = 0;
        for (char c : key) {
            h += static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
            h += h << 10;
            h ^= h >> 6;
        }
        h += h << 3;
        h ^= h >> 11;
        h += h << 15;
        return key.empty() ? 0 : static_cast<size_t>(h % kBuckets);
    }

    bool Find(const std::string& key, bool& answer) const {
        for (const Node* node = m_buckets[Bucket(key)].load(std::memory_order_acquire); node;
             node = node->next.load(std::memory_order_acquire)) {
            if (node->key == key) {
                answer = node->answer;
                return true;
            }
        }
        return false;
    }

    // Callers hold LinkLock, so there is one writer at a time.
    void Insert(const std::string& key, bool answer) {
        Node* node = new Node{key, answer, {nullptr}};
        std::atomic<Node*>* slot = &m_buckets[Bucket(key)];
        while (Node* next = slot->load(std::memory_order_acquire))
            slot = &next->next;
        slot->store(node, std::memory_order_release);
    }

private:
    struct Node {
        std::string key;
        bool answer;
        std::atomic<Node*> next;
    };
    std::atomic<Node*> m_buckets[kBuckets] = {};
};

NetExistsCache& NetExistsCacheInstance() {
    // Lives until the program ends; its nodes stay reachable from it.
    static NetExistsCache* cache = new NetExistsCache;
    return *cache;
}

bool NetLocalRegularFile(const std::string& utf8Path) {
    struct stat info;
    return stat(utf8Path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

TDebugRequestLink* GetConnectedRequestLink() {
    auto* link = dynamic_cast<TDebugRequestLink*>(GetDebugLink());
    return link && link->IsConnected() ? link : nullptr;
}

TFileStream::TFileStream(const wxString& path) {
    OpenMode(path, 1);
}

TFileStream::~TFileStream() {
    // A remote file is released on the editor's side only by an explicit Close;
    // an unfinished replacement is dropped.
    if (m_replacement)
        Abandon();
    else if (m_file)
        std::fclose(m_file);
}

bool TFileStream::Open(const wxString& path, const wxString& mode) {
    if (IsOpened()) Close();
    std::string utf8Path = path.ToUtf8();
    if (NetworkFilesEnabled.load() && NetIsRelative(utf8Path) && GetConnectedRequestLink())
        return OpenRemote(utf8Path);
    // A closed remote stream keeps its length; a disk file measures its own.
    m_length = -1;
    m_file = IsReadMode(mode) ? OpenRegularFileForReading(utf8Path)
                              : std::fopen(utf8Path.c_str(), mode.ToUtf8().c_str());
    return m_file != nullptr;
}

bool TFileStream::OpenReplacing(const wxString& path, TReplaceBackup backup, bool ownerOnly) {
    if (IsOpened()) Close();
    m_length = -1;
    auto replacement = std::make_unique<TFileReplacement>();
    replacement->SetOwnerOnly(ownerOnly);
    if (!replacement->Begin(path, backup)) return false;
    m_file = replacement->GetStream();
    m_replacement = std::move(replacement);
    return true;
}

void TFileStream::Abandon() {
    if (!m_replacement) {
        Close();
        return;
    }
    m_replacement->Abandon();
    m_replacement.reset();
    m_file = nullptr;
}

bool TFileStream::OpenMode(const wxString& path, int mode) {
    const wchar_t* text = mode == 1 ? L"rb" : mode == 2 ? L"wb" : L"r+b";
    return Open(path, wxString(text));
}

bool TFileStream::OpenRemote(const std::string& utf8Path) {
    NetLinkRequestLock lock;
    TDebugRequestLink* link = GetConnectedRequestLink();
    if (!link) return false;
    link->Send(kNetOpenTag, NetPathPayload(utf8Path));
    std::string reply;
    if (!link->AwaitReply(kNetOpenTag, reply) || reply.empty()) return false;
    size_t pos = 0;
    int32_t handle = 0;
    int32_t length = 0;
    if (!ParseSemicolonInt(handle, reply, pos)) {
        if (GetLogLevel() >= 0) Log(0, L"bad OPEN reply for %s", wxString::FromStdString(utf8Path).wc_str());
        return false;
    }
    if (!ParseSemicolonInt(length, reply, pos) || length < 0) {
        if (GetLogLevel() >= 0) Log(0, L"bad OPEN reply for %s", wxString::FromStdString(utf8Path).wc_str());
        link->Send(kNetCloseTag, std::to_string(handle));
        return false;
    }
    m_remote = true;
    m_remoteHandle = handle;
    m_position = 0;
    m_length = length;
    m_content.reset();
    size_t available = reply.size() - pos;
    if (available == 0) return true;
    // The buffer holds the announced length and no more; a short reply makes
    // a shorter file rather than one padded with bytes that never came.
    size_t kept = std::min(available, static_cast<size_t>(length));
    if (kept < static_cast<size_t>(length) && GetLogLevel() >= 1)
        Log(1, L"OPEN reply for %s is cut short", wxString::FromStdString(utf8Path).wc_str());
    m_content.reset(new unsigned char[std::max<size_t>(kept, 1)]);
    std::memcpy(m_content.get(), reply.data() + pos, kept);
    m_length = static_cast<int64_t>(kept);
    return true;
}

size_t TFileStream::Read(void* buffer, size_t count) {
    if (!m_remote)
        return m_file && !FileStepFails(TFileStep::Read) ? std::fread(buffer, 1, count, m_file) : 0;
    int64_t left = std::max<int64_t>(m_length - m_position, 0);
    if (m_content) {
        size_t n = static_cast<size_t>(
            std::min<int64_t>(static_cast<int64_t>(std::min<size_t>(count, INT32_MAX)), left));
        std::memcpy(buffer, m_content.get() + m_position, n);
        m_position += static_cast<int32_t>(n);
        return n;
    }
    NetLinkRequestLock lock;
    TDebugRequestLink* link = GetConnectedRequestLink();
    if (!link) return 0;
    int32_t asked =
        static_cast<int32_t>(std::min<size_t>(count, static_cast<size_t>(INT32_MAX - m_position)));
    link->Send(kNetReadTag, std::to_string(m_remoteHandle) + ";" + std::to_string(m_position) + ";" +
                                std::to_string(asked) + ";");
    std::string reply;
    if (!link->AwaitReply(kNetReadTag, reply)) return 0;
    // Never more than was asked for: the caller's buffer holds only that much.
    size_t n = std::min(reply.size(), static_cast<size_t>(asked));
    std::memcpy(buffer, reply.data(), n);
    m_position += static_cast<int32_t>(n);
    return n;
}

size_t TFileStream::Write(const void* buffer, size_t count) {
    if (m_replacement) return m_replacement->Write(buffer, count);
    if (m_remote || !m_file) return 0;
    return std::fwrite(buffer, 1, count, m_file);
}

size_t TFileStream::WriteString(const wxString& text) {
    std::string utf8 = text.ToUtf8();
    return Write(utf8.data(), utf8.size());
}

size_t TFileStream::WriteLine(const wxString& text) {
    std::string utf8 = text.ToUtf8();
    utf8 += "\r\n";
    return Write(utf8.data(), utf8.size());
}

bool TFileStream::Seek(int64_t offset, int whence) {
    if (!m_remote) return m_file && fseeko(m_file, offset, whence) == 0;
    int64_t low = static_cast<int32_t>(static_cast<uint32_t>(offset));
    int64_t target;
    switch (whence) {
    case 0:
        target = low;
        break;
    case 1:
        target = m_position + low;
        break;
    case 2:
        target = m_length - low;
        break;
    default:
        return true;
    }
    // Reads copy from the content buffer at the position: it must stay inside.
    if (target < 0 || target > m_length) return false;
    m_position = static_cast<int32_t>(target);
    return true;
}

int64_t TFileStream::Tell() {
    if (m_remote) return m_position;
    return m_file ? ftello(m_file) : 0;
}

int64_t TFileStream::Length() {
    if (m_length >= 0) return m_length;
    if (!m_file) return 0;
    off_t here = ftello(m_file);
    fseeko(m_file, 0, SEEK_END);
    off_t end = ftello(m_file);
    fseeko(m_file, here, SEEK_SET);
    return end;
}

bool TFileStream::Eof() {
    if (m_remote) return m_position >= m_length;
    return !m_file || std::feof(m_file);
}

bool TFileStream::Flush() {
    if (m_remote || !m_file) return true;
    return std::fflush(m_file) == 0;
}

bool TFileStream::Close() {
    if (m_remote) {
        NetLinkRequestLock lock;
        if (TDebugRequestLink* link = GetConnectedRequestLink())
            link->Send(kNetCloseTag, std::to_string(m_remoteHandle));
        m_remote = false;
        m_remoteHandle = 0;
        return true;
    }
    if (m_replacement) {
        m_file = nullptr;
        bool committed = m_replacement->Commit();
        m_replacement.reset();
        return committed;
    }
    if (!m_file) return true;
    bool written = !std::ferror(m_file);
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    return written;
}

bool FileExists(const wxString& path) {
    std::string utf8Path = path.ToUtf8();
    if (!GetConnectedRequestLink()) return NetLocalRegularFile(utf8Path);
    bool answer = false;
    if (NetExistsCacheInstance().Find(utf8Path, answer)) return answer;
    if (!NetIsRelative(utf8Path)) return NetLocalRegularFile(utf8Path);
    NetLinkRequestLock lock;
    TDebugRequestLink* link = GetConnectedRequestLink();
    if (!link) return NetLocalRegularFile(utf8Path);
    // Another thread may have asked while we waited for the lock.
    if (NetExistsCacheInstance().Find(utf8Path, answer)) return answer;
    link->Send(kNetExistsTag, NetPathPayload(utf8Path));
    std::string reply;
    // A question the link could not answer is not an answer to keep.
    if (!link->AwaitReply(kNetExistsTag, reply)) return false;
    answer = !reply.empty();
    NetExistsCacheInstance().Insert(utf8Path, answer);
    return answer;
}

std::string ReadFileToString(const char* utf8Path) {
    TFileStream stream;
    if (!stream.Open(wxString::FromCStr(utf8Path), wxString(L"rb"))) return std::string();
    int64_t length = stream.Length();
    if (length <= 0) return std::string();
    std::string content(static_cast<size_t>(length), '\0');
    content.resize(stream.Read(content.data(), content.size()));
    stream.Close();
    return content;
}

bool ParseSemicolonInt(int32_t& value, const std::string& reply, size_t& pos) {
    if (pos >= reply.size()) return false;
    size_t end = reply.find(';', pos);
    if (end == std::string::npos) return false;
    std::string field = reply.substr(pos, end - pos);
    value = static_cast<int32_t>(std::strtol(field.c_str(), nullptr, 10));
    pos = end + 1;
    return true;
}
