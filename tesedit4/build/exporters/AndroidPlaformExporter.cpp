#include "build/exporters/AndroidPlaformExporter.h"

#include "build/BuildProgress.h"
#include "build/PlayerPackages.h"
#include "build/exporters/AndroidBinaryRewrite.h"
#include "build/exporters/ApkSigning.h"
#include "build/exporters/ExporterFiles.h"
#include "build/exporters/ZipArchives.h"
#include "platform/FileOperations.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"

namespace {

const BuildSettingDef kAndroidSettings[] = {
    {"android/package", 0, "Package", "com.tessarline.game"},
    {"android/versionCode", 1, "VersionCode", "1"},
    {"android/versionName", 0, "Version", "1.0"},
    {"android/orientation", 2, "Portrait Orientation", "false"},
    {"android/obb", 2, "Obb Export", "false"},
    {"android/obbVersion", 1, "ExpVersion", "1"},
    {nullptr, 0, nullptr, nullptr},
};

constexpr int kRenderedSizes[] = {18, 24, 32, 36, 48, 64, 72, 96};
constexpr const char* kIconNames[] = {"ic_dialog", "ic_launcher", "ic_list", "ic_menu", "ic_status", "ic_tab"};

struct DensityRow {
    const char* folder;
    int sizes[6];
};
constexpr DensityRow kDensities[] = {
    {"drawable-hdpi-v11", {48, 72, 48, 36, 36, 48}},
    {"drawable-ldpi-v11", {24, 36, 24, 18, 18, 24}},
    {"drawable-mdpi-v11", {32, 48, 32, 24, 24, 32}},
    {"drawable-xhdpi-v11", {64, 96, 64, 48, 48, 64}},
};

// Renders every size; false when the icon does not load or one fails.
bool RenderIcons(const BuildContext& context, const wxString& temp) {
    TPictureIO icon;
    if (!LoadExportIcon(icon, context.iconFile)) return false;
    bool all = true;
    for (int size : kRenderedSizes) all = SaveSquareIcon(icon, size, temp) && all;
    return all;
}

void WriteExpansionInfo(const wxString& path, const BuildSettingsList& settings, int64_t obbSize) {
    TFileStream file;
    if (!file.Open(path, wxString(L"wb"))) return;
    const std::string version = GetBuildSetting(settings, "android/obbVersion");
    file.WriteLine(wxString(L"ExpansionFileVersion=") + wxString::FromUtf8(version.data(), version.size()));
    wxString size(L"ExpansionFileSize=");
    size.AppendDecimal(uint64_t(obbSize < 0 ? 0 : obbSize));
    file.WriteLine(size);
    file.Close();
}

} // namespace

bool AndroidPlaformExporter::CheckSettings(const BuildSettingsList& settings, std::string& message) {
    struct Check {
        const char* key;
        const char* pattern;
        const char* message;
    };
    const Check checks[] = {
        {"android/package", "^[a-z_0-9]+\\.[a-z_0-9]+\\.[a-z_0-9]+$", "invalid package name"},
        {"android/versionCode", "^[1-9][0-9]*$", "invalid version code"},
        {"android/versionName", "^[0-9](\\.[0-9]+)+$", "invalid version name"},
        {"android/obbVersion", "^[1-9][0-9]*$", "invalid obb version"},
    };
    for (const Check& check : checks) {
        if (std::string(check.key) == "android/obbVersion" && GetBuildSetting(settings, "android/obb") != "true")
            continue;
        if (!MatchesWhole(check.pattern, GetBuildSetting(settings, check.key))) {
            message = check.message;
            return false;
        }
    }
    return true;
}

PackageState AndroidPlaformExporter::GetPackageState() {
    return ListedPackageState("Android", kPackageFile);
}

void AndroidPlaformExporter::UpdatePackage(std::function<void(bool)> done) {
    CheckUpdate("Android", kPackageFile, std::move(done));
}

const BuildSettingDef* AndroidPlaformExporter::GetSettingsTable() {
    return kAndroidSettings;
}

std::vector<std::pair<std::string, std::string>> AndroidIconList(const wxString& tempFolder) {
    std::vector<std::pair<std::string, std::string>> list;
    for (const DensityRow& row : kDensities)
        for (size_t i = 0; i < std::size(kIconNames); ++i)
            list.push_back({std::string("res/") + row.folder + "/" + kIconNames[i] + ".png",
                            SquareIconPath(tempFolder, row.sizes[i]).ToUtf8()});
    return list;
}

wxString ExpansionFilePath(const wxString& outputFile, const BuildSettingsList& settings) {
    const std::string name =
        GetBuildSetting(settings, "android/package") + "." + GetBuildSetting(settings, "android/obbVersion") + ".obb";
    wxString path = NormalizePathCopy(outputFile);
    wxFileName::SetFullName(path, wxString::FromUtf8(name.data(), name.size()));
    return path;
}

bool AndroidPlaformExporter::Export(BuildContext& context) {
    static const BuildSettingsList kNoSettings;
    const BuildSettingsList& settings = context.settings != nullptr ? *context.settings : kNoSettings;
    PostBuildLogLine(nullptr, wxString(L"Creating Icons"));
    const wxString temp = ExportTempFolder(context);
    // Without icons of this build the package keeps its own: files left in
    // "tmp" by an earlier export belong to another icon.
    const bool rendered = RenderIcons(context, temp);
    const wxString package = PlayerPackagePath(context, kPackageFile);
    const wxString output = ArchiveBesideGame(context.outputFile, L"_android.apk");
    if (!FileExists(package)) return ReportMissingPackage("Android", package);
    // The package is written under a name of its own until it is signed: a
    // file under the finished name is always one Android installs.
    const wxString unsignedOutput = UnsignedPackagePath(output);
    if (FileExists(output)) RemoveFile(output);
    ZipCopyJob job;
    job.packagePath = package;
    job.prefix = wxString(L"assets");
    job.outputPath = unsignedOutput;
    job.files = context.producedFiles;
    if (GetBuildSetting(settings, "android/obb") == "true") {
        PostBuildLogLine(nullptr, wxString(L"Creating Obb"));
        const wxString obb = ExpansionFilePath(context.outputFile, settings);
        if (!WriteFilesToZip("assets", obb, context.producedFiles, true)) return ReportArchiveFailure(obb);
        PostBuildLogLine(nullptr, wxString(L"Creating Apk"));
        wxString info = obb;
        wxFileName::SetFullName(info, wxString(L"expansions.ini"));
        WriteExpansionInfo(info, settings, FileSizeOf(obb));
        job.files = {wxString(L"expansions.ini")};
    } else {
        PostBuildLogLine(nullptr, wxString(L"Creating Apk"));
    }
    if (rendered) job.replacements = AndroidIconList(temp);
    job.transforms.push_back({wxString(L"resources.arsc"), RewriteResourceTable});
    job.transforms.push_back({wxString(L"AndroidManifest.xml"), RewriteBinaryManifest});
    job.skip.push_back(wxString(L"META-INF"));
    job.settings = context.settings;
    job.store = true;
    if (!CopyPackageToZip(job)) return ReportArchiveFailure(unsignedOutput);
    return SignAndAlignApk(context, package, unsignedOutput, output, ReadApkSigningSettings());
}
