#include "build/exporters/ApkSigning.h"

#include "build/BuildProgress.h"
#include "build/exporters/ExporterFiles.h"
#include "build/exporters/ZipAlignment.h"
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
// keytool refuses a shorter one; an empty one must not become a key anyone can use.
constexpr size_t kShortestPassword = 6;
constexpr uint32_t kAlignment = 4;

std::string SettingOf(const TConfigFile& config, const wchar_t* key, const wchar_t* fallback = nullptr) {
    wxString value;
    config.GetString(wxString(key), value, fallback);
    return value.ToUtf8();
}

wxString Wx(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

void WriteReportText(std::FILE* report, const std::string& text) {
    if (report != nullptr) std::fputs(text.c_str(), report);
}

// A tool's lines on one line, a blank between each two: glued together,
// the last word of one ran into the first of the next.
std::string WithoutLineBreaks(const std::string& text) {
    std::string out;
    bool broken = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            broken = !out.empty();
            continue;
        }
        if (broken) out += ' ';
        broken = false;
        out += c;
    }
    return out;
}

wxString WithNameSuffix(const wxString& path, const wchar_t* suffix) {
    wxString out = path;
    wxFileName::SetName(out, wxFileName::GetNameOnly(path) + suffix);
    return out;
}

void RemoveIfThere(const wxString& path) {
    if (FileExists(path)) RemoveFile(path);
}

// One tool of the signing: what its failure stops, and the setting that
// names the program, for the author who has to mend it.
struct ToolStep {
    const char* failure;
    const char* key;
};

// Runs a tool and shows its output in the report and the progress display,
// and its exit status when it failed; false when it could not start or
// failed, which is an export fault.
bool RunTool(const BuildContext& context, const ToolStep& step, const std::vector<std::string>& args,
             const std::vector<std::string>& environment) {
    std::string output;
    int status = 0;
    const bool started = RunProcessCaptureArgsWithEnvironment(args, environment, output, &status) == 0;
    if (!started) {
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
    PostBuildLogLine(nullptr, Wx(shown));
    if (status == 0) return true;
    const std::string reason =
        started ? args[0] + " failed:" + shown
                : args[0] + " could not be started: check " + step.key + " in teseditor.ini";
    return ReportExportFault(Wx(std::string(step.failure) + ": " + reason + "."));
}

const ToolStep kKeytool = {"The signing key could not be made", "Export/JDKJarSigner"};
const ToolStep kZipalign = {"The Android package could not be aligned", "Export/ZipAlign"};
const ToolStep kApksigner = {"The Android package could not be signed", "Export/ApkSigner"};

bool MakeKeystore(const BuildContext& context, const wxString& keystore, const ApkSigningSettings& settings) {
    RemoveIfThere(keystore);
    const std::string fromEnvironment = std::string(":env");
    return RunTool(context, kKeytool,
                   {KeytoolBesideJarsigner(settings.jarSigner), "-genkey", "-dname", settings.subject,
                    "-storepass" + fromEnvironment, kPasswordVariable, "-v", "-keystore", keystore.ToUtf8(),
                    "-keypass" + fromEnvironment, kPasswordVariable, "-alias", "apk_sign_key", "-keyalg",
                    "RSA", "-keysize", "2048", "-validity", "10000"},
                   {std::string(kPasswordVariable) + "=" + settings.password}) &&
           FileExists(keystore);
}

bool Align(const BuildContext& context, const wxString& from, const wxString& to,
           const ApkSigningSettings& settings) {
    PostBuildLogLine(nullptr, wxString(L"Aligning"));
    if (settings.zipAlign.empty()) {
        std::string why;
        if (AlignZipEntries(from, to, kAlignment, why)) return true;
        return ReportExportFault(Wx(std::string(kZipalign.failure) + ": " + why + "."));
    }
    if (!RunTool(context, kZipalign, {settings.zipAlign, "4", from.ToUtf8(), to.ToUtf8()}, {})) return false;
    if (FileExists(to)) return true;
    return ReportExportFault(
        Wx(std::string(kZipalign.failure) + ": " + settings.zipAlign + " wrote no file."));
}

bool Sign(const BuildContext& context, const wxString& keystore, const wxString& package,
          const ApkSigningSettings& settings) {
    PostBuildLogLine(nullptr, wxString(L"Signing"));
    const std::string passFromEnvironment = std::string("env:") + kPasswordVariable;
    return RunTool(context, kApksigner,
                   {settings.apkSigner, "sign", "--ks", keystore.ToUtf8(), "--ks-pass", passFromEnvironment,
                    "--key-pass", passFromEnvironment, package.ToUtf8()},
                   {std::string(kPasswordVariable) + "=" + settings.password});
}

} // namespace

