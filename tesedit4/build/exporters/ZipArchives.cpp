#include "build/exporters/ZipArchives.h"

#include "build/BuildProgress.h"
#include "build/exporters/ZipFunctions.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

std::string Utf8(const wxString& text) {
    return text.ToUtf8();
}

void LogAddError(const std::string& what) {
    if (GetLogLevel() >= 0)
        Log(0, L"error adding file: %ls\n", wxString::FromUtf8(what.data(), what.size()).wc_str());
}

// What one archive may unpack to in all, so that a small download fills
// neither the disk nor the memory: any archive kUnpackFloor, a larger one
// kUnpackRatio times its own size, none more than kUnpackLimit. The sizes
// the entries declare are summed before anything is written; what they
// hold is counted as it is read too, since a declared size is no promise.
constexpr int64_t kUnpackLimit = int64_t(1) << 30;
constexpr int64_t kUnpackFloor = int64_t(16) << 20;
constexpr int64_t kUnpackRatio = 100;

class TUnpackBudget {
public:
    explicit TUnpackBudget(const std::string& archivePath) : m_path(archivePath) {
        TFileStamp stamp;
        StampRegularFile(wxString::FromUtf8(archivePath.data(), archivePath.size()), stamp);
        m_archiveBytes = stamp.size;
        m_limit = std::min(kUnpackLimit, std::max(kUnpackFloor, stamp.size * kUnpackRatio));
    }

    // The declared sizes of the archive's file entries; false (logged) when
    // they come to more than the budget.
    bool Declared(zip_t* archive) {
        const zip_int64_t count = Zip().zip_get_num_entries(archive, 0);
        int64_t sum = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t stat;
            Zip().zip_stat_init(&stat);
            if (Zip().zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
                continue;
            sum += int64_t(std::min<zip_uint64_t>(stat.size, zip_uint64_t(m_limit) + 1));
            if (sum > m_limit) return Refuse();
        }
        return true;
    }
    // Bytes read out of the archive; false (logged once) once they pass the
    // budget.
    bool Take(int64_t bytes) {
        m_taken += bytes;
        return m_taken <= m_limit || Refuse();
    }

private:
    std::string m_path;
    int64_t m_archiveBytes = 0;
    int64_t m_limit = 0;
    int64_t m_taken = 0;
    bool m_refused = false;

    bool Refuse() {
        if (!m_refused && GetLogLevel() >= 0)
            Log(0, L"The archive %ls is refused: it unpacks to more than %lld bytes, the most an archive of %lld "
                   L"bytes may unpack to.",
                wxString::FromUtf8(m_path.data(), m_path.size()).wc_str(), (long long)m_limit,
                (long long)m_archiveBytes);
        m_refused = true;
        return false;
    }
};

// Asked by the library while it writes an archive: a cancelled build, or
// the program quitting, ends the write, and the library removes its
// temporary file.
int CancelledWrite(zip_t*, void*) {
    return BuildWasCancelled() ? 1 : 0;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The name relative to the archive's folder, with '/' separators.
std::string RelativeName(const wxString& name, const wxString& archivePath) {
    std::string relative = Utf8(NormalizePathCopy(name));
    std::string folder = Utf8(GetPathDirectory(NormalizePathCopy(archivePath)));
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (!folder.empty() && relative.compare(0, folder.size(), folder) == 0)
        relative = relative.substr(folder.size());
    return relative;
}

std::string FolderOf(const wxString& archivePath) {
    std::string folder = Utf8(GetPathDirectory(NormalizePathCopy(archivePath)));
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

void Compress(zip_t* archive, zip_int64_t index, bool store) {
    if (store) Zip().zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
}

// Adds a file from disk; false (logged) when it cannot be.
bool AddLocalFile(zip_t* archive, const std::string& entry, const std::string& path, bool store) {
    // The library opens the file only when it writes the archive, and one
    // missing file would then cost the whole archive.
    if (!FileExists(wxString::FromUtf8(path.data(), path.size()))) {
        LogAddError(entry);
        return false;
    }
    zip_source_t* source = Zip().zip_source_file(archive, path.c_str(), 0, -1);
    if (source == nullptr) {
        LogAddError(Zip().zip_strerror(archive));
        return false;
    }
    const zip_int64_t index =
        Zip().zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        Zip().zip_source_free(source);
        LogAddError(Zip().zip_strerror(archive));
        return false;
    }
    Compress(archive, index, store);
    return true;
}

bool ReadEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size, std::string& bytes) {
    zip_file_t* file = Zip().zip_fopen_index(archive, index, 0);
    if (file == nullptr) return false;
    bytes.resize(size_t(size));
    const zip_int64_t read = size == 0 ? 0 : Zip().zip_fread(file, bytes.data(), size);
    // The library checks an entry's checksum only on a read past its end.
    char past = 0;
    const bool whole = read == zip_int64_t(size) && Zip().zip_fread(file, &past, 1) == 0;
    Zip().zip_fclose(file);
    return whole;
}

