#pragma once

// The one way a file is saved over: the new content goes into a fresh
// temporary file beside the target, "<target>.XXXXXX.tmp", created
// exclusively (a name planted there, a link included, is never opened) with
// the target's permission bits; every write is checked; the file is flushed,
// synced and closed; the previous version is kept as "<target>.bak" when asked
// (a hard link, or a copy where the file system has none); the temporary file
// is renamed over the target, so the target always exists and holds either
// the old or the new version; and the folder is synced, so the rename
// survives a power cut. Any failure removes the temporary file, leaves the
// target as it was and logs what failed.
//
// Two processes saving one file each write their own temporary file: the
// rename that comes last wins, and both versions are whole. A replacement
// holds a lock on its temporary file until it is done; temporary files that
// killed saves left behind carry no lock, and the next replacement of the
// same target removes them (the second name a backup is made through only
// once it is a little while old: it carries no lock).

#include "platform/wxString.h"

#include <cstddef>
#include <cstdio>

enum TReplaceBackup : bool { kNoBackup = false, kKeepBackup = true };

class TFileReplacement {
public:
    TFileReplacement() = default;
    // Abandons a replacement that was not committed.
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Creates the temporary file. False (logged) when it cannot be created,
    // or when the target exists and is not a regular file.
    bool Begin(const wxString& path, TReplaceBackup backup);
    // Before Begin: the new version, its temporary file and the backup are
    // readable by the owner only (0600), also when an older version was not.
    void SetOwnerOnly(bool on) { m_ownerOnly = on; }
    bool IsOpen() const { return m_file != nullptr; }
    // The temporary file, for seeks; writes go through Write.
    FILE* GetStream() const { return m_file; }

    // Bytes written. A short write is logged and fails the replacement:
    // Commit then refuses.
    size_t Write(const void* data, size_t size);
    // Puts the new version in place; false when anything failed, the target
    // then as it was. (Only when the folder cannot be synced after the rename
    // is the new version in place although the result is false: nothing could
    // take the rename back with any more certainty.)
    bool Commit();
    // Drops the new version; the target stays as it was.
    void Abandon();

    const wxString& GetPath() const { return m_path; }
    const wxString& GetTemporaryPath() const { return m_temporary; }

private:
    void Report(const wchar_t* step, int error) const;
    bool Fail(const wchar_t* step, int error);
    int FinishTemporary();
    bool KeepBackup();
    void Release();

    wxString m_path;
    wxString m_temporary;
    FILE* m_file = nullptr;
    int m_lock = -1; // holds the temporary file's lock until the end
    TReplaceBackup m_backup = kNoBackup;
    bool m_ownerOnly = false;
    int m_error = 0; // of the first write that failed
};

// Test seam. Every step of a replacement (and every read of a disk file
// through TFileStream) counts its calls; a test makes the nth call of a step
// from now on fail with an error number, as a full or failing disk would, to
// drive each failure point of a save.
enum class TFileStep { Create, Write, Sync, Close, Link, Rename, Read, Count };
void ArmFileFault(TFileStep step, int nth, int error);
// Counts a call of the step; true, with errno set, when the seam fails it.
bool FileStepFails(TFileStep step);
// Disarms and zeroes every count.
void ResetFileFaults();
int GetFileStepCount(TFileStep step);
