#pragma once

// The last step of an Android export: the SDK's tools align and sign the
// package with a key made once, by the JDK's keytool, beside the player
// package. The tools run on the build thread, which waits for each; the
// keystore password reaches them through their environment only.

#include "build/PlatformExporter.h"

#include <string>
#include <vector>

struct ApkSigningSettings {
    std::string zipAlign;
    std::string jarSigner;
    std::string apkSigner;
    std::string password;
    std::string subject;
};

// The editor's "Export/..." settings; the subject has a default.
ApkSigningSettings ReadApkSigningSettings();
// keytool beside jarsigner: its folder and extension, the name "keytool".
std::string KeytoolBesideJarsigner(const std::string& jarSigner);
// The package path with "_aligned" before its extension.
wxString AlignedPackagePath(const wxString& packagePath);
// True when signing is not set up (no tool paths, or no password, said in
// the progress) or every tool succeeded; false when one failed (in the
// report, the progress and the log).
bool SignAndAlignApk(const BuildContext& context, const wxString& playerPackage, const wxString& packagePath,
                     const ApkSigningSettings& settings);
