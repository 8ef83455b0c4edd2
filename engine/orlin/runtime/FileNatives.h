#pragma once

// The script classes File (an open file stream with the whole-file
// operations beside it) and Directory (static functions). Paths are the
// script's UTF-8 texts, used as given: the game's scripts are trusted with
// the file system.

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "platform/TFileStream.h"

#include <cstdint>
#include <string>

struct ScriptDateTime;

struct or_File {
    ScriptObjectHeader header;
    TFileStream stream;
};

// Always a new object (count 1); IsOpened tells whether the file opened.
or_File* FileOpenRead(const std::string* file);
or_File* FileOpenWrite(const std::string* file);
or_File* FileOpenAppend(const std::string* file);
void FileReadAllText(std::string** result, const std::string* file);
void FileWriteAllText(const std::string* file, const std::string* text);
void FileAppendAllText(const std::string* file, const std::string* text);
uint8_t FileExists(const std::string* file);
uint8_t FileDelete(const std::string* file);
uint8_t FileRename(const std::string* file, const std::string* newName);
// The epoch, in local time, for a path that cannot be examined.
void FileGetCreationTime(ScriptDateTime* result, const std::string* file);
void FileGetLastAccessTime(ScriptDateTime* result, const std::string* file);
void FileGetLastWriteTime(ScriptDateTime* result, const std::string* file);

void FileClose(or_File* self);
int32_t FileWrite(or_File* self, const std::string* data);
// Lengthens the string in the slot to len with zero bytes when shorter and
// reads up to len bytes into its start; the count read. A text shared with
// other values is copied first.
int32_t FileRead(or_File* self, std::string** data, int32_t len);
uint8_t FileSeek(or_File* self, int32_t pos);
uint8_t FileSeekFrom(or_File* self, int32_t pos, int32_t from);
int64_t FileLength(or_File* self);
int64_t FilePosition(or_File* self);
uint8_t FileIsOpened(or_File* self);

uint8_t DirectoryCreate(const std::string* dir);
uint8_t DirectoryExists(const std::string* dir);
// The removal of File.Delete: a directory is not removed (false, logged).
uint8_t DirectoryDelete(const std::string* dir);
uint8_t DirectoryRename(const std::string* file, const std::string* newName);
// New string arrays: every file below the directory (paths relative to
// it), and its subdirectories' names.
void* DirectoryGetFiles(const std::string* dir);
void* DirectoryGetDirectories(const std::string* dir);