struct EntryCopy {
    std::string name;
    std::string bytes;
    std::string comment;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    time_t mtime = 0;
    bool hasTime = false;
    bool transformed = false;
};

// The buffers stay with the job until the archive is written at close.
bool AddBytes(zip_t* out, std::vector<std::unique_ptr<std::string>>& held, const EntryCopy& copy) {
    held.push_back(std::make_unique<std::string>(copy.bytes));
    const std::string& data = *held.back();
    zip_source_t* source = Zip().zip_source_buffer(out, data.data(), data.size(), 0);
    if (source == nullptr) {
        LogAddError(copy.name);
        return false;
    }
    const zip_int64_t index =
        Zip().zip_file_add(out, copy.name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        Zip().zip_source_free(source);
        LogAddError(copy.name);
        return false;
    }
    const zip_uint64_t at = zip_uint64_t(index);
    Zip().zip_file_set_external_attributes(out, at, 0, copy.system, copy.attributes);
    if (!copy.comment.empty())
        Zip().zip_file_set_comment(out, at, copy.comment.data(), zip_uint16_t(copy.comment.size()),
                                   ZIP_FL_ENC_UTF_8);
    if (copy.hasTime) Zip().zip_file_set_mtime(out, at, copy.mtime, 0);
    if (copy.transformed) Zip().zip_set_file_compression(out, at, ZIP_CM_STORE, 0);
    return true;
}

const EntryTransform* FindTransform(const ZipCopyJob& job, const std::string& name) {
    for (const EntryTransform& transform : job.transforms)
        if (name.find(Utf8(transform.pattern)) != std::string::npos) return &transform;
    return nullptr;
}

bool Skipped(const ZipCopyJob& job, const std::string& name) {
    for (const wxString& skip : job.skip)
        if (name.find(Utf8(skip)) != std::string::npos) return true;
    return false;
}

const std::pair<std::string, std::string>* FindReplacement(const ZipCopyJob& job, const std::string& name) {
    for (const auto& replacement : job.replacements)
        if (replacement.first == name) return &replacement;
    return nullptr;
}

