#pragma once

// Two reversible byte scramblers. They hide stored bytes from casual reading;
// they are obfuscation, not protection: anyone with the program can undo them.
//
// The password scrambler XORs bytes with the ASCII text of the first 16 hex
// digits of MD5(password as UTF-8). The key position (0 to 16) lets a caller
// scramble one stream in several calls; 0 and 16 both mean "key character 0
// next". The seeded scrambler XORs with a 4096-byte table made from a seed.
// Both are their own inverse.

#include <cstdint>

class wxString;

// Always true. An empty password leaves the bytes and the position alone.
bool ScrambleBytes(uint8_t* data, uint64_t length, const wxString& password, int* keyPosition = nullptr);

// Undoes or applies the scrambling of a file's first 300 bytes on bytes read
// from it: data holds length bytes read at fileOffset. Bytes at or past 300
// stay as they are. The file itself is never touched.
void ScrambleHeadBytes(uint8_t* data, uint64_t length, int64_t fileOffset, const wxString& password);

// XORs the first 300 bytes of a disk file in place; false when the file does
// not open or is empty. For tools that store such files: readers use
// ScrambleHeadBytes on what they read.
bool ScrambleFileHead(const wxString& path, const wxString& password);

void ScrambleBytesWithSeed(uint8_t* data, uint64_t length, uint32_t seed);

// How many bytes at the head of a file the head scrambling covers.
constexpr int64_t kScrambledHeadSize = 300;
