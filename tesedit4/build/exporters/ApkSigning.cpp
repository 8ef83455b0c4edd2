#include "build/exporters/ApkSigning.h"

#include "build/BuildProgress.h"
#include "datalayer/EditorData.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/Process.h"
#include "platform/TConfigFile.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <cstdio>

namespace {

constexpr const char* kPasswordVariable = "TES_KEYSTORE_PASSWORD";
constexpr const wchar_t* kDefaultSubject = L"CN=Tessarline Game, OU=Games, O=Tessarline, C=US";

std::string SettingOf(const TConfigFile& config, const wchar_t* key, const wchar_t* fallback = nullptr) {
    wxString value;
    config.GetString(wxString(key), value, fallback);
    return value.ToUtf8();
}

void WriteReportText(std::FILE* report, const std::string& text) {
    if (report != nullptr) std::fputs(text.c_str(), report);
}

std::string WithoutLineBreaks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// Runs a tool and shows its output in the report and the progress display,
// and its exit status when it failed; false when it could not start or
// failed, which is logged too.
bool RunTool(const BuildContext& context, const std::vector<std::string>& args,
             const std::vector<std::string>& environment) {
    std::string output;
    int status = 0;
    if (RunProcessCaptureArgsWithEnvironment(args, environment, output, &status) != 0) {
        output = "could not start " + args[0];
        status = -1;
    }
    if (status != 0) {
        char line[32];
        std::snprintf(line, sizeof line, "exit status %d", status);
        output += output.empty() || output.back() == '\n' ? "" : "\n";
        output += line;
    }
    WriteReportText(context.report, "\r\n\n\r\n" + output + "\n\r\n");
    const std::string shown = " " + WithoutLineBreaks(output);
    PostBuildLogLine(nullptr, wxString::FromUtf8(shown.data(), shown.size()));
    if (status == 0) return true;
    const std::string failed = args[0] + " failed:" + shown;
    if (GetLogLevel() >= 0) Log(0, L"%ls", wxString::FromUtf8(failed.data(), failed.size()).wc_str());
    return false;
}

} // namespace

ApkSigningSettings ReadApkSigningSettings() {
    ApkSigningSettings settings;
    const TConfigFile* config = GetEditorSettings();
    if (config == nullptr) return settings;
    settings.zipAlign = SettingOf(*config, L"Export/ZipAlign");
    settings.jarSigner = SettingOf(*config, L"Export/JDKJarSigner");
    settings.apkSigner = SettingOf(*config, L"Export/ApkSigner");
    settings.password = SettingOf(*config, L"Export/KeystorePassword");
    settings.subject = SettingOf(*config, L"Export/KeystoreSubject", kDefaultSubject);
    if (settings.subject.empty()) settings.subject = wxString(kDefaultSubject).ToUtf8();
    return settings;
}

std::string KeytoolBesideJarsigner(const std::string& jarSigner) {
    wxString path = wxString::FromUtf8(jarSigner.data(), jarSigner.size());
    wxFileName::SetName(path, wxString(L"keytool"));
    return path.ToUtf8();
}

wxString AlignedPackagePath(const wxString& packagePath) {
    wxString path = packagePath;
    wxFileName::SetName(path, wxFileName::GetNameOnly(packagePath) + L"_aligned");
    return path;
}

bool SignAndAlignApk(const BuildContext& context, const wxString& playerPackage, const wxString& packagePath,
                     const ApkSigningSettings& settings) {
    if (settings.apkSigner.empty() || settings.jarSigner.empty()) return true;
    // keytool refuses a password shorter than six characters, and an empty
    // one must not become a key anyone can use.
    if (settings.password.size() < 6) {
        PostBuildMessage(wxString(L"Signing skipped: set a keystore password of at least six characters"));
        return true;
    }
    const std::string package = packagePath.ToUtf8();
    const std::string keystore = playerPackage.ToUtf8() + ".keystore";
    const std::string fromEnvironment = std::string(":env");
    const std::vector<std::string> secret = {std::string(kPasswordVariable) + "=" + settings.password};
    if (!FileExists(wxString::FromUtf8(keystore.data(), keystore.size())) &&
        !RunTool(context,
                 {KeytoolBesideJarsigner(settings.jarSigner), "-genkey", "-dname", settings.subject,
                  "-storepass" + fromEnvironment, kPasswordVariable, "-v", "-keystore", keystore,
                  "-keypass" + fromEnvironment, kPasswordVariable, "-alias", "apk_sign_key", "-keyalg", "RSA",
                  "-keysize", "2048", "-validity", "10000"},
                 secret))
        return false;
    if (!settings.zipAlign.empty()) {
        PostBuildLogLine(nullptr, wxString(L"Aligning"));
        const wxString aligned = AlignedPackagePath(packagePath);
        // An aligned file left by an earlier export must not stand in for this one.
        if (FileExists(aligned)) RemoveFile(aligned);
        if (!RunTool(context, {settings.zipAlign, "4", package, aligned.ToUtf8()}, {}) ||
            !FileExists(aligned))
            return false;
        RemoveFile(packagePath);
        if (!RenameFile(aligned, packagePath)) return false;
    }
    PostBuildLogLine(nullptr, wxString(L"Signing"));
    const std::string passFromEnvironment = std::string("env:") + kPasswordVariable;
    return RunTool(context,
                   {settings.apkSigner, "sign", "--ks", keystore, "--ks-pass", passFromEnvironment,
                    "--key-pass", passFromEnvironment, package},
                   secret);
}
