#pragma once

// Platform 6: the web player unpacked beside the game's files, its page
// listing them in place of its own list.

#include "build/PlatformExporter.h"

#include <string>
#include <vector>

class HTML5PlaformExporter : public PlatformExporter {
public:
    static constexpr const char* kPackageFile = "tesplayer_html5.zip";

    bool CheckSettings(const BuildSettingsList&, std::string&) override { return true; }
    PackageState GetPackageState() override;
    void UpdatePackage(std::function<void(bool)> done) override;
    bool Export(BuildContext& context) override;
    const BuildSettingDef* GetSettingsTable() override { return EmptyBuildSettings(); }
};

// The names as JSON strings joined by ",": "a","b".
std::string PageFileList(const std::vector<wxString>& files);
// The page with its placeholder list replaced; false (page unchanged) when
// it has no placeholder.
bool ReplacePageFileList(std::string& page, const std::vector<wxString>& files);
