#pragma once

// The player packages of the target platforms: whether a platform's package
// is on disk and current against the package service's list, and fetching
// it when not. A download goes into a file beside the package and replaces
// it only after its SHA-1 matched, so a cut or forged download never
// costs the working package. The installed date, "Platform/<name>Version",
// is written only after a good download. UI thread only.

#include "build/PlatformExporter.h"

#include <functional>
#include <string>

class DownloadDialog;

// The platform list the package service sent last ("" until one arrived):
// {"Platforms": [{"name", "date" ("%d-%d-%d"), "hash"}, ...]}.
std::string& ServerPlatformList();

// Without a path to fill only the local file counts (available or not
// available); with one, the server list and the installed date decide.
PackageState CheckPlatformPackage(const std::string& platformName, const std::string& packageFile,
                                  std::string* localPath = nullptr, std::string* expectedHash = nullptr,
                                  std::string* serverDate = nullptr);

// The full check for the build dialog's list: the server list and the
// installed date decide, so a listed package shows as one to download.
PackageState ListedPackageState(const std::string& platformName, const std::string& packageFile);

// Makes the package present and current, downloading it in a modal
// download dialog when needed, and then calls done once: true when it can
// be used. Returns the dialog shown, or null when done was already called.
DownloadDialog* CheckUpdate(const std::string& platformName, const std::string& packageFile,
                            std::function<void(bool)> done);

// "Platform/" + name + "Version".
std::string InstalledDateKey(const std::string& platformName);
