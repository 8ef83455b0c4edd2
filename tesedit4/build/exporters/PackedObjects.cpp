/*
 * Packs objects with the files they use into a zip archive, and brings such an archive back into a
 * project. For saving, CollectObjectFiles and CollectField call each other down the tree of owned
 * objects and gather paths in one set, which SavePackedObjects adds after the template text. For
 * importing, ImportFromZip has ReadPackedArchive walk the archive before anything is written, asks
 * about files that would be replaced, and then lets Extract offer the template and write the
 * files. Reading and extracting share VisitPackedEntries, so both apply the same checks to entry
 * names.
 */
#include "build/exporters/PackedObjects.h"

#include "build/exporters/ZipFunctions.h"
#include "data/schema/ClipboardOperations.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "datalayer/EditorTranslation.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/Dialog.h"

#include <functional>
#include <memory>

namespace {

// Holds the clipboard text of the objects. Saving skips a project file of this name and extracting
// passes over the entry, so it is never taken for one of the files.
constexpr const char* kTemplateEntry = "tmpl.xml";
constexpr int32_t kPathCommand = 138;
// The template is pasted from memory; an archive claiming more is refused.
constexpr zip_uint64_t kMaxTemplateBytes = zip_uint64_t(64) << 20;
constexpr size_t kCopyPiece = size_t(1) << 16;

// Path fields that are left out of the collection. The list is consulted for fields of type
// kTypePath alone.
bool IsNeverCollected(int32_t id) {
    return id == xn::GameComposedFile || id == xn::GameSceneComposedFile ||
           id == xn::GameCharacterComposedFile || id == xn::GameMovieComposedFile ||
           id == xn::GameInterfaceComposedFile || id == xn::GameGameComposedFile || id == xn::GameIconFile;
}

// Text fields are searched for paths only where the text can carry them. An action string counts
// only when its command is kPathCommand, since the same field serves other commands too.
bool MayHoldPaths(const TTesObjRef& object, int32_t id) {
    if (id == xn::ActionPartString) return object.GetInt(xn::ActionPartCommand) == kPathCommand;
    return id == xn::ScriptScript || id == xn::ParticleContainerSettings || id == xn::AudioBusSettings ||
           id == xn::ComponentData;
}

// Normalizing first lets different spellings of one path fall together in the set, so the file is
// packed once.
void Insert(PackedPathSet& paths, const wxString& path) {
    const wxString normalized = NormalizePathCopy(path);
    if (!normalized.IsEmpty()) paths.insert(normalized.ToUtf8());
}

// The delimiter is the character before the prefix; the value runs to its
// next occurrence or the end.
void CollectTextPaths(const std::string& text, PackedPathSet& paths) {
    // In x = "tespath:img/a.png" the character before the prefix is a double quote, so the value
    // runs to the next double quote and img/a.png is stored.
    const std::string prefix = "tespath:";
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        // At the very start of the text there is no character before the prefix, and so no
        // delimiter to look for.
        if (at == 0) continue;
        const size_t start = at + prefix.size();
        size_t end = text.find(text[at - 1], start);
        if (end == std::string::npos) end = text.size();
        if (end > start) paths.insert(text.substr(start, end - start));
    }
}

// Collection goes down only into children whose parent is this object. A link to an object
// elsewhere is not followed, which also keeps two objects that link to each other from recursing
// without end.
bool OwnedBy(const TTesObjRef& child, const TTesObjRef& object) {
    return !child.IsEmpty() && child.GetParent() == object;
}

void CollectField(const TTesObjRef& object, int32_t id, int32_t type, PackedPathSet& paths) {
    switch (type) {
    case kTypeString:
        if (MayHoldPaths(object, id)) CollectTextPaths(std::string(object.GetString(id).c_str()), paths);
        break;
    case kTypePath:
        if (!IsNeverCollected(id)) Insert(paths, object.GetPathWx(id));
        break;
    case kTypeSpriteList: {
        TSpriteList sprites;
        object.GetSprites(id, sprites);
        for (const TSprite& sprite : sprites)
            Insert(paths, sprite.GetPath());
        break;
    }
    case kTypePathList: {
        TStringList list;
        object.GetPaths(id, list);
        for (const TUtf8String& path : list)
            Insert(paths, PathValueToWx(path));
        break;
    }
    case kTypeSprite:
        Insert(paths, object.GetSprite(id).GetPath());
        break;
    case kTypeLink: {
        const TTesObjRef child = object.GetLink(id);
        if (OwnedBy(child, object)) CollectObjectFiles(child, paths);
        break;
    }
    case kTypeLinkList: {
        TObjectVector children;
        object.GetLinks(id, 0, children);
        for (const TTesObjRef& child : children)
            if (OwnedBy(child, object)) CollectObjectFiles(child, paths);
        break;
    }
    case kTypeRecordList: {
        TRecordList records;
        object.GetRecordList(id, records);
        for (const TTextRecord& record : records)
            Insert(paths, PathValueToWx(record.sound));
        break;
    }
    default:
        break;
    }
}