// The game's own files win over package entries of the same name, which
// are copied under names the added files do not take.
std::vector<std::string> AddedNames(const ZipCopyJob& job) {
    std::vector<std::string> names;
    const std::string prefix = Utf8(job.prefix);
    for (const wxString& file : job.files) {
        const std::string relative = RelativeName(file, job.outputPath);
        const std::string entry = prefix == "/" ? relative : prefix + "/" + relative;
        names.push_back(ReplaceAll(entry, job.rename.first, job.rename.second));
    }
    return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

// False (logged) when an entry that belongs in the copy cannot be read or added.
bool CopyEntry(const ZipCopyJob& job, zip_t* package, zip_t* out, zip_uint64_t index,
               std::vector<std::unique_ptr<std::string>>& held, const std::vector<std::string>& added) {
    zip_stat_t stat;
    Zip().zip_stat_init(&stat);
    if (Zip().zip_stat_index(package, index, 0, &stat) != 0 || stat.name == nullptr) return true;
    EntryCopy copy;
    copy.name = stat.name;
    if (copy.name.empty() || copy.name.back() == '/') return true;
    zip_uint32_t length = 0;
    if (const char* comment = Zip().zip_file_get_comment(package, index, &length, 0))
        copy.comment.assign(comment, length);
    Zip().zip_file_get_external_attributes(package, index, 0, &copy.system, &copy.attributes);
    if (const auto* replacement = FindReplacement(job, copy.name)) {
        copy.bytes = ReadFileToString(replacement->second.c_str());
        return AddBytes(out, held, copy);
    }
    if (Skipped(job, copy.name)) return true;
    if (!ReadEntry(package, index, stat.size, copy.bytes)) {
        LogAddError(copy.name);
        return false;
    }
    if (const EntryTransform* transform = FindTransform(job, copy.name)) {
        copy.bytes = transform->rewrite(copy.bytes, job.settings ? *job.settings : BuildSettingsList());
        copy.transformed = true;
    }
    copy.name = ReplaceAll(copy.name, job.rename.first, job.rename.second);
    if (Contains(added, copy.name)) return true;
    copy.mtime = stat.mtime;
    copy.hasTime = (stat.valid & ZIP_STAT_MTIME) != 0;
    return AddBytes(out, held, copy);
}

void ProgressCallback(zip_t*, double fraction, void*) {
    ReportZipProgress(fraction);
}

void LogArchiveFailure(const std::string& path, const char* reason) {
    if (GetLogLevel() >= 0)
        Log(0, L"Could not write the archive %ls: %ls", wxString::FromUtf8(path.data(), path.size()).wc_str(),
            wxString::FromCStr(reason).wc_str());
}

// Not removing what is at the path first keeps an older archive until the
// new one is whole: the library writes a temporary file and renames it over
// the path only when the close succeeds.
zip_t* CreateArchive(const std::string& path) {
    if (ZipFunctions() == nullptr) {
        LogArchiveFailure(path, "libzip cannot be opened");
        return nullptr;
    }
    int code = 0;
    zip_t* archive = OpenZip(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive != nullptr) {
        Zip().zip_register_cancel_callback_with_state(archive, CancelledWrite, nullptr, nullptr);
        return archive;
    }
    zip_error_t reason;
    Zip().zip_error_init_with_code(&reason, code);
    LogArchiveFailure(path, Zip().zip_error_strerror(&reason));
    Zip().zip_error_fini(&reason);
    return nullptr;
}

// Writes the archive only when every entry went in: one without a file the
// game needs would pass for a finished export.
bool CloseArchive(zip_t* archive, const std::string& path, bool whole) {
    if (whole && Zip().zip_close(archive) == 0) return true;
    LogArchiveFailure(path, whole ? Zip().zip_strerror(archive) : "a file could not be added");
    Zip().zip_discard(archive);
    return false;
}

} // namespace

void ReportZipProgress(double fraction) {
    PostBuildSubRange(100);
    PostBuildSubPosition(int32_t(fraction * 100));
}

bool WriteFilesToZip(const std::string& prefix, const wxString& archivePath,
                     const std::vector<wxString>& files, bool store) {
    const std::string path = Utf8(NormalizePathCopy(archivePath));
    zip_t* archive = CreateArchive(path);
    if (archive == nullptr) return false;
    const std::string folder = FolderOf(archivePath);
    bool whole = true;
    for (const wxString& file : files) {
        const std::string relative = RelativeName(file, archivePath);
        whole = AddLocalFile(archive, prefix + "/" + relative, folder + relative, store) && whole;
    }
    return CloseArchive(archive, path, whole);
}

bool CopyPackageToZip(const ZipCopyJob& job) {
    const std::string outputPath = Utf8(NormalizePathCopy(job.outputPath));
    zip_t* out = CreateArchive(outputPath);
    if (out == nullptr) return false;
    int error = 0;
    zip_t* package = OpenZip(Utf8(NormalizePathCopy(job.packagePath)).c_str(), ZIP_RDONLY, &error);
    std::vector<std::unique_ptr<std::string>> held;
    const std::vector<std::string> added = AddedNames(job);
    bool whole = true;
    // Its entries are read whole into memory.
    if (package != nullptr && !TUnpackBudget(Utf8(NormalizePathCopy(job.packagePath))).Declared(package)) {
        Zip().zip_discard(package);
        Zip().zip_discard(out);
        return false;
    }
    if (package != nullptr) {
        const zip_int64_t count = Zip().zip_get_num_entries(package, 0);
        for (zip_int64_t i = 0; i < count; ++i)
            whole = CopyEntry(job, package, out, zip_uint64_t(i), held, added) && whole;
    }
    for (const auto& extra : job.extraFiles)
        whole = AddLocalFile(out, extra.first, extra.second, job.store) && whole;
    const std::string folder = FolderOf(job.outputPath);
    for (size_t i = 0; i < job.files.size(); ++i)
        whole = AddLocalFile(out, added[i], folder + RelativeName(job.files[i], job.outputPath), job.store) &&
                whole;
    PostBuildSubRange(100);
    Zip().zip_register_progress_callback_with_state(out, 0.01, ProgressCallback, nullptr, nullptr);
    const bool written = CloseArchive(out, outputPath, whole);
    if (package != nullptr) Zip().zip_discard(package);
    return written;
}

