#pragma once

// What is platform-specific about a build sits behind PlatformExporter: its
// extra settings, its player package's state, and how the finished game's
// files are wrapped for the platform. Exporters hold no data; callers make
// one for each use. BuildContext is what a build hands its exporter.

#include "build/BuildSettings.h"
#include "platform/wxString.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

class EventHandler;

enum PackageState : int32_t {
    PackageNotAvailable = 0,
    PackageWillDownload = 1,
    PackageOutOfDate = 2,
    PackageAvailable = 3,
};

struct BuildContext {
    wxString iconFile;
    wxString outputFile;
    // Relative to the output folder: the part containers as written, the
    // main container, then "config.ini".
    std::vector<wxString> producedFiles;
    const BuildSettingsList* settings = nullptr;
    std::FILE* report = nullptr;
    EventHandler* eventTarget = nullptr;
    wxString tempProjectPath;
    // Where the player packages are, read where the build starts: the run
    // bar changes the folder rules for a moment on the UI thread. A package
    // missing from the per-user folder is taken from the one beside the
    // programs when it is there (PlayerPackageFile).
    wxString packageFolder;
    // The folder of the project file, against which the inputs are
    // checked, and whether inputs from outside it may be packed.
    wxString projectFolder;
    bool allowOutsideFiles = true;
    // What the build took (or would have taken) from outside the folder;
    // stopped says that it was not allowed and the build stopped there.
    std::vector<wxString> outsideFiles;
    bool stoppedForOutsideFiles = false;
    wxString bundledPackageFolder;
    // Once the build has returned false: why it stopped, when it said so.
    wxString failure;
};

class PlatformExporter {
public:
    virtual ~PlatformExporter() = default;
    virtual bool CheckSettings(const BuildSettingsList& settings, std::string& message) = 0;
    virtual PackageState GetPackageState() = 0;
    virtual void UpdatePackage(std::function<void(bool)> done) = 0;
    // False when the platform's files could not be made; the exporter has
    // put the reason in the build's log.
    virtual bool Export(BuildContext& context) = 0;
    virtual const BuildSettingDef* GetSettingsTable() = 0;
};

// The plain game data: no package, no wrapping.
class TesPlatformExporter : public PlatformExporter {
public:
    bool CheckSettings(const BuildSettingsList&, std::string&) override { return true; }
    PackageState GetPackageState() override { return PackageAvailable; }
    void UpdatePackage(std::function<void(bool)> done) override { done(true); }
    bool Export(BuildContext&) override { return true; }
    const BuildSettingDef* GetSettingsTable() override;
};

// The folder of the player packages in the editor's per-user data, created
// when missing; ends in '/'.
wxString PlayerPackageFolder();
// "platform/" beside the programs, where the build puts the packages it
// makes itself (the Linux one); ends in '/'.
wxString BundledPackageFolder();
// The package file in the per-user folder; when it is not there but in the
// bundled folder, that one. A downloaded or installed package wins over the
// one the build made.
wxString PlayerPackageFile(const wxString& userFolder, const wxString& bundledFolder, const wxString& file);
