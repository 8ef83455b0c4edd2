#pragma once

// The last step of an Android export: the package aligned (by the SDK's
// zipalign when the settings name it, else here) and signed by the SDK's
// apksigner with a key made once, by the JDK's keytool, beside the player
// package. A package that is not both is no finished build: Android does
// not install it. The tools run on the build thread, which waits for each;
// the keystore password reaches them through their environment only.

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

// The editor's "Export/..." settings as teseditor.ini holds them now, each
// as its text; the subject has a default.
ApkSigningSettings ReadApkSigningSettings();
// keytool beside jarsigner: its folder and extension, the name "keytool".
std::string KeytoolBesideJarsigner(const std::string& jarSigner);
// The package path with "_aligned" before its extension.
wxString AlignedPackagePath(const wxString& packagePath);
// The package path with "_unsigned" before its extension: where the export
// writes the package, and where it stays when it cannot be signed.
wxString UnsignedPackagePath(const wxString& packagePath);
// The settings that keep a package from being signed, as teseditor.ini
// names them; empty when signing is set up.
std::vector<std::string> MissingSigningKeys(const ApkSigningSettings& settings);
// The message that names them.
std::string UnsignedPackageMessage(const std::vector<std::string>& missingKeys);
// Aligns and signs the unsigned package into packagePath and removes it.
// False when signing is not set up or a step failed: the reason is in the
// report, the progress and the log, the unsigned package stays and nothing
// is left at packagePath; the keystore is then as it was.
bool SignAndAlignApk(const BuildContext& context, const wxString& playerPackage,
                     const wxString& unsignedPackage, const wxString& packagePath,
                     const ApkSigningSettings& settings);