void LogPackError(const std::string& what) {
    if (GetLogLevel() >= 0)
        Log(0, L"error adding file: %ls\n", wxString::FromUtf8(what.data(), what.size()).wc_str());
}

bool AddPackedFile(zip_t* archive, const std::string& path) {
    // The library opens the file only when it writes the archive: one that
    // is missing would cost the whole archive then.
    if (!FileExists(wxString::FromUtf8(path.data(), path.size()))) {
        LogPackError(path);
        return false;
    }
    // Start 0 and length -1 stand for the whole file.
    zip_source_t* source = Zip().zip_source_file(archive, path.c_str(), 0, -1);
    if (source == nullptr) {
        LogPackError(Zip().zip_strerror(archive));
        return false;
    }
    if (Zip().zip_file_add(archive, path.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // The archive takes over the source only when adding succeeds. After a failure it still
        // belongs to the caller and must be freed here, while freeing it after a success would
        // release it twice.
        Zip().zip_source_free(source);
        LogPackError(Zip().zip_strerror(archive));
        return false;
    }
    return true;
}

// Accepts relative names with forward slashes. Saving uses the same test as reading, so an archive
// made here does not hold names that the import would refuse.
bool IsSafePackedName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // A colon in second place marks a drive letter, as in "C:x".
    if (name.find('\0') != std::string::npos || (name.size() > 1 && name[1] == ':')) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Whole parts are compared, not substrings: "a/../b" is refused at its second part, while
        // "a..b" passes.
        if (end - start == 2 && name.compare(start, 2, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// A link entry would let a later entry write through it.
bool IsPackedLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (Zip().zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    // For entries made on Unix the upper 16 bits of the attributes hold the file mode. The mask
    // 0170000 keeps the file type, and 0120000 is the type of a symbolic link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0170000) == 0120000;
}

// Discarding closes the archive without writing it, which suits handles opened for reading.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { Zip().zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

ArchiveHandle OpenForReading(const wxString& path, std::string& error) {
    int code = 0;
    // Must come before the other calls, since without the library there is no function to call,
    // not even to describe the error.
    if (ZipFunctions() == nullptr) {
        error = "cannot open the archive: libzip cannot be opened";
        return nullptr;
    }
    zip_t* archive = OpenZip(NormalizePathCopy(path).ToUtf8().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        // A failed open gives no archive to ask for a message, so the text is made from the bare
        // error code.
        zip_error_t reason;
        Zip().zip_error_init_with_code(&reason, code);
        error = std::string("cannot open the archive: ") + Zip().zip_error_strerror(&reason);
        Zip().zip_error_fini(&reason);
    }
    return ArchiveHandle(archive);
}

bool IsDirectoryEntry(const std::string& name) {
    return !name.empty() && name.back() == '/';
}

bool ReadTemplate(zip_t* archive, zip_uint64_t index, zip_uint64_t size, std::string& out,
                  std::string& error) {
    // The declared size is checked before the buffer is made, so a huge claim does not allocate
    // memory. The limit is 64 MiB, 67108864 bytes, and exactly that much is still read.
    if (size > kMaxTemplateBytes) {
        error = "the template is too large";
        return false;
    }
    zip_file_t* file = Zip().zip_fopen_index(archive, index, 0);
    if (file == nullptr) {
        error = std::string("cannot read the template: ") + Zip().zip_strerror(archive);
        return false;
    }
    out.assign(size_t(size), '\0');
    const zip_int64_t read = size == 0 ? 0 : Zip().zip_fread(file, out.data(), size);
    Zip().zip_fclose(file);
    // Catches a short read as well as the -1 of a failed one. The buffer is then emptied so that
    // no half template is left for the caller. An entry of size 0 succeeds with empty text.
    if (read != zip_int64_t(size)) {
        error = "the template is truncated";
        out.clear();
        return false;
    }
    return true;
}

wxString PackedTarget(const wxString& folder, const std::string& name) {
    wxString base = folder;
    if (!base.IsEmpty() && !base.EndsWith(L"/")) base += L"/";
    return base + wxString::FromUtf8(name.data(), name.size());
}

// In pieces: the size an archive declares is no promise. The target is
// replaced only once the whole entry has been read and written.
bool CopyPackedEntry(zip_t* archive, zip_uint64_t index, const wxString& target, std::string& error) {
    zip_file_t* file = Zip().zip_fopen_index(archive, index, 0);
    if (file == nullptr) {
        error = std::string("cannot read an entry: ") + Zip().zip_strerror(archive);
        return false;
    }
    // The temporary file lies beside its target, so the final rename stays within one folder.
    const wxString partial = target + L".part";
    bool ok = false;
    {
        TFileStream out;
        ok = out.Open(partial, wxString(L"wb"));
        std::vector<char> piece(kCopyPiece);
        zip_int64_t read = 0;
        while (ok && (read = Zip().zip_fread(file, piece.data(), piece.size())) > 0)
            ok = out.Write(piece.data(), size_t(read)) == size_t(read);
        // The loop ends on 0 at the end of the entry and on a negative value when the data cannot
        // be read, for instance when it is damaged. The second must not count as a finished file.
        if (read < 0) ok = false;
    }
    Zip().zip_fclose(file);
    if (ok && FileExists(target)) ok = RemoveFile(target);
    if (ok) ok = RenameFile(partial, target);
    if (!ok) {
        // Also reached when the temporary file could not be opened or renamed, so that a failed
        // copy does not leave it behind.
        RemoveFile(partial);
        error = "cannot write " + target.ToUtf8();
    }
    return ok;
}

void ShowLoadFailed(BaseContainer* root) {
    if (root == nullptr) return;
    auto* dialog = new MessageDialog(tr("#MsgLoadFailed"), tr("#TitleLoadFailed"), false);
    dialog->ShowModal(root, [](char) {});
}

void Extract(const wxString& archivePath, const wxString& folder, const std::string& text,
             const std::function<bool(const wxString&)>& accept) {
    // The template is offered before any file is written: when accept is empty or returns false,
    // the folder stays as it was. A failure of the extraction that follows is logged, but accept
    // is not told of it.
    if (!accept || !accept(wxString::FromUtf8(text.data(), text.size()))) return;
    std::string error;
    if (!ExtractPackedFiles(archivePath, folder, error) && GetLogLevel() >= 0)
        Log(0, L"Could not import %ls: %ls\n", archivePath.wc_str(), wxString::FromStdString(error).wc_str());
}

// Calls visit with each file entry's index and stat (directories skipped),
// in archive order, until visit returns false; an entry whose name could
// leave the target folder, or a link, stops the walk with an error first.
bool VisitPackedEntries(zip_t* archive, std::string& error,
                        const std::function<bool(zip_uint64_t, const zip_stat_t&)>& visit) {
    const zip_int64_t count = Zip().zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        Zip().zip_stat_init(&stat);
        if (Zip().zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || stat.name == nullptr) continue;
        const std::string name = stat.name;
        // Directory entries need no visit, because extraction makes the folders from the paths of
        // the files.
        if (IsDirectoryEntry(name)) continue;
        if (!IsSafePackedName(name) || IsPackedLink(archive, zip_uint64_t(i))) {
            error = "unsafe entry name: " + name;
            return false;
        }
        // A visitor that stops the walk sets the error itself; this function adds a reason only
        // for the entries it refuses.
        if (!visit(zip_uint64_t(i), stat)) return false;
    }
    return true;
}

} // namespace

void CollectObjectFiles(const TTesObjRef& object, PackedPathSet& paths) {
    if (object.IsEmpty()) return;
    TTessarline* root = object.GetRoot();
    // The schema of the object's table tells which fields exist and of which type, so an object
    // without a root or schema adds no paths.
    TTypeGroup* schema = root != nullptr ? root->GetTableSchema(object->GetTableIndex()) : nullptr;
    if (schema == nullptr) return;
    for (const TFieldDef& field : schema->GetFields())
        CollectField(object, field.GetFieldId(), field.GetType(), paths);
}

bool SavePackedObjects(const wxString& archivePath, const std::vector<TTesObjRef>& objects) {
    PackedPathSet paths;
    TObjectVector list;
    for (const TTesObjRef& object : objects) {
        CollectObjectFiles(object, paths);
        list.push_back(object);
    }
    const std::string text = CopyObjectsToText(list).ToUtf8();
    if (FileExists(archivePath)) RemoveFile(archivePath);
    int code = 0;
    zip_t* archive =
        OpenZip(NormalizePathCopy(archivePath).ToUtf8().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"Could not create the archive %ls\n", archivePath.wc_str());
        return false;
    }
    zip_source_t* source = Zip().zip_source_buffer(archive, text.data(), text.size(), 0);
    if (source == nullptr) {
        LogPackError(kTemplateEntry);
    } else if (Zip().zip_file_add(archive, kTemplateEntry, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        Zip().zip_source_free(source);
        LogPackError(Zip().zip_strerror(archive));
    }
    for (const std::string& path : paths) {
        // Adding overwrites an entry of the same name, so a project file called "tmpl.xml" would
        // replace the objects' text.
        if (path.empty() || path == kTemplateEntry) continue;
        // A file outside the project folder has no name an importer may
        // write under.
        if (!IsSafePackedName(path)) {
            LogPackError(path);
            continue;
        }
        // The result is not needed: a file that fails has been logged and the remaining ones are
        // still added.
        AddPackedFile(archive, path);
    }
    // The text must live until the archive is written here.
    if (Zip().zip_close(archive) == 0) return true;
    if (GetLogLevel() >= 0)
        Log(0, L"Could not write the archive %ls: %ls\n", archivePath.wc_str(),
            wxString::FromCStr(Zip().zip_strerror(archive)).wc_str());
    // A successful close frees the archive, but a failed one leaves it open, so it is released
    // here. The error message must be fetched before this, as it belongs to the archive.
    Zip().zip_discard(archive);
    return false;
}

bool ReadPackedArchive(const wxString& archivePath, PackedArchiveContents& out, std::string& error) {
    // Clears what an earlier read left. When the walk stops with an error, the contents may be
    // partly filled and should not be used.
    out = PackedArchiveContents();
    ArchiveHandle archive = OpenForReading(archivePath, error);
    if (!archive) return false;
    return VisitPackedEntries(archive.get(), error, [&](zip_uint64_t index, const zip_stat_t& stat) {
        const std::string name = stat.name;
        if (name != kTemplateEntry) {
            out.files.push_back(name);
            return true;
        }
        // The library marks in the valid bits which fields it has filled in. Without this bit the
        // size is meaningless, and both the limit and the buffer in ReadTemplate depend on it.
        if ((stat.valid & ZIP_STAT_SIZE) == 0) {
            error = "the template has no size";
            return false;
        }
        return ReadTemplate(archive.get(), index, stat.size, out.templateText, error);
    });
}

std::vector<std::string> ExistingPackedFiles(const PackedArchiveContents& contents, const wxString& folder) {
    std::vector<std::string> existing;
    // Builds each path with PackedTarget just as extraction does, so the question to the user
    // concerns the same files that would be written.
    for (const std::string& name : contents.files)
        if (FileExists(PackedTarget(folder, name))) existing.push_back(name);
    return existing;
}

bool ExtractPackedFiles(const wxString& archivePath, const wxString& folder, std::string& error) {
    ArchiveHandle archive = OpenForReading(archivePath, error);
    if (!archive) return false;
    return VisitPackedEntries(archive.get(), error, [&](zip_uint64_t index, const zip_stat_t& stat) {
        const std::string name = stat.name;
        if (name == kTemplateEntry) return true;
        const wxString target = PackedTarget(folder, name);
        // The folders must exist before the copy, which creates its temporary file right beside
        // the target.
        MakePathDirectories(target);
        // The first failure ends the walk, and files put in place before it stay there.
        return CopyPackedEntry(archive.get(), index, target, error);
    });
}

void ImportFromZip(BaseContainer* root, const wxString& archivePath, const wxString& folder,
                   std::function<bool(const wxString&)> accept) {
    PackedArchiveContents contents;
    std::string error;
    // An archive without a template, or with an empty one, counts as failed even when reading gave
    // no error. In that case the dialog appears but nothing is logged.
    if (!ReadPackedArchive(archivePath, contents, error) || contents.templateText.empty()) {
        if (!error.empty() && GetLogLevel() >= 0)
            Log(0, L"Could not import %ls: %ls\n", archivePath.wc_str(),
                wxString::FromStdString(error).wc_str());
        ShowLoadFailed(root);
        return;
    }
    if (ExistingPackedFiles(contents, folder).empty()) {
        Extract(archivePath, folder, contents.templateText, accept);
        return;
    }
    // Without a window to ask in, nothing is replaced.
    if (root == nullptr) return;
    auto* ask = new OptionDialog(tr("#FilesExistOverwrite"), "", tr("Yes"), tr("No"), tr("Cancel"), "");
    // The callback holds its own copies of the paths, the text and accept, so it does not depend
    // on this function's variables still being there when the answer comes.
    ask->ShowModal(root, [ask, archivePath, folder, text = std::move(contents.templateText),
                          accept = std::move(accept)](char) {
        // Choice 0 is Yes, the first of the three buttons. No and Cancel both leave the project
        // untouched, and the template is then not handed over either.
        if (ask->GetChoice() == 0) Extract(archivePath, folder, text, accept);
    });
}