namespace {

bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return name.find('\\') == std::string::npos;
}

// A link entry would let a later entry write through it.
bool IsLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (Zip().zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0170000) == 0120000;
}

// One unpacking: its budget and what it wrote, which a refused one takes
// back.
struct TUnpacking {
    explicit TUnpacking(const std::string& archivePath) : budget(archivePath) {}

    TUnpackBudget budget;
    std::vector<wxString> files;
    // The outermost of the folders it made.
    std::vector<std::filesystem::path> folders;

    // The target's missing folders, noted.
    void MakeFoldersOf(const wxString& target) {
        std::filesystem::path outermost;
        std::error_code error;
        for (std::filesystem::path folder = std::filesystem::path(Utf8(target)).parent_path();
             folder.has_relative_path() && !std::filesystem::exists(folder, error); folder = folder.parent_path())
            outermost = folder;
        if (!outermost.empty()) folders.push_back(outermost);
        MakePathDirectories(target);
    }

    void Undo() {
        for (const wxString& file : files)
            if (FileExists(file)) RemoveFile(file);
        std::error_code ignored;
        for (const std::filesystem::path& folder : folders)
            std::filesystem::remove_all(folder, ignored);
    }
};

// In pieces: the size an archive declares is no promise, and a whole entry
// read at once could take any amount of memory. False when the pieces pass
// the unpacking's budget.
bool CopyEntryToFile(zip_t* archive, zip_uint64_t index, const wxString& target, TUnpacking& unpacking) {
    zip_file_t* file = Zip().zip_fopen_index(archive, index, 0);
    if (file == nullptr) return true;
    TFileStream out;
    bool within = true;
    if (out.Open(target, wxString(L"wb"))) {
        unpacking.files.push_back(target);
        std::vector<char> piece(size_t(1) << 16);
        zip_int64_t read = 0;
        while (within && (read = Zip().zip_fread(file, piece.data(), piece.size())) > 0) {
            within = unpacking.budget.Take(read);
            if (within) out.Write(piece.data(), size_t(read));
        }
    }
    Zip().zip_fclose(file);
    return within;
}

// Where an entry lands once the links already in the folder are followed:
// there when it lies inside the folder, else nowhere (logged). A file or
// sub-folder of that name may be a link out of it.
wxString InsideTarget(const wxString& named, const wxString& realFolder) {
    const wxString resolved = ResolvedWritePath(named);
    if (resolved.HasText() && IsRealPathWithin(resolved, realFolder)) return resolved;
    if (GetLogLevel() >= 0)
        Log(0, L"The archive entry %ls leads out of the folder it is unpacked into and is not written.",
            named.wc_str());
    return wxString();
}

} // namespace

bool ExtractZipToFolder(const wxString& archivePath, const wxString& folder) {
    int error = 0;
    zip_t* archive = OpenZip(Utf8(NormalizePathCopy(archivePath)).c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) return false;
    const std::string base = Utf8(folder);
    // A folder not made yet is where its existing part leads.
    const wxString realFolder = ResolvedWritePath(folder);
    TUnpacking unpacking(Utf8(NormalizePathCopy(archivePath)));
    bool within = unpacking.budget.Declared(archive);
    const zip_int64_t count = Zip().zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && within; ++i) {
        zip_stat_t stat;
        Zip().zip_stat_init(&stat);
        if (Zip().zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || stat.name == nullptr) continue;
        const std::string name = stat.name;
        if (!IsSafeEntryName(name) || IsLink(archive, zip_uint64_t(i))) continue;
        const wxString named = wxString::FromUtf8((base + name).data(), base.size() + name.size());
        const wxString target = InsideTarget(named, realFolder);
        if (target.IsEmpty()) continue;
        unpacking.MakeFoldersOf(target);
        within = CopyEntryToFile(archive, zip_uint64_t(i), target, unpacking);
    }
    Zip().zip_discard(archive);
    if (!within) unpacking.Undo();
    return within;
}
