#pragma once

// Installing a downloaded editor build in place of the running program.
// The hash the service sends comes from the same server as the program, so
// it proves nothing about who made it: a build is installed only when its
// detached Ed25519 signature, fetched beside it, verifies against the
// public key of the setting "General/UpdateKey" (64 hexadecimal digits).
// Without a key the editor installs nothing and opens the download page.
// The new program is copied beside the running one first; only then does
// the running one move to ".old", and it moves back when the new one
// cannot take its place. UI thread only.

#include <string>

inline constexpr const char* kUpdateKeySetting = "General/UpdateKey";

// The last component of the offer's file name; "" when it is empty, "." or
// "..", which name no file.
std::string UpdateFileName(const std::string& offered);
// The temporary folder and the file's last component.
std::string UpdateTargetPath(const std::string& tempDir, const std::string& offered);
// The file's bytes against the 64-byte detached signature in signaturePath
// and the hexadecimal public key; false for a key or signature of the wrong
// size, a file that cannot be read or a signature that does not verify.
bool VerifyUpdateSignature(const std::string& path, const std::string& signaturePath,
                           const std::string& publicKeyHex);
// The downloaded file in place of the program at executable (mode 0755),
// the program kept as executable + ".old"; false (logged) with the program
// as it was.
bool InstallUpdateFile(const std::string& downloaded, const std::string& executable);
// The running program's path (/proc/self/exe), unless a test put another
// in its place.
std::string RunningExecutablePath();
std::string& ExecutablePathOverride();