ApkSigningSettings ReadApkSigningSettings() {
    ApkSigningSettings settings;
    const TConfigFile* editor = GetEditorSettings();
    if (editor == nullptr) return settings;
    // The file as it is for this build: the author writes these keys by
    // hand, also while the editor runs. Each is the text as written (a
    // password of digits is no number).
    const TConfigFile config = editor->GetPath().IsEmpty() ? *editor : TConfigFile(editor->GetPath(), true);
    settings.zipAlign = SettingOf(config, L"Export/ZipAlign");
    settings.jarSigner = SettingOf(config, L"Export/JDKJarSigner");
    settings.apkSigner = SettingOf(config, L"Export/ApkSigner");
    settings.password = SettingOf(config, L"Export/KeystorePassword");
    settings.subject = SettingOf(config, L"Export/KeystoreSubject", kDefaultSubject);
    if (settings.subject.empty()) settings.subject = wxString(kDefaultSubject).ToUtf8();
    return settings;
}

std::string KeytoolBesideJarsigner(const std::string& jarSigner) {
    wxString path = Wx(jarSigner);
    wxFileName::SetName(path, wxString(L"keytool"));
    return path.ToUtf8();
}

wxString AlignedPackagePath(const wxString& packagePath) {
    return WithNameSuffix(packagePath, L"_aligned");
}

wxString UnsignedPackagePath(const wxString& packagePath) {
    return WithNameSuffix(packagePath, L"_unsigned");
}

std::vector<std::string> MissingSigningKeys(const ApkSigningSettings& settings) {
    std::vector<std::string> keys;
    if (settings.apkSigner.empty()) keys.emplace_back("Export/ApkSigner");
    if (settings.jarSigner.empty()) keys.emplace_back("Export/JDKJarSigner");
    if (settings.password.size() < kShortestPassword)
        keys.emplace_back("Export/KeystorePassword (at least six characters)");
    return keys;
}

std::string UnsignedPackageMessage(const std::vector<std::string>& missingKeys) {
    std::string keys;
    for (size_t i = 0; i < missingKeys.size(); ++i) {
        if (i > 0) keys += i + 1 == missingKeys.size() ? " and " : ", ";
        keys += missingKeys[i];
    }
    return "The Android package is not signed and cannot be installed: set " + keys + " in teseditor.ini.";
}

bool SignAndAlignApk(const BuildContext& context, const wxString& playerPackage,
                     const wxString& unsignedPackage, const wxString& packagePath,
                     const ApkSigningSettings& settings) {
    const std::vector<std::string> missing = MissingSigningKeys(settings);
    if (!missing.empty()) return ReportExportFault(Wx(UnsignedPackageMessage(missing)));
    const wxString keystore = playerPackage + L".keystore";
    // A key made here is kept only once it has signed a package: a failed
    // export leaves the keystore as it was.
    const bool made = !FileExists(keystore);
    const wxString key = made ? keystore + L".new" : keystore;
    const wxString aligned = AlignedPackagePath(packagePath);
    // An aligned file left by an earlier export must not stand in for this one.
    RemoveIfThere(aligned);
    const bool done = (!made || MakeKeystore(context, key, settings)) &&
                      Align(context, unsignedPackage, aligned, settings) &&
                      Sign(context, key, aligned, settings) && (!made || RenameFile(key, keystore)) &&
                      RenameFile(aligned, packagePath);
    if (!done) {
        RemoveIfThere(aligned);
        if (made) RemoveIfThere(key);
        return false;
    }
    RemoveFile(unsignedPackage);
    return true;
}
