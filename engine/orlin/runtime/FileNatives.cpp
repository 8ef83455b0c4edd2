/*
 * Gives scripts open files, whole-file reads and writes, file times and directory listings. A
 * handle is returned even when the file could not be opened, so the state lives in its stream and
 * scripts learn of it through FileIsOpened. Whole-file writes use a stream of their own and close
 * it before returning. Success flags come back as 1 or 0.
 */
#include "orlin/runtime/FileNatives.h"

#include "orlin/runtime/DateTimeNatives.h"
#include "orlin/runtime/NativeObject.h"
#include "platform/FileOperations.h"
#include "platform/TDir.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"

#include <algorithm>
#include <vector>

namespace {

wxString PathOf(const std::string* path) {
    const std::string& text = ScriptText(path);
    return wxString::FromUtf8(text.data(), text.size());
}

// Always an object; a block that cannot be had is the one null.
or_File* Opened(const std::string* file, const wchar_t* mode) {
    or_File* self = NewNativeObject<or_File>();
    // The outcome of Open is not passed on here; a failed open leaves an object whose reads and
    // writes return 0.
    if (self != nullptr) self->stream.Open(PathOf(file), mode);
    return self;
}

// The mode decides what happens to existing content: "wb" empties the file first, "a" adds at its
// end. If the file cannot be opened, the call ends without a word to the script.
void WriteWhole(const std::string* file, const std::string* text, const wchar_t* mode) {
    TFileStream stream;
    if (!stream.Open(PathOf(file), mode)) return;
    const std::string& bytes = ScriptText(text);
    stream.Write(bytes.data(), bytes.size());
    stream.Close();
}

enum class TFileTime { Access, Modification, Change };

ScriptDateTime TimeOf(const std::string* file, TFileTime which) {
    // The zeros are what remains if GetFileTimes fills nothing in; the result is then the start of
    // 1970 UTC, shown in local time.
    int64_t access = 0, modification = 0, change = 0;
    GetFileTimes(PathOf(file), &access, &modification, &change);
    const int64_t time = which == TFileTime::Access ? access : which == TFileTime::Modification ? modification : change;
    return DateTimeNatives::FromTime(time);
}

// Turns the names back into UTF-8 script texts, in the order the listing gave them.
void* Listed(const wxArrayString& entries) {
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const wxString& entry : entries) texts.push_back(entry.ToUtf8());
    return NewScriptStringArray(std::move(texts));
}

} // namespace

or_File* FileOpenRead(const std::string* file) { return Opened(file, L"rb"); }
or_File* FileOpenWrite(const std::string* file) { return Opened(file, L"wb"); }
or_File* FileOpenAppend(const std::string* file) { return Opened(file, L"a"); }

void FileReadAllText(std::string** result, const std::string* file) {
    // Hands over the UTF-8 bytes of the path directly, without the widening of PathOf.
    SetScriptText(result, ReadFileToString(ScriptText(file).c_str()));
}

void FileWriteAllText(const std::string* file, const std::string* text) { WriteWhole(file, text, L"wb"); }
void FileAppendAllText(const std::string* file, const std::string* text) { WriteWhole(file, text, L"a"); }

// The inner call takes a wide string and so picks the platform's overload, not this function
// again.
uint8_t FileExists(const std::string* file) { return FileExists(PathOf(file)) ? 1 : 0; }
uint8_t FileDelete(const std::string* file) { return RemoveFile(PathOf(file)) ? 1 : 0; }
uint8_t FileRename(const std::string* file, const std::string* newName) {
    return RenameFile(PathOf(file), PathOf(newName)) ? 1 : 0;
}

// Creation is answered with the change time, not with a time of birth.
void FileGetCreationTime(ScriptDateTime* result, const std::string* file) { *result = TimeOf(file, TFileTime::Change); }
void FileGetLastAccessTime(ScriptDateTime* result, const std::string* file) { *result = TimeOf(file, TFileTime::Access); }
void FileGetLastWriteTime(ScriptDateTime* result, const std::string* file) {
    *result = TimeOf(file, TFileTime::Modification);
}

void FileClose(or_File* self) { self->stream.Close(); }

int32_t FileWrite(or_File* self, const std::string* data) {
    if (!self->stream.IsOpened()) return 0;
    const std::string& bytes = ScriptText(data);
    return static_cast<int32_t>(self->stream.Write(bytes.data(), bytes.size()));
}

int32_t FileRead(or_File* self, std::string** data, int32_t len) {
    // Returns before the text is touched, so a length of 0 or below leaves the caller's text as it
    // was.
    if (len <= 0) return 0;
    *data = ScriptTextUnique(*data);
    // The read writes straight into the text's bytes, so it needs the text that ScriptTextUnique
    // handed back; null ends the call before it is dereferenced.
    if (*data == nullptr) return 0;
    std::string& text = **data;
    // The text grows to len but is never cut: if 4 bytes arrive for a len of 10, it is still at
    // least 10 long, and only the returned count tells how much was read. The growth also happens
    // when the stream is closed.
    if (text.size() < static_cast<size_t>(len)) text.resize(static_cast<size_t>(len), '\0');
    if (!self->stream.IsOpened()) return 0;
    return static_cast<int32_t>(self->stream.Read(text.data(), static_cast<size_t>(len)));
}

// Origin 0 counts pos from the start of the file; FileSeekFrom passes the script's own origin
// through unchanged.
uint8_t FileSeek(or_File* self, int32_t pos) { return self->stream.Seek(pos, 0) ? 1 : 0; }
uint8_t FileSeekFrom(or_File* self, int32_t pos, int32_t from) { return self->stream.Seek(pos, from) ? 1 : 0; }
int64_t FileLength(or_File* self) { return self->stream.Length(); }
int64_t FilePosition(or_File* self) { return self->stream.Tell(); }
uint8_t FileIsOpened(or_File* self) { return self->stream.IsOpened() ? 1 : 0; }

uint8_t DirectoryCreate(const std::string* dir) { return MakeDirectories(PathOf(dir)) ? 1 : 0; }
uint8_t DirectoryExists(const std::string* dir) { return DirExists(PathOf(dir)) ? 1 : 0; }
uint8_t DirectoryDelete(const std::string* dir) { return RemoveFile(PathOf(dir)) ? 1 : 0; }
// Shares the file's rename, which makes no difference between files and directories here.
uint8_t DirectoryRename(const std::string* file, const std::string* newName) { return FileRename(file, newName); }

void* DirectoryGetFiles(const std::string* dir) {
    wxArrayString entries;
    GetFilesInDirectory(PathOf(dir), entries, wxString());
    return Listed(entries);
}

void* DirectoryGetDirectories(const std::string* dir) {
    wxArrayString entries;
    GetDirectoriesInDirectory(PathOf(dir), entries);
    return Listed(entries);
}
